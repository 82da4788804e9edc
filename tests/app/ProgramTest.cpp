// Runs the built tugra program the way CI, tools and bug reports do.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "app/Renderer.h"
#include "platform/SqliteKeyValueStore.h"
#include "tests/platform/TempFolder.h"

namespace app {
namespace {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::WriteBytes;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

class ProgramTest : public ::testing::Test {
 protected:
  Result Tugra(const std::string& arguments) {
    const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + TUGRA_APP_BINARY + "' " +
                                arguments + " >'" + (dir_ / "out.txt").string() + "' 2>'" +
                                (dir_ / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    Result result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadBytes(dir_ / "out.txt");
    result.err = ReadBytes(dir_ / "err.txt");
    return result;
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  TempFolder dir_;
};

TEST_F(ProgramTest, HeadlessScreenshotShowsTheFirstSceneWithText) {
  const Result run = Tugra("--headless --until 3 --save '" + Path("save") + "' --screenshot '" +
                           Path("first.png") + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  auto picture = LoadPng(dir_ / "first.png");
  ASSERT_TRUE(picture) << picture.error().message;
  ASSERT_EQ(picture->width, 720);
  ASSERT_EQ(picture->height, 1280);
  std::set<std::uint32_t> colours;
  for (const Rgba& p : picture->pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
  EXPECT_GT(colours.size(), 20u) << "the frame is not blank";
  // The program reports what it drew in each screenshot.
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.err, match, std::regex("(\\d+) images, (\\d+) labels")))
      << run.err;
  EXPECT_GT(std::stoi(match[2]), 0) << "text was drawn: " << run.err;
  EXPECT_EQ(run.err.find("font not found"), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AScriptedRunRepeatsExactly) {
  WriteBytes(dir_ / "play.txt", "wait 1\ntap 360 1120\nwait 0.5\nback\nwait 1\n");
  const std::string common =
      "--headless --seed 42 --script '" + Path("play.txt") + "' --dump-store";
  const Result first = Tugra(common + " --save '" + Path("a") + "'");
  const Result second = Tugra(common + " --save '" + Path("b") + "'");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.out.front(), '{') << first.out;
}

TEST_F(ProgramTest, BadInputStopsBeforeTheGameRuns) {
  WriteBytes(dir_ / "bad.txt", "wait 1\n# fine\nclick\n");
  struct Case {
    std::string arguments;
    int code;
    std::string fragment;
  };
  const std::vector<Case> cases = {
      {"--headless --save '" + Path("s") + "' --script '" + Path("bad.txt") + "'", 2,
       "script line 3: expected \"click NAME\""},
      {"--headless --script '" + Path("missing.txt") + "'", 2, "missing.txt"},
      {"--frobnicate", 2, "unknown option \"--frobnicate\""},
      {"--headless", 2, "needs --until SECONDS or --script FILE"},
  };
  for (const Case& c : cases) {
    const Result run = Tugra(c.arguments);
    EXPECT_EQ(run.code, c.code) << c.arguments << "\n" << run.err;
    EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "s" / "save.db")) << "no save was started";
}

TEST_F(ProgramTest, ASaveThatCannotBeOpenedIsLeftAlone) {
  std::filesystem::create_directories(dir_ / "corrupt");
  const std::string garbage(4096, '\x5a');
  WriteBytes(dir_ / "corrupt" / "save.db", garbage);
  const Result corrupt = Tugra("--headless --until 1 --save '" + Path("corrupt") + "'");
  EXPECT_EQ(corrupt.code, 1) << corrupt.err;
  EXPECT_NE(corrupt.err.find("cannot open the save"), std::string::npos) << corrupt.err;
  EXPECT_EQ(ReadBytes(dir_ / "corrupt" / "save.db"), garbage);

  // A second copy of the game on the same save is refused while the first runs.
  std::filesystem::create_directories(dir_ / "busy");
  auto held = platform::SqliteKeyValueStore::Open(dir_ / "busy" / "save.db");
  ASSERT_TRUE(held) << held.error().message;
  const Result busy = Tugra("--headless --until 1 --save '" + Path("busy") + "'");
  EXPECT_EQ(busy.code, 1) << busy.err;
  EXPECT_NE(busy.err.find("in use"), std::string::npos) << busy.err;
}

}  // namespace
}  // namespace app
