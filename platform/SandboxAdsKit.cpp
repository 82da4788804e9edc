#include "platform/SandboxAdsKit.h"

#include <algorithm>
#include <utility>

namespace platform {

SandboxAdsKit::SandboxAdsKit(std::chrono::microseconds watchTime) : watchTime_(watchTime) {}

bool SandboxAdsKit::isShowingAd() const {
  for (const Showing& s : showing_) {
    if (!s.skipped) return true;
  }
  return false;
}

bool SandboxAdsKit::IsRewardedAdReady(AdNetwork /*network*/, std::string_view /*placement*/) const {
  return !isShowingAd();
}

AdsKit::Ticket SandboxAdsKit::ShowRewardedAd(AdNetwork /*network*/, std::string_view /*placement*/,
                                             RewardedAdHandlers handlers) {
  const Ticket ticket = nextTicket_++;
  // One screen shows one ad: a second request while one plays fails like an ad that is not
  // loaded.
  const bool busy = isShowingAd();
  showing_.push_back({ticket, std::move(handlers), watchTime_, busy});
  return ticket;
}

void SandboxAdsKit::CancelRewardedAd(Ticket ticket) {
  std::erase_if(showing_, [ticket](const Showing& s) { return s.ticket == ticket; });
  std::erase_if(finishing_, [ticket](const Showing& s) { return s.ticket == ticket; });
}

void SandboxAdsKit::SkipShowingAd() {
  for (Showing& s : showing_) s.skipped = true;
}

AdsKit::Ticket SandboxAdsKit::Purchase(std::string_view productName, PurchaseHandlers handlers) {
  const Ticket ticket = nextTicket_++;
  purchases_.push_back({ticket, std::string(productName), std::move(handlers)});
  return ticket;
}

void SandboxAdsKit::CancelPurchase(Ticket ticket) {
  std::erase_if(purchases_, [ticket](const OpenPurchase& p) { return p.ticket == ticket; });
}

void SandboxAdsKit::Tick(std::chrono::microseconds elapsed) {
  if (elapsed.count() < 0) elapsed = std::chrono::microseconds(0);
  // The finished showings wait in finishing_ while their handlers run one by one, so a
  // handler may show the next ad or cancel another finished showing (its owner went away).
  std::vector<Ticket> order;
  std::vector<Showing> still;
  for (Showing& s : showing_) {
    if (!s.skipped) s.left -= elapsed;
    if (s.skipped || s.left.count() <= 0) {
      order.push_back(s.ticket);
      finishing_.push_back(std::move(s));
    } else {
      still.push_back(std::move(s));
    }
  }
  showing_ = std::move(still);
  for (const Ticket ticket : order) {
    const auto it = std::find_if(finishing_.begin(), finishing_.end(),
                                 [ticket](const Showing& s) { return s.ticket == ticket; });
    if (it == finishing_.end()) continue;
    Showing done = std::move(*it);
    finishing_.erase(it);
    auto& handler = done.skipped ? done.handlers.skipped : done.handlers.completed;
    if (handler) handler();
  }

  std::vector<Ticket> purchaseOrder;
  for (const OpenPurchase& p : purchases_) purchaseOrder.push_back(p.ticket);
  for (const Ticket ticket : purchaseOrder) {
    const auto it = std::find_if(purchases_.begin(), purchases_.end(),
                                 [ticket](const OpenPurchase& p) { return p.ticket == ticket; });
    if (it == purchases_.end()) continue;
    OpenPurchase purchase = std::move(*it);
    purchases_.erase(it);
    if (purchase.handlers.failed) purchase.handlers.failed(purchase.productName, kNoStoreReason);
  }
}

}  // namespace platform
