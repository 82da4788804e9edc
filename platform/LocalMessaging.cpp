/*
 * Stores each handler before logging the subscription and ignores the log's result, so an
 * unwritable log does not undo a subscription.
 */
#include "platform/LocalMessaging.h"

#include <utility>

namespace platform {

void LocalMessaging::SubscribeTokenReceived(TokenHandler handler) {
  tokenHandlers_.push_back(std::move(handler));
  (void)log_.Append("subscribed to token notifications");
}

void LocalMessaging::SubscribeMessageReceived(MessageHandler handler) {
  messageHandlers_.push_back(std::move(handler));
  (void)log_.Append("subscribed to message notifications");
}

}  // namespace platform
