#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InfinityRecord.h"
#include "core/NumberText.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "modes/GotoMINIgame.h"
#include "modes/InfinitiMode.h"
#include "platform/Clock.h"
#include "shell/PopUpObjectManager.h"
#include "tests/flow/MainSceneTestRun.h"
#include "training/TapToSpawnLimit.h"

namespace modes {
namespace {

constexpr const char* kZeros = "0*0*0*0*0*0*0*0*0*0*";

// The main scene of a player past the story, with keys and a toughness set in the save, who
// plays the endurance run by taps.
class EnduranceRun : public flow::testing::MainSceneRun {
 public:
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};

  explicit EnduranceRun(float toughness = 1e6f, int keys = 5) : keys_(keys) {
    store.SetInt("isFristGameStart", 1);
    store.SetFloat("Mat_Mattzip_Hit", toughness);
    services.clock = &clock;
  }
  bool Start() {
    if (!RunStartUp(30)) return false;
    // The key regeneration fills the keys of a save without its moment first.
    harness.Advance(0.5);
    store.SetInt("key", keys_);
    return true;
  }

  InfinitiMode& mode() { return *harness.Behaviour<InfinitiMode>("InfinitiMode"); }
  shell::PopUpObjectManager& popUps() { return *harness.Instance<shell::PopUpObjectManager>(); }
  bool AtHome() { return Camera().x == kHomeView.x && Camera().y == kHomeView.y; }
  bool InTheRun() { return Camera().x == kInfinityView.x && Camera().y == kInfinityView.y; }
  engine::Vec2 Camera() {
    const engine::Vec3 at = harness.Find("MainCamera")->transform.localPosition;
    return {at.x, at.y};
  }
  std::string Said() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }
  double Gupbap() { return std::stod(store.GetString("gupbap", "0")); }
  std::int64_t Keys() { return store.GetInt("key", -1); }

  // Two taps at the button's place before the next frame.
  void DoubleTap(const std::string& name) {
    base::Expected<engine::ui::ScreenRect> box = harness.TapBox(name);
    ASSERT_TRUE(box) << name << ": " << box.error().message;
    harness.TapAt(box->Centre());
    harness.TapAt(box->Centre());
    harness.Step();
  }
  void Tap(const std::string& name) {
    base::Status tapped = harness.Tap(name);
    ASSERT_TRUE(tapped) << name << ": " << tapped.error().message;
    harness.Step();
  }
  // The door, the grade list and the grade's entry pop-up, as a player opens them.
  void OpenEntry(int grade) {
    Tap("InfiBtn");
    harness.Advance(0.5);  // the list's opening clip
    Tap("InfiStage" + std::to_string(grade));
  }
  void EnterRun(int grade) {
    OpenEntry(grade);
    ASSERT_TRUE(harness.IsActive("InfiEnterPop"));
    Tap("InfiEnterBtn");
    ASSERT_TRUE(InTheRun());
  }
  // Runs until the run is over and the view is home again, at most `seconds` of game time;
  // the game time it took, or -1 when it never ended.
  double RunUntilHome(double seconds) {
    const double from = harness.time();
    while (harness.time() - from < seconds) {
      harness.Step();
      if (AtHome()) return harness.time() - from;
    }
    return -1.0;
  }

 private:
  int keys_;
};

