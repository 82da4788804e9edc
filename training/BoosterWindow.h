#pragma once

#include <array>

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace training {

class TimedBuff;

// The booster window opened from the home menu: the three buffs with their offers, the key
// regeneration, the day's clock and the way to the idle screen. An offer stays hidden for a
// buff the VIP package owns, and rests while its ad plays or (the auto attack) while the
// buff runs, since the offer would not open then.
class BoosterWindow : public engine::Behaviour {
 public:
  static constexpr const char* kOwned = "영구 보유";

  // In the order of the offers: auto attack, gold x3, toughness x3.
  std::array<TimedBuff*, 3> buffs{};
  std::array<engine::Node*, 3> offers{};  // each buff's offer button
  std::array<engine::Node*, 3> owned{};   // "영구 보유" in its place

  void OpenPopUP();
  void ClosePopUP();
  void Update() override;
};

}  // namespace training
