#pragma once

#include "engine/Behaviour.h"

namespace engine {
class Game;
class Node;
struct TextLabel;
}  // namespace engine
namespace platform {
class LocalMobileKit;
class SandboxAdsKit;
}  // namespace platform

namespace shell {

// The desktop sandbox's own screens, drawn over the game in its window: a rewarded ad is a
// full-screen panel counting down its watch time, with a skip; a purchase is a dialog in
// which the player completes or fails the payment; a banner the game shows is a strip at the
// top or the bottom. They follow the kits every frame and stay on screen wherever the camera
// goes, above everything the game draws, in every scene.
class SandboxKitPanels : public engine::Behaviour {
 public:
  static constexpr float kZ = 1000.0f;

  // Both kits must outlive the panels; the mobile kit may be null (no banner strip).
  SandboxKitPanels(platform::SandboxAdsKit& ads, const platform::LocalMobileKit* mobileKit)
      : ads_(ads), mobileKit_(mobileKit) {}

  engine::Node* adPanel = nullptr;
  engine::TextLabel* adCountdown = nullptr;
  engine::Node* purchasePanel = nullptr;
  engine::TextLabel* purchaseTitle = nullptr;
  engine::TextLabel* purchasePrice = nullptr;
  engine::Node* bannerStrip = nullptr;

  void Update() override;

 private:
  void FollowCamera();

  platform::SandboxAdsKit& ads_;
  const platform::LocalMobileKit* mobileKit_;
};

// Builds the panels among the game's objects that survive scene changes ("SandboxKit": the
// ad "SandboxAd" with "SandboxAdCountdown" and "SandboxAdSkipBtn", the purchase
// "SandboxPurchase" with "SandboxPurchasePayBtn" and "SandboxPurchaseFailBtn", the banner
// "SandboxBanner"), all hidden until the kits show something.
SandboxKitPanels& InstallSandboxKitPanels(engine::Game& game, platform::SandboxAdsKit& ads,
                                          const platform::LocalMobileKit* mobileKit);

}  // namespace shell
