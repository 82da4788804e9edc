#pragma once

#include <string_view>

#include "base/Expected.h"
#include "platform/AdsKit.h"

namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace engine {
class Node;
}

namespace shell {

class PopUpObjectManager;

// Lengths of the pop-ups' opening clips.
inline constexpr double kRollIncreSeconds = 0.3;
inline constexpr double kRollPopSeconds = 0.5;

// Builds under parent the manager "PopUpObjectManager" and every pop-up, hidden, each named
// after its field, and wires them:
// - the messages "WarnningPopUP" (label "WarnningText") and "GettingGoldMessege" (label
//   "GettingGoldText" two levels down);
// - the reward pop-ups "RoulettePopUp", "InfinityPopUP", "MiniGamereword": child 0 the burst
//   that plays "Roll_Pop", child 1 the panel; panel child 2 the reward label, child 3 the
//   choice row (take button, ad button), child 4 the row after the larger payout (close);
//   "InfinityPopUPSkip" and "MiniGamerewordSkip" have the same panel without an ad offer;
//   "MuganRewordpop": panel child 1 the four icons (key, diamond, gupbap, ssalbap), child 2
//   the label;
// - the story's end: "TutorialComp" (the gift: label "TutorialCompText", close
//   "TutorialCompCloseBtn") and "TutorialSkip" (cancel "TutorialSkipCloseBtn", confirm
//   "RealSkipBtn", which only closes it: the story adds the skip);
// - "MINIMINIGAME": the best combo "MiniGameBestText", "MiniGameStartBtn" and
//   "MiniGameSpeedClearBtn" (without actions: the mini game's builder wires them), the speed
//   clear's lock "MiniGameNewMark" drawn over it, "HideMiniGameBtn";
// - "PVP_EnterPop", "MuganCountinue",
//   "GOSOPopUP", "ShopPopUP" ("ShopIcon", "BuyBtn"), "Buff_PopUP" ("MotherIconPos",
//   "MotherBtn", "BuffDesc"), "Infiniti_PopUP" ("btnSpace", ten stage buttons, child 1 of
//   each its lock "Lock"), "NewPunchPopUp" ("IconDad"), "OldPunchPopUp" ("MotherIcon"),
//   "NewDefencePopUP", "NewInfinityPopUp", "InfinityPopUp" (the endurance timer bar),
//   "DATA_CheackPop", "TutorialComp", "TutorialSkip";
// - the lucky-box pop-up is the wallet's "LuckyBoxPopUP", built after the manager: the scene
//   builder links it (AttachLuckyBoxPopUp) together with the wallet itself.
// Every animated pop-up has an Animator with "Roll_Incre"; buttons call the operations by the
// names the operations carry ("GupBapFantasyBtn", "HIdeRoulettePopBtn", ...).
base::Expected<PopUpObjectManager*> BuildPopUpScene(engine::Node& parent,
                                                    core::PlayerPrefsManager& prefs,
                                                    platform::AdsKit* ads);

// Makes the wallet's lucky-box pop-up one of the manager's: its opening clip, its burst and
// the ad button "GoldBoxFantasyBtn"; the manager's LuckyBoxPopUP then names it.
base::Status AttachLuckyBoxPopUp(PopUpObjectManager& manager, engine::Node& luckyBoxPopUp);
// Joins the wallet, built after the manager: the manager pays the lucky box through it and
// takes its pop-up as one of its own.
base::Status LinkWallet(PopUpObjectManager& manager, core::UserWallet& wallet);

}  // namespace shell
