/*
 * Takes the player from start-up to a known identity. Awake starts the SignIn routine, which
 * either copies the kit's player id and name into the fields or hands over to BecomeGuest. Both
 * ends set isSignInDone last, so the id and name are already written when other code sees the
 * flag. The static getters read those fields through GetInstance and fall back to "test" or false
 * while there is no manager.
 */
#include "online/GPGSManager.h"

#include "engine/Game.h"
#include "platform/AccountFile.h"
#include "platform/GameServices.h"
#include "platform/LocalGameServices.h"

namespace online {

GPGSManager::GPGSManager(platform::GameServices* kit) : kit_(kit) {}

std::string GPGSManager::GetLocalUserId() {
  const GPGSManager* manager = GetInstance();
  return manager ? manager->userID : std::string("test");
}

std::string GPGSManager::GetLocalUserName() {
  const GPGSManager* manager = GetInstance();
  return manager ? manager->userName : std::string("test");
}

bool GPGSManager::GPGS_Progress() {
  const GPGSManager* manager = GetInstance();
  return manager && manager->isUserLogin;
}

bool GPGSManager::IsSignInDone() {
  const GPGSManager* manager = GetInstance();
  return manager && manager->isSignInDone;
}

// Only a node directly under the scene root is asked to survive scene changes. If that request
// fails, the error is logged and sign-in still starts.
void GPGSManager::Awake() {
  if (node().scene() && node().parent() == &node().scene()->root()) {
    if (base::Status kept = game().DontDestroyOnLoad(node()); !kept) {
      game().log().Error("GPGSManager: " + kept.error().message);
    }
  }
  StartRoutine(SignIn());
}

// Waits 1 s, starts the kit and waits 2 s more, then allows up to three retries of 2 s each. A kit
// that never signs in therefore leads to a guest after 9 s, and a missing kit after 3 s.
engine::Routine GPGSManager::SignIn() {
  co_await engine::Seconds{1};
  if (kit_) kit_->Initialize();
  co_await engine::Seconds{2};
  const std::int32_t number = game().random().Range(0, kGuestNumbers);
  const auto signedIn = [this] { return kit_ && kit_->IsSignedIn(); };
  for (int attempt = 0; attempt < 3 && kit_ && !signedIn(); ++attempt) {
    co_await engine::Seconds{2};
    // Asked again after the wait, so a sign-in that finished meanwhile is not started over.
    if (!signedIn()) kit_->Initialize();
  }
  if (!signedIn()) {
    BecomeGuest(number);
    co_return;
  }
  co_await engine::Seconds{2};
  std::string id = kit_->PlayerId();
  std::string name = kit_->PlayerName();
  // The id is held in a local until it is known not to be empty, so userID never takes an empty
  // kit id. An empty name is tolerated and becomes "Player".
  if (id.empty()) {
    game().log().Warning("GPGSManager: the game services gave no player id; playing as a guest");
    BecomeGuest(number);
    co_return;
  }
  userID = std::move(id);
  userName = name.empty() ? std::string("Player") : std::move(name);
  ShowLoginPlease(false);
  isUserLogin = true;
  isSignInDone = true;
}

void GPGSManager::BecomeGuest(std::int32_t number) {
  base::Expected<platform::GuestAccount> guest =
      kit_ ? kit_->LoadOrCreateGuest(number)
           : base::Expected<platform::GuestAccount>(base::Error{"no game services in this build"});
  if (guest) {
    userID = guest->id;
    userName = "Geust-" + std::to_string(guest->number);
  } else {
    // Still a secret id, so no one can pose as this guest; it only lasts this start.
    game().log().Warning("GPGSManager: the guest could not be kept (" + guest.error().message +
                         "); this start plays as a new guest");
    base::Expected<std::string> id = platform::NewSecretId();
    if (id) {
      userID = *id;
    } else {
      game().log().Error("GPGSManager: no guest id: " + id.error().message);
      userID.clear();
    }
    userName = "Geust-" + std::to_string(number);
  }
  ShowLoginPlease(true);
  isSignInDone = true;
}

// Both arguments are checked before either field is written, so a refusal cannot leave a new id
// beside an old name.
base::Status GPGSManager::SetUserDatata(std::string_view id, std::string_view name) {
  if (!platform::IsSecretId(id)) {
    return base::Error{"not an account id: an account id is 32 to 128 hex digits"};
  }
  if (!platform::IsDisplayName(name)) return base::Error{"not a name that can be shown"};
  userID = std::string(id);
  userName = std::string(name);
  return base::Ok();
}

void GPGSManager::ShowLeaderboard() {
  if (!kit_) {
    game().log().Warning("GPGSManager: no game services in this build");
    return;
  }
  // A press that finds the kit not yet up only starts it; the board needs another press.
  if (!kit_->IsInitialized()) {
    kit_->Initialize();
    return;
  }
  if (base::Status shown = kit_->ShowLeaderboard(); !shown) {
    game().log().Warning("GPGSManager: " + shown.error().message);
  }
}

void GPGSManager::ShowLoginPlease(bool shown) {
  if (loginPlease == 0) return;
  if (engine::Node* notice = game().FindNode(loginPlease)) notice->SetActive(shown);
}

}  // namespace online
