/*
 * Checks how flags, environment and file combine into settings, what the errors for bad settings
 * and storage addresses say, and how the rate limiter counts. No server runs here: the environment
 * is a map and the limiter is handed its time points, so results depend neither on the machine's
 * variables nor on its speed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "server/RateLimiter.h"
#include "server/Settings.h"
#include "server/Storage.h"
#include "server/testkit/Process.h"

namespace server {
namespace {

// The lookup keeps its own copy of the map, so it stays valid after the argument is gone. A name
// not in the map gives nullopt, which means unset.
EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Settings, FlagsBeatTheEnvironmentWhichBeatsTheFile) {
  testkit::TempDir dir;
  const auto file = dir.path() / "server.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. The uneven spaces around = and the commas are deliberate input: they must be trimmed.
  std::ofstream(file) << "# settings\nlisten = 0.0.0.0:9000\nbots = 3\nworkers=2\n"
                         "ranking_tables = a, b ,c\n";
  // bots is set in all three places, 3 in the file, 4 in the environment and 7 as a flag, and 7
  // wins. workers has no flag, so the environment's 5 beats the file's 2.
  auto s = loadSettings({"--config", file.string(), "--bots", "7"},
                        fakeEnv({{"TUGRA_SERVER_WORKERS", "5"}, {"TUGRA_SERVER_BOTS", "4"}}));
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(s->listenHost, "0.0.0.0");
  EXPECT_EQ(s->listenPort, 9000);
  EXPECT_EQ(s->bots, 7);
  EXPECT_EQ(s->workers, 5);
  EXPECT_EQ(s->rankingTables, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(s->storage, "sqlite:tugra-server.db");
  EXPECT_TRUE(s->adminKey.empty());
  // A flag may also be written as one argument with an equals sign.
  EXPECT_EQ(s->listenHost, loadSettings({"--listen=0.0.0.0:1"}, fakeEnv({}))->listenHost);
  EXPECT_EQ(loadSettings({}, fakeEnv({}))->listenHost, "127.0.0.1");
}

TEST(Settings, BadSettingsSayWhatIsWrongWithoutShowingSecrets) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Each message must contain the given text, so that a user can tell which setting to change.
  const Case cases[] = {
      {{"--listen", "localhost"}, "HOST:PORT"},
      {{"--listen", "127.0.0.1:70000"}, "listen"},
      {{"--workers", "many"}, "workers"},
      {{"--rate-limit", "0"}, "rate_limit"},
      {{"--colour", "blue"}, "unknown setting 'colour'"},
      {{"--bots"}, "needs a value"},
      {{"stray"}, "unexpected argument"},
      {{"--config", "/nonexistent/tugra.conf"}, "cannot read"},
      {{"--invite-base-url", "ftp://x"}, "http"},
  };
  for (const auto& c : cases) {
    auto s = loadSettings(c.args, fakeEnv({}));
    ASSERT_FALSE(s) << c.args.front();
    EXPECT_NE(s.error().message.find(c.mentions), std::string::npos) << s.error().message;
  }
  auto shortKey = loadSettings({"--admin-key", "hunter2"}, fakeEnv({}));
  ASSERT_FALSE(shortKey);
  // The key is refused, but its value must not be repeated in the message.
  EXPECT_EQ(shortKey.error().message.find("hunter2"), std::string::npos);
  auto badUri = loadSettings({}, fakeEnv({{"TUGRA_SERVER_STORAGE", ""}}));
  ASSERT_FALSE(badUri);
  EXPECT_NE(badUri.error().message.find("TUGRA_SERVER_STORAGE"), std::string::npos);
}

TEST(Settings, UnknownStorageIsAnError) {
  auto opened = openStorage("mysql://x", 1);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("sqlite:FILE"), std::string::npos);
  // The directory does not exist, so the file cannot be created; the error has to name the path.
  auto noFile = openStorage("sqlite:/nonexistent-dir/x/y.db", 1);
  ASSERT_FALSE(noFile);
  EXPECT_NE(noFile.error().message.find("/nonexistent-dir/x/y.db"), std::string::npos);
}

TEST(RateLimiter, AllowsABurstThenRefillsWithTime) {
  // Two calls a second with a burst of three. admit gives 0 to let a call through, otherwise the
  // whole seconds to wait, rounded up.
  RateLimiter limiter(2, 3);
  const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.admit("p", t0), 0) << i;
  EXPECT_EQ(limiter.admit("p", t0), 1);
  EXPECT_EQ(limiter.admit("other", t0), 0);  // callers are counted apart
  // 400 ms refill 0.8 of a call, which is too little. At 600 ms it is 1.2, so one call passes and
  // the next, with 0.2 left, waits. The refused calls must cost nothing, or the one at 600 ms
  // would fail.
  EXPECT_EQ(limiter.admit("p", t0 + std::chrono::milliseconds(400)), 1);
  EXPECT_EQ(limiter.admit("p", t0 + std::chrono::milliseconds(600)), 0);
  EXPECT_EQ(limiter.admit("p", t0 + std::chrono::milliseconds(600)), 1);
  // Waiting long never stores more than the burst.
  const auto later = t0 + std::chrono::hours(1);
  // An hour would refill 7200 calls, but the store is capped at 3, so the fourth call is refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.admit("p", later), 0);
  EXPECT_GE(limiter.admit("p", later), 1);
}

}  // namespace
}  // namespace server
