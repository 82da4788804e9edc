/*
 * Checks the conversions between world, design-screen and window points as tables of worked
 * examples. World points are turned into screen points relative to a camera and back again. Window
 * points go through the letterbox that fits the 720 by 1280 design into any window, and points on
 * the bars give no result. The last test checks the letterbox itself.
 */
#include "app/Coordinates.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace app {
namespace {

TEST(CoordinatesTest, WorldIsCentredOnTheCameraWithYUp) {
  struct Case {
    engine::Vec2 world;
    engine::Vec2 camera;
    engine::Vec2 screen;
  };
  // The camera's point lands at (360, 640) and y is flipped: world (100, 50) gives 360 + 100 = 460
  // and 640 - 50 = 590. Results are not clamped, so y 1640 lies below the screen.
  const std::vector<Case> cases = {
      {{0, 0}, {0, 0}, {360, 640}},       {{-360, 640}, {0, 0}, {0, 0}},
      {{360, -640}, {0, 0}, {720, 1280}}, {{100, 50}, {0, 0}, {460, 590}},
      {{30, -20}, {30, -20}, {360, 640}},  // a camera moved to a mode's area
      {{0, 0}, {0, 1000}, {360, 1640}},
  };
  for (const Case& c : cases) {
    const engine::Vec2 screen = WorldToScreen(c.world, c.camera);
    EXPECT_FLOAT_EQ(screen.x, c.screen.x);
    EXPECT_FLOAT_EQ(screen.y, c.screen.y);
    const engine::Vec2 back = ScreenToWorld(screen, c.camera);
    EXPECT_FLOAT_EQ(back.x, c.world.x);
    EXPECT_FLOAT_EQ(back.y, c.world.y);
  }
}

TEST(CoordinatesTest, WindowPointsMapThroughTheLetterbox) {
  struct Case {
    int width;
    int height;
    engine::Vec2 window;
    std::optional<engine::Vec2> screen;
  };
  // In the landscape window the scale is 1080 / 1280 = 0.84375, so window y 540 becomes 540 /
  // 0.84375 = 640. The far edge is excluded: in the tall window the picture ends at 360 + 1280 =
  // 1640, which already counts as bar. A window without size has no screen point.
  const std::vector<Case> cases = {
      {720, 1280, {0, 0}, engine::Vec2{0, 0}},
      {720, 1280, {719, 1279}, engine::Vec2{719, 1279}},
      {360, 640, {180, 320}, engine::Vec2{360, 640}},     // half size
      {1440, 2560, {720, 1280}, engine::Vec2{360, 640}},  // double size
      // Landscape: bars left and right; the screen is 607.5 wide from x 656.25.
      {1920, 1080, {960, 540}, engine::Vec2{360, 640}},
      {1920, 1080, {656, 540}, std::nullopt},
      {1920, 1080, {1264, 540}, std::nullopt},
      {1920, 1080, {656.25f, 0}, engine::Vec2{0, 0}},
      // Tall: bars above and below (720 x 2000 leaves 360 on each side).
      {720, 2000, {0, 360}, engine::Vec2{0, 0}},
      {720, 2000, {360, 359}, std::nullopt},
      {720, 2000, {360, 1640}, std::nullopt},
      {720, 2000, {360, 1639}, engine::Vec2{360, 1279}},
      {0, 0, {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto screen = WindowToScreen(c.window, c.width, c.height);
    ASSERT_EQ(screen.has_value(), c.screen.has_value())
        << c.width << "x" << c.height << " at " << c.window.x << "," << c.window.y;
    if (!screen) continue;
    EXPECT_NEAR(screen->x, c.screen->x, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(screen->y, c.screen->y, 0.01f) << c.width << "x" << c.height;
  }
}

TEST(CoordinatesTest, LetterboxKeepsTheAspectAndCentres) {
  const Letterbox wide = FitDesign(1920, 1080);
  EXPECT_FLOAT_EQ(wide.scale, 1080.0f / 1280.0f);
  EXPECT_FLOAT_EQ(wide.width / wide.height, 720.0f / 1280.0f);
  EXPECT_FLOAT_EQ(wide.x * 2 + wide.width, 1920.0f);
  EXPECT_FLOAT_EQ(wide.y, 0.0f);
}

}  // namespace
}  // namespace app
