/*
 * Answers game-service calls from public fields a test sets and reads; a set error returns before
 * the counter or guest changes.
 */
#include "platform/ScriptedGameServices.h"

#include "platform/AccountFile.h"

namespace platform {

void ScriptedGameServices::Initialize() {
  ++initializations;
  if (signInAtInitialization > 0 && initializations >= signInAtInitialization) signedIn = true;
}

base::Status ScriptedGameServices::ShowLeaderboard() {
  if (leaderboardError) return base::Error{*leaderboardError};
  ++leaderboardShows;
  return base::Ok();
}

base::Expected<GuestAccount> ScriptedGameServices::LoadOrCreateGuest(std::int32_t number) {
  if (guestError) return base::Error{*guestError};
  // Only the first successful call uses its number; later ones get the stored guest.
  if (!guest) {
    base::Expected<std::string> id = NewSecretId();
    if (!id) return id.error();
    guest = GuestAccount{*id, number};
  }
  return *guest;
}

}  // namespace platform
