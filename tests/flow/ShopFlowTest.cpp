// The shop in the real main scene, played by taps at screen points as a player's finger gives
// them: opened from the home menu, goods, boosters, gold boxes and backgrounds bought and
// equipped, the store's products bought through the purchase kit, and the VIP view set up at
// start-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "platform/ScriptedAdsKit.h"
#include "shell/PopUpObjectManager.h"
#include "tests/flow/MainSceneTestRun.h"
#include "tests/training/BoosterTestScene.h"

namespace flow {
namespace {

// The kit outlives the scene that uses it.
struct KitHolder {
  platform::ScriptedAdsKit kit;
};

class ShopRun : public KitHolder, public testing::MainSceneRun {
 public:
  ShopRun() {
    services.ads = &kit;
    store.SetInt("isFristGameStart", 1);
    store.SetString("Stat_Recov", "1");
  }
  bool Start() { return RunStartUp(30); }
  // Taps the shop's button on the home menu and the tab of a page.
  bool OpenShop(int page) {
    if (!harness.Tap("ShopBtn")) return false;
    harness.Step();
    if (!harness.Tap("ShopTab" + std::to_string(page))) return false;
    harness.Step();
    return harness.IsActive("ShopWindow");
  }
  // The centre of a button's tap box on screen, where a finger lands on it.
  engine::Vec2 Centre(std::string_view button) {
    base::Expected<engine::ui::ScreenRect> box = harness.TapBox(button);
    EXPECT_TRUE(box) << (box ? "" : box.error().message);
    return box ? box->Centre() : engine::Vec2{-1.0f, -1.0f};
  }
  std::string Said() { return harness.Text("WarnningText"); }
  // The start-up takes the diamonds from their text copy.
  void SetDiamonds(int diamonds) { store.SetString("diamond", std::to_string(diamonds)); }
};

TEST(ShopFlow, GoodsAreBoughtByTapsAndADoubleTapInOneTickSpendsOnce) {
  ShopRun run;
  run.SetDiamonds(1000);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.OpenShop(0));
  const engine::Vec2 keys = run.Centre("ShopItemBtn1");
  engine::Node* reached = run.harness.TapAt(keys);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->name(), "ShopItemBtn1");
  EXPECT_EQ(run.prefs().key(), 30);
  EXPECT_EQ(run.prefs().dDiamond(), 900.0f);
  EXPECT_EQ(run.Said(), "성공적으로 구입하셨습니다.");
  run.harness.Step();

  // Two taps that reach the game in the same frame.
  for (int tap = 0; tap < 2; ++tap) {
    run.harness.game().QueuePointerDown(keys);
    run.harness.game().QueuePointerUp(keys);
  }
  run.harness.Step();
  EXPECT_EQ(run.prefs().key(), 40);
  EXPECT_EQ(run.prefs().dDiamond(), 800.0f);
}

