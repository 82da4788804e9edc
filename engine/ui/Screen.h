#pragma once

#include "engine/Components.h"

namespace engine::ui {

// The game is laid out for one portrait screen of 720x1280 design pixels. World units are
// design pixels with y up; the view is centred on the camera. Screen points (what pointer
// events carry, what scripts and tests tap) are design pixels from the top-left corner with
// y down.
inline constexpr int kDesignWidth = 720;
inline constexpr int kDesignHeight = 1280;

inline Vec2 WorldToScreen(Vec2 world, Vec2 camera) {
  return {kDesignWidth / 2.0f + (world.x - camera.x), kDesignHeight / 2.0f - (world.y - camera.y)};
}

inline Vec2 ScreenToWorld(Vec2 screen, Vec2 camera) {
  return {screen.x - kDesignWidth / 2.0f + camera.x, kDesignHeight / 2.0f - screen.y + camera.y};
}

}  // namespace engine::ui
