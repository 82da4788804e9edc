// Runs the built tugra program the way CI, tools and bug reports do.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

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
    const std::string command = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '") +
                                TUGRA_APP_BINARY + "' " + arguments + " >'" +
                                (dir_ / "out.txt").string() + "' 2>'" +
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

// What the program reported drawing into one screenshot file.
struct ShotReport {
  int images = -1;
  int labels = -1;
  int fallbacks = -1;
};

ShotReport ReportFor(const std::string& err, const std::string& file) {
  ShotReport report;
  const std::string prefix = "screenshot " + file + ": ";
  const std::size_t at = err.find(prefix);
  if (at == std::string::npos) return report;
  std::smatch match;
  const std::string rest = err.substr(at + prefix.size());
  if (std::regex_search(rest, match,
                        std::regex("^(\\d+) images, (\\d+) labels, (\\d+) fallbacks"))) {
    report = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
  }
  return report;
}

std::size_t ColourCount(const Picture& picture) {
  std::set<std::uint32_t> colours;
  for (const Rgba& p : picture.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
  return colours.size();
}

// Near-white pixels in a band of rows: glyphs, as the header's labels are drawn in white on a
// dark band.
int BrightPixels(const Picture& picture, int fromRow, int toRow) {
  int bright = 0;
  for (int y = fromRow; y < toRow; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba p = picture.At(x, y);
      if (p.r > 225 && p.g > 225 && p.b > 225) ++bright;
    }
  }
  return bright;
}

// A fresh save starts with the story; these runs skip it to reach the home screen.
constexpr std::string_view kSkipStory =
    "click TutoSkipBtn\nwait 0.2\nclick RealSkipBtn\nwait 0.5\n";

