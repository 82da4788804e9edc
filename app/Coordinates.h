#pragma once

#include <optional>

#include "engine/Components.h"

namespace app {

// The game is laid out for one portrait screen of 720x1280 design pixels. World units are
// design pixels with y up; the view is centred on the camera. Screen points (what the
// engine's pointer events carry, what scripts tap) are design pixels from the top-left
// corner with y down.
inline constexpr int kDesignWidth = 720;
inline constexpr int kDesignHeight = 1280;

engine::Vec2 WorldToScreen(engine::Vec2 world, engine::Vec2 camera);
engine::Vec2 ScreenToWorld(engine::Vec2 screen, engine::Vec2 camera);

// Where the design screen sits in a window of any size: as large as fits, centred, with
// bars on the two other sides.
struct Letterbox {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float scale = 0.0f;
};
Letterbox FitDesign(int windowWidth, int windowHeight);

// A window point as a screen point, or nullopt on the bars (or for an empty window).
std::optional<engine::Vec2> WindowToScreen(engine::Vec2 window, int windowWidth, int windowHeight);

}  // namespace app
