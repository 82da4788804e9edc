#include "platform/ScriptedGameServices.h"

#include "platform/AccountFile.h"

namespace platform {

void ScriptedGameServices::Initialize() {
  ++initializations;
  if (signInAtInitialization > 0 && initializations >= signInAtInitialization) signedIn = true;
}

core::Status ScriptedGameServices::ShowLeaderboard() {
  if (leaderboardError) return core::Error{*leaderboardError};
  ++leaderboardShows;
  return core::Ok();
}

core::Expected<GuestAccount> ScriptedGameServices::LoadOrCreateGuest(std::int32_t number) {
  if (guestError) return core::Error{*guestError};
  if (!guest) {
    core::Expected<std::string> id = NewSecretId();
    if (!id) return id.error();
    guest = GuestAccount{*id, number};
  }
  return *guest;
}

}  // namespace platform
