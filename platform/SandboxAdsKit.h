#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdsKit.h"

namespace platform {

// The kit on a desktop without ad networks or a store: the player answers it on panels the
// app draws over the game (shell/SandboxKitPanels). An ad is ready while none is on screen;
// the ad on screen counts down its watch time and is watched when it runs out, unless the
// player skips it first. A purchase of a product in the catalogue waits on screen until the
// player completes it (it gets a new transaction id) or fails it; one of another name fails
// by itself. No money changes hands: the sandbox stands in for the store while the game is
// built and tried.
//
// Time comes from the app: it calls Tick every frame on the main thread, and every answer is
// delivered from there, never from inside the call that asked.
class SandboxAdsKit final : public AdsKit {
 public:
  struct Product {
    std::string name;
    std::string title;  // what the dialog calls it
    std::string price;  // as the dialog shows it
  };
  struct AdOnScreen {
    Ticket ticket = 0;
    std::chrono::microseconds left{0};  // of the watch time
  };
  struct PurchaseOnScreen {
    Ticket ticket = 0;
    std::string productName;
    std::string title;
    std::string price;
  };

  static constexpr std::string_view kUnknownProduct = "the store sells no product of that name";
  static constexpr std::string_view kDeclined = "the player did not pay";

  // The seed makes the transaction ids; by default a fresh one each run, so ids never repeat
  // across runs of the game.
  explicit SandboxAdsKit(std::vector<Product> catalogue = {},
                         std::chrono::microseconds watchTime = std::chrono::seconds(5),
                         std::uint64_t idSeed = std::random_device{}());

  void Tick(std::chrono::microseconds elapsed);

  // What the panels show and the player's answers, delivered at the next Tick.
  std::optional<AdOnScreen> adOnScreen() const;
  void SkipShowingAd();
  std::optional<PurchaseOnScreen> purchaseOnScreen() const;
  void CompleteShownPurchase();
  void FailShownPurchase();

  bool isShowingAd() const { return adOnScreen().has_value(); }
  int reviewRequests() const { return reviewRequests_; }
  std::chrono::microseconds watchTime() const { return watchTime_; }

  bool IsRewardedAdReady(AdNetwork network, std::string_view placement) const override;
  Ticket ShowRewardedAd(AdNetwork network, std::string_view placement,
                        RewardedAdHandlers handlers) override;
  void CancelRewardedAd(Ticket ticket) override;
  Ticket Purchase(std::string_view productName, PurchaseHandlers handlers) override;
  void CancelPurchase(Ticket ticket) override;
  std::vector<std::string> ProductNames() const override;
  void RequestStoreReview() override { ++reviewRequests_; }

 private:
  struct Showing {
    Ticket ticket;
    RewardedAdHandlers handlers;
    std::chrono::microseconds left;
    bool skipped;  // by the player, or asked for while another ad was on screen
  };
  enum class Choice { None, Complete, Fail };
  struct OpenPurchase {
    Ticket ticket;
    std::string productName;
    PurchaseHandlers handlers;
    const Product* product;  // null: not in the catalogue, fails at the next Tick
    Choice choice = Choice::None;
  };

  void DeliverAds(std::chrono::microseconds elapsed);
  void DeliverPurchases();
  const Product* FindProduct(std::string_view name) const;
  std::size_t Shown() const;
  void Answer(Choice choice);
  std::string NewTransactionId();

  std::vector<Product> catalogue_;
  std::chrono::microseconds watchTime_;
  std::mt19937_64 ids_;
  std::vector<Showing> showing_;
  std::vector<Showing> finishing_;  // during Tick: ended, handlers not yet run
  std::vector<OpenPurchase> purchases_;
  Ticket nextTicket_ = 1;
  int reviewRequests_ = 0;
};

}  // namespace platform