TEST_F(ProgramTest, OneScriptedRunShootsTheLoadingAndTheHomeScreen) {
  // The loading screen at about 1 s; then the tap to start once the bars are full, and the
  // home screen when the start-up has filled the header. The tap is a player's, anywhere.
  WriteBytes(dir_ / "shots.txt", "wait 1\nscreenshot " + Path("loading.png") +
                                     "\nwait 7\ntap 360 640\nwait 3\n" + std::string(kSkipStory) +
                                     "screenshot " + Path("home.png") + "\n");
  const Result run =
      Tugra("--headless --save '" + Path("save") + "' --script '" + Path("shots.txt") + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("font not found"), std::string::npos) << run.err;

  auto loading = LoadPng(dir_ / "loading.png");
  auto home = LoadPng(dir_ / "home.png");
  ASSERT_TRUE(loading) << loading.error().message;
  ASSERT_TRUE(home) << home.error().message;
  for (const Picture* shot : {&*loading, &*home}) {
    ASSERT_EQ(shot->width, 720);
    ASSERT_EQ(shot->height, 1280);
    EXPECT_GT(ColourCount(*shot), 20u) << "the frame is not blank";
  }
  EXPECT_NE(loading->pixels, home->pixels) << "the tap to start reached the home screen";

  const ShotReport loadingDrawn = ReportFor(run.err, Path("loading.png"));
  const ShotReport homeDrawn = ReportFor(run.err, Path("home.png"));
  ASSERT_GE(loadingDrawn.images, 0) << run.err;
  ASSERT_GE(homeDrawn.images, 0) << run.err;
  EXPECT_GT(loadingDrawn.images, 0) << run.err;
  EXPECT_EQ(loadingDrawn.fallbacks, 0) << "every picture of the loading screen has its art";
  EXPECT_EQ(homeDrawn.fallbacks, 0) << "every picture of the home screen has its art";
  // The header: five amounts, five stats and their captions.
  EXPECT_GE(homeDrawn.labels, 15) << run.err;
  // The two header rows (y 20..60 and 90..120) hold text; the same rows of the loading
  // screen hold none.
  EXPECT_GT(BrightPixels(*home, 90, 120), 200) << "the stats row was drawn";
  EXPECT_GT(BrightPixels(*home, 20, 60), 200) << "the currency row was drawn";
  EXPECT_LT(BrightPixels(*loading, 90, 120), 20);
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

TEST_F(ProgramTest, TapsAnywhereOnTheHomeScreenTrain) {
  // Screen points, as a player's finger gives them: on the body, on the floor, beside the
  // bags. None is on a button, so each one is the home tap area's.
  std::string script = "wait 8\ntap 600 1200\nwait 3\n" + std::string(kSkipStory);
  for (int round = 0; round < 10; ++round) {
    script += "tap 360 700\nwait 0.3\ntap 120 1120\nwait 0.3\ntap 600 450\nwait 0.3\n";
  }
  WriteBytes(dir_ / "train.txt", script + "wait 2\n");
  const Result run = Tugra("--headless --save '" + Path("save") + "' --script '" +
                           Path("train.txt") + "' --dump-store");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string gold = "\"gold\": \"";
  const std::size_t at = run.out.find(gold);
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_NE(run.out.compare(at + gold.size(), 2, "0\""), 0) << "the taps earned gold";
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

  // A second copy of the game on the same save is refused while the first runs, also when
  // the first one reached the file through a hard link in another folder.
  std::filesystem::create_directories(dir_ / "busy");
  std::filesystem::create_directories(dir_ / "elsewhere");
  {
    auto made = platform::SqliteKeyValueStore::Open(dir_ / "busy" / "save.db");
    ASSERT_TRUE(made) << made.error().message;
  }
  std::filesystem::create_hard_link(dir_ / "busy" / "save.db", dir_ / "elsewhere" / "save.db");
  auto held = platform::SqliteKeyValueStore::Open(dir_ / "elsewhere" / "save.db");
  ASSERT_TRUE(held) << held.error().message;
  const Result busy = Tugra("--headless --until 1 --save '" + Path("busy") + "'");
  EXPECT_EQ(busy.code, 1) << busy.err;
  EXPECT_NE(busy.err.find("in use"), std::string::npos) << busy.err;
}

TEST_F(ProgramTest, AReadOnlySaveIsRefusedBeforeAnythingIsPlayed) {
  std::filesystem::create_directories(dir_ / "save");
  {
    auto store = platform::SqliteKeyValueStore::Open(dir_ / "save" / "save.db");
    ASSERT_TRUE(store) << store.error().message;
    (*store)->SetString("gold", "500");
    ASSERT_TRUE((*store)->Flush());
  }
  std::string bytes = ReadBytes(dir_ / "save" / "save.db");
  bytes[18] = 3;  // the header's write version: SQLite may only read the file
  WriteBytes(dir_ / "save" / "save.db", bytes);
  const Result run = Tugra("--headless --until 600 --save '" + Path("save") + "' --screenshot '" +
                           Path("end.png") + "'");
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.err.find("cannot open the save: save file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("is read-only"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("damaged"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "end.png")) << "nothing was played";
  EXPECT_TRUE(ReadBytes(dir_ / "save" / "save.db") == bytes);
}

// Every build logs its warnings and errors to standard error and to the save folder's log;
// a headless run stamps them with its own clock, so that the same run logs the same lines.
TEST_F(ProgramTest, WarningsGoToTheSaveFoldersLogAndRepeatExactly) {
  std::vector<std::string> logs;
  for (const char* name : {"a", "b"}) {
    const std::filesystem::path folder = dir_ / name;
    std::filesystem::create_directories(folder);
    {
      auto store = platform::SqliteKeyValueStore::Open(folder / "save.db");
      ASSERT_TRUE(store) << store.error().message;
      (*store)->SetString("gold", "10");
      (*store)->SetInt("mystery", 1);
      ASSERT_TRUE((*store)->Flush());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE kv SET type = 9 WHERE key = 'mystery'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    const Result run = Tugra("--headless --until 1 --save '" + folder.string() + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("[warning] save file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("'mystery' has the type code 9"), std::string::npos) << run.err;
    std::string log = ReadBytes(folder / "tugra.log");
    for (std::size_t at; (at = log.find(folder.string())) != std::string::npos;) {
      log.replace(at, folder.string().size(), "DIR");
    }
    logs.push_back(log);
    EXPECT_NE(logs.back().find("2025-01-01T00:00:00Z [warning] save file 'DIR/save.db': key "
                               "'mystery' has the type code 9"),
              std::string::npos)
        << logs.back();
  }
  EXPECT_EQ(logs[0], logs[1]);
}

// True when something listens on the loopback port.
bool Listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

TEST_F(ProgramTest, TheWindowRunsItsOwnServerInTheSaveFolderUnlessOneIsConfigured) {
  // No address configured: the game's own server over the save folder, gone at exit.
  const Result own = Tugra("--save '" + Path("own") + "' --until 3");
  ASSERT_EQ(own.code, 0) << own.err;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "own" / "server.db"));
  std::ifstream portFile(dir_ / "own" / "server.port");
  int port = 0;
  ASSERT_TRUE(portFile >> port) << ReadBytes(dir_ / "own" / "server.log");
  EXPECT_FALSE(Listening(port)) << "the server outlived the game";

  // Both addresses configured: no server of its own.
  std::filesystem::create_directories(dir_ / "configured");
  WriteBytes(dir_ / "configured" / "links.conf",
             "ACCOUNT_SERVER = http://127.0.0.1:1\nGAME_SERVER = http://127.0.0.1:1/\n");
  const Result configured = Tugra("--save '" + Path("configured") + "' --until 3");
  ASSERT_EQ(configured.code, 0) << configured.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "configured" / "server.db"));
}

}  // namespace
}  // namespace app
