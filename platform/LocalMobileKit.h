#pragma once

#include <map>
#include <optional>

#include "platform/MobileKit.h"

namespace platform {

// The kit on a machine without ad networks: it keeps the state the game set (initialised,
// consent per network, the banner) so the app can draw a banner placeholder and a bug report
// can show the consent.
class LocalMobileKit final : public MobileKit {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override {
    initialized_ = true;
    ++initializeCount_;
  }
  void GrantDataPrivacyConsent(AdNetwork network) override { consent_[network] = true; }
  void RevokeDataPrivacyConsent(AdNetwork network) override { consent_[network] = false; }
  void ShowBannerAd(BannerPosition position, BannerSize size) override {
    banner_ = Banner{position, size};
  }
  void HideBannerAd() override { banner_.reset(); }

  struct Banner {
    BannerPosition position;
    BannerSize size;
  };
  int initializeCount() const { return initializeCount_; }
  // Unset until the game granted or revoked it.
  std::optional<bool> consent(AdNetwork network) const {
    const auto it = consent_.find(network);
    return it == consent_.end() ? std::nullopt : std::optional<bool>(it->second);
  }
  const std::optional<Banner>& banner() const { return banner_; }

 private:
  bool initialized_ = false;
  int initializeCount_ = 0;
  std::map<AdNetwork, bool> consent_;
  std::optional<Banner> banner_;
};

}  // namespace platform