TEST(InfinitiMode, ARunThatSurvivesEveryPunchEndsAtSixHundredHitsAndPaysOnce) {
  EnduranceRun run;
  ASSERT_TRUE(run.Start());
  const double before = run.Gupbap();
  run.EnterRun(0);
  EXPECT_EQ(run.Keys(), 4) << "a run costs one key";
  EXPECT_TRUE(run.harness.IsActive("InfiEndBtn"));
  EXPECT_FALSE(run.harness.IsActive("Infiniti_PopUP")) << "the grade list closes for the run";
  EXPECT_TRUE(run.harness.IsActive("InfiBlank"));
  EXPECT_TRUE(run.harness.IsActive("InfiLamp6"));
  EXPECT_FALSE(run.harness.IsActive("FreeDiamondAd")) << "the timer bar lies there";
  EXPECT_EQ(run.harness.Text("InfiTimerText"), "남은시간 : 60.0");

  run.harness.Advance(30.0);
  const int halfway = run.popUps().ComboCnt;
  EXPECT_GT(halfway, 250) << "ten punches a second";
  EXPECT_LT(halfway, 320);
  EXPECT_EQ(run.harness.Text("InfiTimerText"),
            "남은시간 : " + core::FormatFixed(60.0 - 0.1 * halfway, 1));
  EXPECT_EQ(run.prefs().InfiPunchDPS, 100.0 * (halfway + 1)) << "each hit one grade step more";
  EXPECT_EQ(run.prefs().Mat_currentHP(), run.prefs().Mat_MaxHP().value()) << "no damage";

  ASSERT_GT(run.RunUntilHome(40.0), 0.0);
  EXPECT_EQ(run.popUps().ComboCnt, 600);
  EXPECT_EQ(run.store.GetString("InfiPersonalRecord"), "600*0*0*0*0*0*0*0*0*0*");
  EXPECT_DOUBLE_EQ(run.Gupbap() - before, 600.0 * 5.0);
  EXPECT_TRUE(run.harness.IsActive("InfinityPopUP"));
  EXPECT_EQ(run.harness.Text("InfinityRewardText"), "국밥 3000 그릇을 얻었다!");
  EXPECT_FALSE(run.harness.IsActive("InfiEndBtn"));
  EXPECT_FALSE(run.harness.IsActive("InfiBlank"));
  EXPECT_TRUE(run.harness.IsActive("FreeDiamondAd"));
  EXPECT_FALSE(run.prefs().isInfinity);
  EXPECT_EQ(run.prefs().questInfo.front().daily_MiniCombo, 1);
  EXPECT_EQ(run.prefs().questInfo.front().All_MiniGame, 1);
  EXPECT_EQ(run.mode().tapToSpawnLimit->punchIndex, run.prefs().PunchIndex())
      << "the equipped weapon is back in hand";

  // Punches still in the air and taps on the reward pay nothing more.
  run.Tap("GupBapTakeBtn");
  run.harness.Advance(3.0);
  EXPECT_DOUBLE_EQ(run.Gupbap() - before, 3000.0);
  EXPECT_EQ(run.prefs().Mat_currentHP(), run.prefs().Mat_MaxHP().value());
}

TEST(InfinitiMode, AGiveUpEndsTheRunWithinHalfASecondScoringTheHitsTakenAndOneMore) {
  struct Case {
    const char* what;
    bool punchesStop;  // the body is down: no punch comes to end the run
    const char* stored;
    const char* kept;  // the record after the run, with c the hits taken at the give-up
  };
  for (const Case& c : {
           Case{"the next punch ends it", false, kZeros, "c"},
           Case{"no punch comes", true, "300*0*0*0*0*0*0*0*0*0*", "c"},
           Case{"a perfect record stays", false, "600*0*0*0*0*0*0*0*0*0*", "600"},
       }) {
    SCOPED_TRACE(c.what);
    EnduranceRun run;
    run.store.SetString("InfiPersonalRecord", c.stored);
    ASSERT_TRUE(run.Start());
    const double before = run.Gupbap();
    run.EnterRun(0);
    run.harness.Advance(2.0);
    if (c.punchesStop) {
      run.prefs().isGroggy = true;
      run.harness.Advance(1.0);  // the punches in the air land on a body that takes nothing
    }
    const int taken = run.popUps().ComboCnt;
    ASSERT_GT(taken, 5);

    run.Tap("InfiEndBtn");
    const double took = run.RunUntilHome(0.5);
    ASSERT_GE(took, 0.0) << "home within half a second";
    EXPECT_EQ(run.popUps().ComboCnt, taken + 1);
    EXPECT_DOUBLE_EQ(run.Gupbap() - before, (taken + 1) * 5.0);
    const std::string field = std::string(c.kept) == "c" ? std::to_string(taken + 1) : c.kept;
    EXPECT_EQ(run.store.GetString("InfiPersonalRecord"), field + "*0*0*0*0*0*0*0*0*0*");
    EXPECT_FALSE(run.prefs().isGroggy);
    EXPECT_EQ(run.prefs().Mat_currentHP(), run.prefs().Mat_MaxHP().value());
    run.harness.Advance(2.0);
    EXPECT_DOUBLE_EQ(run.Gupbap() - before, (taken + 1) * 5.0) << "paid once";
  }
}

TEST(InfinitiMode, AWeakBodyFallsToTheGrowingPunches) {
  // HP 101 against 100, then 200: the second punch is lethal; combo 2 at grade 100.
  EnduranceRun run(0.0f);
  ASSERT_TRUE(run.Start());
  run.store.SetInt("Arti_InfiReword", 100);  // twice the reward
  run.EnterRun(0);
  ASSERT_GE(run.RunUntilHome(2.0), 0.0);
  EXPECT_EQ(run.popUps().ComboCnt, 2);
  EXPECT_EQ(run.store.GetString("InfiPersonalRecord"), "2*0*0*0*0*0*0*0*0*0*");
  EXPECT_EQ(run.harness.Text("InfinityRewardText"), "국밥 20 그릇을 얻었다!");
}

