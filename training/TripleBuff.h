#pragma once

#include <cstdint>
#include <string_view>

#include "training/TimedBuff.h"

namespace training {

// What toughness x3 and gold x3 share: a saved flag that is on while the buff runs (for a
// time, or for good with the VIP package unless switched off), 300 s per ad and 20 minutes
// per shop purchase. A timed buff cannot be paused: its off image goes while it runs.
class TripleBuff : public TimedBuff {
 public:
  static constexpr double kAdSeconds = 300.0;
  static constexpr double kShopSeconds = 1200.0;

  struct Texts {
    std::string_view on;   // "맷집버프 ON"
    std::string_view off;  // "맷집버프 OFF"
  };

  TripleBuff(HomeField& field, core::GameClock& clock, platform::AdsKit* ads, const Kind& kind,
             Texts texts);

  void FixedUpdate() override;

 protected:
  bool isRunning() const override { return Flag(); }
  // The shop's grant: 20 minutes more, or 1199 s from now on a buff that has run out.
  void BuyShop();
  virtual bool Flag() const = 0;
  // Called only when the flag changes.
  virtual void SetFlag(bool on) = 0;

 private:
  void Turn(bool on);

  Texts texts_;
};

}  // namespace training
