#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "shell/HomeMenu.h"

namespace shelltest {
namespace {

// The home menu and the side column as the builders of the windows fill them, one button
// after another; each button counts its taps.
struct Menus {
  engine::testing::GameHarness harness;
  engine::GameScope current{harness.game()};
  std::vector<int> taps;

  Menus(int menuButtons, int sideButtons)
      : taps(static_cast<std::size_t>(menuButtons + sideButtons), 0) {
    harness.AddScene("Home", [this, menuButtons, sideButtons](engine::Scene& scene) {
      engine::Node& canvas = scene.AddNode("Canvas");
      for (int i = 0; i < menuButtons + sideButtons; ++i) {
        const auto add = i < menuButtons ? shell::AddHomeMenuButton : shell::AddHomeSideButton;
        add(canvas, Name(i), "icon_ranking", "메뉴", [this, i] { ++taps[i]; });
      }
      return base::Ok();
    });
  }
  static std::string Name(int i) { return "Button" + std::to_string(i); }
  float Top(int i) { return harness.TapBox(Name(i)).value().y0; }
};

TEST(HomeMenu, EveryButtonTakesItsOwnTapInOneRowOrTwoAndInTheColumn) {
  constexpr int kSide = 5;
  for (const int menu : {1, 6, 7, 12}) {
    SCOPED_TRACE(std::to_string(menu) + " menu buttons");
    Menus m(menu, kSide);
    ASSERT_TRUE(m.harness.Load("Home"));
    m.harness.Step();
    for (int i = 0; i < menu + kSide; ++i) {
      ASSERT_TRUE(m.harness.Tap(Menus::Name(i))) << Menus::Name(i);
      m.harness.Step();
      EXPECT_EQ(m.taps[static_cast<std::size_t>(i)], 1) << Menus::Name(i);
    }
    // Up to six stand in one row; more take two, the first added below.
    EXPECT_EQ(m.Top(0) > m.Top(menu - 1), menu > 6);
    EXPECT_LT(m.Top(menu), m.Top(menu + kSide - 1)) << "the column is filled top down";
  }
}

}  // namespace
}  // namespace shelltest
