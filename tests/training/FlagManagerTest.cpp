/*
 * Checks the flag upgrades in two parts: the price formula on its own, then the panel through
 * UpgradeRun, which starts the game, opens the window and taps its buttons. A purchase takes rice
 * ("ssalbap"), raises the flag's level and rewrites its bonus, and the tests read these back from
 * the store, its flushed entries and the texts on screen. Levels that must be in place when the
 * panel opens are stored before StartAndOpen; rice given later needs InitFlags to refresh the
 * panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/training/UpgradeWindowTestScene.h"
#include "training/FlagManager.h"

namespace training {
namespace {

using testing::UpgradeRun;

// --- prices -------------------------------------------------------------------------------------

TEST(FlagPrices, GrowByAStepThatGrowsEveryTwentyLevels) {
  struct Case {
    int index;
    std::int32_t level;
    double price;
  };
  // The attack flag starts at 5 and grows by 3 per level: 5 + 19 × 3 = 62 at level 19 and 65 at
  // 20. From there the step is 4, which gives 69. Flag 2 at level 40 is 25 + 20 × 13 + 20 × 19 =
  // 665. An index outside 0 to 3 costs 0.
  for (const Case& c : std::vector<Case>{{0, 0, 5},
                                         {0, 1, 8},
                                         {0, 2, 11},
                                         {0, 19, 62},
                                         {0, 20, 65},
                                         {0, 21, 69},
                                         {1, 0, 13},
                                         {2, 0, 25},
                                         {2, 40, 665},
                                         {3, 0, 6},
                                         {4, 10, 0},
                                         {-1, 10, 0}}) {
    EXPECT_EQ(FlagManager::GetPerUpPrice(c.index, c.level), c.price)
        << "index " << c.index << " level " << c.level;
  }
}

// Adds the steps up one level at a time and compares the sum with the direct formula up to the top
// level. The values are whole numbers far below 2^53, so doubles hold them exactly and can be
// compared for equality.
TEST(FlagPrices, TheClosedFormIsTheSumOfTheStepsAtEveryLevel) {
  struct Steps {
    double base, step, growth;
  };
  const Steps steps[] = {{5, 3, 1}, {13, 6, 3}, {25, 13, 6}, {6, 3, 2}};
  for (int index = 0; index < 4; ++index) {
    double price = steps[index].base;
    for (std::int32_t level = 0; level <= FlagManager::kMaxLevel; ++level) {
      ASSERT_EQ(FlagManager::GetPerUpPrice(index, level), price)
          << "index " << index << " level " << level;
      // Added after the check, so the price always belongs to the current level. The step itself
      // grows by the flag's growth after each block of 20 levels.
      price += steps[index].step + steps[index].growth * std::floor(level / 20.0);
    }
  }
}

TEST(FlagPrices, OnlyTheHpFlagIsChargedPastWhatItsUnitLettersShow) {
  // At level 1000: attack 27,505 and HP 79,513 ssalbap.
  EXPECT_EQ(FlagManager::FlagPrice(3, 1000), "27500");
  // FlagPrice numbers the flags differently from GetPerUpPrice: attack is 3 here and 0 there, HP
  // is 2 here and 1 there. The attack price of 27,505 is charged as 27,500, while the HP price
  // stays whole.
  EXPECT_EQ(FlagManager::FlagPrice(2, 1000), "79513");
  EXPECT_EQ(FlagManager::FlagPrice(3, 20), "65");
  EXPECT_EQ(FlagManager::FlagPrice(5, 0), "0");
}

// --- the panel ----------------------------------------------------------------------------------

const char* const kRaised[] = {"BuffFlagRecov", "BuffFlagHP", "BuffFlagATK", "BuffFlagMattzip"};

TEST(FlagPanel, ANewGameHasEveryBonusAtOnePercentAndNoRaisedFlag) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("FlagBtn"));
  EXPECT_TRUE(run.harness.IsActive("Viewport_4"));
  EXPECT_TRUE(run.harness.IsActive("Flag_TAP"));
  for (const char* key : {"Stat_is1Recov", "Stat_is2Stamina", "Stat_is3ATK", "Stat_is4Mattzip"}) {
    // The bonus is the level plus one, so a flag at level 0 already gives 1 percent.
    EXPECT_EQ(run.store.GetFloat(key), 1.0f) << key;
  }
  EXPECT_EQ(run.harness.Text("is3ATK_Desc"), "공격력 1.0% 증가");
  EXPECT_EQ(run.harness.Text("is4Mattzip_Desc"), "맷집 1.0% 증가");
  EXPECT_EQ(run.harness.Text("is2Stamina_Desc"), "체력 1.0% 증가");
  EXPECT_EQ(run.harness.Text("is1Recov_Desc"), "체력 회복 1.0% 증가");
  EXPECT_EQ(run.harness.Text("is1Recov_Lv"), "Lv. 0");
  EXPECT_EQ(run.harness.Text("is4Mattzip_Price"), "25");
  for (const char* flag : kRaised) EXPECT_FALSE(run.harness.IsActive(flag)) << flag;
  // Nothing to pay with: every flag is greyed.
  EXPECT_TRUE(run.harness.IsActive("is3ATK_Gray"));
}

TEST(FlagPanel, BuyingRaisesTheFlagAndWritesRiceLevelAndBonusInOneTick) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("FlagBtn"));
  run.SetSsalbap(5);  // exactly the attack flag's first level
  // The rice was set after the panel opened, so the panel is refreshed before the tap.
  run.flags().InitFlags();
  ASSERT_TRUE(run.TapNow("is3ATK_Btn"));
  EXPECT_EQ(run.Text("ssalbap"), "0");
  EXPECT_EQ(run.store.GetInt("is3ATK"), 1);
  EXPECT_EQ(run.store.GetFloat("Stat_is3ATK"), 2.0f);
  // Rice, level and bonus must reach the disk together. If one of them waited for a later write,
  // stopping in between could keep the level without its price, or the reverse.
  for (const char* key : {"ssalbap", "is3ATK", "Stat_is3ATK"}) {
    EXPECT_TRUE(run.store.FlushedEntry(key).has_value()) << key << " waits for another commit";
  }
  EXPECT_EQ(run.store.FlushedEntry("ssalbap")->textValue, "0");
  EXPECT_EQ(run.store.FlushedEntry("is3ATK")->intValue, 1);
  EXPECT_EQ(run.harness.Text("is3ATK_Desc"), "공격력 2.0% 증가");
  EXPECT_EQ(run.harness.Text("is3ATK_Price"), "8");
  EXPECT_TRUE(run.harness.IsActive("BuffFlagATK"));
  EXPECT_FALSE(run.harness.IsActive("BuffFlagHP"));
  // The next level is not paid for: greyed, and a tap buys nothing.
  EXPECT_TRUE(run.harness.IsActive("is3ATK_Gray"));
  ASSERT_TRUE(run.TapNow("is3ATK_Btn"));
  EXPECT_EQ(run.store.GetInt("is3ATK"), 1);
}

// The rice covers exactly two purchases across the change of step at level 20, so a wrong price
// would leave some over or block the second one.
TEST(FlagPanel, AttackLevelTwentyCostsSixtyFiveAndTheNextSixtyNine) {
  UpgradeRun run;
  run.store.SetInt("is3ATK", 20);
  ASSERT_TRUE(run.StartAndOpen("FlagBtn"));
  run.SetSsalbap(65 + 69);
  run.flags().InitFlags();
  EXPECT_EQ(run.harness.Text("is3ATK_Price"), "65");
  ASSERT_TRUE(run.TapNow("is3ATK_Btn"));
  EXPECT_EQ(run.Text("ssalbap"), "69");
  ASSERT_TRUE(run.TapNow("is3ATK_Btn"));
  EXPECT_EQ(run.Text("ssalbap"), "0");
  EXPECT_EQ(run.store.GetInt("is3ATK"), 22);
}

TEST(FlagPanel, ALevelPastTheTopIsBroughtBackAndSellsNoMore) {
  UpgradeRun run;
  run.store.SetInt("is4Mattzip", 12000);
  run.store.SetInt("is2Stamina", 9999);
  // More than enough rice, so that a refused purchase can only be due to the top level.
  run.SetSsalbap(1e15);
  ASSERT_TRUE(run.StartAndOpen("FlagBtn"));
  EXPECT_EQ(run.store.GetInt("is4Mattzip"), 9999);
  // Level 12000 is brought back to 9999, and its bonus follows as 9999 + 1.
  EXPECT_EQ(run.store.GetFloat("Stat_is4Mattzip"), 10000.0f);
  EXPECT_TRUE(run.harness.IsActive("is4Mattzip_Max"));
  EXPECT_TRUE(run.harness.IsActive("is2Stamina_Max"));
  EXPECT_FALSE(run.harness.IsActive("is3ATK_Max"));
  ASSERT_TRUE(run.TapNow("is4Mattzip_Btn"));
  EXPECT_EQ(run.store.GetInt("is4Mattzip"), 9999);
  EXPECT_EQ(run.Text("ssalbap"), "1000000000000000");
}

TEST(FlagPanel, AHeldFlagBuysEveryFixedStepUntilReleased) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("FlagBtn"));
  run.SetSsalbap(1e9);
  run.flags().InitFlags();
  ASSERT_TRUE(run.harness.Press("is1Recov_Btn"));
  // Holding starts to buy after 0.3 s, then once per fixed step: 0.5 s at 0.02 s each is 25
  // levels. The range allows for where the steps fall around the start and the end.
  run.harness.Advance(0.3 + 0.5);
  const std::int32_t held = run.store.GetInt("is1Recov");
  EXPECT_GE(held, 24);
  EXPECT_LE(held, 27);
  ASSERT_TRUE(run.harness.Release("is1Recov_Btn"));
  run.harness.Advance(1.0);
  EXPECT_EQ(run.store.GetInt("is1Recov"), held);
  // Hidden while held, it stops too.
  ASSERT_TRUE(run.harness.Press("is1Recov_Btn"));
  run.harness.Advance(0.5);
  // The button is still held here, so the buying has to stop because the window is hidden, not
  // because of a release.
  run.harness.Find(std::string(UpgradeRun::kWindow))->SetActive(false);
  const std::int32_t atHide = run.store.GetInt("is1Recov");
  run.harness.Advance(1.0);
  EXPECT_EQ(run.store.GetInt("is1Recov"), atHide);
}

}  // namespace
}  // namespace training
