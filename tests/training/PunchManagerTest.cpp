/*
 * Checks what weapons cost and what buying, equipping and unlocking them does to the save, the
 * purse and the rows on screen. A test first puts a weapon list, flags or an equipped index into
 * the store, then starts the run, which reads them, and then taps buttons by their paths or calls
 * the manager directly. Diamonds are set after the start. Results are read from the loaded
 * records, the stored texts and the visible labels, which have to agree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/RecordLists.h"
#include "core/SavedRecords.h"
#include "tests/training/UpgradeWindowTestScene.h"
#include "training/PunchManager.h"
#include "training/TapToSpawnLimit.h"

namespace training {
namespace {

using core::WeaponEntry;
using testing::UpgradeRun;

// --- prices -------------------------------------------------------------------------------------

TEST(WeaponPrices, LevelPricesBonusesAndTheDiamondMaximum) {
  // Weapon 0 is the exception among the prices: its level adds 1, while the other prices checked
  // here fit a step of 5 times the weapon's index.
  for (std::int32_t level = 0; level < 4; ++level) {
    EXPECT_EQ(PunchManager::NextLevelPrice(0, level), 10.0 + level) << "weapon 0 level " << level;
  }
  for (std::int32_t weapon = 0; weapon < 100; ++weapon) {
    EXPECT_EQ(PunchManager::NextLevelPrice(weapon, 0), (weapon + 1) * 10.0) << weapon;
  }
  // Weapon 1 at level 1 costs 20 + 1 * 5 = 25; weapon 99 at level 99 costs 1000 + 99 * 495 =
  // 50005.
  EXPECT_EQ(PunchManager::NextLevelPrice(1, 1), 25.0);
  EXPECT_EQ(PunchManager::NextLevelPrice(99, 99), 50005.0);
  // The effects fit (index + 1) * 0.5 * level: 2 * 0.5 * 1 = 1 and 100 * 0.5 * 99 = 4950. The
  // diamond price fits (index + 1) * 500.
  EXPECT_EQ(PunchManager::WeaponEffect(1, 1), 1.0f);
  EXPECT_EQ(PunchManager::WeaponEffect(99, 99), 4950.0f);
  EXPECT_EQ(PunchManager::WeaponEffect(99, 100), 5000.0f);
  EXPECT_EQ(PunchManager::DiamondMaxPrice(99), 50000.0);
  EXPECT_EQ(PunchManager::DiamondMaxPrice(0), 500.0);
}

// --- the list -----------------------------------------------------------------------------------

// A saved list of `count` weapons, the first `unlocked` of them unlocked, at the given levels.
std::vector<WeaponEntry> Weapons(int count, int unlocked, const std::vector<int>& levels = {}) {
  // Weapons past the end of `levels` get level 0, and price and effect come from the manager's own
  // formulas, so a list built here is consistent with them.
  std::vector<WeaponEntry> weapons;
  for (int i = 0; i < count; ++i) {
    const int level = static_cast<std::size_t>(i) < levels.size() ? levels[i] : 0;
    weapons.push_back({level, core::FormatF0(PunchManager::NextLevelPrice(i, level)),
                       PunchManager::WeaponEffect(i, level), i < unlocked});
  }
  return weapons;
}

// Has to run before the start, which loads the list from this key. A failed assertion leaves only
// this helper, not the test that called it.
void StoreWeapons(UpgradeRun& run, const std::vector<WeaponEntry>& weapons) {
  base::Expected<std::string> text = core::EncodeRecordList(weapons, 1);
  ASSERT_TRUE(text) << text.error().message;
  run.store.SetString("weaponInfo", *text);
}

// gtest builds a new fixture for each test, so every test has its own run and store. Nothing is
// started here, which leaves the test time to fill the store first.
class WeaponList : public ::testing::Test {
 protected:
  std::string Text(int weapon, std::string_view part) {
    return run.harness.Text(UpgradeRun::WeaponPart(weapon, part));
  }
  bool Shown(int weapon, std::string_view part) {
    return run.harness.IsActive(UpgradeRun::WeaponPart(weapon, part));
  }
  std::string Upgrade(int weapon) { return UpgradeRun::WeaponPart(weapon, "Buttons/Upgrade"); }
  std::string Equip(int weapon) { return UpgradeRun::WeaponPart(weapon, "Buttons/Equip"); }

  UpgradeRun run;
};

// The 21 gupbap cover exactly the first two levels, 10 + 11, so the purse goes 21, 11, 0.
TEST_F(WeaponList, ATapLevelsTheWeaponWithItsPriceAndTheNextPriceShows) {
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  EXPECT_TRUE(run.harness.IsActive("train_View"));
  EXPECT_EQ(Text(0, "Name"), "맨주먹");
  EXPECT_EQ(Text(0, "Level"), "Lv. 0");
  EXPECT_EQ(Text(0, "Buttons/Upgrade"), "10");
  EXPECT_TRUE(Shown(0, "Buttons/Upgrade/Gray")) << "no gupbap yet";
  EXPECT_TRUE(Shown(0, "Buttons/Equip/Equipped"));
  ASSERT_TRUE(run.prefs().purse().Pay(core::Currency::Gupbap, 21.0));
  EXPECT_FALSE(Shown(0, "Buttons/Upgrade/Gray")) << "the grey follows the gupbap";

  ASSERT_TRUE(run.TapNow(Upgrade(0)));
  EXPECT_EQ(run.Text("gupbap"), "11");
  const WeaponEntry& first = run.prefs().weaponInfo.at(0);
  // The entry carries the price of the next level, not the one just paid: at level 1 that is 10 +
  // 1 = 11.
  EXPECT_EQ(first, (WeaponEntry{1, "11", 0.5f, true}));
  EXPECT_EQ(Text(0, "Level"), "Lv. 1");
  EXPECT_EQ(Text(0, "Effect"), "맷집 0.5% 증가");
  EXPECT_EQ(Text(0, "Buttons/Upgrade"), "11");
  EXPECT_EQ(run.prefs().questInfo.at(0).daily_Punch, 1);
  // The price and the level reach the save in the tick's one commit.
  EXPECT_EQ(run.store.FlushedEntry("gupbap")->textValue, "11");
  // Decodes the flushed text rather than the live record, so a level that stayed in memory would
  // fail here even though the row shows it.
  EXPECT_EQ(core::DecodeRecordList<WeaponEntry>(run.store.FlushedEntry("weaponInfo")->textValue)
                ->items.at(0)
                .weaponLevel,
            1);

  // Two taps in one tick buy one level.
  const engine::ui::HitArea* area =
      engine::ui::ButtonArea(run.harness.layout(), *run.harness.Find(Upgrade(0)));
  ASSERT_NE(area, nullptr);
  // Both taps land before the Step below, so they fall into the same tick.
  EXPECT_NE(run.harness.TapAt(area->quad.Bounds().Centre()), nullptr);
  EXPECT_NE(run.harness.TapAt(area->quad.Bounds().Centre()), nullptr);
  run.harness.Step();
  EXPECT_EQ(run.prefs().weaponInfo.at(0).weaponLevel, 2);
  EXPECT_EQ(run.Text("gupbap"), "0");
}

// From level 97 the hold has three levels to buy, and a million gupbap makes sure that level 100
// stops it, not the purse. The diamonds must stay untouched until a separate tap, because the same
// button changes from gupbap to diamonds at level 100.
TEST_F(WeaponList, HoldingStopsAtLevelOneHundredAndTheMaximumNeedsAFreshTap) {
  StoreWeapons(run, Weapons(100, 1, {97}));
  run.SetGupbap(1e6);
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  run.store.SetFloat("dDiamond", 700.0f);
  ASSERT_TRUE(run.harness.Press(Upgrade(0)));
  run.harness.Advance(1.0);
  ASSERT_TRUE(run.harness.Release(Upgrade(0)));
  ASSERT_TRUE(run.harness.Click(Upgrade(0)));  // the click that ends the hold
  run.harness.Step();
  EXPECT_EQ(run.prefs().weaponInfo.at(0).weaponLevel, 100);
  // Still 700 after the release and its click: neither the hold nor its end may spend diamonds.
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 700.0f);
  EXPECT_EQ(Text(0, "Buttons/Upgrade"), "500");  // the diamond maximum's price
  EXPECT_EQ(run.harness
                .Component<engine::Image>(UpgradeRun::WeaponPart(
                    0, "Buttons/Upgrade/PriceIconSlot/PriceIconFrame/PriceIcon"))
                ->sprite,
            "icon_diamond");
  EXPECT_FALSE(Shown(0, "Buttons/Upgrade/Gray"));
  EXPECT_EQ(run.Text("diaBuyWeaponList").substr(0, 2), "0*");

  // The fresh tap pays 700 - 500 = 200 and turns the first flag from 0 to 1, leaving the next one
  // alone.
  ASSERT_TRUE(run.TapNow(Upgrade(0)));
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 200.0f);
  EXPECT_EQ(run.Text("diaBuyWeaponList").substr(0, 4), "1*0*");
  EXPECT_EQ(run.store.GetFloat("Mattzip_Dia_Weap"), 50.0f);
  EXPECT_EQ(Text(0, "Buttons/Upgrade"), "MAX");
  EXPECT_TRUE(Shown(0, "Buttons/Upgrade/Gray"));
  // Bought once for good.
  ASSERT_TRUE(run.TapNow(Upgrade(0)));
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 200.0f);
}

// The purse holds the price to the unit, 1000 + 99 * 495 = 50005, so a rounding error in price or
// payment would leave a remainder or refuse the level.
TEST_F(WeaponList, TheLastWeaponsLastLevelCostsItsExactPrice) {
  std::vector<int> levels(100, 0);
  levels[99] = 99;
  StoreWeapons(run, Weapons(100, 100, levels));
  run.SetGupbap(50005);
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  run.ScrollToRow(93);  // the list's end into view
  EXPECT_EQ(Text(99, "Name"), "스텔스");
  ASSERT_TRUE(run.TapNow(Upgrade(99)));
  EXPECT_EQ(run.Text("gupbap"), "0");
  EXPECT_EQ(run.prefs().weaponInfo.at(99).weaponLevel, 100);
  EXPECT_EQ(run.prefs().weaponInfo.at(99).weaponEffect, 5000.0f);
  EXPECT_EQ(Text(99, "Buttons/Upgrade"), "50.00A");  // the diamond maximum, 50,000
}

// One diamond short of weapon 0's 500. The tap still goes through to the manager, which answers
// with the warning and takes nothing.
TEST_F(WeaponList, TooFewDiamondsForTheMaximumSaySo) {
  StoreWeapons(run, Weapons(100, 1, {100}));
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  run.store.SetFloat("dDiamond", 499.0f);
  ASSERT_TRUE(run.TapNow(Upgrade(0)));
  EXPECT_EQ(run.store.GetFloat("dDiamond"), 499.0f);
  EXPECT_EQ(run.harness.Text("WarnningText"), std::string(PunchManager::kNotEnoughDia));
}

// The purse could pay weapon 1's price of 20 many times over, so a refusal is down to the lock or
// the index.
TEST_F(WeaponList, LockedWeaponsAndBadIndexesBuyNothing) {
  run.SetGupbap(1e6);
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  EXPECT_TRUE(Shown(1, "Lock"));
  EXPECT_EQ(Text(1, "Name"), "???");
  EXPECT_FALSE(run.harness.Tap(Upgrade(1))) << "a locked row's button takes no tap";
  run.harness.ClearLogs();
  // Calls the manager directly because the locked row's button lets no tap through; the manager
  // has to refuse by itself. The logs are cleared first so that the messages found below come from
  // these calls.
  for (std::int32_t index : {1, 100, -1}) {
    EXPECT_FALSE(run.punches().ClickedPunchUPgra(index)) << index;
  }
  EXPECT_TRUE(run.harness.Logged("weapon 1 is locked"));
  EXPECT_TRUE(run.harness.Logged("there is no weapon 100"));
  EXPECT_TRUE(run.harness.Logged("there is no weapon -1"));
  EXPECT_EQ(run.Text("gupbap"), "1000000");
  EXPECT_EQ(run.prefs().weaponInfo.at(1).weaponLevel, 0);
}

// Weapon 0 is at level 4, weapon 1 unlocked at level 0 and weapon 2 at level 2, which gives one
// refused and two accepted choices.
TEST_F(WeaponList, EquippingMovesTheMarkerAndTheThrownWeapon) {
  StoreWeapons(run, Weapons(100, 3, {4, 0, 2}));
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  ASSERT_TRUE(run.TapNow(Equip(1)));  // unlocked, but at level 0
  EXPECT_EQ(run.harness.Text("WarnningText"), std::string(PunchManager::kLevelZero));
  EXPECT_EQ(run.store.GetInt("PunchIndex"), 0);

  const std::string toughnessBefore = run.prefs().Mat_Mattzip();
  ASSERT_TRUE(run.TapNow(Equip(2)));
  EXPECT_EQ(run.store.GetInt("PunchIndex"), 2);
  EXPECT_EQ(run.tap().punchIndex, 2);
  EXPECT_TRUE(Shown(2, "Buttons/Equip/Equipped"));
  EXPECT_FALSE(Shown(0, "Buttons/Equip/Equipped"));
  // Weapon 0 can always be equipped again.
  ASSERT_TRUE(run.TapNow(Equip(0)));
  EXPECT_EQ(run.store.GetInt("PunchIndex"), 0);
  // Equipping weapon 2 and going back must leave the toughness as it was, so nothing from the
  // switch may pile up.
  EXPECT_EQ(run.prefs().Mat_Mattzip(), toughnessBefore);
}

// 150 lies past the list, -3 before it, and 5 is a weapon a new save has not unlocked. The start
// corrects both the stored index and the one used for throwing. Each value needs a run of its own,
// since the correction happens at the start.
TEST_F(WeaponList, AnEquippedIndexThatIsNoUnlockedWeaponBecomesTheFirst) {
  for (std::int32_t stored : {150, -3, 5}) {
    SCOPED_TRACE("PunchIndex " + std::to_string(stored));
    UpgradeRun again;
    again.store.SetInt("PunchIndex", stored);
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.store.GetInt("PunchIndex"), 0);
    EXPECT_EQ(again.tap().punchIndex, 0);
  }
}

TEST_F(WeaponList, AShortListShowsTheMissingWeaponsLockedAndADefenceWinAddsThem) {
  StoreWeapons(run, Weapons(85, 85));  // a list of 65 extended once by an older version
  ASSERT_TRUE(run.StartAndOpen("WeaponBtn"));
  ASSERT_EQ(run.prefs().weaponInfo.size(), 85u);
  run.ScrollToRow(82);  // the list shows only the rows in view
  EXPECT_FALSE(Shown(84, "Lock"));
  EXPECT_TRUE(Shown(85, "Lock"));
  EXPECT_EQ(Text(99, "Buttons/Upgrade"), "1.00A");  // 1000 gupbap by the formula
  // Weapon 90 has a row on screen but no record in the list of 85, so the purchase must be refused
  // rather than read past the end.
  EXPECT_FALSE(run.punches().ClickedPunchUPgra(90));

  run.punches().UnlockNextPunch();
  ASSERT_EQ(run.prefs().weaponInfo.size(), 86u);
  // The win appends index 85, already unlocked, at level 0 with the price (85 + 1) * 10 = 860.
  EXPECT_EQ(run.prefs().weaponInfo[85], (WeaponEntry{0, "860", 0.0f, true}));
  EXPECT_FALSE(Shown(85, "Lock"));
  EXPECT_EQ(Text(85, "Name"), "오토바이");
  EXPECT_EQ(core::DecodeRecordList<WeaponEntry>(run.Text("weaponInfo"))->items.size(), 86u);
}

TEST_F(WeaponList, WithEveryWeaponUnlockedADefenceWinChangesNothing) {
  StoreWeapons(run, Weapons(100, 100));
  ASSERT_TRUE(run.Start());
  const std::string before = run.Text("weaponInfo");
  run.punches().UnlockNextPunch();
  // The encoded texts are compared whole, so an added entry or any changed field would show.
  EXPECT_EQ(run.Text("weaponInfo"), before);
}

// The stored flags are shorter than the list and partly wrong. Weapon 0 keeps its 1 at level 100;
// weapon 1 is at level 100 too but stays 0, as the level alone does not grant the maximum. Weapon
// 2 loses its 1 at level 7, and the unreadable x becomes 0.
TEST_F(WeaponList, TheMaximumFlagsAreWrittenInFullAndOnlyLevelOneHundredKeepsOne) {
  StoreWeapons(run, Weapons(100, 3, {100, 100, 7}));
  run.store.SetString("diaBuyWeaponList", "1*0*1*x*");
  ASSERT_TRUE(run.Start());
  const std::string flags = run.Text("diaBuyWeaponList");
  // 100 weapons at two characters each, the flag and its star.
  ASSERT_EQ(flags.size(), 200u);
  EXPECT_EQ(flags.substr(0, 8), "1*0*0*0*");
  EXPECT_TRUE(run.punches().IsDiamondMaxed(0));
  EXPECT_FALSE(run.punches().IsDiamondMaxed(2));
}

}  // namespace
}  // namespace training
