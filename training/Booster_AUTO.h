#pragma once

#include <cstdint>
#include <string_view>

#include "training/TimedBuff.h"

namespace training {

class TapToSpawnLimit;

// The auto attack: while it runs (for a time bought with ads, or for good with the VIP
// package) it throws home punches by itself, 8 a second (12 during the speed-up), unless its
// off image is shown: a knock-out and the other views pause it until the player switches it
// on again.
class Booster_AUTO : public TimedBuff {
 public:
  static constexpr double kAdSeconds = 600.0;
  static constexpr std::string_view kVipOn = "자동공격 ON";
  static constexpr std::string_view kVipOff = "자동공격 OFF";

  Booster_AUTO(HomeField& field, core::GameClock& clock, platform::AdsKit* ads);

  TapToSpawnLimit* tapToSpawnLimit = nullptr;  // wired by the builder
  float fInputActionsPerSecond = 8.0f;
  float fUserClickedCnt = 0.0f;  // next allowed throw on the unscaled clock; 0: none yet

  void FixedUpdate() override;
  // One home punch, at the booster's own pace. The tap input throws nothing while the body
  // is knocked out.
  void ClickedAuto();
  // false shows the off image (pauses the auto attack), true hides it.
  void BuffImgOnOff(bool _swith);
  // No offer while the timed auto attack runs.
  bool offerOpens() const override;

 protected:
  bool VipOwns(std::int32_t vip) const override;
  bool isRunning() const override;

 private:
  void SetRunning(bool autoAtk, bool absOn);
};

}  // namespace training
