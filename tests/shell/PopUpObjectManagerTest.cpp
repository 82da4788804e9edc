/*
 * Tests the two short-lived messages of the pop-up manager: a warning with free text and a note of
 * gold gained. The fixture builds the manager and its nodes under a canvas, and the tests show a
 * message, move the harness clock and read the nodes' text and visibility. Both messages share one
 * timing rule: they stay for a second, counted from the latest call. The last test runs the
 * manager without those nodes.
 */
#include "shell/PopUpObjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Expected.h"
#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace shell {
namespace {

class PopUpMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      auto& prefs = scene.AddNode("PlayerPrefsManager")
                        .AddBehaviour<core::PlayerPrefsManager>(store, reporter);
      auto built = BuildPopUpObjectManager(scene.AddNode("Canvas"), prefs);
      // Passing the error on makes Load fail, so SetUp stops with a failed assertion and the tests
      // do not run on a half-built scene.
      if (!built) return built.error();
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("SampleScene"));
  }
  PopUpObjectManager& popUps() { return *PopUpObjectManager::GetInstance(); }
  bool WarnningShown() { return harness.IsActive("WarnningPopUP"); }
  bool GoldShown() { return harness.IsActive("GettingGoldMessege"); }

  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  engine::testing::GameHarness harness;
  // Declared after the harness because its initialiser uses the harness's game; members are also
  // destroyed in reverse order, so the scope ends while that game still exists.
  engine::GameScope scope{harness.game()};
};

TEST_F(PopUpMessagesTest, MessageBoxStartsHidden) {
  EXPECT_FALSE(WarnningShown());
  EXPECT_FALSE(GoldShown());
}

// The checks at 0.9 s and 1.1 s lie on either side of the one-second limit.
TEST_F(PopUpMessagesTest, MessageShowsForOneSecond) {
  popUps().ShowWarnnigProcess("다이아가 부족합니다.");
  EXPECT_TRUE(WarnningShown());
  EXPECT_EQ(harness.Text("WarnningText"), "다이아가 부족합니다.");
  harness.Advance(0.9);
  EXPECT_TRUE(WarnningShown());
  harness.Advance(0.2);
  EXPECT_FALSE(WarnningShown());
}

TEST_F(PopUpMessagesTest, NewMessageReplacesTheOldOneAndGetsAFullSecond) {
  popUps().ShowWarnnigProcess("first");
  harness.Advance(0.5);
  popUps().ShowWarnnigProcess("second");
  EXPECT_EQ(harness.Text("WarnningText"), "second");
  harness.Advance(0.9);  // 1.4 s after the first: its hide must not fire
  EXPECT_TRUE(WarnningShown());
  EXPECT_EQ(harness.Text("WarnningText"), "second");
  // The second message was shown at 0.5 s and is due to hide at 1.5 s; this step reaches 1.6 s.
  harness.Advance(0.2);
  EXPECT_FALSE(WarnningShown());
}

// A letter marks each group of three digits taken off, and three digits stay after the point: 1234
// gives 1.234A, and 1234567 gives 1.234B with the last 567 cut, not rounded. 20400.9 loses its
// fraction but keeps the zeros, giving 20.400A.
TEST_F(PopUpMessagesTest, GoldNoteShowsTheUnitText) {
  struct Case {
    double gold;
    const char* shown;
  };
  const std::vector<Case> cases = {{0, " + 0"},
                                   {999, " + 999"},
                                   {1234, " + 1.234A"},
                                   {1234567, " + 1.234B"},
                                   {20400.9, " + 20.400A"}};
  for (const Case& c : cases) {
    popUps().GettingGoldMessage(c.gold);
    EXPECT_TRUE(GoldShown()) << c.gold;
    EXPECT_EQ(harness.Text("GettingGoldText"), c.shown) << c.gold;
  }
}

// The gains come at 0 s and 0.7 s. At 1.4 s the first one's second is over, yet the note must
// still show; it is due to hide at 1.7 s and is checked at 1.8 s.
TEST_F(PopUpMessagesTest, GoldNoteHidesASecondAfterTheLastGain) {
  popUps().GettingGoldMessage(100);
  harness.Advance(0.7);
  popUps().GettingGoldMessage(200);
  harness.Advance(0.7);
  EXPECT_TRUE(GoldShown());
  EXPECT_EQ(harness.Text("GettingGoldText"), " + 200");
  harness.Advance(0.4);
  EXPECT_FALSE(GoldShown());
}

// The manager is added directly, without BuildPopUpObjectManager, so it has no message nodes. A
// warning's text must still reach the log, so that it is not lost.
TEST(PopUpWithoutScene, UnwiredManagerLogsInsteadOfCrashing) {
  engine::testing::GameHarness harness;
  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter reporter;
  harness.AddScene("Bare", [&](engine::Scene& scene) -> base::Status {
    auto& prefs =
        scene.AddNode("PlayerPrefsManager").AddBehaviour<core::PlayerPrefsManager>(store, reporter);
    scene.AddNode("PopUpObjectManager").AddBehaviour<PopUpObjectManager>(prefs);
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Bare"));
  // The scope makes this game the current one, and it has to stand before the instance is looked
  // up.
  engine::GameScope scope(harness.game());
  PopUpObjectManager* popUps = PopUpObjectManager::GetInstance();
  ASSERT_NE(popUps, nullptr);
  popUps->ShowWarnnigProcess("lost?");
  popUps->GettingGoldMessage(5);
  // Running past the one-second limit also covers a hide that was scheduled although there is
  // nothing to hide.
  harness.Advance(1.5);
  EXPECT_TRUE(harness.Logged("lost?"));
  EXPECT_TRUE(harness.Logged("no gold message label"));
}

}  // namespace
}  // namespace shell
