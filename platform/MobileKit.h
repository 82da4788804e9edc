#pragma once

namespace platform {

// The ads kit's runtime as far as start-up and the banner need it.
class MobileKit {
 public:
  enum class AdNetwork { AdMob, AudienceNetwork };
  enum class BannerPosition { Top, Bottom };
  enum class BannerSize { SmartBanner, Banner };

  virtual ~MobileKit() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void GrantDataPrivacyConsent(AdNetwork network) = 0;
  virtual void RevokeDataPrivacyConsent(AdNetwork network) = 0;
  virtual void ShowBannerAd(BannerPosition position, BannerSize size) = 0;
  virtual void HideBannerAd() = 0;
};

}  // namespace platform
