// The shop's window: its tabs, the prices it greys while the balance falls short, and what it
// says of the pets and uniforms the player owns.
#include "shell/ShopWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Components.h"
#include "tests/shell/ShopTestScene.h"

namespace shelltest {
namespace {

using shell::ShopWindow;

// A full red channel counts as not greyed. A button without an image fails the expectation and
// then returns false, so the caller does not dereference null.
bool Greyed(ShopTestScene& scene, std::string_view button) {
  const auto* image = scene.harness.Component<engine::Image>(button);
  EXPECT_NE(image, nullptr) << button;
  return image && image->colour.r < 1.0f;
}

TEST(ShopWindow, EachTabShowsItsOwnPage) {
  ShopTestScene scene;
  scene.Build();
  EXPECT_FALSE(scene.Shown("ShopWindow"));
  scene.window().Open();
  scene.harness.Step();
  // The window opens on page 0, so going from the last page down makes the first tap change the
  // page. Each round also checks that the page and tab mark shown before have gone.
  for (int page = ShopWindow::kPageCount - 1; page >= 0; --page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(scene.harness.Tap("ShopTab" + std::to_string(page)));
    for (int other = 0; other < ShopWindow::kPageCount; ++other) {
      EXPECT_EQ(scene.Shown("ShopPage" + std::to_string(other)), other == page);
      EXPECT_EQ(scene.Shown("ShopTabOn" + std::to_string(other)), other == page);
    }
  }
  ASSERT_TRUE(scene.harness.Tap("ShopCloseBtn"));
  EXPECT_FALSE(scene.Shown("ShopWindow"));
  scene.window().Open();
  EXPECT_EQ(scene.window().shownPage(), ShopWindow::kGoods) << "it opens on its first page";
}

TEST(ShopWindow, APriceTheBalanceDoesNotCoverIsGreyedAndFollowsTheBalance) {
  ShopTestScene scene;
  // One diamond short of the cheapest price checked here, so that a single added diamond shows the
  // change.
  scene.store.SetFloat("dDiamond", 99.0f);
  scene.Build();
  scene.window().Open();
  scene.harness.Step();
  EXPECT_TRUE(Greyed(scene, "ShopItemBtn1"));
  EXPECT_TRUE(Greyed(scene, "BGBuyBtn0"));
  EXPECT_TRUE(Greyed(scene, "ShopItemBtn5"));
  EXPECT_FALSE(Greyed(scene, "StoreBtn_dia100")) << "the store's products cost real money";
  // Pay credits the player: 99 + 1 = 100 covers goods 1 but not yet the first background. No frame
  // is stepped before the next checks, so the colours must follow the balance change itself.
  ASSERT_TRUE(scene.prefs->purse().Pay(core::Currency::Diamond, 1.0));
  EXPECT_FALSE(Greyed(scene, "ShopItemBtn1")) << "100 diamonds buy one";
  EXPECT_TRUE(Greyed(scene, "BGBuyBtn0"));
  // Greyed is still a button: the tap says what is missing.
  scene.window().ShowPage(ShopWindow::kBackgrounds);
  scene.harness.Step();
  ASSERT_TRUE(scene.harness.Tap("BGBuyBtn0"));
  EXPECT_EQ(scene.Said(), shell::ShopManager::kNoDiamonds);
}

TEST(ShopWindow, PetsAndUniformsSayWhetherTheyAreOwned) {
  ShopTestScene scene;
  // Each decimal digit stands for one pet, so 10 owns the boots but not the mitt, and 111 owns the
  // three of them. The uniform text holds one flag per uniform between plus signs, counted from 0:
  // the fourth flag is uniform03, which is owned, and the last is uniform06, which is not.
  scene.store.SetInt("Pet_BuyData", 10);
  scene.store.SetString("Uniform_Data", "1+0+0+1+0+0+0");
  scene.Build();
  scene.window().Open();
  scene.harness.Step();
  EXPECT_EQ(scene.harness.Text("Store_goldbootsNote"), "보유 중\n다시 사면 다이아 3,000 지급");
  EXPECT_EQ(scene.harness.Text("Store_goldmittNote"),
            "다이아 1,000 · 국밥 10,000\n열쇠 50 함께 지급");
  EXPECT_EQ(scene.harness.Text("Store_uniform03Note"), "보유 중\n다시 사면 다이아 1,000 지급");
  EXPECT_EQ(scene.harness.Text("Store_uniform06Note"),
            "다이아 1,000 · 쌀밥 10,000\n열쇠 50 함께 지급");
  EXPECT_EQ(scene.harness.Text("Store_goldsetNote"),
            "세 펫 + 다이아 3,000\n국밥 30,000 · 열쇠 200");
  scene.window().Close();
  // The change is made while the window is closed, and the note is read straight after Open
  // without a frame between, so Open itself has to refresh the notes.
  scene.prefs->set_Pet_BuyData(111);
  scene.window().Open();
  EXPECT_EQ(scene.harness.Text("Store_goldsetNote"), "세 펫 모두 보유 중")
      << "opening reads it again";
}

// The product name passed to the store is the part of the button's name after "StoreBtn_". The two
// buttons are on different pages, so the page is changed before the second tap.
TEST(ShopWindow, TheStoresButtonsStartTheirProductsPurchase) {
  ShopTestScene scene;
  scene.Build();
  scene.OpenPage(ShopWindow::kPackages);
  ASSERT_TRUE(scene.harness.Tap("StoreBtn_autobuff"));
  scene.window().ShowPage(ShopWindow::kUniforms);
  scene.harness.Step();
  ASSERT_TRUE(scene.harness.Tap("StoreBtn_uniform04"));
  EXPECT_EQ(scene.bought, (std::vector<std::string>{"autobuff", "uniform04"}));
}

}  // namespace
}  // namespace shelltest
