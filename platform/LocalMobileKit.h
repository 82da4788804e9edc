#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/MobileKit.h"

namespace platform {

// The kit on a machine without ad networks: it keeps the state the game set (initialised,
// consent per network and every consent call, the banner) so the app can draw the banner's
// strip and a bug report can show the consent.
class LocalMobileKit final : public MobileKit {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override {
    initialized_ = true;
    ++initializeCount_;
  }
  void GrantDataPrivacyConsent(AdNetwork network) override { Consent(network, true); }
  void RevokeDataPrivacyConsent(AdNetwork network) override { Consent(network, false); }
  void ShowBannerAd(BannerPosition position, BannerSize size) override {
    banner_ = Banner{position, size};
  }
  void HideBannerAd() override { banner_.reset(); }

  struct Banner {
    BannerPosition position;
    BannerSize size;
  };
  struct ConsentCall {
    AdNetwork network;
    bool granted;
    friend bool operator==(const ConsentCall&, const ConsentCall&) = default;
  };
  int initializeCount() const { return initializeCount_; }
  // Unset until the game granted or revoked it.
  std::optional<bool> consent(AdNetwork network) const {
    const auto it = consent_.find(network);
    return it == consent_.end() ? std::nullopt : std::optional<bool>(it->second);
  }
  const std::optional<Banner>& banner() const { return banner_; }
  // Every grant and revoke, in the order the game made them.
  const std::vector<ConsentCall>& consentCalls() const { return consentCalls_; }

 private:
  void Consent(AdNetwork network, bool granted) {
    consent_[network] = granted;
    consentCalls_.push_back({network, granted});
  }

  bool initialized_ = false;
  int initializeCount_ = 0;
  std::map<AdNetwork, bool> consent_;
  std::optional<Banner> banner_;
  std::vector<ConsentCall> consentCalls_;
};

}  // namespace platform
