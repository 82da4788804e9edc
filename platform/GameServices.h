#pragma once

#include <cstdint>
#include <string>

#include "base/Expected.h"

namespace platform {

// A guest's identity: a secret id that the online services know the guest by, and the
// number of its display name. Made once and kept with the save, so a guest keeps its cloud
// save and rating from one start to the next.
struct GuestAccount {
  std::string id;
  std::int32_t number = 0;
};

// The game-services kit: signs the player in and tells who they are.
class GameServices {
 public:
  virtual ~GameServices() = default;

  // Starts the kit and tries to sign the player in. Calling it again retries the sign-in.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSignedIn() const = 0;
  // The signed-in player's id and display name; empty while not signed in. The id is a
  // credential of the online services: never log or show it.
  virtual std::string PlayerId() const = 0;
  virtual std::string PlayerName() const = 0;
  // Shows the kit's own leaderboard screen; an error when it has none or cannot now.
  virtual base::Status ShowLeaderboard() = 0;

  // The guest kept with the save. The first call creates it with the given number and a new
  // secret id; every later call, in this start or a later one, returns that same guest.
  virtual base::Expected<GuestAccount> LoadOrCreateGuest(std::int32_t number) = 0;
};

}  // namespace platform
