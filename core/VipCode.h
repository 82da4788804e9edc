#pragma once

#include <array>
#include <bit>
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

// The four packages as bits of a set.
enum VipPackage : unsigned {
  kVipAutoAttack = 1u,
  kVipNoAds = 2u,
  kVipToughnessBuff = 4u,
  kVipGoldBuff = 8u,
};

// The set of packages a code stands for; an unknown code stands for none.
constexpr unsigned VipPackages(std::int32_t code) {
  return (VipHasAutoAttack(code) ? kVipAutoAttack : 0u) | (VipHasNoAds(code) ? kVipNoAds : 0u) |
         (VipHasToughnessBuff(code) ? kVipToughnessBuff : 0u) |
         (VipHasGoldBuff(code) ? kVipGoldBuff : 0u);
}

// Every code there is, fewest packages first.
inline constexpr std::array<std::int32_t, 10> kVipCodes{0,      646, 647, 648,  649,
                                                        648649, 846, 946, 1046, 746};

// The code of the fewest packages that still holds every package of the set, so a purchase
// never takes a package away. 746 holds them all.
constexpr std::int32_t VipCodeHolding(unsigned packages) {
  std::int32_t best = 746;
  int bestCount = 5;
  for (const std::int32_t code : kVipCodes) {
    const unsigned held = VipPackages(code);
    const int count = std::popcount(held);
    if ((held & packages) == packages && count < bestCount) {
      best = code;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace core
