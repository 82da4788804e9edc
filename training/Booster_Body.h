#pragma once

#include <cstdint>

#include "training/TripleBuff.h"

namespace training {

// Toughness x3: while it runs, "isBoosterMattzip" triples the toughness ("Mat_Mattzip"), and
// the header shows the tripled value.
class Booster_Body : public TripleBuff {
 public:
  Booster_Body(HomeField& field, core::GameClock& clock, platform::AdsKit* ads);

  // The shop's 20 minutes.
  void BuyBodyShop() { BuyShop(); }

 protected:
  bool VipOwns(std::int32_t vip) const override;
  bool Flag() const override;
  void SetFlag(bool on) override;
};

}  // namespace training
