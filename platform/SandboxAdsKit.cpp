/*
 * Queues ad and purchase requests under tickets from one shared counter and answers them later,
 * from Tick. The player's answers only mark a queued entry; the next Tick takes marked or expired
 * entries out and runs their handlers, ads first and purchases after. Cancelling erases the entry
 * by its ticket, so its handlers are dropped without being run. Open purchases point into
 * catalogue_, so its elements must stay in place meanwhile.
 */
#include "platform/SandboxAdsKit.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

SandboxAdsKit::SandboxAdsKit(std::vector<Product> catalogue, std::chrono::microseconds watchTime,
                             std::uint64_t idSeed)
    : catalogue_(std::move(catalogue)), watchTime_(watchTime), ids_(idSeed) {}

std::optional<SandboxAdsKit::AdOnScreen> SandboxAdsKit::adOnScreen() const {
  for (const Showing& s : showing_) {
    if (!s.skipped) return AdOnScreen{s.ticket, std::max(s.left, std::chrono::microseconds(0))};
  }
  return std::nullopt;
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
  // busy is worked out before this entry is added, or the ad would count itself as the one on
  // screen. It is stored as skipped, so a refused request gets its skipped handler at the next
  // Tick.
  showing_.push_back({ticket, std::move(handlers), watchTime_, busy});
  return ticket;
}

void SandboxAdsKit::CancelRewardedAd(Ticket ticket) {
  std::erase_if(showing_, [ticket](const Showing& s) { return s.ticket == ticket; });
  // Inside Tick the ad may already have moved to finishing_; erasing it there keeps its handler
  // from running.
  std::erase_if(finishing_, [ticket](const Showing& s) { return s.ticket == ticket; });
}

void SandboxAdsKit::SkipShowingAd() {
  // At most one entry is not skipped yet, since requests made while an ad plays are queued as
  // skipped, so marking them all ends just the ad on screen.
  for (Showing& s : showing_) s.skipped = true;
}

const SandboxAdsKit::Product* SandboxAdsKit::FindProduct(std::string_view name) const {
  const auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                               [name](const Product& p) { return p.name == name; });
  return it == catalogue_.end() ? nullptr : &*it;
}

AdsKit::Ticket SandboxAdsKit::Purchase(std::string_view productName, PurchaseHandlers handlers) {
  const Ticket ticket = nextTicket_++;
  purchases_.push_back(
      {ticket, std::string(productName), std::move(handlers), FindProduct(productName)});
  return ticket;
}

void SandboxAdsKit::CancelPurchase(Ticket ticket) {
  std::erase_if(purchases_, [ticket](const OpenPurchase& p) { return p.ticket == ticket; });
}

std::vector<std::string> SandboxAdsKit::ProductNames() const {
  std::vector<std::string> names;
  for (const Product& product : catalogue_) names.push_back(product.name);
  return names;
}

// The oldest purchase of a catalogue product the player has not answered yet, or
// purchases_.size().
std::size_t SandboxAdsKit::Shown() const {
  for (std::size_t i = 0; i < purchases_.size(); ++i) {
    if (purchases_[i].product && purchases_[i].choice == Choice::None) return i;
  }
  return purchases_.size();
}

std::optional<SandboxAdsKit::PurchaseOnScreen> SandboxAdsKit::purchaseOnScreen() const {
  const std::size_t shown = Shown();
  if (shown == purchases_.size()) return std::nullopt;
  const OpenPurchase& p = purchases_[shown];
  // Shown() passes over purchases without a product, so the pointer is not null here.
  return PurchaseOnScreen{p.ticket, p.productName, p.product->title, p.product->price};
}

// An answered purchase no longer counts as shown, so two answers before one Tick go to two
// purchases, the oldest first. With nothing on screen the answer is dropped.
void SandboxAdsKit::Answer(Choice choice) {
  if (const std::size_t shown = Shown(); shown < purchases_.size()) {
    purchases_[shown].choice = choice;
  }
}

void SandboxAdsKit::CompleteShownPurchase() { Answer(Choice::Complete); }

void SandboxAdsKit::FailShownPurchase() { Answer(Choice::Fail); }

std::string SandboxAdsKit::NewTransactionId() {
  // Sixteen hex digits and the terminator: an id value of 255 gives "sandbox-00000000000000ff".
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(ids_()));
  return std::string("sandbox-") + digits;
}

void SandboxAdsKit::Tick(std::chrono::microseconds elapsed) {
  if (elapsed.count() < 0) elapsed = std::chrono::microseconds(0);
  DeliverAds(elapsed);
  DeliverPurchases();
}

void SandboxAdsKit::DeliverAds(std::chrono::microseconds elapsed) {
  // The finished showings wait in finishing_ while their handlers run one by one, so a
  // handler may show the next ad or cancel another finished showing (its owner went away).
  std::vector<Ticket> order;
  std::vector<Showing> still;
  // With 5 s to watch and ticks of 2 s, left goes 3, 1, -1 and the ad completes on the third tick.
  for (Showing& s : showing_) {
    if (!s.skipped) s.left -= elapsed;
    if (s.skipped || s.left.count() <= 0) {
      order.push_back(s.ticket);
      finishing_.push_back(std::move(s));
    } else {
      still.push_back(std::move(s));
    }
  }
  // This comes before the handlers run: an ad shown by a handler joins the new list, where a later
  // assignment would wipe it out, and it loses none of this tick's time.
  showing_ = std::move(still);
  for (const Ticket ticket : order) {
    const auto it = std::find_if(finishing_.begin(), finishing_.end(),
                                 [ticket](const Showing& s) { return s.ticket == ticket; });
    if (it == finishing_.end()) continue;
    // Taken out before the call, because a cancel inside the handler erases from finishing_ and
    // could invalidate the iterator.
    Showing done = std::move(*it);
    finishing_.erase(it);
    auto& handler = done.skipped ? done.handlers.skipped : done.handlers.completed;
    if (handler) handler();
  }
}

void SandboxAdsKit::DeliverPurchases() {
  // Looked up by ticket one at a time: a handler may start or cancel another purchase.
  std::vector<Ticket> answered;
  for (const OpenPurchase& p : purchases_) {
    // A purchase started by a handler below is not in this list and waits for the next Tick, even
    // when its product is unknown.
    if (!p.product || p.choice != Choice::None) answered.push_back(p.ticket);
  }
  for (const Ticket ticket : answered) {
    const auto it = std::find_if(purchases_.begin(), purchases_.end(),
                                 [ticket](const OpenPurchase& p) { return p.ticket == ticket; });
    if (it == purchases_.end()) continue;
    OpenPurchase done = std::move(*it);
    purchases_.erase(it);
    if (done.choice == Choice::Complete) {
      if (done.handlers.completed) done.handlers.completed(done.productName, NewTransactionId());
    } else if (done.handlers.failed) {
      done.handlers.failed(done.productName, done.product ? kDeclined : kUnknownProduct);
    }
  }
}

}  // namespace platform
