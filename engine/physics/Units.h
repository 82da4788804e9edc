#pragma once

#include <numbers>

#include "engine/Components.h"

namespace engine::physics {

// The game is laid out in design pixels with y up; Box2D is tuned for objects of 0.1 to 10
// metres. One factor joins the two: 100 px is one metre, so a 60 px punch is a 0.6 m body
// and the default gravity of 9.81 m/s² reads as 981 px/s² in the game.
inline constexpr float kPixelsPerMetre = 100.0f;

// Box2D moves a body at most 2 m in one step, so with 50 steps a second nothing goes faster
// than 100 m/s (10,000 px/s); faster velocities are cut to that by Box2D.
inline constexpr float kMaxPixelsPerStep = 2.0f * kPixelsPerMetre;

inline constexpr float ToMetres(float pixels) { return pixels / kPixelsPerMetre; }
inline constexpr float ToPixels(float metres) { return metres * kPixelsPerMetre; }
inline constexpr float ToRadians(float degrees) {
  return degrees * (std::numbers::pi_v<float> / 180.0f);
}
inline constexpr float ToDegrees(float radians) {
  return radians * (180.0f / std::numbers::pi_v<float>);
}

}  // namespace engine::physics
