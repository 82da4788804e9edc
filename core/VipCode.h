#pragma once

#include <cstdint>

namespace core {

// The saved "VIP" code stands for the set of permanent packages bought. Every test of a
// package goes through these four; any code not listed includes nothing.
constexpr bool VipHasAutoAttack(std::int32_t code) {
  return code == 646 || code == 746 || code == 846 || code == 946;
}
constexpr bool VipHasNoAds(std::int32_t code) {
  return code == 647 || code == 746 || code == 846 || code == 1046;
}
constexpr bool VipHasToughnessBuff(std::int32_t code) {
  return code == 648 || code == 648649 || code == 746 || code == 946 || code == 1046;
}
constexpr bool VipHasGoldBuff(std::int32_t code) {
  return code == 649 || code == 648649 || code == 746 || code == 946 || code == 1046;
}

}  // namespace core
