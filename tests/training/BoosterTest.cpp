// The timed boosters over restarts and clock changes, bought and switched by taps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/MomentText.h"
#include "engine/Node.h"
#include "shell/PopUpObjectManager.h"
#include "tests/training/BoosterTestScene.h"
#include "training/GroggyManager.h"
#include "training/TimedBuff.h"

namespace training {
namespace {

using testing::BoosterRun;
using testing::kHour;
using testing::kSecond;

// Each buff with its flag, the texts that show it and its ad grants.
struct Buff {
  const char* name;
  // Looks the booster up at each call, because the object belongs to the current start of the
  // game. It can be called only after Start.
  std::function<TimedBuff&(BoosterRun&)> of;
  std::function<bool(BoosterRun&)> on;
  const char* key;
  const char* time;      // its remaining time on the home screen
  const char* offer;     // its offer in the booster window
  const char* adButton;  // the ad button of its offer
  // Seconds one ad adds while time is left; adExpired is the time left right after a grant to a
  // buff that had none. The gold buff goes from 0 to 290 and with a second ad to 590.
  double adRunning;
  double adExpired;
};
// Other tests pick entries by position, 0 for the auto attack and 1 for gold, so the order must
// stay.
const std::vector<Buff>& Buffs() {
  static const std::vector<Buff> buffs = {
      {"auto attack", [](BoosterRun& r) -> TimedBuff& { return r.autoAttack(); },
       [](BoosterRun& r) { return r.prefs().isAutoAtk && r.prefs().isAutoAbsOn; }, "Booster_AUTO",
       "AutoAtkTime", "AutoAtkOfferBtn", "AutoAtkBtn", 600.0, 599.0},
      {"gold x3", [](BoosterRun& r) -> TimedBuff& { return r.gold(); },
       [](BoosterRun& r) { return r.prefs().isGoldTriple(); }, "Booster_Power", "Gold3XTime",
       "Gold3XOfferBtn", "Gold3XBtn", 300.0, 290.0},
      {"toughness x3", [](BoosterRun& r) -> TimedBuff& { return r.toughness(); },
       [](BoosterRun& r) { return r.prefs().isBoosterMattzip(); }, "Booster_Body", "Mattzip3XTime",
       "Mattzip3XOfferBtn", "Mattzip3XBtn", 300.0, 290.0},
  };
  return buffs;
}

TEST(Boosters, AnAdAddsItsTimeToARunningBuffAndStartsOneThatRanOut) {
  for (const Buff& buff : Buffs()) {
    SCOPED_TRACE(buff.name);
    BoosterRun run;
    run.Start();
    EXPECT_FALSE(buff.on(run));
    EXPECT_EQ(run.Text(buff.time), "00:00:00");
    buff.of(run).TEST_Btn();
    EXPECT_NEAR(run.SecondsLeft(buff.key), buff.adExpired, 0.05);
    buff.of(run).TEST_Btn();
    EXPECT_NEAR(run.SecondsLeft(buff.key), buff.adExpired + buff.adRunning, 0.05);
    run.Play(1.0);
    EXPECT_TRUE(buff.on(run));
    // For the auto attack 599 + 600 - 1 = 1198 s, shown as 00:19:58; for the other two 290 + 300 -
    // 1 = 589 s, shown as 00:09:49. Both stay under an hour, so the hours are a fixed 0.
    const double left = buff.adExpired + buff.adRunning - 1.0;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", 0, static_cast<int>(left) / 60,
                  static_cast<int>(left) % 60);
    EXPECT_EQ(run.Text(buff.time), std::string(shown)) << "the time left, on the home screen";
  }
}

TEST(Boosters, TheShopGrantsTwentyMinutes) {
  BoosterRun run;
  run.Start();
  run.gold().BuyPowerShop();
  run.toughness().BuyBodyShop();
  // The first purchase leaves 1199 s, one less than twenty minutes, while the second adds the full
  // 1200 to what is left and gives 2399.
  EXPECT_NEAR(run.SecondsLeft("Booster_Power"), 1199.0, 0.05);
  EXPECT_NEAR(run.SecondsLeft("Booster_Body"), 1199.0, 0.05);
  run.gold().BuyPowerShop();
  EXPECT_NEAR(run.SecondsLeft("Booster_Power"), 2399.0, 0.05);
  run.Play(0.5);
  EXPECT_TRUE(run.prefs().isGoldTriple());
  EXPECT_TRUE(run.prefs().isBoosterMattzip());
}

TEST(Boosters, ABuffThatEndsWhileTheGameIsClosedIsOffAtTheNextStart) {
  const struct {
    const char* name;
    double away;
    bool on;
  } cases[] = {{"back within its time", 120.0, true}, {"back after its end", 400.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterRun run;
    run.Start();
    run.gold().TEST_Btn();        // 290 s
    run.autoAttack().TEST_Btn();  // 599 s
    run.Play(1.0);
    ASSERT_TRUE(run.prefs().isGoldTriple());
    run.Quit();
    run.Away(c.away);
    run.Start();
    EXPECT_EQ(run.prefs().isGoldTriple(), c.on);
    EXPECT_EQ(run.harness().IsActive("Gold3XOff"), !c.on) << "the off image";
    EXPECT_TRUE(run.prefs().isAutoAtk) << "the auto attack's 599 s outlast both";
    // From 599 s go the second played, the time away and about 0.2 s around the new start. After
    // 120 s away some 477.8 s are left, after 400 s some 197.8.
    EXPECT_NEAR(run.SecondsLeft("Booster_AUTO"), 599.0 - 1.1 - c.away - 0.1, 0.1);
  }
}

TEST(Boosters, AClockSetBackByHoursGainsNothing) {
  BoosterRun run;
  run.Start();
  run.autoAttack().TEST_Btn();
  run.store.SetInt("key", 10);
  run.keys().KeyTimerStart();
  run.Play(100.0);
  const double autoLeft = run.SecondsLeft("Booster_AUTO");
  const double keyLeft = run.SecondsLeft("Booster_KEY");
  // While the game runs, and across a restart.
  run.phone.Advance(-5 * kHour);
  // The running game counts on by its monotonic clock, so the phone's jump must not show and only
  // the second played is gone.
  run.Play(1.0);
  EXPECT_NEAR(run.SecondsLeft("Booster_AUTO"), autoLeft - 1.0, 0.05);
  run.Quit();
  run.phone.Advance(-5 * kHour);
  run.Start();
  // The new start reads a phone clock ten hours behind, against which the saved end would lie
  // hours away. Only an upper bound is checked: time may be lost here but not gained.
  EXPECT_LE(run.SecondsLeft("Booster_AUTO"), autoLeft - 1.0);
  EXPECT_LE(run.SecondsLeft("Booster_KEY"), keyLeft - 1.0);
  EXPECT_EQ(run.store.GetInt("key", 0), 10);
}

TEST(Boosters, AClockMovedForwardWhileTheGameRunsEndsNothingEarly) {
  BoosterRun run;
  run.Start();
  run.toughness().TEST_Btn();  // 290 s
  run.store.SetInt("key", 10);
  run.keys().KeyTimerStart();
  run.phone.Advance(3 * kHour);
  run.Play(10.0);
  EXPECT_TRUE(run.prefs().isBoosterMattzip());
  // Only the 10 s played count and not the three hours: 290 - 10 = 280 s for the buff, and 300 -
  // 10 = 290 s for the key, shown as 04:50.
  EXPECT_NEAR(run.SecondsLeft("Booster_Body"), 280.0, 0.2);
  EXPECT_EQ(run.store.GetInt("key", 0), 10);
  EXPECT_EQ(run.Text("KeyTimeText"), "04:50");
}

TEST(Boosters, KeysComeBackOneEveryFiveMinutesUpToTwenty) {
  BoosterRun run;
  run.Start();
  run.store.SetInt("key", 18);
  run.keys().KeyTimerStart();
  // Stops one second short of the five minutes, so that the next second alone brings the key. The
  // timer then goes on by itself to the twentieth key.
  run.Play(299.0);
  EXPECT_EQ(run.store.GetInt("key", 0), 18);
  EXPECT_EQ(run.Text("KeyTimeText"), "00:01");
  run.Play(1.0);
  EXPECT_EQ(run.store.GetInt("key", 0), 19);
  EXPECT_EQ(run.harness().Text("KeyText"), "19/20") << "the header follows the purse";
  run.Play(300.0);
  EXPECT_EQ(run.store.GetInt("key", 0), 20);
  EXPECT_EQ(run.Text("KeyTimeText"), "00:00");
  EXPECT_FALSE(run.keys().isTimerOn);
  run.Play(600.0);
  EXPECT_EQ(run.store.GetInt("key", 0), 20) << "never past twenty";
  // A full set never starts the timer.
  run.keys().KeyTimerStart();
  EXPECT_FALSE(run.keys().isTimerOn);
}

TEST(Boosters, AtStartAPendingKeyWaitsAndOneThatCameDueFillsTheKeys) {
  const struct {
    const char* name;
    double away;
    int keys;
    bool timer;
  } cases[] = {{"back before the key", 100.0, 3, true}, {"back after it", 400.0, 20, false}};
  // A key falls due after 300 s. Back after 100 s, the count stays at 3 and the timer runs on;
  // back after 400 s, the count jumps to 20 and not to 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterRun run;
    run.Start();
    run.store.SetInt("key", 3);
    run.keys().KeyTimerStart();
    run.Quit();
    run.Away(c.away);
    run.Start();
    EXPECT_EQ(run.store.GetInt("key", 0), c.keys);
    EXPECT_EQ(run.keys().isTimerOn, c.timer);
  }
}

TEST(Boosters, AKeyDueFurtherOffThanOneRegenerationIsDueInFiveMinutes) {
  BoosterRun run;
  // The save is prepared before Start, because the start-up is what has to correct the saved
  // moment.
  run.store.SetInt("key", 10);
  // What a clock set back leaves: the next key five hours away.
  run.store.SetString("Booster_KEY", core::MomentText(testing::kFirstStart + 5 * kHour));
  run.Start();
  EXPECT_LE(run.SecondsLeft("Booster_KEY"), 300.0);
  EXPECT_GT(run.SecondsLeft("Booster_KEY"), 299.0);
  EXPECT_EQ(run.LogLinesWith("Booster_KEY: the saved moment lay"), 1);
  run.Play(300.0);
  EXPECT_EQ(run.store.GetInt("key", 0), 11);
}

TEST(Boosters, AnUnreadableEndMomentIsNotSetAndLoggedOnce) {
  BoosterRun run;
  run.store.SetString("Booster_Power", "half past nine");
  run.Start();
  // Two seconds cover many steps, so a message written at each step would push the count below
  // past 1.
  run.Play(2.0);
  EXPECT_FALSE(run.prefs().isGoldTriple());
  EXPECT_EQ(run.LogLinesWith("\"Booster_Power\""), 1);
  run.gold().TEST_Btn();
  EXPECT_NEAR(run.SecondsLeft("Booster_Power"), 290.0, 0.05) << "granted as for a buff run out";
}

// Mission list 1 as the start-up made it, with the day's ad mission claimed.
void ClaimDailyAds(BoosterRun& run) {
  core::QuestEntry& day = run.prefs().questInfo.at(0);
  day.daily_Abs = 64646;
  day.daily_Atk = 7;
  ASSERT_TRUE(run.prefs().SavequestInfo());
}

TEST(Boosters, TheDailyResetRunsOnceADayAndClearsTheClaimedMarksOnce) {
  BoosterRun run;
  run.Start();
  EXPECT_EQ(run.store.GetString("Booster_SPIN", ""), "20250302000000") << "the next midnight";
  ClaimDailyAds(run);
  run.store.SetInt("ticket", 2);
  // Started again the same day, before the daily reward was taken: nothing is cleared.
  run.Quit();
  run.Away(3600.0);
  run.Start();
  EXPECT_EQ(run.prefs().questInfo[0].daily_Abs, 64646);
  EXPECT_EQ(run.store.GetInt("ticket", 0), 2);

  // Midnight passes while the game runs (14 h after 10:00).
  run.store.SetInt("NewDailyCount", 1);
  // The hour away moved the clock from 10:00 to 11:00, so midnight is 13 h off. The half second
  // held back leaves room for the time both starts took, and the next second crosses midnight.
  run.Play(13.0 * 3600.0 - 0.5);
  EXPECT_EQ(run.prefs().questInfo[0].daily_Abs, 64646);
  run.Play(1.0);
  EXPECT_EQ(run.prefs().questInfo[0].daily_Abs, 0);
  EXPECT_EQ(run.prefs().questInfo[0].daily_Atk, 0);
  // The fallback of -1 tells a counter that was reset to 0 from a key that is not there.
  EXPECT_EQ(run.store.GetInt("NewDailyCount", -1), 0);
  EXPECT_EQ(run.store.GetInt("ticket", 0), 5) << "filled up in the same reset";
  EXPECT_EQ(run.store.GetString("Booster_SPIN", ""), "20250303000000");

  // The new day's claim survives the rest of the day and a restart.
  ClaimDailyAds(run);
  run.Play(600.0);
  run.Quit();
  run.Start();
  EXPECT_EQ(run.prefs().questInfo[0].daily_Abs, 64646);
}

TEST(Boosters, TheResetFillsTicketsUpToFiveAndNoFurther) {
  // The first element names std::pair, which gives the other braces their type. The last pair
  // shows that seven tickets are kept and not cut down to five.
  for (const auto& [before, after] : {std::pair{0, 5}, {4, 5}, {5, 5}, {7, 7}}) {
    SCOPED_TRACE(before);
    BoosterRun run;
    run.store.SetInt("ticket", before);
    run.store.SetString("Booster_SPIN", "20250301000000");  // this morning's midnight
    run.Start();
    EXPECT_EQ(run.store.GetInt("ticket", -1), after);
    EXPECT_EQ(run.store.GetString("Booster_SPIN", ""), "20250302000000");
  }
}

TEST(Boosters, ANextResetThatIsMissingUnreadableOrTooFarOffIsTheNextMidnight) {
  const struct {
    const char* name;
    const char* saved;
    int logged;
  } cases[] = {{"missing", nullptr, 0},
               {"unreadable", "tomorrow", 1},
               {"three days off (a clock set back)", "20250304000000", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterRun run;
    if (c.saved) run.store.SetString("Booster_SPIN", c.saved);
    // A reset would raise this to 5, so a 1 after the start shows that the moment was only
    // replaced.
    run.store.SetInt("ticket", 1);
    run.Start();
    EXPECT_EQ(run.store.GetString("Booster_SPIN", ""), "20250302000000");
    EXPECT_EQ(run.store.GetInt("ticket", -1), 1) << "no reset ran";
    EXPECT_EQ(run.LogLinesWith("Booster_SPIN"), c.logged);
  }
}

TEST(Boosters, TheRouletteCoolsDownThreeHoursLessASecond) {
  BoosterRun run;
  run.Start();
  EXPECT_EQ(run.Text("SpinTimeText"), "Spin Now");
  run.day().TEST_Btn();
  EXPECT_EQ(run.store.GetInt("DailySpinReword", 0), 1);
  run.Play(1.0);
  // The spin sets 10799 s and one is played: 10798 s is 2 h, 59 min and 58 s.
  EXPECT_EQ(run.Text("SpinTimeText"), "02:59:58");
  EXPECT_TRUE(run.harness().Find("SpinCoolDown")->activeSelf());
  run.day().TEST_Btn();  // no second spin while it cools down
  // A second spin would have put this back to 10799, which the tolerance of 0.1 does not let pass.
  EXPECT_NEAR(run.SecondsLeft("Bosster_Daily"), 10798.0, 0.1);
  run.Play(10798.5);
  // The fallback is 1, so a missing key fails here too: the game has to write the 0.
  EXPECT_EQ(run.store.GetInt("DailySpinReword", 1), 0);
  EXPECT_EQ(run.Text("SpinTimeText"), "Spin Now");

  // A cool-down further off than one spin (a clock set back) ends 10799 s from now.
  run.store.SetString("Bosster_Daily", core::MomentText(run.Now() + 9 * kHour));
  run.Quit();
  run.Start();
  EXPECT_LE(run.SecondsLeft("Bosster_Daily"), 10799.0);
  EXPECT_EQ(run.LogLinesWith("Bosster_Daily: the saved moment lay"), 1);
}

// The booster window from the home menu, its offer, the ad: every step a tap on the screen.
base::Status OpenOffer(BoosterRun& run, const Buff& buff) {
  // A failed tap ends the walk and its status goes back to the test, which can then print the
  // reason.
  if (base::Status tapped = run.harness().Tap("BoosterBtn"); !tapped) return tapped;
  run.Play(0.5);
  if (base::Status tapped = run.harness().Tap(buff.offer); !tapped) return tapped;
  run.Play(0.5);  // the offer's opening clip
  return base::Ok();
}

TEST(Boosters, WatchingAnAdByTapsGrantsAndCountsIt) {
  for (const Buff& buff : Buffs()) {
    SCOPED_TRACE(buff.name);
    BoosterRun run;
    run.ads.SetRewardedAdReady(true);
    run.Start();
    const base::Status opened = OpenOffer(run, buff);
    ASSERT_TRUE(opened) << opened.error().message;
    ASSERT_TRUE(run.harness().Tap(buff.adButton));
    EXPECT_TRUE(run.harness().IsActive("IN_APP"));
    ASSERT_TRUE(run.ads.CompleteRewardedAd());
    // The grant comes 0.5 s after the ad ends, so 0.6 s of play takes the run just past it and
    // leaves 0.1 s used up.
    run.Play(0.6);
    EXPECT_TRUE(buff.on(run));
    EXPECT_FALSE(run.harness().IsActive("IN_APP"));
    EXPECT_FALSE(run.harness().IsActive("Buff_PopUP")) << "the offer closes with the grant";
    EXPECT_EQ(run.prefs().questInfo[0].daily_Abs, 1);
    // Paid half a second after the ad, 0.1 s ago.
    EXPECT_NEAR(run.SecondsLeft(buff.key), buff.adExpired - 0.1, 0.05);
  }
}

TEST(Boosters, AnAdThatIsClosedOrNotReadyGrantsNothingAndTheNoAdsPackageGrantsAtOnce) {
  enum class Ad { Skipped, NotReady, NoAds };
  const struct {
    const char* name;
    Ad ad;
    double granted;
    const char* said;
  } cases[] = {{"closed early", Ad::Skipped, 0.0, nullptr},
               {"none ready", Ad::NotReady, 0.0, "광고를 준비중입니다. 잠시 후에 시도해주세요."},
               {"the no-ads package", Ad::NoAds, 290.0, nullptr}};
  const Buff& gold = Buffs()[1];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterRun run;
    // An ad is ready only in the case that skips it. The no-ads package runs without one, so its
    // grant cannot come from an ad.
    run.ads.SetRewardedAdReady(c.ad == Ad::Skipped);
    if (c.ad == Ad::NoAds) run.store.SetInt("VIP", 647);
    run.Start();
    ASSERT_TRUE(OpenOffer(run, gold));
    ASSERT_TRUE(run.harness().Tap(gold.adButton));
    if (c.ad == Ad::Skipped) {
      ASSERT_TRUE(run.ads.SkipRewardedAd());
    }
    run.Play(0.6);
    if (c.granted > 0.0) {
      // The grant at the tap has the whole 0.6 s behind it, leaving 289.4 s. A grant paid after an
      // ad would leave 289.9, outside the tolerance.
      EXPECT_NEAR(run.SecondsLeft("Booster_Power"), c.granted - 0.6, 0.05) << "at the tap";
    } else {
      // Checks for the key itself, since a time left of 0 would also fit an end moment that was
      // written and has passed.
      EXPECT_FALSE(run.store.HasKey("Booster_Power"));
    }
    EXPECT_EQ(run.prefs().questInfo[0].daily_Abs, 0) << "no watched ad counted";
    EXPECT_FALSE(run.harness().IsActive("IN_APP"));
    if (c.said) {
      EXPECT_EQ(run.Text("WarnningText"), c.said);
    }
  }
}

TEST(Boosters, OneAdAtATimePerBuffAndTwoTapsInOneTickGrantOnce) {
  BoosterRun run;
  run.ads.SetRewardedAdReady(true);
  run.Start();
  // Called directly and twice with no step between, so the second call meets an ad that is still
  // showing and must not open another.
  run.gold().BuffAds();
  run.gold().BuffAds();
  EXPECT_EQ(run.ads.showingCount(), 1u);
  run.toughness().BuffAds();
  EXPECT_EQ(run.ads.showingCount(), 2u) << "each buff has its own ad";
  // The first ad opened is the gold one, so completing pays gold, and the skip then closes the one
  // for toughness.
  ASSERT_TRUE(run.ads.CompleteRewardedAd());
  ASSERT_TRUE(run.ads.SkipRewardedAd());
  run.Play(0.6);
  EXPECT_NEAR(run.SecondsLeft("Booster_Power"), 289.9, 0.05);
  EXPECT_FALSE(run.store.HasKey("Booster_Body")) << "its ad was closed";

  // With the no-ads package the grant comes at the tap; a second tap in the same tick finds
  // the offer closed.
  BoosterRun vip;
  vip.store.SetInt("VIP", 647);
  vip.Start();
  ASSERT_TRUE(OpenOffer(vip, Buffs()[0]));
  // The place is taken before the first tap, so that both taps hit the same point even after the
  // button is gone. A second grant would leave about 1199 s instead of 599.
  const auto box = vip.harness().TapBox("AutoAtkBtn");
  ASSERT_TRUE(box);
  const engine::Vec2 centre = box->Centre();
  EXPECT_NE(vip.harness().TapAt(centre), nullptr);
  EXPECT_EQ(vip.harness().TapAt(centre), nullptr);
  EXPECT_NEAR(vip.SecondsLeft("Booster_AUTO"), 599.0, 0.1);
}

// Throws of the equipped weapon so far.
std::int64_t Throws(BoosterRun& run) {
  const std::int64_t* uses = run.prefs().WeaponUses(0);
  return uses ? *uses : -1;
}

TEST(Boosters, TheAutoAttackThrowsEightTimesASecondAndRestsAfterAKnockOut) {
  BoosterRun run;
  run.Start();
  run.autoAttack().TEST_Btn();
  run.Play(0.1);
  const std::int64_t before = Throws(run);
  run.Play(2.0);
  // One throw every 1/8 s, on the fixed steps of 0.02 s: every seventh step.
  EXPECT_NEAR(static_cast<double>(Throws(run) - before), 2.0 / 0.14, 1.0);

  run.harness().Behaviour<GroggyManager>("GroggyManager")->BreadBtnTouch();
  run.Play(0.1);
  EXPECT_TRUE(run.harness().IsActive("AutoAtkOff"));
  run.Play(10.0);  // the knock-out is over, the auto attack still rests
  const std::int64_t resting = Throws(run);
  // A working auto attack would throw about seven times in this second, so an equal count means it
  // rests.
  run.Play(1.0);
  EXPECT_EQ(Throws(run), resting);
  EXPECT_TRUE(run.prefs().isAutoAbsOn) << "its time runs on";

  // The player switches it on again with a tap on it.
  ASSERT_TRUE(run.harness().Tap("AutoAtkBuff"));
  run.Play(1.0);
  EXPECT_GT(Throws(run), resting);
  EXPECT_FALSE(run.harness().IsActive("Buff_PopUP")) << "a running auto attack offers nothing";
}

TEST(Boosters, AVipPackageOwnsItsBuffForGoodAndTheBuffsTapSwitchesIt) {
  const struct {
    const char* name;
    std::int32_t vip;
    const char* buff;
    const char* time;
    const char* on;
    const char* off;
    const char* owned;
  } cases[] = {
      {"auto attack", 646, "AutoAtkBuff", "AutoAtkTime", "자동공격 ON", "자동공격 OFF",
       "AutoAtkOwned"},
      {"gold x3", 649, "Gold3XBuff", "Gold3XTime", "골드버프 ON", "골드버프 OFF", "Gold3XOwned"},
      {"toughness x3", 648, "Mattzip3XBuff", "Mattzip3XTime", "맷집버프 ON", "맷집버프 OFF",
       "Mattzip3XOwned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterRun run;
    run.store.SetInt("VIP", c.vip);
    run.Start();
    // A buff owned for good has no time to count down, so its time text shows the switch instead.
    // The first tap turns it off and the second on again.
    EXPECT_EQ(run.Text(c.time), c.on);
    ASSERT_TRUE(run.harness().Tap(c.buff));
    run.Play(0.1);
    EXPECT_EQ(run.Text(c.time), c.off);
    EXPECT_FALSE(run.harness().IsActive("Buff_PopUP"));
    ASSERT_TRUE(run.harness().Tap(c.buff));
    run.Play(0.1);
    EXPECT_EQ(run.Text(c.time), c.on);
    // The window shows the package instead of the offer.
    ASSERT_TRUE(run.harness().Tap("BoosterBtn"));
    run.Play(0.1);
    EXPECT_TRUE(run.harness().IsActive(c.owned));
  }
}

TEST(Boosters, ATapOnABuffThatIsOffOpensItsOffer) {
  BoosterRun run;
  run.Start();
  ASSERT_TRUE(run.harness().Tap("Gold3XBuff"));
  // The tap on the home screen leads straight to the offer, without the booster window; the half
  // second lets it open.
  run.Play(0.5);
  EXPECT_TRUE(run.harness().IsActive("Buff_PopUP"));
  EXPECT_EQ(run.Text("BuffDesc"), "300초동안 골드 획득 3배");
}

TEST(Boosters, TheIdleScreenSlidesInWithTheBannerAndOutWithout) {
  for (const std::int32_t vip : {0, 647}) {
    SCOPED_TRACE(vip);
    BoosterRun run;
    run.store.SetInt("VIP", vip);
    run.Start();
    ASSERT_TRUE(run.harness().Tap("BoosterBtn"));
    run.Play(0.1);
    ASSERT_TRUE(run.harness().Tap("IdleModeBtn"));
    run.Play(0.1);
    EXPECT_FALSE(run.kit.banner().has_value()) << "not before the panel is in";
    run.Play(0.2);
    // Compared exactly: 0.3 s after the tap the slide has to end on 0 itself and not just near it.
    EXPECT_EQ(run.harness().Find("IdlePanel")->transform.localPosition.y, 0.0f);
    // The banner belongs to the run without a package; with 647 the panel slides in the same way
    // but no banner comes.
    EXPECT_EQ(run.kit.banner().has_value(), vip == 0);
    EXPECT_FALSE(run.harness().IsActive("BoosterWindow"));
    ASSERT_TRUE(run.harness().Tap("IdleOffBtn"));
    run.Play(0.2);
    EXPECT_FALSE(run.kit.banner().has_value());
    EXPECT_FALSE(run.harness().IsActive("IdlePanel"));
  }
}

}  // namespace
}  // namespace training