TEST(InfinitiMode, ASkipPaysTheLastResultOnceAndClosesTheEntry) {
  EnduranceRun run;
  run.store.SetString("InfiPersonalRecord", "40*0*0*0*0*0*0*0*0*0*");
  ASSERT_TRUE(run.Start());
  run.store.SetInt("Arti_InfiReword", 100);
  const double before = run.Gupbap();
  run.OpenEntry(0);
  EXPECT_FALSE(run.harness.IsActive("SkipGameLock"));

  run.DoubleTap("SkipGameBtn");
  EXPECT_EQ(run.Keys(), 4);
  EXPECT_DOUBLE_EQ(run.Gupbap() - before, 40.0 * 5.0 * 2.0);
  EXPECT_FALSE(run.harness.IsActive("InfiEnterPop"));
  EXPECT_TRUE(run.harness.IsActive("InfinityPopUPSkip"));
  EXPECT_EQ(run.harness.Text("InfinitySkipText"), "국밥 400 그릇을 얻었다!");
  EXPECT_TRUE(run.AtHome()) << "no run";
  EXPECT_EQ(run.store.GetString("InfiPersonalRecord"), "40*0*0*0*0*0*0*0*0*0*");

  // A grade without a result: the skip is locked and spends nothing.
  run.Tap("InfinitySkipCloseBtn");
  run.Tap("InfiStage1");
  ASSERT_TRUE(run.harness.IsActive("InfiEnterPop"));
  EXPECT_TRUE(run.harness.IsActive("SkipGameLock"));
  run.Tap("SkipGameBtn");
  EXPECT_EQ(run.Keys(), 4);
  EXPECT_TRUE(run.harness.IsActive("InfiEnterPop"));
}

TEST(InfinitiMode, TheDoorsWantAKeyAndTheToughnessOfTheGrade) {
  struct Case {
    const char* what;
    float toughness;
    int keys;
    int grade;
    bool opens;
    const char* said;
  };
  for (const Case& c : {
           Case{"no key", 1e6f, 0, 0, false, "열쇠가 부족하여 입장할 수 없습니다."},
           Case{"a grade above the toughness", 500.0f, 5, 1, false, ""},
           Case{"a grade the toughness reaches", 5000.0f, 5, 1, true, ""},
       }) {
    SCOPED_TRACE(c.what);
    EnduranceRun run(c.toughness, c.keys);
    ASSERT_TRUE(run.Start());
    run.OpenEntry(c.grade);
    EXPECT_EQ(run.harness.IsActive("InfiEnterPop"), c.opens);
    EXPECT_EQ(run.Said(), c.said);
    EXPECT_EQ(run.Keys(), c.keys);
  }

  // The last key spent elsewhere while the entry is open: enter and skip refuse with the
  // message and change nothing.
  EnduranceRun run;
  run.store.SetString("InfiPersonalRecord", "40*0*0*0*0*0*0*0*0*0*");
  ASSERT_TRUE(run.Start());
  run.OpenEntry(0);
  run.store.SetInt("key", 0);
  for (const char* button : {"InfiEnterBtn", "SkipGameBtn"}) {
    SCOPED_TRACE(button);
    run.Tap(button);
    EXPECT_EQ(run.Said(), "열쇠가 부족하여 입장할 수 없습니다.");
    EXPECT_TRUE(run.AtHome());
    EXPECT_EQ(run.Keys(), 0);
    EXPECT_TRUE(run.harness.IsActive("InfiEnterPop"));
  }
}

TEST(InfinitiMode, TwoEnterTapsInOneTickSpendOneKeyAndNoRunStartsDuringAKnockOut) {
  EnduranceRun run;
  ASSERT_TRUE(run.Start());
  run.OpenEntry(0);
  run.prefs().isGroggy = true;
  run.Tap("InfiEnterBtn");
  EXPECT_TRUE(run.AtHome());
  EXPECT_EQ(run.Keys(), 5) << "a refused view spends nothing";
  run.prefs().isGroggy = false;

  run.DoubleTap("InfiEnterBtn");
  EXPECT_TRUE(run.InTheRun());
  EXPECT_EQ(run.Keys(), 4);
}

}  // namespace
}  // namespace modes
