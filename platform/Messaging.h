/*
 * Lets a subscriber register handlers for tokens and for messages, with delivery left to the
 * implementation.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Push messages of the game's messaging service.
class Messaging {
 public:
  struct Message {
    std::string from;
    std::string body;
  };
  using TokenHandler = std::function<void(std::string_view token)>;
  using MessageHandler = std::function<void(const Message& message)>;

  virtual ~Messaging() = default;
  // The token comes as a view, so a handler that keeps it must copy it.
  virtual void SubscribeTokenReceived(TokenHandler handler) = 0;
  virtual void SubscribeMessageReceived(MessageHandler handler) = 0;
};

}  // namespace platform
