// The five backgrounds: bought for diamonds once, equipped when owned, shown behind the home
// screen, each with its gold factor; a saved choice the player does not own gives way to the
// default.
#include "shell/BGChanger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/ShopTestScene.h"

namespace shelltest {
namespace {

using shell::BGChanger;

TEST(BGChanger, BuyingTakesThePriceOnceAndDoesNotEquip) {
  ShopTestScene scene;
  // Saved values go in before Build, so that the scene starts from them.
  scene.store.SetFloat("dDiamond", 1590.0f);
  scene.Build();
  scene.OpenPage(shell::ShopWindow::kBackgrounds);
  ASSERT_TRUE(scene.harness.Tap("BGBuyBtn2"));
  EXPECT_EQ(scene.prefs->dDiamond(), 0.0f) << "exactly the price is enough";
  // One field per background, joined by plus signs, with 1 for owned: index 2 sets the third
  // field.
  EXPECT_EQ(scene.store.GetString("BG_Data"), "0+0+1+0+0");
  EXPECT_EQ(scene.Said(), shell::ShopManager::kBought);
  // The -1 is the fallback for a missing key, so getting it back shows that no choice was written.
  EXPECT_EQ(scene.store.GetInt("BG_Curent", -1), -1) << "buying does not equip";
  EXPECT_EQ(scene.homeBackground->sprite, "bg_home");
  // The buttons take up the new state on the next step, not within the tap.
  scene.harness.Step();
  EXPECT_FALSE(scene.Shown("BGBuyBtn2"));
  EXPECT_TRUE(scene.Shown("BGEquipBtn2"));

  // Owned: a second purchase costs nothing and says nothing, with or without the diamonds.
  scene.messages.said.clear();
  // The purse is at 0 here, so ownership has to be tested before the price; the other way round
  // would announce missing diamonds.
  scene.backgrounds().BG_Purchase(2);
  scene.prefs->set_dDiamond(5000.0f);
  scene.harness.Step();
  scene.backgrounds().BG_Purchase(2);
  EXPECT_EQ(scene.prefs->dDiamond(), 5000.0f);
  EXPECT_TRUE(scene.messages.said.empty());
}

TEST(BGChanger, WithoutTheDiamondsNothingIsBought) {
  ShopTestScene scene;
  // Less than background 0 costs, so the purchase must fail without touching the purse.
  scene.store.SetFloat("dDiamond", 499.0f);
  scene.Build();
  scene.backgrounds().BG_Purchase(0);
  EXPECT_EQ(scene.prefs->dDiamond(), 499.0f);
  EXPECT_EQ(scene.Said(), shell::ShopManager::kNoDiamonds);
  EXPECT_FALSE(scene.backgrounds().Owned()[0]);
  EXPECT_FALSE(scene.backgrounds().DiaPassForBG(0));
}

// The saved number is the index plus one, and the factor is 2 to the power of the index, plus one:
// index 3 is saved as 4 and gives 8 + 1 = 9. The default uses 646 for both numbers and has factor
// 1.
TEST(BGChanger, EachBackgroundShowsItsPictureAndGivesItsFactor) {
  struct Case {
    int equip;  // BG_Epuip's index
    std::int32_t current;
    float factor;
    const char* picture;
    const char* inUse;
  };
  const std::vector<Case> cases = {
      {0, 1, 2.0f, "bg_shop_1", "BGInUse0"},  {1, 2, 3.0f, "bg_shop_2", "BGInUse1"},
      {2, 3, 5.0f, "bg_shop_3", "BGInUse2"},  {3, 4, 9.0f, "bg_shop_4", "BGInUse3"},
      {4, 5, 17.0f, "bg_shop_5", "BGInUse4"}, {646, 646, 1.0f, "bg_home", "BGInUse5"},
  };
  ShopTestScene scene;
  scene.store.SetString("BG_Data", "1+1+1+1+1");
  scene.Build();
  scene.OpenPage(shell::ShopWindow::kBackgrounds);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // The default's button carries number 5, after those of the backgrounds 0 to 4.
    const std::string button = "BGEquipBtn" + std::to_string(c.equip == 646 ? 5 : c.equip);
    if (c.equip == 646) scene.backgrounds().BG_Epuip(0);  // the default is in use at first
    // The step lets the buttons follow the current choice; a button still marked as in use would
    // refuse the tap.
    scene.harness.Step();
    ASSERT_TRUE(scene.harness.Tap(button));
    scene.harness.Step();
    EXPECT_EQ(scene.prefs->BG_Curent(), c.current);
    EXPECT_EQ(scene.prefs->BG_CoinStat(), c.factor);
    EXPECT_EQ(scene.homeBackground->sprite, c.picture);
    EXPECT_TRUE(scene.Shown(c.inUse));
    EXPECT_FALSE(scene.harness.Tap(button)) << "an equip button in use takes no taps";
    // Masks are numbered differently from buttons: 0 belongs to the default and index + 1 to the
    // others, so background 4 has mask 5. Exactly one may be shown.
    const int mask = c.equip == 646 ? 0 : c.equip + 1;
    for (int m = 0; m <= BGChanger::kCount; ++m) {
      EXPECT_EQ(scene.Shown("BGMask" + std::to_string(m)), m == mask) << m;
    }
  }
}

TEST(BGChanger, OnlyAnOwnedBackgroundIsEquippedAndBadIndexesAreRefused) {
  ShopTestScene scene;
  // Plenty of diamonds, so an unchanged purse below means that the index was refused and not that
  // the money ran out.
  scene.store.SetFloat("dDiamond", 100000.0f);
  scene.store.SetString("BG_Data", "0+1+0+0+0");
  scene.Build();
  scene.backgrounds().BG_Epuip(0);
  EXPECT_EQ(scene.prefs->BG_Curent(), BGChanger::kDefault);
  // The neighbours of the valid range 0 to 4, the neighbour of the default 646, and one value in
  // between.
  for (const int bad : {-1, 5, 645, 7}) {
    scene.backgrounds().BG_Epuip(bad);
    scene.backgrounds().BG_Purchase(bad);
    scene.harness.Step();
  }
  EXPECT_EQ(scene.prefs->BG_Curent(), BGChanger::kDefault);
  EXPECT_EQ(scene.prefs->dDiamond(), 100000.0f);
  EXPECT_EQ(scene.store.GetString("BG_Data"), "0+1+0+0+0");
  EXPECT_EQ(scene.prefs->BG_CoinStat(), 1.0f);
}

TEST(BGChanger, AtStartTheSavedChoiceIsShownOrGivesWayToTheDefault) {
  struct Case {
    const char* name;
    const char* data;  // nullptr: no key
    std::int32_t current;
    std::int32_t shown;
    float factor;
    const char* picture;
    const char* dataAfter;  // nullptr: no key
  };
  // The saved number is looked up as field number - 1. With "0+1+0+0+0", 2 finds the second field
  // set and stays, while 4 finds a 0 and falls back. A field missing from a short list counts as
  // not owned. Only the empty list is rewritten, to five zeros; short lists stay as they are and a
  // missing key is not created.
  const std::vector<Case> cases = {
      {"owned", "0+1+0+0+0", 2, 2, 3.0f, "bg_shop_2", "0+1+0+0+0"},
      {"not owned", "0+1+0+0+0", 4, 646, 1.0f, "bg_home", "0+1+0+0+0"},
      {"a short list", "1", 2, 646, 1.0f, "bg_home", "1"},
      {"a short list, owned", "0+0+1", 3, 3, 5.0f, "bg_shop_3", "0+0+1"},
      {"an empty list", "", 646, 646, 1.0f, "bg_home", "0+0+0+0+0"},
      {"no list", nullptr, 5, 646, 1.0f, "bg_home", nullptr},
      {"no background at all", "1+1+1+1+1", 0, 646, 1.0f, "bg_home", "1+1+1+1+1"},
      {"no such background", "1+1+1+1+1", 6, 646, 1.0f, "bg_home", "1+1+1+1+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopTestScene scene;
    if (c.data) scene.store.SetString("BG_Data", c.data);
    scene.store.SetInt("BG_Curent", c.current);
    // Matches none of the factors in the table, so the check below passes only if the factor is
    // set anew at start.
    scene.store.SetFloat("BG_CoinStat", 33.0f);  // whatever an older run left
    scene.Build();
    EXPECT_EQ(scene.prefs->BG_Curent(), c.shown);
    EXPECT_EQ(scene.prefs->BG_CoinStat(), c.factor);
    EXPECT_EQ(scene.homeBackground->sprite, c.picture);
    // Checked apart from the text, to tell a missing key from one that holds an empty list.
    EXPECT_EQ(scene.store.HasKey("BG_Data"), c.dataAfter != nullptr);
    if (c.dataAfter) {
      EXPECT_EQ(scene.store.GetString("BG_Data"), c.dataAfter);
    }
  }
}

// Falling back to the default must not write anything when there was no saved choice to correct.
TEST(BGChanger, ANewPlayersSaveIsLeftAsItIs) {
  ShopTestScene scene;
  scene.Build();
  EXPECT_FALSE(scene.store.HasKey("BG_Data"));
  EXPECT_FALSE(scene.store.HasKey("BG_CoinStat"));
  EXPECT_FALSE(scene.store.HasKey("BG_Curent"));
  EXPECT_EQ(scene.homeBackground->sprite, "bg_home");
}

}  // namespace
}  // namespace shelltest
