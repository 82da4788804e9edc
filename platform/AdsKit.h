#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The phone's ads and store kit: rewarded video ads, in-app purchases by product name and the
// store-review prompt. (The banner and the privacy consent are the kit's runtime in
// MobileKit.h; the two-button alert is NativeAlert.h.)
//
// Everything is called on the game's main thread, and every answer arrives later on it,
// never from inside the call that asked.
class AdsKit {
 public:
  enum class AdNetwork { AdMob, AudienceNetwork };
  // The placement the game shows all its rewarded ads in.
  static constexpr std::string_view kDefaultPlacement = "Default";

  // Exactly one of the two is called for each ad shown, unless the showing is cancelled.
  struct RewardedAdHandlers {
    std::function<void()> completed;  // watched to the end: the reward is earned
    std::function<void()> skipped;    // closed early or failed to play: no reward
  };
  // Names one ad showing (or one purchase) so its handlers can be dropped; 0 names nothing.
  using Ticket = std::uint64_t;

  struct PurchaseHandlers {
    // The store took the payment. The transaction id names that payment: a store that
    // reports the same payment again reports the same id.
    std::function<void(std::string_view productName, std::string_view transactionId)> completed;
    std::function<void(std::string_view productName, std::string_view reason)> failed;
  };

  virtual ~AdsKit() = default;

  // Rewarded ads ----------------------------------------------------------------------------
  virtual bool IsRewardedAdReady(AdNetwork network, std::string_view placement) const = 0;
  // Starts the ad. The handlers belong to this showing only, so two flows that show ads one
  // after the other never hear each other's results. An ad that is not ready is reported as
  // skipped.
  virtual Ticket ShowRewardedAd(AdNetwork network, std::string_view placement,
                                RewardedAdHandlers handlers) = 0;
  // Drops the handlers of a showing (its owner is going away); the result is then lost.
  // Unknown or finished tickets are ignored.
  virtual void CancelRewardedAd(Ticket ticket) = 0;

  // Purchases -------------------------------------------------------------------------------
  // Exactly one of the handlers is called, unless the purchase is cancelled.
  virtual Ticket Purchase(std::string_view productName, PurchaseHandlers handlers) = 0;
  virtual void CancelPurchase(Ticket ticket) = 0;
  // The names of the products the store sells.
  virtual std::vector<std::string> ProductNames() const = 0;

  // Store review ------------------------------------------------------------------------------
  // Asks the platform to show its review prompt; it may decide not to.
  virtual void RequestStoreReview() = 0;
};

}  // namespace platform
