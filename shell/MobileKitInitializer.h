#pragma once

#include "engine/Behaviour.h"
#include "platform/MobileKit.h"

namespace shell {

// Starts the ads kit and controls the banner.
class MobileKitInitializer : public engine::Behaviour {
 public:
  explicit MobileKitInitializer(platform::MobileKit& kit) : kit_(kit) {}

  void Awake() override;

  void AdmobInit();
  void ShowBannerAd();
  void HideBannerAd();

 private:
  platform::MobileKit& kit_;
};

}  // namespace shell
