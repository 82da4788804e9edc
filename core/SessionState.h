#pragma once

#include <cstdint>
#include <string>

namespace core {

// What the game's managers share while it runs and never save: the flags and counters that tie
// the modes, the body and the pop-ups together. Plain values only, no scene objects: whoever
// needs a node of the scene is handed it when the scene is built. Every load of the main scene
// starts again from these values.
struct SessionState {
  int punchAmont = 100;  // number of weapons
  bool isUIAinmPlay = false;
  bool isInfinity = false;
  std::int64_t Infi_Index = 0;  // endurance tier: whole numbers 100 ... 100000000000
  bool isInfinityEnd = false;
  bool isMuGanTopEnd = false;
  bool isEndGame = false;
  bool isHPsubing = false;  // an HP deduction is running; a second one is refused
  double InfiPunchDPS = 0.0;
  bool isGroggy = false;
  bool isAutoAbsOn = false;
  int TurtorialCount = 0;
  int GoldStack = 0;
  std::string bossHP;  // empty until a tower floor sets it
  bool isSecondChan = false;
  bool isAutoAtk = false;
  bool isGupSpeed = false;
  bool isPVPtoEnd = false;
};

}  // namespace core
