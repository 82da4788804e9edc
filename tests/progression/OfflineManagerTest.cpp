/*
 * Plays the main scene on a save whose "DateTime" lies some time back and checks what the offline
 * earnings offer, pay and write. Save keys are set before Start, because the absence is measured
 * while the game starts; absences within a run are made with Quit, Kill, Away and Background. The
 * offered minutes are read from timeBae and the payment from the stored balances after a tap in
 * the pop-up. RewardFor works out the expected amounts separately from OfflineManager, from the
 * attack the run has at that moment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "core/RecordLists.h"
#include "core/UserWallet.h"
#include "progression/OfflineManager.h"
#include "tests/progression/ProgressionRun.h"

namespace progression {
namespace {

using testing::kHour;
using testing::kSecond;
using testing::ProgressionRun;

// An hour in the unit that LocalText and Background take, which multiply by kSecond themselves.
constexpr double kHourSeconds = 3600.0;

// Looks the behaviour up on each call, so a test can use it again after a restart; the run must be
// started.
OfflineManager& Offline(ProgressionRun& run) {
  return *run.harness().Behaviour<OfflineManager>("OfflineManager");
}

// A balance is stored as number text. A key never written reads as 0, so a case that pays nothing
// can compare with 0.
double Balance(ProgressionRun& run, const char* key) {
  return std::stod(run.store.GetString(key, "0"));
}

// What `minutes` away pay with the factor x, as the game's big numbers compute them.
struct Reward {
  double gold = 0.0;
  float gupbap = 0.0f;
  float ssalbap = 0.0f;
};
// Gold is the attack times x times 20 per minute; gupbap is 2 and ssalbap 1 per minute, times x.
// For 120 minutes at x = 1 that is 2400 times the attack, 240 and 120. The attack is read at the
// call, so call this while it is still the one the offer was made with.
Reward RewardFor(ProgressionRun& run, int minutes, float x) {
  core::DoubleToStringNum dts;
  const std::string attack = run.prefs().PlayerDPS().value();
  const std::string gold =
      dts.multipleStringDouble(attack, x * static_cast<float>(minutes * 20)).value();
  return {dts.PanByulGi(gold).value(), x * static_cast<float>(minutes * 2),
          x * static_cast<float>(minutes)};
}

TEST(OfflineEarnings, TheMinutesAwayPayFromTheSixtyThirdSecondUpToSixHours) {
  struct Case {
    const char* name;
    double away;  // seconds between the kept moment and the start
    int minutes;  // 0: nothing to pay
    int artifact = 0;
    int skill = 0;
    float x = 1.0f;
  };
  // The rows pin both ends: 62 seconds pay nothing and 63 pay one minute, while a second over six
  // hours and 25 hours both stay at 360. In the last row x is the factor expected from artifact
  // level 10 and skill level 20 together.
  const std::vector<Case> cases = {
      {"just back", 0.0, 0},
      {"62 seconds", 62.0, 0},
      {"63 seconds", 63.0, 1},
      {"six hours", 6 * kHourSeconds, 360},
      {"six hours and a second", 6 * kHourSeconds + 1.0, 360},
      {"a day", 25 * kHourSeconds, 360},
      {"a clock set back an hour", -kHourSeconds, 0},
      {"the artifact and the uniform's skill", 63.0, 1, 10, 20, 6.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    // A positive away gives a moment in the past. The clock set back has -3600, which gives a
    // moment an hour ahead of now, and that later moment must stay in the save.
    const std::string left = run.LocalText(-c.away);
    run.store.SetString("DateTime", left);
    run.store.SetInt("Arti_OffGold", c.artifact);
    std::vector<core::UniformEntry> uniforms(7);
    uniforms[4].Skill_LV = c.skill;  // the fifth uniform's skill counts
    run.store.SetString("uniformInfo", core::EncodeRecordList(uniforms, 1).value());
    run.Start();
    OfflineManager& offline = Offline(run);
    EXPECT_EQ(offline.timeBae, c.minutes);
    EXPECT_EQ(run.IsActive("OfflinePopUp"), c.minutes > 0);
    // The moment moves on to now, never back.
    EXPECT_EQ(run.store.GetString("DateTime"), c.away < 0 ? left : run.LocalText(0.0));
    // Without minutes the pop-up is closed, so there are no texts to compare and no button to tap.
    if (c.minutes == 0) continue;

    const Reward reward = RewardFor(run, c.minutes, c.x);
    const core::UserWallet& wallet = *run.harness().Instance<core::UserWallet>();
    EXPECT_EQ(run.Text("OfflineGoldText"), wallet.SeetheNatural(reward.gold));
    EXPECT_EQ(run.Text("OfflineGupBapText"), wallet.SeetheNatural(reward.gupbap));
    EXPECT_EQ(run.Text("OfflineSSalText"), wallet.SeetheNatural(reward.ssalbap));
    ASSERT_TRUE(run.Tap("OfflineGoldBtn"));
    EXPECT_DOUBLE_EQ(Balance(run, "gold"), reward.gold);
    // Half a unit leaves room for a rounded balance: one minute at x = 6.1 gives 12.2 gupbap and
    // 6.1 ssalbap, so 12 and 6 would pass as well.
    EXPECT_NEAR(Balance(run, "gupbap"), reward.gupbap, 0.5);
    EXPECT_NEAR(Balance(run, "ssalbap"), reward.ssalbap, 0.5);
    EXPECT_FALSE(run.IsActive("OfflinePopUp"));
  }
}

// Either button pays the waiting reward once and closes the pop-up; an ad that was not watched
// to its end pays nothing and leaves the choice open.
TEST(OfflineEarnings, EachButtonPaysTheWaitingRewardOnceAndClosesThePopUp) {
  enum class Ad { None, Watched, Skipped, NotReady };
  struct Case {
    const char* name;
    const char* button;
    Ad ad;
    int vip;
    double times;  // of the plain reward; 0: nothing paid
    int adsCounted;
  };
  // Taking pays the plain reward; the ad button pays five times as much, either after a watched
  // ad, which is counted, or at once with the package, which is not.
  const std::vector<Case> cases = {
      {"take", "OfflineGoldBtn", Ad::None, 0, 1.0, 0},
      {"an ad watched", "OfflineFantasyBtn", Ad::Watched, 0, 5.0, 1},
      {"an ad skipped", "OfflineFantasyBtn", Ad::Skipped, 0, 0.0, 0},
      {"no ad ready", "OfflineFantasyBtn", Ad::NotReady, 0, 0.0, 0},
      {"the no-ads package", "OfflineFantasyBtn", Ad::None, 647, 5.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    run.store.SetString("DateTime", run.LocalText(-2 * kHourSeconds));
    run.store.SetInt("VIP", c.vip);
    run.ads.SetRewardedAdReady(c.ad != Ad::NotReady);
    run.Start();
    // Two hours are 120 minutes, and no artifact or skill is set, so x is 1.
    const Reward plain = RewardFor(run, 120, 1.0f);
    ASSERT_TRUE(run.Tap(c.button));
    if (c.ad == Ad::Watched) {
      ASSERT_TRUE(run.ads.CompleteRewardedAd());
    }
    if (c.ad == Ad::Skipped) {
      ASSERT_TRUE(run.ads.SkipRewardedAd());
    }
    run.Play(0.6);  // the ad's payout comes half a second after it

    EXPECT_DOUBLE_EQ(Balance(run, "gold"), plain.gold * c.times);
    EXPECT_NEAR(Balance(run, "gupbap"), plain.gupbap * c.times, 0.5);
    // The pop-up stays open exactly in the cases that paid nothing.
    EXPECT_EQ(run.IsActive("OfflinePopUp"), c.times == 0.0);
    EXPECT_EQ(run.prefs().questInfo[0].All_Abs, c.adsCounted);
    if (c.ad == Ad::NotReady) {
      EXPECT_EQ(run.Text("WarnningText"), "광고를 준비중입니다. 잠시 후에 시도해주세요.");
    }
    if (c.times == 5.0) {
      const core::UserWallet& wallet = *run.harness().Instance<core::UserWallet>();
      EXPECT_EQ(run.Text("WarnningText"),
                wallet.SeetheNatural(plain.gold * 5.0) + std::string(OfflineManager::kGoldEnding));
    }
    if (c.times == 0.0) {
      // The choice is still open; the plain take pays, once.
      ASSERT_TRUE(run.Tap("OfflineGoldBtn"));
      EXPECT_DOUBLE_EQ(Balance(run, "gold"), plain.gold);
    }
    const double paid = Balance(run, "gold");
    // The pop-up is closed by now, so the take is called directly: it must refuse and leave the
    // balance as it is.
    EXPECT_FALSE(Offline(run).GetNormalGold()) << "nothing waits any more";
    EXPECT_DOUBLE_EQ(Balance(run, "gold"), paid);
  }
}

// The leaving moment is written in the tick that decides the reward, every minute while the
// game runs, and at pause and quit: a killed game never pays the same absence again.
TEST(OfflineEarnings, AnAbsenceIsPaidOnceAcrossQuitsAndKills) {
  ProgressionRun run;
  run.Start();
  EXPECT_FALSE(run.IsActive("OfflinePopUp")) << "a save from before the earnings has no absence";
  run.Quit();
  run.Away(2 * kHourSeconds);
  run.Start();
  EXPECT_EQ(Offline(run).timeBae, 120);
  // Read from disk and not from memory, because the kill that follows keeps only what was
  // committed.
  EXPECT_EQ(run.Committed("DateTime"), run.LocalText(0.0)) << "committed with the decision";
  run.Kill();  // the reward was never taken

  run.Start();
  EXPECT_FALSE(run.IsActive("OfflinePopUp")) << "the same absence is not paid again";
  run.Play(125.0);  // written at the minute and at two
  run.Kill();
  run.Away(600.0);
  run.Start();
  // The last write came at 120 of the 125 seconds, so about 605 seconds count, which is 10
  // minutes. Counted from the start it would be 725 seconds, or 12 minutes.
  EXPECT_EQ(Offline(run).timeBae, 10) << "away from the last minute's write, not the start";
}

TEST(OfflineEarnings, TheRewardIsTheOneThePopUpShowedWhateverTheAttackDoesMeanwhile) {
  ProgressionRun run;
  run.store.SetString("DateTime", run.LocalText(-kHourSeconds));
  run.Start();
  // Worked out before the attack changes, since RewardFor reads the current one.
  const Reward shown = RewardFor(run, 60, 1.0f);
  run.store.SetString("RawAttackDamage", "5000");  // stronger before the take
  // Makes sure the stored value really moves the reward; otherwise the check after the take would
  // prove nothing.
  ASSERT_NE(RewardFor(run, 60, 1.0f).gold, shown.gold);
  ASSERT_TRUE(run.Tap("OfflineGoldBtn"));
  EXPECT_DOUBLE_EQ(Balance(run, "gold"), shown.gold);
}

TEST(OfflineEarnings, AReturnFromTheBackgroundAddsItsMinutesToTheWaitingReward) {
  ProgressionRun run;
  run.store.SetString("DateTime", run.LocalText(-kHourSeconds));
  run.Start();
  ASSERT_EQ(Offline(run).timeBae, 60);
  run.prefs().isGroggy = true;  // knocked out when the player leaves
  run.Background(30 * 60.0);
  // The 60 minutes already waiting plus the 30 in the background.
  EXPECT_EQ(Offline(run).timeBae, 90);
  EXPECT_TRUE(run.prefs().isGroggy) << "a return leaves the knock-out as it was";
  run.Background(5 * kHourSeconds);
  // 90 waiting minutes plus 300 more would be 390, so the cap applies to the sum and not to each
  // absence.
  EXPECT_EQ(Offline(run).timeBae, 360) << "six hours at most, waiting or not";
  const Reward reward = RewardFor(run, 360, 1.0f);
  ASSERT_TRUE(run.Tap("OfflineGoldBtn"));
  EXPECT_DOUBLE_EQ(Balance(run, "gold"), reward.gold);

  run.Background(10 * 60.0);
  EXPECT_TRUE(run.IsActive("OfflinePopUp")) << "a new absence after the take";
  // The take emptied the waiting minutes, so the count begins again at these 10 instead of staying
  // at the cap.
  EXPECT_EQ(Offline(run).timeBae, 10);
}

TEST(OfflineEarnings, WithoutAnAbsenceToTrustNothingIsPaid) {
  struct Case {
    const char* name;
    const char* dateTime;  // null: the key is absent
    int storyDone;
    int cloudRestored;
  };
  // The last two rows hold a moment in the saved format, so there the story flag or the restore
  // flag has to stop the payment, not the text.
  const std::vector<Case> cases = {
      {"an unreadable moment", "yesterday", 1, 0},
      {"a save from before the earnings", nullptr, 1, 0},
      {"the story not done", "20240101000000", 0, 0},
      {"a cloud save just restored", "20240101000000", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    if (c.dateTime) run.store.SetString("DateTime", c.dateTime);
    run.store.SetInt("isFristGameStart", c.storyDone);
    run.store.SetInt("isDataLoaded", c.cloudRestored);
    run.Start();
    EXPECT_EQ(Offline(run).timeBae, 0);
    EXPECT_FALSE(run.IsActive("OfflinePopUp"));
    EXPECT_EQ(run.store.GetString("DateTime"), run.LocalText(0.0)) << "now is kept instead";
    // The start clears the restore flag, so it does not linger in the save for later starts.
    EXPECT_EQ(run.store.GetInt("isDataLoaded"), 0);
  }
}

}  // namespace
}  // namespace progression
