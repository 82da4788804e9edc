#include "shell/MobileKitInitializer.h"

namespace shell {

using AdNetwork = platform::MobileKit::AdNetwork;

void MobileKitInitializer::Awake() {
  if (!kit_.IsInitialized()) kit_.Initialize();
}

void MobileKitInitializer::AdmobInit() {
  // Both networks end with consent revoked: the game shows no personalised ads.
  for (AdNetwork network : {AdNetwork::AdMob, AdNetwork::AudienceNetwork}) {
    kit_.GrantDataPrivacyConsent(network);
    kit_.RevokeDataPrivacyConsent(network);
  }
}

void MobileKitInitializer::ShowBannerAd() {
  kit_.ShowBannerAd(platform::MobileKit::BannerPosition::Top,
                    platform::MobileKit::BannerSize::SmartBanner);
}

void MobileKitInitializer::HideBannerAd() { kit_.HideBannerAd(); }

}  // namespace shell
