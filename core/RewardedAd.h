#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "core/PlayerMessages.h"
#include "platform/AdsKit.h"

namespace engine {
class Behaviour;
class Node;
}  // namespace engine

namespace core {

class PlayerPrefsManager;

// A reward offered for watching an ad, the one way the game offers every one:
// - a player with the no-ads package is paid at once, and no ad is counted;
// - else, when an ad is ready it is shown under the wait overlay, and 0.5 s after it was
//   watched to the end the overlay goes, the reward is paid and the watched ad counted
//   ("daily_Abs", and "All_Abs" below 1000, in mission list 1);
// - an ad closed early pays nothing; with no ad ready the player is told kAdNotReady.
// One ad at a time: while one is showing or its payout waits, a second offer is ignored, so one
// ad can never pay twice.
class RewardedAd {
 public:
  static constexpr std::string_view kAdNotReady = "광고를 준비중입니다. 잠시 후에 시도해주세요.";
  static constexpr double kPayoutDelay = 0.5;
  static constexpr int kAllAbsMax = 1000;

  struct Neighbours {
    PlayerPrefsManager& prefs;
    platform::AdsKit* ads = nullptr;     // null: no ad is ever ready
    PlayerMessages* messages = nullptr;  // null: the message is only logged
  };
  // What an offer pays; true when it paid. It runs inside the game's code, in the tick the
  // payout falls in; only a paid reward counts its ad.
  using Reward = std::function<bool()>;
  struct Options {
    engine::Node* overlay = nullptr;  // the wait overlay ("IN_APP") shown while the ad runs
    bool noAdsPaysAtOnce = true;      // false: even the no-ads package watches this ad
    bool countWatched = true;         // false: the reward counts its own ads
    // Called at once when the ad was watched to the end, before the payout's delay.
    std::function<void()> onWatched;
  };

  // The owner runs the payout's delay and ends it when it goes; it must outlive the offer.
  RewardedAd(engine::Behaviour& owner, Neighbours neighbours);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  void Offer(Reward reward, Options options);
  bool inFlight() const { return inFlight_; }

 private:
  void Completed(Reward reward, bool count);
  void Say(std::string_view text) const;
  void ShowOverlay(bool shown) const;
  void CountWatched() const;

  engine::Behaviour& owner_;
  Neighbours neighbours_;
  engine::Node* overlay_ = nullptr;
  platform::AdsKit::Ticket ticket_ = 0;
  bool inFlight_ = false;
};

}  // namespace core
