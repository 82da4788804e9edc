#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdsKit.h"

namespace platform {

// The ads kit for tests: the test says whether an ad is ready, and decides when and how each
// shown ad or started purchase ends. Nothing is answered on its own, as with the real kit,
// whose answers come later.
class ScriptedAdsKit final : public AdsKit {
 public:
  struct Shown {
    AdNetwork network;
    std::string placement;
  };

  // Ready state per network, for every placement; nothing is ready at first.
  void SetRewardedAdReady(bool ready, AdNetwork network = AdNetwork::AdMob);

  // Ends the oldest ad still showing. False when none is showing (or its handlers were
  // cancelled), and nothing is called.
  bool CompleteRewardedAd();
  bool SkipRewardedAd();
  std::size_t showingCount() const { return showing_.size(); }
  // Every ShowRewardedAd call, in order.
  const std::vector<Shown>& shown() const { return shown_; }

  // Ends the oldest purchase still open; false when none is.
  bool CompletePurchase();
  bool FailPurchase(std::string_view reason);
  const std::vector<std::string>& purchasesStarted() const { return purchasesStarted_; }

  int reviewRequests() const { return reviewRequests_; }

  bool IsRewardedAdReady(AdNetwork network, std::string_view placement) const override;
  Ticket ShowRewardedAd(AdNetwork network, std::string_view placement,
                        RewardedAdHandlers handlers) override;
  void CancelRewardedAd(Ticket ticket) override;
  Ticket Purchase(std::string_view productName, PurchaseHandlers handlers) override;
  void CancelPurchase(Ticket ticket) override;
  void RequestStoreReview() override { ++reviewRequests_; }

 private:
  struct Showing {
    Ticket ticket;
    RewardedAdHandlers handlers;
  };
  struct OpenPurchase {
    Ticket ticket;
    std::string productName;
    PurchaseHandlers handlers;
  };

  std::map<AdNetwork, bool> ready_;
  std::deque<Showing> showing_;
  std::vector<Shown> shown_;
  std::deque<OpenPurchase> purchases_;
  std::vector<std::string> purchasesStarted_;
  Ticket nextTicket_ = 1;
  int reviewRequests_ = 0;
};

}  // namespace platform
