#pragma once

#include "base/Expected.h"

namespace core {
class GameClock;
}
namespace engine {
class Node;
}
namespace platform {
struct Services;
}
namespace training {
class PunchManager;
struct TrainingLoop;
}  // namespace training

namespace modes {

class DenfenceMode;
class MuganMode;
struct ModeViews;

// What the tower and Defence are built with: the mode views (their areas, layers and the view
// switch), the home training loop (its field, tap input, body, boosters), the weapons, the
// camera, the interface layer with the pop-ups ("Canvas") and the home screen's layer on it
// ("MainCanvas"), and the services (the ads kit, the item pictures). Defence needs the game's
// clock.
struct TowerDefenceParts {
  const ModeViews* views = nullptr;
  const training::TrainingLoop* loop = nullptr;
  training::PunchManager* punches = nullptr;
  engine::Node* camera = nullptr;
  engine::Node* canvas = nullptr;
  engine::Node* mainCanvas = nullptr;
  core::GameClock* clock = nullptr;
  const platform::Services* services = nullptr;
};

// The Infinite Tower: "MUGANNOTOPManager" (MuganMode) wired into the home field, and
// - in "MuganArea": the boss "MuganBoss", the body "MuganBody" with its volume "Mugan_Body",
//   the shields "MuganLeftShield" and "MuganRightShield" (volumes "MuganShiled"; child 0 the flash,
//   child 1 the shield) and the tap input's launch points "MUGAN_Pos";
// - on "MuGanGameCanvas": the floor's title "MuganStageName", the boss's bar "MuganBossHP",
//   the timer "MuganTimer" (text "MuganTimerText"), the character's bar "MuganHP" (text
//   "MuganHPText"), the shield buttons "LeftBtn" and "RightBtn" (held), the exit
//   "MuganExitBtn" and the countdown "MuganPreparedPanel" (digit "MuganCountText");
// - the entry pop-up "popupMugan" (enter "MuganEnterBtn", close "MuganPopupCloseBtn") and
//   the continue offer's buttons in "MuganCountinue" ("MuganCoutiForDiaBtn",
//   "MuganCountinueAdBtn", and its close "HideMuganCountinueBtn", which gives up);
// - the home screen's door "MuganBtn".
// An error names what is missing and builds nothing.
base::Expected<MuganMode*> BuildMuganMode(const TowerDefenceParts& parts);

// Defence: "DenfenceMode" wired into the home field and the view switch, and
// - in "DefenceArea": the body "DefendBody" with its volume "Defence" and its fall's pose, the
//   body's Defence HP bar ("HP_Ba_Def") and the tap input's launch points "DefencePunchPos";
// - on "DefenceModeCanvas": the title "DefenceTitle", the trial's timer "DefenceTimer" in its
//   panel "DefenceTimerPanel", the countdown "DefencePreparedPanel" (digit
//   "DefenceCountText", start "DefenceStartBtn") and the give-up "DefenceGiveUpBtn";
// - in the pop-ups: the weapon at stake ("OldPunchPopUp": enter "DefenceEnterBtn", its clock
//   "DefencePopUpTime2") and the cool-down's skips ("NewDefencePopUP": its clock
//   "DefencePopUpTime", "DefenceDiaSkipBtn", "DefenceAdSkipBtn"); both training-tool pop-ups
//   show the weapons' own pictures;
// - the home screen's door "DefendMode", with its cool-down cover "coverImg" and clock
//   "DefenceCoolTime".
// An error names what is missing and builds nothing.
base::Expected<DenfenceMode*> BuildDenfenceMode(const TowerDefenceParts& parts);

}  // namespace modes
