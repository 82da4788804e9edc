/*
 * Checks what the fourteen upgrade lines cost, save and show, and how they are bought by a tap or
 * by holding the button. The price tests call static functions without a scene. The others open
 * the upgrade window through UpgradeRun, write levels and money straight into the store, and then
 * refresh the panel, usually with PowerUP_Init, because a direct write does not redraw it. Taps
 * and presses go through the harness, and the tests read back the money, the levels and the texts.
 * Lines are numbered from 1, while the price functions take an index from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Purse.h"
#include "tests/training/UpgradeWindowTestScene.h"
#include "training/GroggyManager.h"

namespace training {
namespace {

using testing::UpgradeRun;

// --- prices and caps -----------------------------------------------------------------------------

TEST(UpgradePrices, GoldLinesGrowByTheirRateFromTheirBase) {
  struct Case {
    int index;
    std::int32_t level;
    std::string normal;
  };
  // The price comes back as whole gold in text form: 100 x 1.01^10 = 110.46 becomes "110". The
  // indices just outside 0 to 3 give an empty text, not a price of zero.
  for (const Case& c : std::vector<Case>{{0, 0, "100"},
                                         {0, 10, "110"},  // 110.46...
                                         {1, 0, "250"},
                                         {2, 0, "63"},
                                         {3, 0, "500"},
                                         {3, 100, "1352"},  // 500 x 1.01^100 = 1352.4
                                         {4, 0, ""},
                                         {-1, 0, ""}}) {
    EXPECT_EQ(GroggyManager::GetNormalUpPrice(c.index, c.level), c.normal)
        << "index " << c.index << " level " << c.level;
  }
  struct PerCase {
    int index;
    std::int32_t level;
    double price;
  };
  for (const PerCase& c : std::vector<PerCase>{{4, 0, 1e13},
                                               {5, 0, 2.5e13},
                                               {6, 0, 10000.0},
                                               {6, 1, 10700.0},
                                               {7, 3, 6125.0},  // 6125.215
                                               {8, 0, 1.25e13},
                                               {3, 0, 0.0},
                                               {9, 0, 0.0}}) {
    EXPECT_EQ(GroggyManager::GetPerUpPrice(c.index, c.level), c.price)
        << "index " << c.index << " level " << c.level;
  }
  // The highest level any line sells stays a finite price.
  EXPECT_TRUE(std::isfinite(GroggyManager::GetPerUpPrice(5, 9999)));
}

TEST(UpgradePrices, EveryLineHasItsCurrencyPriceAndCap) {
  using core::Currency;
  struct Case {
    int line;
    std::int32_t cap;
    Currency currency;
    std::int32_t level;
    double price;
  };
  const std::vector<Case> cases = {
      {1, 50000, Currency::Gold, 10, 110.0},
      {2, 50000, Currency::Gold, 0, 250.0},
      {3, 50000, Currency::Gold, 0, 63.0},
      {4, 50000, Currency::Gold, 0, 500.0},
      {5, 10000, Currency::Gold, 0, 1e13},
      {6, 10000, Currency::Gold, 0, 2.5e13},
      {7, 999, Currency::Diamond, 2, 200.0},
      {8, 999, Currency::Diamond, 2, 400.0},
      {9, 10000, Currency::Gold, 1, 10700.0},
      {10, 10000, Currency::Gold, 0, 5000.0},
      {11, 500, Currency::Diamond, 3, 400.0},
      {12, 500, Currency::Diamond, 3, 200.0},
      {13, 9999, Currency::Gold, 0, 1.25e13},
      {14, 9999, Currency::Diamond, 3, 300.0},  // priced by its own level: 3 x 75 + 75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    EXPECT_EQ(GroggyManager::UpgradeCap(c.line), c.cap);
    // The last argument is the artifact level, and 0 gives the full price.
    const GroggyManager::LinePrice price = GroggyManager::UpgradePrice(c.line, c.level, 0);
    EXPECT_EQ(price.currency, c.currency);
    EXPECT_DOUBLE_EQ(price.amount, c.price);
    // 500 artifact levels halve the gold prices; diamonds get no discount.
    const double discounted = GroggyManager::UpgradePrice(c.line, c.level, 500).amount;
    EXPECT_DOUBLE_EQ(discounted, c.currency == Currency::Gold ? c.price / 2.0 : c.price);
  }
  // The numbers just outside 1 to 14 are answered with a cap and a price of zero instead of an
  // error.
  for (int line : {0, 15}) {
    EXPECT_EQ(GroggyManager::UpgradeCap(line), 0);
    EXPECT_EQ(GroggyManager::UpgradePrice(line, 1, 0).amount, 0.0);
  }
}

// --- the panel ----------------------------------------------------------------------------------

// What a line writes and shows at a level.
struct LineCase {
  // Counted from 1, so the node name is found at line - 1.
  int line;
  const char* levelKey;
  std::int32_t level;
  const char* valueKey;  // null: the line writes nothing
  std::string value;
  // The value at this level, then the value that the next level would give.
  std::string text;
  // An empty text leaves the price unchecked.
  std::string price;
};

TEST(UpgradePanel, EachLineWritesItsValueAndShowsTheChangeAndPrice) {
  // Attack gains 5 a level but starts at 1, so level 10 shows 50 and then 55. At level 24691 it
  // would be 123455, which is saved as 123400. The next level's 123460 shortens to the same text,
  // so both sides read 123.40A.
  const std::vector<LineCase> cases = {
      {1, "ATK_Lv", 10, "RawAttackDamage", "50", "공격력 50 > 55", "110"},
      {1, "ATK_Lv", 0, "RawAttackDamage", "1", "공격력 1 > 5", "100"},
      {2, "Mat_HP_Lv", 0, "Stat_MaxHP", "100", "체력 100 > 150", "250"},
      {2, "Mat_HP_Lv", 10, "Stat_MaxHP", "600", "체력 600 > 650", "276"},
      {3, "Recov_Lv", 0, "Stat_Recov", "1", "체력 회복력 1 > 25", "63"},
      {3, "Recov_Lv", 4, "Stat_Recov", "100", "체력 회복력 100 > 125", "66"},
      {4, "Mattzip_Lv", 3, nullptr, "", "맷집 30 > 40", "515"},
      // Past four digits the stored base is cut to what its unit letters show.
      {1, "ATK_Lv", 24691, "RawAttackDamage", "123400", "공격력 123.40A > 123.40A", ""},
      {5, "ATK_PER_UP_Lv", 3, "ATK_PER_UP", "1.5", "공격력 1.5% > 2%", "12.25D"},
      {6, "HP_PER_UP_Lv", 1, "HP_PER_UP", "0.5", "체력 0.5% > 1%", "26.75D"},
      {7, "Dia_ATK_PER_UP_Lv", 2, "Dia_ATK_PER_UP", "20", "공격력 20% > 30%", "200"},
      {8, "Dia_HP_PER_UP_Lv", 1, "Dia_HP_PER_UP", "10", "체력 10% > 20%", "300"},
      {9, "CRC_UP_Lv", 1234, "CRC_UP", "1.234", "치명타 확률 1.234% > 1.235%", ""},
      {10, "CRD_UP_Lv", 3, "CRD_UP", "1.5", "치명타 대미지 1.5% > 2%", "6.12A"},
      {11, "Dia_CRC_UP_Lv", 3, "Dia_CRC_UP", "0.15", "치명타 확률 0.15% > 0.2%", "400"},
      {12, "Dia_CRD_UP_Lv", 2, "Dia_CRD_UP", "20", "치명타 대미지 20% > 30%", "150"},
      {13, "Gold_RECOV_UP_Lv", 2, nullptr, "", "체력 회복력 20% > 30%", "14.31D"},
      {14, "Dia_RECOV_UP_Lv", 1, nullptr, "", "체력 회복력 10% > 20%", "150"},
  };
  const char* names[] = {
      "POWER_UP",   "HP_UP",          "Recov_UP",          "Mat_HP_UP",       "ATK_PER_UP",
      "HP_PER_UP",  "Dia_ATK_PER_UP", "Dia_HP_PER_UP",     "CRC_UP",          "CRD_UP",
      "Dia_CRC_UP", "Dia_CRD_UP",     "Gold_Recov_Per_UP", "Dia_Recov_Per_UP"};
  // One window serves all rows. A row changes the level of its own line alone, so levels left by
  // earlier rows do not disturb it.
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  for (const LineCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " at level " + std::to_string(c.level));
    run.store.SetInt(c.levelKey, c.level);
    // The level was written past the panel, so it has to be read again before values and texts are
    // compared.
    run.groggy().PowerUP_Init();
    const std::string name = names[c.line - 1];
    if (c.valueKey) {
      EXPECT_EQ(run.Text(c.valueKey), c.value);
    }
    EXPECT_EQ(run.harness.Text(name + "_TEXT"), c.text);
    EXPECT_EQ(run.harness.Text(name + "_LV"), "Lv. " + std::to_string(c.level));
    if (!c.price.empty()) {
      EXPECT_EQ(run.harness.Text(name + "_Price"), c.price);
    }
  }
  EXPECT_EQ(run.store.GetFloat("MattzipStat"), 30.0f);
}

TEST(UpgradePanel, TheCharacterSheetAndTheHeaderFollowTheLevels) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  run.store.SetInt("ATK_Lv", 20);              // 100, and the attack flag's 1 %
  run.store.SetInt("Mat_HP_Lv", 18);           // 1000, and the HP flag's 1 %
  run.store.SetInt("Recov_Lv", 4);             // 100, and the recovery flag's 1 %
  ASSERT_TRUE(run.TapNow("UpgradeTabPower"));  // every page switch refreshes the panel
  EXPECT_EQ(run.harness.Text("ChraterInfoAtk"), "101.00");
  // The character sheet writes the number out in full, while the header below shortens the same
  // 1010 to 1.01A.
  EXPECT_EQ(run.harness.Text("ChraterInfoHP"), "1010.00");
  EXPECT_EQ(run.harness.Text("ChraterInfoRecov"), "101 /s");
  EXPECT_EQ(run.harness.Text("ATK_Text"), "101.00");
  EXPECT_EQ(run.harness.Text("HP_Text"), "1.01A");
}

// --- buying -------------------------------------------------------------------------------------

TEST(UpgradeBuying, ATapBuysOneLevelWithItsPriceInTheSameTick) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  run.SetGold(1000);
  run.groggy().PowerUP_Init();
  // Level 0 of the HP line costs 250; the tick's commit holds the price and the level.
  ASSERT_TRUE(run.TapNow("HP_UP_Btn"));
  EXPECT_EQ(run.Text("gold"), "750");
  EXPECT_EQ(run.store.GetInt("Mat_HP_Lv"), 1);
  // Read from what has been flushed, not from the live values. If one entry were saved without the
  // other, a restart would bring either a lost payment or a free level.
  EXPECT_EQ(run.store.FlushedEntry("gold")->textValue, "750");
  EXPECT_EQ(run.store.FlushedEntry("Mat_HP_Lv")->intValue, 1);
  EXPECT_EQ(run.Text("Stat_MaxHP"), "150");
  EXPECT_EQ(run.harness.Text("HP_UP_TEXT"), "체력 150 > 200");
  // A purchase also counts for the missions, once for the day and once in total.
  EXPECT_EQ(run.prefs().questInfo.at(0).daily_HP, 1);
  EXPECT_EQ(run.prefs().questInfo.at(0).All_HP, 1);

  // Two taps that reach the button in one tick buy once.
  const engine::ui::HitArea* area =
      engine::ui::ButtonArea(run.harness.layout(), *run.harness.Find("HP_UP_Btn"));
  ASSERT_NE(area, nullptr);
  // Both taps are sent to this point before the next Step, so they fall into the same tick.
  // Neither returns null, so the missing second purchase is not due to a tap that found no target.
  const engine::Vec2 at = area->quad.Bounds().Centre();
  EXPECT_NE(run.harness.TapAt(at), nullptr);
  EXPECT_NE(run.harness.TapAt(at), nullptr);
  run.harness.Step();
  EXPECT_EQ(run.store.GetInt("Mat_HP_Lv"), 2);
  EXPECT_EQ(run.Text("gold"), "497");  // 750 - 253 (252.5 written whole)
}

TEST(UpgradeBuying, TooLittleGoldGreysTheLineAndBuysNothing) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  // One gold less than the 250 that level 0 costs.
  run.SetGold(249);
  run.groggy().PowerUP_Init();
  EXPECT_TRUE(run.harness.IsActive("HP_UP_Gray"));
  // The tap itself succeeds on the greyed line, and the refusal shows in the unchanged gold and
  // level.
  ASSERT_TRUE(run.TapNow("HP_UP_Btn"));
  EXPECT_EQ(run.Text("gold"), "249");
  EXPECT_EQ(run.store.GetInt("Mat_HP_Lv"), 0);
  // A coin that pays the rest lifts the grey while the panel is open.
  ASSERT_TRUE(run.prefs().purse().Pay(core::Currency::Gold, 1.0));
  // No refresh is called between the payment and this check, so the change of the purse has to
  // reach the open panel by itself.
  EXPECT_FALSE(run.harness.IsActive("HP_UP_Gray"));
  ASSERT_TRUE(run.TapNow("HP_UP_Btn"));
  EXPECT_EQ(run.Text("gold"), "0");  // exactly the price
  EXPECT_EQ(run.store.GetInt("Mat_HP_Lv"), 1);
}

TEST(UpgradeBuying, DiamondsAreSpentExactlyAsTheirFloat) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  // Below 2^24 a float holds each whole number exactly, so taking 100 away must give exactly
  // 12345578. A detour through shortened or rounded text would lose digits.
  run.store.SetFloat("dDiamond", 12345678.0f);
  run.groggy().PowerUP_Init();
  run.ScrollToRow(6);                             // the seventh line into view
  ASSERT_TRUE(run.TapNow("Dia_ATK_PER_UP_Btn"));  // 100 diamonds at level 0
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 12345578.0f);
  EXPECT_EQ(run.store.GetInt("Dia_ATK_PER_UP_Lv"), 1);
  EXPECT_EQ(run.Text("Dia_ATK_PER_UP"), "10");
}

TEST(UpgradeBuying, AtTheCapALineShowsItsMarkerAndSellsNoMore) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  // The last level of the diamond critical chance: 499 x 100 + 100 diamonds.
  run.store.SetInt("Dia_CRC_UP_Lv", 499);
  // Exactly the price of the last level, so the purchase leaves nothing over.
  run.store.SetFloat("dDiamond", 50000.0f);
  run.groggy().PowerUP_Init();
  run.ScrollToRow(10);
  EXPECT_FALSE(run.harness.IsActive("Dia_CRC_UP_Max"));
  ASSERT_TRUE(run.TapNow("Dia_CRC_UP_Btn"));
  EXPECT_EQ(run.store.GetInt("Dia_CRC_UP_Lv"), 500);
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 0.0f);
  EXPECT_TRUE(run.harness.IsActive("Dia_CRC_UP_Max"));
  // No diamonds are left now, but at the cap the marker takes the place of the grey.
  EXPECT_FALSE(run.harness.IsActive("Dia_CRC_UP_Gray"));
  // With a million diamonds, the refusal that follows can come from the cap alone.
  run.store.SetFloat("dDiamond", 1e6f);
  ASSERT_TRUE(run.TapNow("Dia_CRC_UP_Btn"));
  EXPECT_EQ(run.store.GetInt("Dia_CRC_UP_Lv"), 500);
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 1e6f);

  // A stored level past the cap (an older save) is shown, valued and priced as the cap.
  run.store.SetInt("ATK_Lv", 60000);
  // Far more gold than a level costs, so a lack of money cannot explain the refused purchase.
  run.SetGold(1e300);
  run.groggy().PowerUP_Init();
  EXPECT_EQ(run.harness.Text("POWER_UP_LV"), "Lv. 50000");
  // 50000 x 5, the value at the cap, although the save holds 60000.
  EXPECT_EQ(run.Text("RawAttackDamage"), "250000");
  EXPECT_TRUE(run.harness.IsActive("POWER_UP_Max"));
  EXPECT_FALSE(run.groggy().BuyLine(1));
  // The limit applies when the level is read. The saved number itself is not rewritten.
  EXPECT_EQ(run.store.GetInt("ATK_Lv"), 60000);
}

TEST(UpgradeBuying, TheDiamondCriticalLinesPriceTheSavedLevel) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  // The panel last showed level 0 (100 diamonds); the save now holds level 5 (600).
  for (const auto& [line, key, price] :
       {std::tuple{11, "Dia_CRC_UP_Lv", 600.0f}, std::tuple{12, "Dia_CRD_UP_Lv", 300.0f}}) {
    SCOPED_TRACE(key);
    run.store.SetInt(key, 5);
    run.store.SetFloat("dDiamond", price - 1.0f);
    EXPECT_FALSE(run.groggy().Cheak(line));
    run.store.SetFloat("dDiamond", price);
    EXPECT_TRUE(run.groggy().Cheak(line));
  }
}

TEST(UpgradeBuying, MissingMissionListsSkipTheirCountersWithOneLine) {
  UpgradeRun run;
  ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
  // A purchase normally raises mission counters, so both lists are emptied to show that it still
  // goes through without them.
  run.prefs().questInfo.clear();
  run.prefs().questInfo4.clear();
  run.SetGold(1000);
  // Drops what start-up has logged, so the count below covers the two purchases alone.
  run.harness.ClearLogs();
  ASSERT_TRUE(run.TapNow("HP_UP_Btn"));
  ASSERT_TRUE(run.TapNow("HP_UP_Btn"));
  EXPECT_EQ(run.store.GetInt("Mat_HP_Lv"), 2);
  int lines = 0;
  for (const auto& line : run.harness.logs()) {
    lines += line.text.find("mission list is not loaded") != std::string::npos ? 1 : 0;
  }
  // Two purchases skip their counters, but the problem is reported once and not for each tap.
  EXPECT_EQ(lines, 1);
}

// --- hold-to-repeat -----------------------------------------------------------------------------

class UpgradeHold : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.StartAndOpen("UpgradeBtn"));
    // Enough that the held button does not run out of gold and stop for that reason.
    run.SetGold(1e12);
    run.groggy().PowerUP_Init();
  }
  std::int32_t Level() { return run.store.GetInt("Recov_Lv"); }
  // Presses the recovery line's button and holds it past the delay.
  void HoldFor(double seconds) {
    // A failed ASSERT leaves this helper but not the test that called it. The button stays pressed
    // on return, so the caller has to release it.
    ASSERT_TRUE(run.harness.Press(kButton));
    run.harness.Advance(seconds);
  }

  // Being static, it can be used in the lambdas below, which capture nothing.
  static constexpr const char* kButton = "Recov_UP_Btn";
  UpgradeRun run;
};

TEST_F(UpgradeHold, BuysOnceEveryFixedStepFromAFractionOfASecondUntilRelease) {
  const double pressedAt = run.harness.time();
  ASSERT_TRUE(run.harness.Press(kButton));
  while (Level() == 0 && run.harness.time() < pressedAt + 1.0) run.harness.Step();
  const double firstAfter = run.harness.time() - pressedAt;
  // The tiny margin absorbs rounding in the summed frame times. The upper bound allows two more
  // frames, since the first purchase is noticed only after a whole frame has run.
  EXPECT_GE(firstAfter, GroggyManager::kHoldDelaySeconds - 1e-9);
  EXPECT_LT(firstAfter, GroggyManager::kHoldDelaySeconds + 2.0 / 60.0 + 1e-9);

  const std::int32_t before = Level();
  // Purchases are compared with the fixed steps that really ran, because the number of steps in a
  // stretch of frames can differ by one.
  const auto stepsBefore = run.harness.game().fixedStepCount();
  run.harness.Advance(1.0);
  const auto steps = static_cast<std::int32_t>(run.harness.game().fixedStepCount() - stepsBefore);
  // Makes sure that about fifty steps took place, so that the equality below is not met by a game
  // that stood still.
  EXPECT_GE(steps, 49);
  EXPECT_EQ(Level() - before, steps);
  EXPECT_EQ(run.harness.Text("Recov_UP_LV"), "Lv. " + std::to_string(Level()));

  // The release ends the hold, and the click that comes with it buys nothing more.
  const std::int32_t held = Level();
  ASSERT_TRUE(run.harness.Release(kButton));
  ASSERT_TRUE(run.harness.Click(kButton));
  run.harness.Advance(1.0);
  EXPECT_EQ(Level(), held);
}

TEST_F(UpgradeHold, AShortPressBuysOnceByItsTap) {
  ASSERT_TRUE(run.harness.Press(kButton));
  // Shorter than the hold delay, so the press alone buys nothing and the single level comes from
  // the click.
  run.harness.Advance(0.1);
  ASSERT_TRUE(run.harness.Release(kButton));
  ASSERT_TRUE(run.harness.Click(kButton));
  run.harness.Advance(1.0);
  EXPECT_EQ(Level(), 1);
}

TEST_F(UpgradeHold, StopsWhenTheWindowHidesTheButtonLocksTheListScrollsOrTheGameLosesFocus) {
  struct Case {
    const char* what;
    std::function<void(UpgradeRun&)> cancel;
  };
  // Each entry interrupts a running hold without releasing the button, so the purchases have to
  // stop although the finger is still down.
  const std::vector<Case> cases = {
      {"the window hides",
       [](UpgradeRun& r) { r.harness.Find(std::string(UpgradeRun::kWindow))->SetActive(false); }},
      {"the button is locked",
       [](UpgradeRun& r) {
         r.harness.Component<engine::Button>(kButton)->interactable = false;
         // The button is locked for two frames and then unlocked again. The hold must be dropped
         // in that time and not resume with the unlocking.
         r.harness.Step(2);
         r.harness.Component<engine::Button>(kButton)->interactable = true;
       }},
      {"the finger scrolls the list", [](UpgradeRun& r) { r.ScrollToRow(1); }},
      {"the game loses focus", [](UpgradeRun& r) { r.harness.game().Focus(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoldFor(0.5);
    const std::int32_t holding = Level();
    ASSERT_GT(holding, 0) << "the hold never bought";
    c.cancel(run);
    // Read after the interruption, because locking the button runs frames of its own. From here on
    // the level must not change.
    const std::int32_t atCancel = Level();
    run.harness.Advance(1.0);
    EXPECT_EQ(Level(), atCancel);
    EXPECT_FALSE(run.groggy().held.isBtnDown[2]);
    // Shown again, the button buys only when pressed again.
    run.harness.Find(std::string(UpgradeRun::kWindow))->SetActive(true);
    // Window, focus and scroll position are all restored, whichever case ran. The second that
    // follows proves that the old press does not start buying again.
    run.harness.game().Focus(true);
    run.ScrollToRow(0);
    run.harness.Advance(1.0);
    EXPECT_EQ(Level(), atCancel);
    // Ends the press that is still open, so that the next case can press the button anew.
    ASSERT_TRUE(run.harness.Release(kButton));
  }
}

}  // namespace
}  // namespace training
