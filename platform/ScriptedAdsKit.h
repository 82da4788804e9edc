#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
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

  // Ends the oldest purchase still open; false when none is. A completion without a
  // transaction id gets a new one ("scripted-1", "scripted-2", ...); passing an id again is
  // the store reporting that payment once more.
  bool CompletePurchase(std::string transactionId = {});
  bool FailPurchase(std::string_view reason);
  std::size_t openPurchaseCount() const { return purchases_.size(); }
  const std::vector<std::string>& purchasesStarted() const { return purchasesStarted_; }
  // The transaction id of the last completion.
  const std::string& lastTransactionId() const { return lastTransactionId_; }
  // What ProductNames answers; empty at first.
  void SetProductNames(std::vector<std::string> names) { productNames_ = std::move(names); }

  int reviewRequests() const { return reviewRequests_; }

  bool IsRewardedAdReady(AdNetwork network, std::string_view placement) const override;
  Ticket ShowRewardedAd(AdNetwork network, std::string_view placement,
                        RewardedAdHandlers handlers) override;
  void CancelRewardedAd(Ticket ticket) override;
  Ticket Purchase(std::string_view productName, PurchaseHandlers handlers) override;
  void CancelPurchase(Ticket ticket) override;
  std::vector<std::string> ProductNames() const override { return productNames_; }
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
  std::vector<std::string> productNames_;
  std::string lastTransactionId_;
  int transactions_ = 0;
  Ticket nextTicket_ = 1;
  int reviewRequests_ = 0;
};

}  // namespace platform
