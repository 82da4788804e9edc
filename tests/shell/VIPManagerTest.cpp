// The VIP view of the store's packages and the ad-free badges; the gold boxes' contents.
#include "shell/VIPManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/shell/ShopTestScene.h"

namespace shelltest {
namespace {

// The sold marks of the packages page, by slot, and whether each buy button takes taps.
std::set<int> Sold(ShopTestScene& scene) {
  std::set<int> sold;
  for (int slot = 0; slot < static_cast<int>(shell::VIPManager::kSlots); ++slot) {
    // The mark is a child of its slot's buy button, which is why the button is reached through the
    // parent. A missing mark fails the expectation and is skipped, so the remaining slots are
    // still checked.
    engine::Node* mark = scene.harness.Find("SoldMark" + std::to_string(slot));
    EXPECT_NE(mark, nullptr);
    if (!mark) continue;
    const bool usable = mark->parent()->GetComponent<engine::Button>()->interactable;
    // The two states must be opposite: a sold slot shows its mark and takes no taps, and a slot on
    // sale does the reverse.
    EXPECT_EQ(mark->activeSelf(), !usable) << "slot " << slot;
    if (mark->activeSelf()) sold.insert(slot);
  }
  return sold;
}

TEST(VIPManager, EachCodeMarksItsPackagesSold) {
  // Codes 646 to 649 mark slots 0 to 3 one at a time, and 648649 marks the slots of both 648 and
  // 649. 746, 846, 946 and 1046 each mark several slots, and 12345 is a code that is not
  // recognised.
  struct Case {
    std::int32_t code;
    std::set<int> sold;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {646, {0}},
      {647, {1}},
      {648, {2}},
      {649, {3}},
      {648649, {2, 3}},
      {746, {0, 1, 2, 3, 4, 5, 6, 7}},
      {846, {0, 1, 5}},
      {946, {0, 2, 3, 6}},
      {1046, {1, 2, 3, 7}},
      {12345, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ShopTestScene scene;
    scene.store.SetInt("VIP", c.code);
    scene.Build();
    scene.shop.vip->VIPINIT();
    EXPECT_EQ(Sold(scene), c.sold);
  }
}

// Code 846 marks slots 0, 1 and 5, and the unknown 31 must leave just those standing. Code 0 is a
// known code with no packages, so it takes the marks away.
TEST(VIPManager, CodeZeroClearsTheMarksAndAnUnknownCodeLeavesThem) {
  ShopTestScene scene;
  scene.store.SetInt("VIP", 846);
  scene.Build();
  scene.shop.vip->VIPINIT();
  scene.prefs->set_VIP(31);
  scene.shop.vip->VIPINIT();
  EXPECT_EQ(Sold(scene), (std::set<int>{0, 1, 5}));
  scene.prefs->set_VIP(0);
  scene.shop.vip->VIPINIT();
  EXPECT_EQ(Sold(scene), std::set<int>{});
}

TEST(VIPManager, TheAdFreeBadgesShowOnTheAdButtonsWithTheNoAdsPackage) {
  // The badge goes with slot 1 of the sold marks: 647, 746, 846 and 1046 include that slot, while
  // 946 marks 0, 2, 3 and 6 and 648649 marks 2 and 3.
  for (const auto& [code, shown] : std::vector<std::pair<std::int32_t, bool>>{{647, true},
                                                                              {746, true},
                                                                              {846, true},
                                                                              {1046, true},
                                                                              {946, false},
                                                                              {648649, false},
                                                                              {0, false}}) {
    SCOPED_TRACE(code);
    ShopTestScene scene;
    scene.store.SetInt("VIP", code);
    // The ad button has to stand on the canvas before the shop is built, because the badge is
    // attached to it during the build. The size check on AdsIcons confirms that it was found.
    scene.beforeShop = [](engine::Node& canvas) {
      engine::Node& button = canvas.AddChild("FreeDiamondAdBtn");
      button.AddComponent<engine::Image>().sprite = "btn_round_normal";
      button.AddComponent<engine::Button>();
    };
    scene.Build();
    ASSERT_EQ(scene.shop.vip->AdsIcons.size(), 1u);
    scene.shop.vip->VIPINIT();
    EXPECT_EQ(scene.Shown("MainCamera/Canvas/FreeDiamondAdBtn/AdsIcon"), shown);
  }
}

TEST(GoldBoxHintManager, TellsEachBoxsContents) {
  ShopTestScene scene;
  scene.Build();
  shell::GoldBoxHintManager& hints = *scene.shop.hints;
  scene.OpenPage(shell::ShopWindow::kGoods);
  // The hint buttons count from 0, so button 1 belongs to box b.
  ASSERT_TRUE(scene.harness.Tap("GoldBoxHintBtn1"));
  EXPECT_TRUE(scene.Shown("GoldBoxHint"));
  EXPECT_TRUE(scene.Shown("GoldBoxHintBox_b"));
  EXPECT_FALSE(scene.Shown("GoldBoxHintBox_a"));
  EXPECT_EQ(scene.harness.Text("GoldBoxHintTitle"), "B 골드박스 포함 상품");
  // The shadow is a label of its own behind the title and has to be given the same text.
  EXPECT_EQ(scene.harness.Text("GoldBoxHintTitleShadow"), "B 골드박스 포함 상품");
  const std::vector<std::string> texts = {"10~300개", "1~5개", "100~3000개", "50~1500개"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(scene.harness.Text("GoldBoxHintText" + std::to_string(i)), texts[i]);
  }
  // While it opens, another box is not shown over it.
  hints.EnterTheMiniGame(2);
  EXPECT_FALSE(scene.Shown("GoldBoxHintBox_c"));
  // A second lets the opening finish. The same call that was ignored above now changes the box and
  // its texts.
  scene.harness.Advance(1.0);
  hints.EnterTheMiniGame(2);
  EXPECT_TRUE(scene.Shown("GoldBoxHintBox_c"));
  EXPECT_EQ(scene.harness.Text("GoldBoxHintText0"), "10~500개");
  // The boxes are numbered 0 to 2, so 3 is refused with a log entry.
  hints.EnterTheMiniGame(3);
  EXPECT_TRUE(scene.harness.Logged("there is no gold box 3"));

  scene.harness.Advance(1.0);
  ASSERT_TRUE(scene.harness.Tap("GoldBoxHintCloseBtn"));
  EXPECT_FALSE(scene.Shown("GoldBoxHint"));
  // The flag is already set once the tap on the close button has been handled and the hint is no
  // longer shown.
  EXPECT_TRUE(hints.isHideAnim);
}

}  // namespace
}  // namespace shelltest
