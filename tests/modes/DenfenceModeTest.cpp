/*
 * Plays the timed defence mode end to end through taps and simulated time, checking who wins a
 * weapon, when the door cools down, what a skip costs and what the save holds. DefenceRun wraps
 * the shared mode harness: a test puts saved values into the store, calls Start, which then sets
 * the weapon unlocks in memory, and goes in with Enter. Play moves the clock on, so the expected
 * texts and states depend on the exact seconds spent. A trial is a 3 second countdown followed by
 * about 20 seconds of barrage, and the sums passed to Play are built from these two parts plus a
 * small margin.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/Purse.h"
#include "core/RewardedAd.h"
#include "core/SavedRecords.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "modes/DenfenceMode.h"
#include "modes/GotoMINIgame.h"
#include "tests/modes/ModeRun.h"

namespace modes {
namespace {

// Defence played as a player plays it: the door on the home screen, the pop-up's enter
// button, the give-up, the cool-down's skips.
class DefenceRun : public testing::ModeRun {
 public:
  // Weapons 0 ... last unlocked, the rest locked, the newest in hand.
  explicit DefenceRun(int last = 0) : last_(last) {}

  bool Start() {
    // The unlocks are written after the base start-up, so they replace whatever it left in
    // weaponInfo. If the start-up fails, nothing is touched and the test's ASSERT_TRUE ends it.
    if (!ModeRun::Start()) return false;
    for (std::size_t i = 0; i < prefs().weaponInfo.size(); ++i) {
      prefs().weaponInfo[i].isUnlock = static_cast<int>(i) <= last_;
    }
    // The newest unlocked weapon must be in hand to enter: with an older one the mode answers
    // kEquipNewFirst, as the test of a skip that cannot enter shows.
    prefs().set_PunchIndex(last_);
    return true;
  }
  DenfenceMode& defence() { return *harness.Behaviour<DenfenceMode>("DenfenceMode"); }
  bool Unlocked(int weapon) {
    return prefs().weaponInfo[static_cast<std::size_t>(weapon)].isUnlock;
  }
  int UnlockedCount() {
    int n = 0;
    for (const auto& weapon : prefs().weaponInfo) n += weapon.isUnlock ? 1 : 0;
    return n;
  }
  // Home is the camera at exactly x 0; entering the mode moves it away and leaving brings it back.
  bool AtHome() { return harness.Find("MainCamera")->transform.localPosition.x == 0.0f; }
  // The door, then the pop-up's enter button.
  void Enter() {
    // Neither tap is checked here. While the door cools down the first tap opens the skip pop-up
    // instead, so callers assert on what is shown or where the camera is.
    Tap("DefendMode");
    Tap("DefenceEnterBtn");
  }
  // The cool-down's clock on the door (which is hidden with the home screen in a mode).
  std::string CoolClock() {
    engine::Node* clock = harness.Find("DefenceCoolTime");
    // Looks at the clock node's own flag, not its parents', so the clock can still be read during
    // a mode. An empty string means that no cool-down is shown.
    return clock && clock->activeSelf() ? harness.Text("DefenceCoolTime") : "";
  }

 private:
  int last_;
};

double Diamonds(core::PlayerPrefsManager& prefs) {
  base::Expected<double> balance = prefs.purse().Balance(core::Currency::Diamond);
  EXPECT_TRUE(balance);
  // A balance that cannot be read fails the test and yields -1, which matches none of the expected
  // amounts.
  return balance ? *balance : -1.0;
}

// Toughness above any weapon's damage: the barrage costs nothing.
constexpr float kToughEnough = 1e30f;

TEST(Defence, ATrialOutlastedUnlocksTheNextWeaponOnceAndCoolsDownFiveMinutes) {
  struct Case {
    int artifact;
    const char* fullTime;
    double seconds;
  };
  // Ten artifact levels shorten the trial from 20 to 19 seconds, a tenth of a second a level.
  const Case cases[] = {{0, "남은 시간 : 20.0", 20.0}, {10, "남은 시간 : 19.0", 19.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullTime);
    DefenceRun run(3);
    run.store.SetFloat("Mat_Mattzip_Hit", kToughEnough);
    run.store.SetInt("Arti_DefenceTime", c.artifact);
    ASSERT_TRUE(run.Start());
    core::PlayerPrefsManager& prefs = run.prefs();

    run.Enter();
    EXPECT_FALSE(run.AtHome());
    EXPECT_TRUE(run.Shown("DefenceModeCanvas"));
    EXPECT_EQ(run.harness.Text("DefenceTimerText"), c.fullTime);
    EXPECT_EQ(run.harness.Text("DefenceCountText"), "3");
    // Brackets the end of the trial: 3.0 seconds finish the countdown, the next play stops 0.2
    // seconds short of the full time, and the last 0.3 go 0.1 past it. A trial that ended early or
    // late by more than that would fail one of the checks.
    run.Play(3.0);
    EXPECT_TRUE(run.defence().isPunchStart);
    run.Play(c.seconds - 0.2);
    EXPECT_TRUE(run.defence().isPunchStart) << "the trial runs its full time";
    EXPECT_FALSE(run.Unlocked(4));
    run.Play(0.3);
    EXPECT_FALSE(run.defence().isPunchStart);
    EXPECT_TRUE(run.Unlocked(4));
    // Weapons 0 to 3 were unlocked at the start, so one win makes five.
    EXPECT_EQ(run.UnlockedCount(), 5) << "exactly one weapon won";
    EXPECT_TRUE(run.Shown("NewPunchPopUp"));
    // The clock counts down from five minutes: a frame in, it reads the 299th second.
    EXPECT_EQ(run.CoolClock(), "04:59");
    EXPECT_NE(run.Text("DenfenceMode"), "0") << "the cool-down is in the save with the win";

    run.Play(1.5);
    EXPECT_TRUE(run.AtHome());
    EXPECT_EQ(prefs.Mat_currentHP(), prefs.Mat_MaxHP().value());
    EXPECT_TRUE(run.Shown("coverImg"));
    run.Play(100.0);
    // About 0.1 seconds of the cool-down had passed at the win; with 1.5 and 100 more, 300 - 101.6
    // leaves 198.4 seconds, shown as 03:18.
    EXPECT_EQ(run.CoolClock(), "03:18");
  }
}

// The artifact lowers the damage by a thousandth a level: at 1000 levels nothing is left of
// it, and a new player stands the whole barrage; at 990 the first weapon's 563 still hits for
// 6, more than his toughness of 3 and faster than he recovers.
TEST(Defence, TheArtifactAtAThousandLevelsTakesTheWholeBarrage) {
  for (const int level : {990, 1000}) {
    SCOPED_TRACE(level);
    DefenceRun run(0);
    run.store.SetInt("Arti_DefencePer", level);
    ASSERT_TRUE(run.Start());
    run.Enter();
    run.Play(3.0 + 20.0 + 0.2);
    // One check covers both levels: at 990 the trial is lost and weapon 1 stays locked, at 1000 it
    // is won.
    EXPECT_EQ(run.Unlocked(1), level == 1000);
  }
}

TEST(Defence, ATrialLostByAKnockOutOrAGiveUpWinsNothingAndCoolsDown) {
  enum class How { KnockedOut, GaveUpInTheCountdown, GaveUpInTheTrial };
  struct Case {
    const char* what;
    How how;
  };
  const Case cases[] = {
      {"knocked out by the barrage", How::KnockedOut},
      {"given up in the countdown", How::GaveUpInTheCountdown},
      {"given up in the trial", How::GaveUpInTheTrial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefenceRun run(0);
    // Only the knock-out case keeps a new player's toughness. The others need the high value, or
    // the barrage could end the trial before the give-up is tapped.
    if (c.how != How::KnockedOut) run.store.SetFloat("Mat_Mattzip_Hit", kToughEnough);
    ASSERT_TRUE(run.Start());
    core::PlayerPrefsManager& prefs = run.prefs();

    run.Enter();
    switch (c.how) {
      // Steps one frame at a time until the mode says something, so the body's clip is read right
      // at the fall. The 10 second limit keeps the loop finite if no message comes.
      case How::KnockedOut: {
        // A new player falls at the first throws of the first weapon.
        while (run.Said().empty() && run.harness.time() < 10.0) run.Play(1.0 / 60.0);
        EXPECT_LT(run.harness.time(), 4.0);
        const auto* body = run.harness.Component<engine::Animator>("DefendBody");
        EXPECT_EQ(body->currentClip(), "Groggy");
        break;
      }
      case How::GaveUpInTheCountdown:
        run.Play(1.0);
        run.Tap("DefenceGiveUpBtn");
        break;
      case How::GaveUpInTheTrial:
        // Eight seconds are the 3 of the countdown and about 5 of the trial.
        run.Play(8.0);
        run.Tap("DefenceGiveUpBtn");
        break;
    }
    EXPECT_EQ(run.Said(), DenfenceMode::kFailed);
    EXPECT_FALSE(run.defence().isPunchStart);
    run.Play(0.1);
    EXPECT_EQ(run.CoolClock(), "04:59");
    EXPECT_NE(run.Text("DenfenceMode"), "0");
    run.Play(1.5);
    EXPECT_TRUE(run.AtHome());
    EXPECT_EQ(prefs.Mat_currentHP(), prefs.Mat_MaxHP().value());
    // Nothing goes on unseen at home: no trial finishes there and wins the weapon.
    run.Play(25.0);
    // The 25 seconds just played are longer than a whole countdown and trial, 23 seconds, so one
    // still running would have ended by now and unlocked weapon 1.
    EXPECT_FALSE(run.Unlocked(1));
    EXPECT_EQ(run.UnlockedCount(), 1);
    EXPECT_EQ(prefs.DefendTrigger(), 0);
  }
}

TEST(Defence, TheCoolDownIsSkippedForDiamondsOrAnAdOnceAndEntersAtOnce) {
  enum class Skip { Diamonds, TooFewDiamonds, Ad, AdClosed, NoAdReady };
  struct Case {
    const char* what;
    Skip skip;
    float diamonds;
    bool enters;
    double diamondsLeft;
    int adsCounted;
  };
  // The skip costs 100 diamonds: 150 leaves 50, and 99 is one too few and stays untouched. Only an
  // ad watched to its end enters and is counted.
  const Case cases[] = {
      {"diamonds", Skip::Diamonds, 150.0f, true, 50.0, 0},
      {"too few diamonds", Skip::TooFewDiamonds, 99.0f, false, 99.0, 0},
      {"an ad", Skip::Ad, 0.0f, true, 0.0, 1},
      {"an ad closed early", Skip::AdClosed, 0.0f, false, 0.0, 0},
      {"no ad ready", Skip::NoAdReady, 0.0f, false, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefenceRun run(0);
    run.store.SetFloat("Mat_Mattzip_Hit", kToughEnough);
    run.store.SetFloat("dDiamond", c.diamonds);
    ASSERT_TRUE(run.Start());
    core::PlayerPrefsManager& prefs = run.prefs();
    // Starts the cool-down directly, without playing a trial first.
    run.defence().CoolDownStart(DenfenceMode::kCoolDownSeconds);
    run.Play(0.1);
    // Both values are taken before the skip: the saved cool-down must be unchanged after entering,
    // and the ad counter is compared as a difference.
    const std::string kept = run.Text("DenfenceMode");
    const std::int32_t abs = prefs.questInfo[0].daily_Abs;

    run.Enter();
    ASSERT_TRUE(run.Shown("NewDefencePopUP")) << "a cooling door offers the skips";
    run.Play(1.0);
    EXPECT_FALSE(run.Shown("OldPunchPopUp")) << "in place of the door's pop-up";
    EXPECT_TRUE(run.AtHome());
    // 0.1 and 1.0 seconds have been played since the cool-down began, so a little under 299
    // seconds remain.
    EXPECT_EQ(run.harness.Text("DefencePopUpTime"), "남은 시간 04:58");
    switch (c.skip) {
      case Skip::Diamonds:
      case Skip::TooFewDiamonds:
        run.Tap("DefenceDiaSkipBtn");
        // A second tap that reaches the skip after it buys nothing more and says nothing.
        run.defence().Test_Reset_CoolTime();
        break;
      case Skip::Ad:
      case Skip::AdClosed:
        run.ads.SetRewardedAdReady(true);
        run.Tap("DefenceAdSkipBtn");
        // A second request while the first ad is still open. The counter must rise by one at most,
        // so this must not be rewarded as well.
        run.defence().TEST_ADS_SKIP_COOLTIME();
        ASSERT_TRUE(c.skip == Skip::Ad ? run.ads.CompleteRewardedAd() : run.ads.SkipRewardedAd());
        run.Play(0.6);
        break;
      case Skip::NoAdReady:
        run.Tap("DefenceAdSkipBtn");
        break;
    }
    EXPECT_EQ(Diamonds(prefs), c.diamondsLeft);
    EXPECT_EQ(prefs.questInfo[0].daily_Abs, abs + c.adsCounted);
    EXPECT_EQ(run.AtHome(), !c.enters);
    const std::string said =
        c.skip == Skip::TooFewDiamonds ? std::string(DenfenceMode::kNotEnoughDia)
        : c.skip == Skip::NoAdReady    ? std::string(core::RewardedAd::kAdNotReady)
                                       : std::string();
    EXPECT_EQ(run.Said(), said);
    if (!c.enters) {
      EXPECT_FALSE(run.defence().isPunchStart);
      EXPECT_TRUE(run.defence().isCoolOn) << "the cool-down goes on";
      // Refused skips end here; the checks below are for the cases that entered.
      continue;
    }
    // The kept end stays: its clock runs on through the trial, which then starts its own.
    EXPECT_EQ(run.Text("DenfenceMode"), kept);
    EXPECT_TRUE(run.defence().isCoolOn);
    run.Play(3.2);
    EXPECT_TRUE(run.defence().isPunchStart) << "the trial starts after the countdown";
  }
}

TEST(Defence, ASkipThatCannotEnterChargesNothing) {
  DefenceRun run(1);
  // More than enough diamonds, so only the weapon in hand can be the reason for the refusal.
  run.store.SetFloat("dDiamond", 500.0f);
  ASSERT_TRUE(run.Start());
  run.defence().CoolDownStart(DenfenceMode::kCoolDownSeconds);
  run.prefs().set_PunchIndex(0);  // an older weapon in hand
  run.Play(0.1);
  run.Enter();
  ASSERT_TRUE(run.Shown("NewDefencePopUP"));
  run.Tap("DefenceDiaSkipBtn");
  EXPECT_EQ(run.Said(), kEquipNewFirst);
  EXPECT_EQ(Diamonds(run.prefs()), 500.0);
  EXPECT_TRUE(run.AtHome());
  EXPECT_TRUE(run.defence().isCoolOn);
  EXPECT_TRUE(run.Shown("coverImg"));
}

TEST(Defence, TheCoolDownKeptInTheSaveShowsAtOnceAfterARestartAndEnds) {
  DefenceRun first(0);
  ASSERT_TRUE(first.Start());
  first.defence().CoolDownStart(120.0);
  first.Play(0.1);
  const std::string kept = first.Text("DenfenceMode");

  DefenceRun run(0);
  // The second run has its own store and gets just this one string, put there before Start so that
  // the start-up finds it.
  run.store.SetString("DenfenceMode", kept);
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Shown("coverImg"));
  EXPECT_EQ(run.CoolClock(), "02:00");
  // One second more than the 120 the cool-down was given.
  run.Play(121.0);
  EXPECT_FALSE(run.Shown("coverImg"));
  EXPECT_EQ(run.CoolClock(), "");
  run.Enter();
  EXPECT_FALSE(run.AtHome()) << "ready again";
}

TEST(Defence, TheDoorNamesTheWeaponAtStakeOrSaysEveryWeaponIsWon) {
  // With weapons 0 to 99 unlocked there is none left to win, so the door gives a message and no
  // enter button.
  DefenceRun run(99);
  ASSERT_TRUE(run.Start());
  run.Tap("DefendMode");
  EXPECT_EQ(run.Said(), "모든 훈련도구를 획득하셨습니다!");
  EXPECT_FALSE(run.Shown("DefenceEnterBtn"));

  DefenceRun next(6);
  ASSERT_TRUE(next.Start());
  next.Tap("DefendMode");
  ASSERT_TRUE(next.Shown("OldPunchPopUp"));
  engine::Node* icons = next.harness.Find("MotherIcon");
  ASSERT_NE(icons, nullptr);
  // Icons are ordered by weapon number: with 0 to 6 unlocked the weapon at stake is 7, and only
  // its icon may be active.
  for (std::size_t i = 0; i < icons->childCount(); ++i) {
    EXPECT_EQ(icons->GetChild(i)->activeSelf(), i == 7) << "icon " << i;
  }
}

TEST(Defence, AWeaponWithoutItsDamageEntryStartsNoTrial) {
  DefenceRun run(2);
  ASSERT_TRUE(run.Start());
  // Empties the entry of the weapon in hand, the one whose damage the trial needs.
  run.prefs().megaDamColl[2].clear();
  run.Enter();
  EXPECT_TRUE(run.AtHome());
  EXPECT_FALSE(run.defence().isPunchStart);
  EXPECT_TRUE(run.harness.Logged("the damage table has no entry for weapon 2"));
}

TEST(Defence, TheStoreReviewIsAskedOnceOnceTheThirdWeaponIsWon) {
  DefenceRun run(0);
  run.store.SetFloat("Mat_Mattzip_Hit", kToughEnough);
  run.store.SetFloat("dDiamond", 1000.0f);
  ASSERT_TRUE(run.Start());
  // Three wins in a row, the new weapon taken in hand and the cool-down skipped each time.
  const int asked[] = {0, 1, 1};
  for (int win = 0; win < 3; ++win) {
    SCOPED_TRACE("win " + std::to_string(win + 1));
    // Each round is fought with the weapon won in the round before, since an older one would be
    // refused.
    run.prefs().set_PunchIndex(win);
    if (run.Shown("NewPunchPopUp")) run.Tap("HIdeNewPunchBtn");
    run.Enter();
    // The first round has no cool-down. The two later ones pay 100 diamonds each, well within the
    // 1000 saved.
    if (run.Shown("NewDefencePopUP")) run.Tap("DefenceDiaSkipBtn");
    // Countdown, full trial, a margin, and then time for the return home, so that the next round
    // starts at the door.
    run.Play(3.0 + 20.0 + 0.2 + 1.6);
    ASSERT_TRUE(run.Unlocked(win + 1));
    EXPECT_EQ(run.ads.reviewRequests(), asked[win]);
  }
}

}  // namespace
}  // namespace modes