// A game with its clock, whose boosters the shop sells: 20 minutes for 100 diamonds.
TEST(ShopFlow, ABoosterBoughtByTapsRunsItsTwentyMinutesAndIsPaidOnce) {
  struct Case {
    const char* name;
    const char* button;
    const char* key;   // its saved end moment
    const char* time;  // its time left on the home screen
    std::function<bool(core::PlayerPrefsManager&)> on;
  };
  const std::vector<Case> cases = {
      {"gold x3", "ShopItemBtn2", "Booster_Power", "Gold3XTime",
       [](core::PlayerPrefsManager& prefs) { return prefs.isGoldTriple(); }},
      {"toughness x3", "ShopItemBtn3", "Booster_Body", "Mattzip3XTime",
       [](core::PlayerPrefsManager& prefs) { return prefs.isBoosterMattzip(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    training::testing::BoosterRun run;
    run.store.SetString("diamond", "250");
    run.Start();
    engine::testing::GameHarness& h = run.harness();
    ASSERT_TRUE(h.Tap("ShopBtn"));
    run.Play(0.1);
    base::Expected<engine::ui::ScreenRect> box = h.TapBox(c.button);
    ASSERT_TRUE(box) << box.error().message;
    // Three taps that reach the game in the same frame buy once.
    for (int tap = 0; tap < 3; ++tap) {
      h.game().QueuePointerDown(box->Centre());
      h.game().QueuePointerUp(box->Centre());
    }
    run.Play(1.0);
    EXPECT_EQ(run.prefs().dDiamond(), 150.0f);
    EXPECT_EQ(h.Text("WarnningText"), "성공적으로 구입하셨습니다.");
    EXPECT_NEAR(run.SecondsLeft(c.key), 1198.0, 0.1);
    EXPECT_TRUE(c.on(run.prefs()));
    EXPECT_EQ(run.Text(c.time), "00:19:58");

    // A tap of a later frame adds 20 minutes to the running booster.
    ASSERT_TRUE(h.Tap(c.button));
    EXPECT_EQ(run.prefs().dDiamond(), 50.0f);
    EXPECT_NEAR(run.SecondsLeft(c.key), 2398.0, 0.1);

    // 50 diamonds do not pay for another.
    run.Play(1.0);
    ASSERT_TRUE(h.Tap(c.button));
    EXPECT_EQ(h.Text("WarnningText"), "보유 다이아가 부족합니다.");
    EXPECT_EQ(run.prefs().dDiamond(), 50.0f);
    EXPECT_NEAR(run.SecondsLeft(c.key), 2397.0, 0.1);

    run.Play(2396.5);
    EXPECT_TRUE(c.on(run.prefs()));
    run.Play(1.0);
    EXPECT_FALSE(c.on(run.prefs())) << "off when its time is up";
  }
}

TEST(ShopFlow, ABoughtGoldBoxOpensAndShowsItsPrize) {
  ShopRun run;
  run.store.SetString("gold",
                      "100000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000");  // 1e101, more than 6.46AA
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.OpenShop(0));
  ASSERT_TRUE(run.harness.Tap("ShopItemBtn5"));
  run.harness.Step();
  EXPECT_TRUE(run.harness.IsActive("RandomBoxOpen"));
  run.harness.Advance(3.0);
  EXPECT_FALSE(run.harness.IsActive("RandomBoxOpen"));
  EXPECT_TRUE(run.harness.IsActive("MuganRewordpop")) << "the box's prize is shown";
}

TEST(ShopFlow, ABackgroundBoughtAndEquippedByTapsShowsOnTheHomeScreen) {
  ShopRun run;
  run.SetDiamonds(600);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.OpenShop(1));
  ASSERT_TRUE(run.harness.Tap("BGBuyBtn0"));
  run.harness.Step();
  ASSERT_TRUE(run.harness.Tap("BGEquipBtn0"));
  run.harness.Step();
  EXPECT_EQ(run.prefs().dDiamond(), 100.0f);
  EXPECT_EQ(run.prefs().BG_CoinStat(), 2.0f);
  EXPECT_EQ(run.harness.Component<engine::Image>("HomeBackground")->sprite, "bg_shop_1");
  ASSERT_TRUE(run.harness.Tap("ShopCloseBtn"));
  run.harness.Step();
  EXPECT_TRUE(run.harness.IsActive("BGMask1")) << "its gold factor beside the body";
}

TEST(ShopFlow, AnEquippedBackgroundIsBackAtTheNextStart) {
  ShopRun run;
  run.store.SetString("BG_Data", "0+0+0+0+1");
  run.store.SetInt("BG_Curent", 5);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.harness.Component<engine::Image>("HomeBackground")->sprite, "bg_shop_5");
  EXPECT_EQ(run.prefs().BG_CoinStat(), 17.0f);
}

