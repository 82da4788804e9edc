// Guards determinism: the store after a scripted ten-minute home session, hashed, must match
// the golden hash in tests/training/golden/. When the game's rules change on purpose, rewrite
// the golden files with
//   TUGRA_UPDATE_GOLDEN=1 ./test_training --gtest_filter='HomeLoopGolden*'
// and review the change of home_session_10min.store.txt with the change of the rules.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/training/HomeLoopTestScene.h"

namespace training {
namespace {

using testing::HomeLoopRun;

const std::filesystem::path kGoldenFolder =
    std::filesystem::path(TUGRA_SOURCE_DIR) / "tests" / "training" / "golden";
const std::filesystem::path kHashFile = kGoldenFolder / "home_session_10min.fnv1a64";
const std::filesystem::path kLinesFile = kGoldenFolder / "home_session_10min.store.txt";

struct Session {
  std::uint64_t hash = 0;
  std::vector<std::string> lines;
  std::vector<std::string> loopErrors;
  // What the script went through, so a change of the script that skips a part shows.
  int knockOuts = 0;
  int speedUps = 0;
  int boxesOpened = 0;
};

// Ten minutes of home play on a fresh save of a player who finished the story, with the
// stats of a few upgrade levels (criticals included): in every 10 s, a tap every frame for 7 s,
// then 3 s of rest in which every lucky box lying on the field is opened and its prize taken. The
// body is weak enough to be knocked out several times and heals once its gauge fills.
Session PlayTenMinutes() {
  HomeLoopRun run(424242);
  // Attack 20, 1000 HP, a 2 % critical chance and 2 % more critical damage, from their
  // upgrade levels, which the stat panel turns into the stored stats at the start-up (the
  // flags add their 1 % each).
  run.store.SetInt("ATK_Lv", 4);
  run.store.SetInt("Mat_HP_Lv", 18);
  run.store.SetInt("CRC_UP_Lv", 2000);
  run.store.SetInt("CRD_UP_Lv", 4);
  Session session;
  if (base::Status started = run.Start(); !started) {
    ADD_FAILURE() << started.error().message;
    return session;
  }
  constexpr int kFrameRate = 60;
  bool wasOut = false;
  bool wasFast = false;
  for (int cycle = 0; cycle < 60; ++cycle) {
    for (int frame = 0; frame < 10 * kFrameRate; ++frame) {
      if (frame < 7 * kFrameRate) {
        (void)run.TapFrame();
      } else if (frame == 7 * kFrameRate) {
        for (engine::Node* box : run.LyingBoxes()) {
          if (run.harness.IsActive("LuckyBoxPopUP")) break;
          run.TapBox(*box);
          session.boxesOpened += run.harness.Click("LuckyBoxTakeBtn") ? 1 : 0;
          (void)run.harness.Click("HIdeLuckyBtn");
        }
      } else {
        run.harness.Step();
      }
      const bool out = run.groggy().knockOut() != GroggyManager::KnockOut::None;
      const bool fast = run.prefs().isGupSpeed;
      session.knockOuts += out && !wasOut ? 1 : 0;
      session.speedUps += fast && !wasFast ? 1 : 0;
      wasOut = out;
      wasFast = fast;
    }
  }
  const std::vector<platform::KeyValueStore::Entry> entries = run.store.Entries();
  session.hash = testing::StoreHash(entries);
  session.lines = testing::StoreLines(entries);
  session.loopErrors = run.LoopErrors();
  return session;
}

std::string Hex(std::uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The entries that differ from the golden session's, each way.
std::string Difference(const std::vector<std::string>& golden,
                       const std::vector<std::string>& now) {
  const std::set<std::string> was(golden.begin(), golden.end());
  const std::set<std::string> is(now.begin(), now.end());
  std::string out;
  for (const std::string& line : was) {
    if (!is.count(line)) out += "  golden: " + line + "\n";
  }
  for (const std::string& line : is) {
    if (!was.count(line)) out += "  now:    " + line + "\n";
  }
  return out;
}

TEST(HomeLoopGolden, TenMinuteSessionLeavesTheGoldenStore) {
  const Session first = PlayTenMinutes();
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.loopErrors, std::vector<std::string>{});
  EXPECT_GT(first.knockOuts, 0);
  EXPECT_GT(first.speedUps, 0);
  EXPECT_GT(first.boxesOpened, 0);
  RecordProperty("knock_outs", first.knockOuts);
  RecordProperty("speed_ups", first.speedUps);
  RecordProperty("boxes_opened", first.boxesOpened);
  // The same script twice in one process: nothing may depend on what ran before.
  const Session second = PlayTenMinutes();
  EXPECT_EQ(Hex(second.hash), Hex(first.hash)) << Difference(first.lines, second.lines);

  const char* update = std::getenv("TUGRA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(kGoldenFolder);
    std::ofstream(kHashFile, std::ios::binary) << Hex(first.hash) << "\n";
    std::ofstream lines(kLinesFile, std::ios::binary);
    for (const std::string& line : first.lines) lines << line << "\n";
    ASSERT_TRUE(lines.good()) << "cannot write " << kLinesFile;
    std::printf("rewrote %s: %s\n", kHashFile.c_str(), Hex(first.hash).c_str());
    return;
  }

  ASSERT_TRUE(std::filesystem::exists(kHashFile))
      << kHashFile << " is missing; write it with TUGRA_UPDATE_GOLDEN=1";
  const std::vector<std::string> golden = SplitLines(ReadFile(kHashFile));
  ASSERT_FALSE(golden.empty()) << kHashFile << " is empty";
  EXPECT_EQ(Hex(first.hash), golden.front())
      << "the store after the session changed:\n"
      << Difference(SplitLines(ReadFile(kLinesFile)), first.lines);
}

}  // namespace
}  // namespace training
