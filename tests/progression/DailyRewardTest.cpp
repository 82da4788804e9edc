/*
 * Plays the daily reward board by taps in a running game and checks the balances and the saved
 * state. A claim pays the current day's prize, moves "DailyCount_Cheak" on by one and sets
 * "NewDailyCount" to 1, which holds back further claims until the game is started again on a later
 * day. Once the twenty-fifth prize is claimed, the next day begins the round anew.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Purse.h"
#include "progression/DailyRewardController.h"
#include "tests/progression/ProgressionRun.h"

namespace progression {
namespace {

using core::Currency;
using testing::ProgressionRun;

constexpr double kDaySeconds = 24 * 3600.0;

// Two of these, taken before and after a tap, show what it paid and that the other currencies
// stayed still.
struct Balances {
  double gupbap;
  double ssalbap;
  double diamonds;
  double keys;
};
Balances Read(ProgressionRun& run) {
  core::Purse& purse = run.prefs().purse();
  return {purse.Balance(Currency::Gupbap).value(), purse.Balance(Currency::Ssalbap).value(),
          purse.Balance(Currency::Diamond).value(), purse.Balance(Currency::Key).value()};
}

TEST(DailyBoard, EachDayPaysItsPrizeOnceAndTheBoardBeginsAgainAfterTheTwentyFifth) {
  ProgressionRun run;
  run.Start();
  const auto& prizes = DailyRewardController::Prizes();
  // 27 claims run past the end of the round: claims 26 and 27 fall on days 0 and 1 again.
  for (int claim = 0; claim < 27; ++claim) {
    const int day = claim % DailyRewardController::kDays;
    SCOPED_TRACE("claim " + std::to_string(claim + 1));
    ASSERT_TRUE(run.Tap("DailyCheckBtn"));
    EXPECT_TRUE(run.IsActive("DailyToday"));
    const Balances before = Read(run);
    ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
    const Balances after = Read(run);
    const DailyRewardController::Prize& prize = prizes[static_cast<std::size_t>(day)];
    // Exactly one of the four differences should equal the prize, and the other three should be 0.
    EXPECT_EQ(after.gupbap - before.gupbap, prize.currency == Currency::Gupbap ? prize.amount : 0);
    EXPECT_EQ(after.ssalbap - before.ssalbap,
              prize.currency == Currency::Ssalbap ? prize.amount : 0);
    EXPECT_EQ(after.diamonds - before.diamonds,
              prize.currency == Currency::Diamond ? prize.amount : 0);
    EXPECT_EQ(after.keys - before.keys, prize.currency == Currency::Key ? prize.amount : 0);
    EXPECT_EQ(run.Text("DailyRewardText"), prize.text);
    EXPECT_TRUE(run.IsActive("DailyRewardIcon" + std::to_string(prize.icon)));
    EXPECT_TRUE(run.IsActive("DailySlot" + std::to_string(day + 1) + "Claimed"));
    // The reward window is closed first, so that the board and its cover can be checked.
    ASSERT_TRUE(run.Tap("DailyRewardPopUpBtn"));

    // The same day pays nothing more; the cover says so.
    EXPECT_TRUE(run.IsActive("DailyClaimedCover"));
    // The button still takes the tap on a claimed day; what must not change is the balances and
    // the count.
    ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
    EXPECT_EQ(Read(run).diamonds, after.diamonds);
    EXPECT_EQ(Read(run).gupbap, after.gupbap);
    // The count runs from 1 to 25 and is back at 1 after the 26th claim, not at 26.
    EXPECT_EQ(run.store.GetInt("DailyCount_Cheak"), day + 1);
    run.ComeBackAfter(kDaySeconds);
  }
  // As the game's own table says: the first day's bowls, the second's keys, the last's
  // diamonds, and fifty diamonds every fifth day from the third.
  EXPECT_EQ(prizes[0].currency, Currency::Gupbap);
  EXPECT_EQ(prizes[0].amount, 500);
  EXPECT_EQ(prizes[1].currency, Currency::Key);
  EXPECT_EQ(prizes[1].amount, 5);
  EXPECT_EQ(prizes[24].currency, Currency::Diamond);
  EXPECT_EQ(prizes[24].amount, 500);
  // The indexes start at zero, so these are days 3, 8, 13, 18 and 23.
  for (int day : {2, 7, 12, 17, 22}) {
    EXPECT_EQ(prizes[static_cast<std::size_t>(day)].currency, Currency::Diamond) << day;
    EXPECT_EQ(prizes[static_cast<std::size_t>(day)].amount, 50) << day;
  }
}

TEST(DailyBoard, ADayOutsideTheRoundReadsAsTheFirstAndACompleteRoundWaitsForTheNextDay) {
  struct Case {
    const char* name;
    std::int32_t count;  // "DailyCount_Cheak"
    std::int32_t claimedToday;
    int stampsShown;
    bool claimPaysFirstDay;
  };
  // Counts outside 0 to 25 read as an empty round. 25 itself depends on the second value: claimed
  // today, it shows all 25 stamps and pays nothing; on a new day, it shows none and pays the first
  // prize.
  const std::vector<Case> cases = {
      {"below the round", -3, 0, 0, true},
      {"beyond the round", 26, 0, 0, true},
      {"far beyond", 100000, 0, 0, true},
      {"the round complete, a new day", 25, 0, 0, true},
      {"the round complete today", 25, 1, 25, false},
      {"the fourth day", 3, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressionRun run;
    run.store.SetInt("DailyCount_Cheak", c.count);
    run.store.SetInt("NewDailyCount", c.claimedToday);
    run.Start();
    ASSERT_TRUE(run.Tap("DailyCheckBtn"));
    int stamps = 0;
    for (int day = 1; day <= DailyRewardController::kDays; ++day) {
      // IsActive adds 1 for a stamp that is shown and 0 for one that is not.
      stamps += run.IsActive("DailySlot" + std::to_string(day) + "Claimed");
    }
    EXPECT_EQ(stamps, c.stampsShown);
    // The cover follows the claimed mark alone, whatever the count says.
    EXPECT_EQ(run.IsActive("DailyClaimedCover"), c.claimedToday == 1);
    const double gupbap = Read(run).gupbap;
    ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
    // Only gupbap is measured, so the 0 expected for the fourth day does not tell whether another
    // currency was paid.
    EXPECT_EQ(Read(run).gupbap - gupbap, c.claimPaysFirstDay ? 500.0 : 0.0);
    if (c.claimPaysFirstDay) {
      // The claim writes a count from the new round: a stored 26 becomes 1, not 27.
      EXPECT_EQ(run.store.GetInt("DailyCount_Cheak"), 1);
    }
  }
}

TEST(DailyBoard, TheNextDayStartsAtTheGamesMidnightNotTheDevicesClock) {
  ProgressionRun run;
  // 24 days are already claimed, so the next tap takes the last prize and completes the round.
  run.store.SetInt("DailyCount_Cheak", 24);
  run.Start();
  ASSERT_TRUE(run.Tap("DailyCheckBtn"));
  ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
  ASSERT_TRUE(run.Tap("DailyRewardPopUpBtn"));
  EXPECT_EQ(run.store.GetInt("DailyCount_Cheak"), 25);

  // The phone's clock set a day on while the game runs moves nothing.
  run.phone.Advance(static_cast<std::int64_t>(kDaySeconds) * testing::kSecond);
  run.Play(1.0);
  // Still marked as claimed, since a running game does not take its day from the phone's clock.
  EXPECT_EQ(run.store.GetInt("NewDailyCount"), 1);
  EXPECT_TRUE(run.IsActive("DailyClaimedCover"));

  // The next start reads the phone again: a new day, and the round begins again.
  run.ComeBackAfter(kDaySeconds);
  // The full count is cleared when the new day is noticed at the start, before any claim, which is
  // why the stamp of day 25 is gone below.
  EXPECT_EQ(run.store.GetInt("DailyCount_Cheak"), 0);
  EXPECT_EQ(run.store.GetInt("NewDailyCount"), 0);
  ASSERT_TRUE(run.Tap("DailyCheckBtn"));
  EXPECT_FALSE(run.IsActive("DailySlot25Claimed"));
  const double gupbap = Read(run).gupbap;
  ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
  EXPECT_EQ(Read(run).gupbap - gupbap, 500.0) << "the first day's prize";
  EXPECT_EQ(run.store.GetInt("DailyCount_Cheak"), 1);
}

TEST(DailyBoard, AClaimAndItsDayReachTheDiskTogetherSoAKillNeverPaysTwice) {
  // Both sides of the commit are tried, because the prize and the day's mark must be either lost
  // together or kept together.
  for (const bool killedBeforeItsCommit : {true, false}) {
    SCOPED_TRACE(killedBeforeItsCommit ? "killed before the claim's commit"
                                       : "killed after it, before a later commit");
    ProgressionRun run;
    run.Start();
    ASSERT_TRUE(run.Tap("DailyCheckBtn"));
    if (killedBeforeItsCommit) {
      // The harness's own tap leaves the claim uncommitted, while run.Tap in the other branch
      // carries it through to the commit.
      ASSERT_TRUE(run.harness().Tap("GrabDailyRewardBtn"));
    } else {
      ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
      run.prefs().set_DailyCount(7);  // a later tick's write, never committed
    }
    run.Kill();
    run.Start();
    ASSERT_TRUE(run.Tap("DailyCheckBtn"));
    ASSERT_TRUE(run.Tap("GrabDailyRewardBtn"));
    // Killed before the commit, the first claim is lost whole and the second pays 500. Killed
    // after it, the first 500 is kept and the second tap pays nothing. If the balance and the day
    // were saved apart, this could read 0 or 1000.
    EXPECT_EQ(Read(run).gupbap, 500.0) << "paid once in all";
    EXPECT_EQ(run.store.GetInt("DailyCount_Cheak"), 1);
    // The day ends up marked as claimed on both paths, whichever of the two taps did it.
    EXPECT_EQ(run.store.GetInt("NewDailyCount"), 1);
  }
}

}  // namespace
}  // namespace progression
