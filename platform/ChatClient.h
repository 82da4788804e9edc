#pragma once

#include <string>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// The chat service as the game uses it: a user name, then a connection.
class ChatClient {
 public:
  virtual ~ChatClient() = default;
  virtual void SetUserName(std::string_view name) = 0;
  virtual const std::string& userName() const = 0;
  // Refused without a user name.
  virtual base::Status Connect() = 0;
  virtual bool isConnected() const = 0;
};

// Stands in for the chat service where there is none: remembers the name and reports the
// connection as made.
class LocalChatClient final : public ChatClient {
 public:
  void SetUserName(std::string_view name) override { userName_ = std::string(name); }
  const std::string& userName() const override { return userName_; }
  base::Status Connect() override {
    if (userName_.empty()) return base::Error{"chat: cannot connect without a user name"};
    connected_ = true;
    ++connectCount_;
    return base::Ok();
  }
  bool isConnected() const override { return connected_; }
  int connectCount() const { return connectCount_; }

 private:
  std::string userName_;
  bool connected_ = false;
  int connectCount_ = 0;
};

}  // namespace platform
