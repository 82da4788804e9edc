#pragma once

#include "base/Expected.h"

namespace core {
class PlayerPrefsManager;
}
namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace platform {
struct Services;
}
namespace shell {
class PopUpObjectManager;
}

namespace online {

class PlayFabLogin;
class PlayNANOOExample;
class RankingPage;

struct OnlineParts {
  PlayNANOOExample* playNanoo = nullptr;
  PlayFabLogin* playFab = nullptr;
  RankingPage* ranking = nullptr;
};

// Builds the online part of the main scene: the managers "PlayNanoo" and "PlayfabManager"
// at the top of the scene, and under the canvas their windows (the PVP window "pvppoup",
// the mailbox "PostBox" with its button "PostBoxBtn", "CouponPop", "CloudPop" with the
// question "CloudConflictPop", "NoticeBanner", the ranking window "RankingPage" and, in debug
// builds, the support panel "SupportPanel"), all hidden, and the home menu's buttons
// "PvpBtn", "OnlineBtn" (the window "OnlineMenuPop" that opens the rest) and "RankingBtn".
// Without the online services in `services` only the ranking window is built, and says it
// has no server. overlay is the wait overlay "IN_APP".
base::Expected<OnlineParts> BuildOnline(engine::Scene& scene, engine::Node& canvas,
                                        platform::Services& services,
                                        core::PlayerPrefsManager& prefs,
                                        shell::PopUpObjectManager& popUps, engine::Node& overlay,
                                        bool supportPanel);

}  // namespace online
