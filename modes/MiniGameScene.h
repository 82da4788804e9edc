#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace training {
struct TrainingLoop;
}

namespace modes {

class MINIgameManager;
struct ModeViews;

// What the mini game is built with: the scene, the home screen's layer (for its door), the
// mode views (its area, its layer, the view switch) and the home training loop (the save, the
// pop-ups, the sound and the key regeneration).
struct MiniGameParts {
  engine::Scene* scene = nullptr;
  engine::Node* mainCanvas = nullptr;
  const ModeViews* views = nullptr;
  const training::TrainingLoop* loop = nullptr;
};

// Builds the mini game: "MINIgameManager" wired into the view switch; in "MiniGameArea" the
// dining hall, the hero "MiniGameHero" with his eating pose "EattingMotion" and the counter;
// in "MiniGameCanvas" the two lanes ("L_scrollRect", "R_scrollRect", each viewport > content),
// the boxes in front of the hero ("CenterLeftBox", "CenterRightBox", "CenterCenterBox"), the
// halves of the screen the player taps ("MiniLeftBtn", "MiniRightBtn") with their flashes
// ("L_Flash", "R_Flash"), the clock and fever bars ("TimerFillamount", "FeverFillamount"),
// the combo ("ComboText", its burst "AnimFlash"), the fever flash "FlashFlash", the give-up
// button "MiniGameEndBtn" and the countdown "PreparedPanel" ("CountText"); the pools of the
// rows' five templates; the entry pop-up's "MiniGameStartBtn" and "MiniGameSpeedClearBtn"
// wired to the view switch; the door "MiniGameBtn" on the home screen's side column, which
// opens the entry pop-up. An error names what is missing.
base::Expected<MINIgameManager*> BuildMiniGame(const MiniGameParts& parts);

}  // namespace modes
