#pragma once

#include <cstdint>

#include "engine/Game.h"

namespace core {

// Lets one purchase through per tick of the game: taps that land in the same tick (a double
// tap delivered at once) spend once.
class OncePerTick {
 public:
  // True the first time in a tick, false after.
  bool Pass(const engine::Game& game) {
    const std::uint64_t frame = game.frameCount();
    if (used_ && frame == frame_) return false;
    used_ = true;
    frame_ = frame;
    return true;
  }

 private:
  std::uint64_t frame_ = 0;
  bool used_ = false;
};

}  // namespace core
