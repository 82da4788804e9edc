#pragma once

#include <array>

namespace core {
class UserWallet;
}
namespace engine {
class Node;
}

namespace online {

class PlayFabLogin;

// The outfit parts of the two figures, for the character panel to dress (a shirt band and the
// two sleeves of each, the player's first).
using PvpOutfit = std::array<engine::Node*, 6>;

// Builds the duel's stage for pvp: in the world area (the stretch of gym the camera moves to
// for a duel) the two figures with their hit volumes "PVP_Body", the player's on the right,
// and the throw points in front of them; on the duel's interface layer the
// health bars with the names, the seconds left, the intro "PvpIntro", the "FIGHT!" panel
// "PvpFightPanel" and the result page "PvpResult" (a tap on it shows every line at once; its
// button "PvpExitBtn" goes home). Everything starts hidden but the figures.
PvpOutfit BuildPvpStage(PlayFabLogin& pvp, engine::Node& area, engine::Node& layer,
                        core::UserWallet* wallet);

}  // namespace online
