#pragma once

#include <optional>
#include <string>

#include "platform/GameServices.h"

namespace platform {

// Game services for tests. The player signs in at the initialisation with the given number
// (1 = the first), or never; the guest is kept in memory as a real kit keeps it on disk.
class ScriptedGameServices final : public GameServices {
 public:
  // 0 never signs in.
  int signInAtInitialization = 1;
  std::string playerId = "0123456789abcdef0123456789abcdef";
  std::string playerName = "맷집왕";
  // When set, LoadOrCreateGuest fails with this message.
  std::optional<std::string> guestError;
  // When set, ShowLeaderboard fails with this message.
  std::optional<std::string> leaderboardError;

  void Initialize() override;
  bool IsInitialized() const override { return initializations > 0; }
  bool IsSignedIn() const override { return signedIn; }
  std::string PlayerId() const override { return signedIn ? playerId : std::string(); }
  std::string PlayerName() const override { return signedIn ? playerName : std::string(); }
  base::Status ShowLeaderboard() override;
  base::Expected<GuestAccount> LoadOrCreateGuest(std::int32_t number) override;

  int initializations = 0;
  int leaderboardShows = 0;
  bool signedIn = false;
  std::optional<GuestAccount> guest;
};

}  // namespace platform
