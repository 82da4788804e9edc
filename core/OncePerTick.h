#pragma once

#include <cstdint>

#include "engine/Game.h"

namespace core {

// Lets one purchase through per delivery of input: the taps a tick delivers together (a
// double tap that arrived within one frame) spend once. The game's change stamp stands
// still while one delivery runs and moves on after it.
class OncePerTick {
 public:
  // True the first time in a delivery, false after.
  bool Pass(const engine::Game& game) {
    const std::uint64_t stamp = game.changeStamp();
    if (used_ && stamp == stamp_) return false;
    used_ = true;
    stamp_ = stamp;
    return true;
  }

 private:
  std::uint64_t stamp_ = 0;
  bool used_ = false;
};

}  // namespace core
