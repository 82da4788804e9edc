#pragma once

#include <cstdint>

#include "training/TripleBuff.h"

namespace training {

// Gold x3: while it runs, "isGoldTriple" makes every coin pay three times (factor 6 for 2).
class Booster_Power : public TripleBuff {
 public:
  Booster_Power(HomeField& field, core::GameClock& clock, platform::AdsKit* ads);

  // The shop's 20 minutes.
  void BuyPowerShop() { BuyShop(); }

 protected:
  bool VipOwns(std::int32_t vip) const override;
  bool Flag() const override;
  void SetFlag(bool on) override;
};

}  // namespace training
