/*
 * Records every ad and purchase request and parks its handlers in a queue until the test ends the
 * oldest one. Ads and purchases have separate queues but share one ticket counter. Cancelling
 * takes an entry out of its queue without calling its handlers, while the record of the request
 * stays.
 */
#include "platform/ScriptedAdsKit.h"

#include <string>
#include <utility>

namespace platform {

void ScriptedAdsKit::SetRewardedAdReady(bool ready, AdNetwork network) { ready_[network] = ready; }

bool ScriptedAdsKit::IsRewardedAdReady(AdNetwork network, std::string_view /*placement*/) const {
  // find is used because operator[] would add an entry, which a const method cannot do; an
  // unlisted network is not ready.
  const auto it = ready_.find(network);
  return it != ready_.end() && it->second;
}

AdsKit::Ticket ScriptedAdsKit::ShowRewardedAd(AdNetwork network, std::string_view placement,
                                              RewardedAdHandlers handlers) {
  // Readiness is not consulted here: a request for a network that is not ready is recorded and
  // queued all the same.
  shown_.push_back({network, std::string(placement)});
  const Ticket ticket = nextTicket_++;
  showing_.push_back({ticket, std::move(handlers)});
  return ticket;
}

void ScriptedAdsKit::CancelRewardedAd(Ticket ticket) {
  std::erase_if(showing_, [ticket](const Showing& s) { return s.ticket == ticket; });
}

// The showing leaves the queue before its handler runs, so a handler may show the next ad.
bool ScriptedAdsKit::CompleteRewardedAd() {
  if (showing_.empty()) return false;
  RewardedAdHandlers handlers = std::move(showing_.front().handlers);
  showing_.pop_front();
  if (handlers.completed) handlers.completed();
  return true;
}

bool ScriptedAdsKit::SkipRewardedAd() {
  if (showing_.empty()) return false;
  RewardedAdHandlers handlers = std::move(showing_.front().handlers);
  showing_.pop_front();
  if (handlers.skipped) handlers.skipped();
  return true;
}

AdsKit::Ticket ScriptedAdsKit::Purchase(std::string_view productName, PurchaseHandlers handlers) {
  purchasesStarted_.emplace_back(productName);
  const Ticket ticket = nextTicket_++;
  purchases_.push_back({ticket, std::string(productName), std::move(handlers)});
  return ticket;
}

void ScriptedAdsKit::CancelPurchase(Ticket ticket) {
  std::erase_if(purchases_, [ticket](const OpenPurchase& p) { return p.ticket == ticket; });
}

bool ScriptedAdsKit::CompletePurchase(std::string transactionId) {
  if (purchases_.empty()) return false;
  OpenPurchase purchase = std::move(purchases_.front());
  purchases_.pop_front();
  // Only made-up ids advance the counter: an empty id, then "x", then an empty one give
  // "scripted-1", "x", "scripted-2".
  if (transactionId.empty()) transactionId = "scripted-" + std::to_string(++transactions_);
  // Set before the handler runs, so the handler can already read it.
  lastTransactionId_ = transactionId;
  if (purchase.handlers.completed) purchase.handlers.completed(purchase.productName, transactionId);
  return true;
}

bool ScriptedAdsKit::FailPurchase(std::string_view reason) {
  if (purchases_.empty()) return false;
  // Moved out and popped before the call, so the handler may start or cancel purchases without
  // touching this one.
  OpenPurchase purchase = std::move(purchases_.front());
  purchases_.pop_front();
  if (purchase.handlers.failed) purchase.handlers.failed(purchase.productName, reason);
  return true;
}

}  // namespace platform
