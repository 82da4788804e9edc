#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdsKit.h"

namespace platform {

// The kit on a desktop without ad networks or a store. An ad is always ready while none is
// showing; a shown ad counts as watched once its watch time has passed, unless the player
// closed it first (SkipShowingAd). Purchases fail: this build has no store to pay in, and a
// stand-in never hands out paid goods.
//
// Time comes from the app: it calls Tick every frame on the main thread, and every answer is
// delivered from there.
class SandboxAdsKit final : public AdsKit {
 public:
  explicit SandboxAdsKit(std::chrono::microseconds watchTime = std::chrono::seconds(2));

  void Tick(std::chrono::microseconds elapsed);
  // The player closed the ad early; it is reported skipped at the next Tick.
  void SkipShowingAd();
  bool isShowingAd() const;
  int reviewRequests() const { return reviewRequests_; }

  bool IsRewardedAdReady(AdNetwork network, std::string_view placement) const override;
  Ticket ShowRewardedAd(AdNetwork network, std::string_view placement,
                        RewardedAdHandlers handlers) override;
  void CancelRewardedAd(Ticket ticket) override;
  Ticket Purchase(std::string_view productName, PurchaseHandlers handlers) override;
  void CancelPurchase(Ticket ticket) override;
  void RequestStoreReview() override { ++reviewRequests_; }

  static constexpr std::string_view kNoStoreReason = "this build has no store to pay in";

 private:
  struct Showing {
    Ticket ticket;
    RewardedAdHandlers handlers;
    std::chrono::microseconds left;
    bool skipped;  // closed by the player, or shown while another ad was playing
  };
  struct OpenPurchase {
    Ticket ticket;
    std::string productName;
    PurchaseHandlers handlers;
  };

  std::chrono::microseconds watchTime_;
  std::vector<Showing> showing_;
  std::vector<Showing> finishing_;  // during Tick: ended, handlers not yet run
  std::vector<OpenPurchase> purchases_;
  Ticket nextTicket_ = 1;
  int reviewRequests_ = 0;
};

}  // namespace platform
