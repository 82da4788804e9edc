/*
 * Offers a reward for watching an ad, one ad at a time. Offer pays at once for a VIP without ads,
 * reports that no ad is ready, or shows one; a completed ad leads through a delayed Invoke to
 * Completed, which pays and may count the view. inFlight_ lasts from showing to payout or skip,
 * while ticket_ is cleared as soon as the kit answers.
 */
#include "core/RewardedAd.h"

#include <limits>
#include <string>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "core/VipCode.h"
#include "engine/Behaviour.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace core {
namespace {

constexpr auto kNetwork = platform::AdsKit::AdNetwork::AdMob;

}  // namespace

RewardedAd::RewardedAd(engine::Behaviour& owner, Neighbours neighbours)
    : owner_(owner), neighbours_(std::move(neighbours)) {}

RewardedAd::~RewardedAd() {
  // The kit must not call back into an offer that is gone.
  if (neighbours_.ads && ticket_ != 0) neighbours_.ads->CancelRewardedAd(ticket_);
}

void RewardedAd::Offer(Reward reward, Options options) {
  // Also refuses an offer made during the payout delay, when the ad has ended but its reward is
  // still due.
  if (inFlight_) {
    engine::Log("RewardedAd: an ad is already running");
    return;
  }
  // This path neither calls onWatched nor counts a watched ad, and the reward's result is ignored.
  if (options.noAdsPaysAtOnce && VipHasNoAds(neighbours_.prefs.VIP())) {
    (void)reward();
    return;
  }
  overlay_ = options.overlay;
  platform::AdsKit* ads = neighbours_.ads;
  if (!ads || !ads->IsRewardedAdReady(kNetwork, platform::AdsKit::kDefaultPlacement)) {
    Say(kAdNotReady);
    ShowOverlay(false);
    return;
  }
  inFlight_ = true;
  ShowOverlay(true);
  platform::AdsKit::RewardedAdHandlers handlers;
  // The kit answers from the app's loop, outside the game's code: make the game current.
  handlers.completed = [this, reward = std::move(reward), count = options.countWatched,
                        watched = std::move(options.onWatched)] {
    engine::GameScope scope(owner_.game());
    // Zero tells the destructor that there is no request left to cancel.
    ticket_ = 0;
    if (watched) watched();
    owner_.Invoke([this, reward, count] { Completed(reward, count); }, kPayoutDelay, "RewardedAd");
  };
  handlers.skipped = [this] {
    engine::GameScope scope(owner_.game());
    ticket_ = 0;
    inFlight_ = false;
    ShowOverlay(false);
  };
  ticket_ = ads->ShowRewardedAd(kNetwork, platform::AdsKit::kDefaultPlacement, std::move(handlers));
}

// The flag and overlay are reset before reward runs, so a reward that makes a new Offer is not
// refused and its overlay is not hidden afterwards. A reward that returns false is not counted.
void RewardedAd::Completed(Reward reward, bool count) {
  inFlight_ = false;
  ShowOverlay(false);
  if (reward() && count) CountWatched();
}

void RewardedAd::CountWatched() const {
  auto& quests = neighbours_.prefs.questInfo;
  if (quests.empty()) {
    engine::LogError("RewardedAd: mission list 1 is not loaded; the watched ad is not counted");
    return;
  }
  QuestEntry& quest = quests[0];
  // Each counter stops at its own limit; going past the int32 maximum would be undefined.
  if (quest.daily_Abs < std::numeric_limits<std::int32_t>::max()) ++quest.daily_Abs;
  if (quest.All_Abs < kAllAbsMax) ++quest.All_Abs;
  if (base::Status saved = neighbours_.prefs.SavequestInfo(); !saved) {
    engine::LogError("RewardedAd: the watched ad is counted but not saved: " +
                     saved.error().message);
  }
}

void RewardedAd::Say(std::string_view text) const {
  if (neighbours_.messages) {
    neighbours_.messages->ShowWarnnigProcess(text);
  } else {
    engine::LogWarning("RewardedAd: no message box for \"" + std::string(text) + "\"");
  }
}

void RewardedAd::ShowOverlay(bool shown) const {
  if (overlay_) overlay_->SetActive(shown);
}

}  // namespace core
