#pragma once

#include <filesystem>
#include <vector>

#include "platform/LocalLogFile.h"
#include "platform/Messaging.h"

namespace platform {

// Messaging without a push service: subscriptions are kept and written to a log file in the
// data folder; no token or message ever arrives.
class LocalMessaging final : public Messaging {
 public:
  static constexpr const char* kFileName = "messaging.log";

  explicit LocalMessaging(const std::filesystem::path& dataFolder) : log_(dataFolder / kFileName) {}

  void SubscribeTokenReceived(TokenHandler handler) override;
  void SubscribeMessageReceived(MessageHandler handler) override;

  std::size_t tokenSubscriberCount() const { return tokenHandlers_.size(); }
  std::size_t messageSubscriberCount() const { return messageHandlers_.size(); }
  const std::filesystem::path& path() const { return log_.path(); }

 private:
  LocalLogFile log_;
  std::vector<TokenHandler> tokenHandlers_;
  std::vector<MessageHandler> messageHandlers_;
};

}  // namespace platform