TEST(ShopFlow, AStorePackageBoughtByTapsIsMarkedSold) {
  ShopRun run;
  run.store.SetInt("VIP", 648);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.OpenShop(2));
  EXPECT_TRUE(run.harness.IsActive("SoldMark2")) << "the toughness buff owned at start";
  ASSERT_TRUE(run.harness.Tap("StoreBtn_goldbuff"));
  EXPECT_EQ(run.kit.purchasesStarted(), std::vector<std::string>{"goldbuff"});
  EXPECT_TRUE(run.harness.IsActive("IN_APP"));
  ASSERT_TRUE(run.kit.CompletePurchase());
  run.harness.Step();
  EXPECT_EQ(run.prefs().VIP(), 648649);
  EXPECT_TRUE(run.harness.Find("SoldMark3")->activeSelf()) << "the VIP view is rebuilt";
  EXPECT_FALSE(run.harness.IsActive("IN_APP"));
  EXPECT_FALSE(run.harness.IsActive("ShopWindow"));
  EXPECT_EQ(run.Said(), "골드 무한 버프 구매 성공");
  EXPECT_EQ(run.store.GetString("IAP_Transactions"), run.kit.lastTransactionId());
}

// A package's "?" opens it alone in the shop pop-up, whose buy button buys it in the store.
TEST(ShopFlow, APackageShownAloneIsBoughtFromItsPopUp) {
  ShopRun run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.OpenShop(2));
  ASSERT_TRUE(run.harness.Tap("PackageInfoBtn3"));
  run.harness.Advance(0.5);  // the opening clip
  EXPECT_TRUE(run.harness.IsActive("ShopPopUP"));
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(run.harness.IsActive("BuyBtn" + std::to_string(slot)), slot == 3) << slot;
  }
  EXPECT_EQ(run.harness.Text("ShopIconTitle3"), "골드 무한 버프");
  ASSERT_TRUE(run.harness.Tap("BuyBtn3"));
  EXPECT_EQ(run.kit.purchasesStarted(), std::vector<std::string>{"goldbuff"});
  ASSERT_TRUE(run.kit.CompletePurchase());
  run.harness.Step();
  EXPECT_EQ(run.prefs().VIP(), 649);
  EXPECT_EQ(run.Said(), "골드 무한 버프 구매 성공");
  EXPECT_FALSE(run.harness.IsActive("ShopPopUP"));
  EXPECT_FALSE(run.harness.IsActive("ShopWindow"));

  // A failed purchase leaves the pop-up open.
  ASSERT_TRUE(run.OpenShop(2));
  ASSERT_TRUE(run.harness.Tap("PackageInfoBtn1"));
  run.harness.Advance(0.5);
  ASSERT_TRUE(run.harness.Tap("BuyBtn1"));
  ASSERT_TRUE(run.kit.FailPurchase("cancelled"));
  run.harness.Step();
  EXPECT_EQ(run.prefs().VIP(), 649);
  EXPECT_TRUE(run.harness.IsActive("ShopPopUP"));
}

// The combined package of auto attack and both buffs is not offered alone to the owner of
// the auto-attack package.
TEST(ShopFlow, TheAutoAttackOwnerIsNotOfferedItsCombinedPackageAlone) {
  for (const int vip : {646, 0}) {
    SCOPED_TRACE(vip);
    ShopRun run;
    run.store.SetInt("VIP", vip);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.OpenShop(2));
    ASSERT_TRUE(run.harness.Tap("PackageInfoBtn6"));
    run.harness.Advance(0.5);
    EXPECT_EQ(run.harness.IsActive("ShopPopUP"), vip != 646);
  }
}

TEST(ShopFlow, TheStartUpShowsTheOwnedPackagesAndTheAdFreeBadges) {
  ShopRun run;
  run.store.SetInt("VIP", 846);
  ASSERT_TRUE(run.Start());
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(run.harness.Find("SoldMark" + std::to_string(slot))->activeSelf(),
              slot == 0 || slot == 1 || slot == 5)
        << slot;
  }
  engine::Node* badge = run.harness.Find("FreeDiamondAdBtn")->Find("AdsIcon");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->activeSelf());
}

}  // namespace
}  // namespace flow
