#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"

namespace platform {
class GameServices;
}

namespace online {

// Signs the player in to the game services and tells the rest of the game who the player
// is. Built in the loading scene, it survives every scene change after that, so the id and
// name stay put when the main scene reloads. A player who cannot sign in plays as the
// guest kept with the save.
class GPGSManager : public engine::SceneSingleton<GPGSManager> {
 public:
  // The guest numbers drawn for new guests: 0 … 659420.
  static constexpr std::int32_t kGuestNumbers = 659421;

  // The kit may be null (a build without game services): the player is then a guest.
  explicit GPGSManager(platform::GameServices* kit);

  // The notice asking the player to sign in; optional. Kept by id, since it belongs to a
  // scene that this manager outlives.
  engine::NodeId loginPlease = 0;
  // "test" until the sign-in routine ends; not saved. The id is the player's credential
  // for the online services: it is never logged or shown.
  std::string userID = "test";
  std::string userName = "test";
  bool isUserLogin = false;
  // The sign-in routine has ended, signed in or as a guest. Online clients wait for this
  // before they use the id, so nobody ever logs in as "test".
  bool isSignInDone = false;

  // Of the running game's manager; "test" and false while there is none.
  static std::string GetLocalUserId();
  static std::string GetLocalUserName();
  static bool GPGS_Progress();
  static bool IsSignInDone();

  // The support panel's identity switch. Refused (and nothing changed) for an id that is
  // not an account id of at least 128 bits, or a name unfit to show.
  base::Status SetUserDatata(std::string_view id, std::string_view name);
  // The kit's leaderboard screen once the kit is up; before that, starts the kit.
  void ShowLeaderboard();

  void Awake() override;

 private:
  engine::Routine SignIn();
  void BecomeGuest(std::int32_t number);
  void ShowLoginPlease(bool shown);

  platform::GameServices* kit_;
};

}  // namespace online
