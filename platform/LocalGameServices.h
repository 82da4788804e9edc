#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/GameServices.h"

namespace platform {

// The desktop's game services: a local account in the player's data folder. The first start
// creates a secret id and a display name; every later start signs in with them. The guest
// (used only when the account cannot be kept) lives in a file of its own beside it.
class LocalGameServices final : public GameServices {
 public:
  static constexpr const char* kAccountFileName = "game-services-account";
  static constexpr const char* kGuestFileName = "game-services-guest";

  explicit LocalGameServices(std::filesystem::path dataFolder);

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  bool IsSignedIn() const override { return signedIn_; }
  std::string PlayerId() const override { return signedIn_ ? id_ : std::string(); }
  std::string PlayerName() const override { return signedIn_ ? name_ : std::string(); }
  // Calls onShowLeaderboard, the app's own window; an error when the app set none.
  base::Status ShowLeaderboard() override;
  base::Expected<GuestAccount> LoadOrCreateGuest(std::int32_t number) override;

  // Why the last sign-in failed; empty after a success. Never holds the id.
  const std::string& lastError() const { return lastError_; }

  std::function<void()> onShowLeaderboard;

 private:
  std::filesystem::path folder_;
  bool initialized_ = false;
  bool signedIn_ = false;
  std::string id_;
  std::string name_;
  std::string lastError_;
};

// A display name fit to show: 1 to 48 bytes of UTF-8 without control characters.
bool IsDisplayName(std::string_view name);

}  // namespace platform
