/*
 * Drives the tower mode through the real main scene: taps and shield presses go in through the
 * harness, and results are read back from the preferences, the purse, the save store and the nodes
 * on screen. TowerRun supplies the play loop, in which Fight steps one frame at a time, lets Guard
 * move the shield first and stops as soon as Halted is true. Starting values go into the store
 * before Start, while values of the running fight, such as bossHP, are overridden in the
 * preferences after the entry. Some tests call the mode's methods directly, to repeat an action
 * within one tick or to pass by a disabled button.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "core/Purse.h"
#include "core/RewardedAd.h"
#include "core/SavedRecords.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "modes/GotoMINIgame.h"
#include "modes/MuganMode.h"
#include "tests/modes/ModeRun.h"
#include "training/BulletManager.h"
#include "training/TapToSpawnLimit.h"

namespace modes {
namespace {

// The tower played as a player plays it: the door, the enter button, the shields held against
// the balls that come, the continue offer's buttons.
class TowerRun : public testing::ModeRun {
 public:
  // Dereferenced without a check, so the main scene must be loaded: call it after Start has
  // succeeded.
  MuganMode& tower() { return *harness.Behaviour<MuganMode>("MUGANNOTOPManager"); }
  // The floor the next entry plays: a win moves it up by one, a loss leaves it.
  std::int32_t Floor() { return prefs().MaxGet_MuganTop(); }
  // The end flag counts only once the countdown panel is gone, so a Fight begun during a countdown
  // steps through it even if the flag is still set.
  bool Halted() { return prefs().isMuGanTopEnd && !Shown("MuganPreparedPanel"); }

  // From the home screen into the countdown of the next floor.
  void Enter() {
    // The door tap comes first because it brings up the enter button; the second tap is the one
    // that spends a key.
    Tap("MuganBtn");
    Tap("MuganEnterBtn");
  }
  // Through the countdown to the fight.
  void CountDown() { Play(3.0); }

  // The balls in the air, where they are and which way they fly.
  std::vector<engine::Node*> Balls() {
    // The pointers belong to the scene and are good for the current frame; the next step may
    // remove a ball.
    std::vector<engine::Node*> found;
    Collect(harness.scene()->root(), found);
    return found;
  }
  // Frames of the countdown and the fight with a shield held against each ball as it comes
  // (or with none, letting every ball through), until the fight halts or the time is up.
  void Fight(double seconds, bool shield) {
    // The limit includes the countdown when Fight follows Enter: 40.0 gives at most 2400 frames,
    // enough for about 3.1 s of countdown and a 31 s floor.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && !Halted(); ++i) {
      // The shield moves before the step, so it is already in place for the frame in which a ball
      // may land.
      if (shield) Guard();
      // Play rounds this to exactly one frame, so Halted is checked after each one and the clock
      // moves along with the game.
      Play(1.0 / 60.0);
    }
  }

 private:
  static void Collect(engine::Node& node, std::vector<engine::Node*>& found) {
    // An inactive node hides its whole subtree, so a ball under a switched-off parent is not
    // counted as in the air.
    if (!node.activeSelf()) return;
    // Both the name and the behaviour must match; a node that merely shares the name is passed
    // over.
    if (node.name() == "ArmBall" && node.GetBehaviour<training::BulletManager>()) {
      found.push_back(&node);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) Collect(*node.GetChild(i), found);
  }
  // The shield up on the side the boss throws from next, lowered between balls and raised on
  // the other side after the lock-out when that side changes.
  void Guard() {
    // The side is read anew in each frame, since the thrower may switch between two balls.
    const auto* thrower = harness.Behaviour<training::TapToSpawnLimit>("TapToSpawnLimit");
    const std::string want = thrower->isPunchSwitch ? "LeftBtn" : "RightBtn";
    // A ball on its way, or one still bouncing off: the shield stays where it is.
    if (held_ == want || !Balls().empty()) return;
    // The old button is let go before the other is pressed, and held_ is emptied so that later
    // frames know no shield is up.
    if (!held_.empty()) {
      EXPECT_TRUE(harness.Release(held_));
      held_.clear();
    }
    // During the lock-out the press is put off. With held_ empty, the following frames come back
    // here until isWaiting clears.
    if (tower().isWaiting) return;
    EXPECT_TRUE(harness.Press(want));
    held_ = want;
  }
  // The name of the button held down, empty for none. It outlives a Fight call, so a shield still
  // up at the end of one fight counts as up in the next.
  std::string held_;
};

double Balance(core::PlayerPrefsManager& prefs, core::Currency currency) {
  // A failed read fails the test without stopping it, and the -1.0 returned below keeps the caller
  // from using an empty result.
  base::Expected<double> balance = prefs.purse().Balance(currency);
  EXPECT_TRUE(balance);
  return balance ? *balance : -1.0;
}

// A player who outlasts the floor's balls: the shields take them all at no cost.
constexpr float kToughEnough = 100'000'000.0f;

// Each case enters its floor, cuts the boss down to two blocked balls, wins, and then reports the
// win a second time to show that the reward and the climb happen once.
TEST(Tower, AFloorWonBehindTheShieldsPaysItsRewardOnceAndClimbsOneFloor) {
  struct Case {
    std::int32_t floor;
    core::Currency paid;
    double amount;
    std::int32_t next;
  };
  // Floor 4, for example, pays 500 Gupbap and leaves 5 as the next floor; floor 200 pays diamonds
  // and leaves 201, the value at which the door stays shut.
  const Case cases[] = {
      {1, core::Currency::Key, 1.0, 2},           {3, core::Currency::Key, 1.0, 4},
      {4, core::Currency::Gupbap, 500.0, 5},      {5, core::Currency::Diamond, 646.0, 6},
      {9, core::Currency::Gupbap, 1000.0, 10},    {199, core::Currency::Gupbap, 20000.0, 200},
      {200, core::Currency::Diamond, 646.0, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("floor " + std::to_string(c.floor));
    // A new run for each case, so that keys, balances and the save start from the same state.
    TowerRun run;
    run.store.SetFloat("Mat_Mattzip_Hit", kToughEnough);
    run.store.SetInt("MaxGet_MuganTop2", c.floor);
    ASSERT_TRUE(run.Start());
    core::PlayerPrefsManager& prefs = run.prefs();

    run.Tap("MuganBtn");
    EXPECT_EQ(run.harness.Text("MuganEnterBtn"), std::to_string(c.floor) + "층 입장 >");
    run.Tap("MuganEnterBtn");
    // The player starts with 20 keys and the entry takes one.
    EXPECT_EQ(prefs.key(), 19);
    EXPECT_EQ(run.harness.Text("MuganStageName"), "무한의 탑 " + std::to_string(c.floor) + "층");
    EXPECT_TRUE(run.Shown("MuganPreparedPanel"));
    // Two blocks to go: the boss stands at twice its ball's power.
    const auto column = static_cast<std::size_t>(c.floor - 1);
    // Row 0 holds the ball's attack by floor, counted from zero: floor 1 is column 0.
    const std::string attack = prefs.muganTopColl[0][column];
    // HP is kept as a decimal string. A blocked ball costs the boss its own attack here, so the
    // second block brings it to exactly "0".
    prefs.bossHP = std::to_string(2 * std::stoll(attack));
    // Read after the entry, because some floors pay in keys: a balance taken before the key was
    // spent would show a gain of 0 instead of 1.
    const double before = Balance(prefs, c.paid);
    const std::int64_t attempts = prefs.questInfo2[0].All_Mugan;

    run.Fight(MuganMode::kBaseTime, true);
    ASSERT_TRUE(prefs.isMuGanTopEnd) << "the boss falls within the floor's time";
    EXPECT_EQ(prefs.bossHP, "0");
    EXPECT_EQ(run.Fill("MuganBossHP"), 0.0f);
    EXPECT_EQ(prefs.Mat_currentHP(), prefs.Mat_MaxHP().value()) << "the shields took it all";
    EXPECT_EQ(run.Floor(), c.next);
    EXPECT_EQ(Balance(prefs, c.paid) - before, c.amount);
    EXPECT_TRUE(run.Shown("MuganRewordpop"));
    EXPECT_EQ(prefs.questInfo2[0].All_Mugan, attempts + 1);

    // A hit reporting the floor again (a second ball, a late bounce) pays nothing more.
    run.tower().ClearMuGanTop();
    // Leaves time for the way back to the home screen, and for a continue offer to show up if one
    // were wrongly due.
    run.Play(1.2);
    EXPECT_EQ(Balance(prefs, c.paid) - before, c.amount);
    EXPECT_EQ(run.Floor(), c.next);
    EXPECT_FALSE(run.Shown("MuganCountinue")) << "a won floor offers no continue";
    EXPECT_EQ(run.harness.Find("MainCamera")->transform.localPosition.x, 0.0f) << "home again";
    EXPECT_TRUE(run.Shown("MainCanvas"));
    EXPECT_EQ(run.Said(), "");
    // What was paid is in the save with the floor it was paid for.
    EXPECT_EQ(run.store.GetInt("MaxGet_MuganTop2", 0), c.next);
  }
}

TEST(Tower, TheFinalFloorWonLeavesTheDoorShutWithTheClearedLabel) {
  TowerRun run;
  run.store.SetInt("MaxGet_MuganTop2", 201);
  ASSERT_TRUE(run.Start());
  run.Tap("MuganBtn");
  EXPECT_EQ(run.harness.Text("MuganEnterBtn"), MuganMode::kCleared);
  // Goes to the harness directly, since the Tap of the run would count the expected refusal as a
  // failure.
  EXPECT_FALSE(run.harness.Tap("MuganEnterBtn")) << "the enter button is disabled";
  // Calls the entry past the disabled button: the mode itself must refuse, taking no key and
  // leaving the camera at home.
  run.tower().StartInfi();
  EXPECT_EQ(run.prefs().key(), 20);
  EXPECT_EQ(run.harness.Find("MainCamera")->transform.localPosition.x, 0.0f);
}

TEST(Tower, AnEntryWithoutAKeyIsRefusedWithTheGamesMessage) {
  TowerRun run;
  run.store.SetInt("key", 0);
  ASSERT_TRUE(run.Start());
  run.Tap("MuganBtn");
  run.Tap("MuganEnterBtn");
  EXPECT_EQ(run.Said(), kNoKeyToEnter);
  EXPECT_EQ(run.prefs().key(), 0);
  EXPECT_EQ(run.harness.Find("MainCamera")->transform.localPosition.x, 0.0f);
  // Longer than the three-second countdown, so a fight started by mistake would show in isStart.
  run.Play(4.0);
  EXPECT_FALSE(run.tower().isStart) << "no countdown ran";
}

// A fall: the first ball let through takes more than the new player's HP.
TEST(Tower, AFloorLostEndsWithTheOfferOrWithoutIt) {
  enum class Then { GiveUp, Diamonds, TooFewDiamonds, Ad, AdSkipped, NoAdReady };
  // continues tells whether the answer resumes the fight, and diamondsLeft is the balance right
  // after it. A continue costs 100: 150 leaves 50, while 99 is one short and stays untouched.
  struct Case {
    const char* what;
    Then then;
    float diamonds;
    bool continues;
    double diamondsLeft;
  };
  const Case cases[] = {
      {"given up at the offer", Then::GiveUp, 500.0f, false, 500.0},
      {"continued for diamonds", Then::Diamonds, 150.0f, true, 50.0},
      {"too few diamonds", Then::TooFewDiamonds, 99.0f, false, 99.0},
      {"continued for an ad", Then::Ad, 0.0f, true, 0.0},
      {"the ad closed early", Then::AdSkipped, 0.0f, false, 0.0},
      {"no ad ready", Then::NoAdReady, 0.0f, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TowerRun run;
    run.store.SetFloat("dDiamond", c.diamonds);
    ASSERT_TRUE(run.Start());
    core::PlayerPrefsManager& prefs = run.prefs();
    run.Enter();
    run.Fight(MuganMode::kBaseTime, false);
    ASSERT_TRUE(prefs.isMuGanTopEnd);
    EXPECT_EQ(prefs.Mat_currentHP(), "0");
    // The text reads current HP, a slash, then the maximum; the front alone is compared, so the
    // maximum may change freely.
    EXPECT_EQ(run.harness.Text("MuganHPText").substr(0, 2), "0/");
    ASSERT_TRUE(run.Shown("MuganCountinue"));
    // Kept to show later that a continue refills the player but not the boss.
    const std::string bossLeft = prefs.bossHP;
    const std::int32_t abs = prefs.questInfo[0].daily_Abs;
    // The fight stands while the offer waits: no throw, no time off the clock.
    const std::string clock = run.harness.Text("MuganTimerText");
    run.Play(3.0);
    EXPECT_TRUE(run.Balls().empty());
    EXPECT_EQ(run.harness.Text("MuganTimerText"), clock);

    switch (c.then) {
      case Then::GiveUp:
        run.Tap("HideMuganCountinueBtn");
        break;
      case Then::Diamonds:
      case Then::TooFewDiamonds:
        run.Tap("MuganCoutiForDiaBtn");
        break;
      case Then::Ad:
      case Then::AdSkipped:
        // Readiness has to be set before the tap; the last case leaves it unset and gets the
        // message instead.
        run.ads.SetRewardedAdReady(true);
        run.Tap("MuganCountinueAdBtn");
        ASSERT_TRUE(c.then == Then::Ad ? run.ads.CompleteRewardedAd() : run.ads.SkipRewardedAd());
        // Gives the outcome of the ad time to reach the game before the balance and the offer are
        // checked.
        run.Play(0.6);
        break;
      case Then::NoAdReady:
        run.Tap("MuganCountinueAdBtn");
        break;
    }
    EXPECT_EQ(Balance(prefs, core::Currency::Diamond), c.diamondsLeft);
    if (c.then == Then::TooFewDiamonds) {
      EXPECT_EQ(run.Said(), MuganMode::kNotEnoughDia);
    }
    if (c.then == Then::NoAdReady) {
      EXPECT_EQ(run.Said(), core::RewardedAd::kAdNotReady);
    }
    if (c.then == Then::GiveUp) {
      EXPECT_EQ(run.Said(), MuganMode::kFailed);
      EXPECT_FALSE(run.Shown("MuganCountinue"));
      run.Play(1.2);
      EXPECT_EQ(run.harness.Find("MainCamera")->transform.localPosition.x, 0.0f);
      EXPECT_EQ(run.Floor(), 1);
      EXPECT_EQ(prefs.key(), 19) << "the key is not given back";
      continue;
    }
    if (!c.continues) {
      EXPECT_TRUE(run.Shown("MuganCountinue")) << "the offer stays";
      continue;
    }
    EXPECT_FALSE(run.Shown("MuganCountinue"));
    EXPECT_TRUE(prefs.isSecondChan);
    EXPECT_EQ(prefs.Mat_currentHP(), prefs.Mat_MaxHP().value());
    EXPECT_EQ(prefs.bossHP, bossLeft) << "the boss keeps what it has left";
    // A watched ad adds one to the day's count; a continue paid in diamonds adds none.
    EXPECT_EQ(prefs.questInfo[0].daily_Abs, abs + (c.then == Then::Ad ? 1 : 0));
    EXPECT_TRUE(run.Shown("MuganPreparedPanel"));
    run.Play(0.5);
    EXPECT_EQ(run.harness.Text("MuganTimerText"), "남은 시간 : 30.0")
        << "a fresh floor timer of full length";

    // The second fall ends the attempt with no offer.
    run.CloseWarning();
    // isSecondChan is set by now, so this fall leads straight to the failure message.
    run.Fight(MuganMode::kBaseTime, false);
    EXPECT_FALSE(run.Shown("MuganCountinue"));
    EXPECT_EQ(run.Said(), MuganMode::kFailed);
    run.Play(1.2);
    EXPECT_EQ(run.harness.Find("MainCamera")->transform.localPosition.x, 0.0f);
    EXPECT_EQ(run.Floor(), 1);
  }
}

TEST(Tower, TheTimeRunningOutHaltsTheFightAndOffersTheContinueOnce) {
  TowerRun run;
  run.store.SetFloat("Mat_Mattzip_Hit", kToughEnough);
  run.store.SetFloat("dDiamond", 100.0f);
  run.store.SetInt("Arti_MuganTime", 10);  // 31 s
  ASSERT_TRUE(run.Start());
  core::PlayerPrefsManager& prefs = run.prefs();
  run.Enter();
  // Set after the entry, and so high that blocked balls cannot bring the boss down before the
  // clock runs out.
  prefs.bossHP = "1000000000000";
  run.Fight(40.0, true);
  ASSERT_TRUE(run.Shown("MuganCountinue"));
  EXPECT_EQ(run.harness.Text("MuganTimerText"), "남은 시간 : 0.0");
  // Ten levels of Arti_MuganTime add one second to the 30 s floor. The tolerance of 0.1 s is six
  // frames.
  EXPECT_NEAR(run.harness.time(), 3.1 + 31.0, 0.1) << "three, two, one, then 31 s";
  run.Play(3.0);
  EXPECT_TRUE(run.Balls().empty()) << "no throw while the offer waits";

  run.Tap("MuganCoutiForDiaBtn");
  EXPECT_EQ(Balance(prefs, core::Currency::Diamond), 0.0);
  run.Fight(40.0, true);
  EXPECT_FALSE(run.Shown("MuganCountinue")) << "the second time-out ends the attempt";
  EXPECT_EQ(run.Said(), MuganMode::kFailed);
  EXPECT_EQ(run.Floor(), 1);
}

// The repeated calls run with no frame between them, so the mode has to turn the second one away
// from its own state, not from a panel that has since closed.
TEST(Tower, EachEntryContinueAndGiveUpActsOnceHoweverManyTapsArriveInATick) {
  TowerRun run;
  run.store.SetFloat("dDiamond", 1000.0f);
  ASSERT_TRUE(run.Start());
  core::PlayerPrefsManager& prefs = run.prefs();
  const std::int64_t attempts = prefs.questInfo2[0].All_Mugan;
  run.Tap("MuganBtn");
  run.tower().StartInfi();
  run.tower().StartInfi();
  // Two starts, one key: 20 becomes 19.
  EXPECT_EQ(prefs.key(), 19);

  run.Fight(MuganMode::kBaseTime, false);
  ASSERT_TRUE(run.Shown("MuganCountinue"));
  run.tower().MuganCoutiForDia();
  run.tower().MuganCoutiForDia();
  run.tower().YouGoSO();
  // One continue is charged, 1000 down to 900, and the two calls after it change nothing.
  EXPECT_EQ(Balance(prefs, core::Currency::Diamond), 900.0);

  // Given up in the countdown: it stops there, and the give-up counts once.
  run.Tap("MuganExitBtn");
  run.tower().EndBtnClicked();
  run.Play(4.0);
  EXPECT_FALSE(run.tower().isStart) << "the countdown stopped with the give-up";
  EXPECT_TRUE(run.Balls().empty());
  // The entry, the fall, the continue and the give-up together count as a single attempt.
  EXPECT_EQ(prefs.questInfo2[0].All_Mugan, attempts + 1);
  EXPECT_EQ(run.harness.Find("MainCamera")->transform.localPosition.x, 0.0f);
}

TEST(Tower, AShieldIsRaisedOnlyHalfASecondAfterOneWasLowered) {
  TowerRun run;
  ASSERT_TRUE(run.Start());
  run.Enter();
  engine::Node* left = run.harness.Find("MuganLeftShield");
  engine::Node* right = run.harness.Find("MuganRightShield");
  ASSERT_TRUE(left && right);

  ASSERT_TRUE(run.harness.Press("LeftBtn"));
  EXPECT_TRUE(left->activeSelf());
  // Straight across: the left shield drops and the right one stays down.
  ASSERT_TRUE(run.harness.Press("RightBtn"));
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  ASSERT_TRUE(run.harness.Release("RightBtn"));
  ASSERT_TRUE(run.harness.Release("LeftBtn"));
  // Still inside the half second since the left shield dropped, so the next press raises nothing.
  run.Play(0.4);
  ASSERT_TRUE(run.harness.Press("RightBtn"));
  EXPECT_FALSE(right->activeSelf()) << "still locked out";
  ASSERT_TRUE(run.harness.Release("RightBtn"));
  // Now 0.6 s have passed since the shield was lowered. The refused press must not restart the
  // lock-out, or only 0.2 s would have counted.
  run.Play(0.2);
  ASSERT_TRUE(run.harness.Press("RightBtn"));
  EXPECT_TRUE(right->activeSelf());
  ASSERT_TRUE(run.harness.Release("RightBtn"));
  EXPECT_FALSE(right->activeSelf());
}

// With ball attack a and toughness t, a tougher player takes no damage and the boss loses a.
// Otherwise the boss loses t and the player a - t: for a = 500 and t = 300, that is 300 and 200.
TEST(Tower, ABlockedBallTradesBlowsByTheToughness) {
  struct Case {
    const char* what;
    int floor;
    float toughness;
  };
  const Case cases[] = {
      {"tougher than the ball: the boss loses its own attack", 1, 300.0f},
      {"the ball stronger: each loses what the other has over it", 2, 300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TowerRun run;
    run.store.SetFloat("Mat_Mattzip_Hit", c.toughness);
    run.store.SetInt("MaxGet_MuganTop2", c.floor);
    ASSERT_TRUE(run.Start());
    core::PlayerPrefsManager& prefs = run.prefs();
    run.Enter();
    // A round figure set after the entry, so the damage can be read off as a plain difference.
    prefs.set_Mat_currentHP("100000");
    const auto column = static_cast<std::size_t>(c.floor - 1);
    const long long a = std::stoll(prefs.muganTopColl[0][column]);
    const long long m = std::stoll(prefs.muganTopColl[1][column]);
    // Read from the preferences and not from the case, because the game derives toughness from the
    // stored hits.
    const long long t = std::stoll(prefs.Mat_Mattzip());
    // One ball, blocked.
    while (prefs.bossHP == prefs.muganTopColl[1][column] && run.harness.time() < 10.0) {
      // One frame at a time, so the loop ends in the frame of the first hit, before a second ball
      // can change the sums.
      run.Fight(1.0 / 60.0, true);
    }
    if (t > a) {
      EXPECT_EQ(prefs.bossHP, std::to_string(m - a));
      EXPECT_EQ(prefs.Mat_currentHP(), "100000");
    } else {
      EXPECT_EQ(prefs.bossHP, std::to_string(m - t));
      EXPECT_EQ(prefs.Mat_currentHP(), std::to_string(100000 - (a - t)));
    }
    // The bar shows the HP left as a share of the floor's full HP in row 1.
    EXPECT_NEAR(run.Fill("MuganBossHP"), static_cast<float>(std::stoll(prefs.bossHP)) / m, 1e-5);
  }
}

}  // namespace
}  // namespace modes
