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

class GotoMINIgame;

// The parts of the main scene the modes are built into: each mode's area of the world (an
// empty stretch of gym at its camera position, under the scene's top) and its interface
// layer (hidden, on the canvas), and the view switch between them.
struct ModeViews {
  GotoMINIgame* views = nullptr;         // "GotoMINIgame"
  engine::Node* infinityArea = nullptr;  // "InfinitiArea"
  engine::Node* miniGameArea = nullptr;  // "MiniGameArea"
  engine::Node* muganArea = nullptr;     // "MuganArea"
  engine::Node* defenceArea = nullptr;   // "DefenceArea"
  engine::Node* pvpArea = nullptr;       // "PVPArea"
  engine::Node* DefenceModeCanvas = nullptr;
  engine::Node* MiniGameCanvas = nullptr;
  engine::Node* MuGanGameCanvas = nullptr;
  engine::Node* PVP_Canvas = nullptr;
};

// What the mode views are built with: the scene, its camera, the interface layer on it
// ("Canvas") and the home screen's layer inside that ("MainCanvas"), and the home training
// loop (the body, its HP bar, the auto attack).
struct ModeViewParts {
  engine::Scene* scene = nullptr;
  engine::Node* camera = nullptr;
  engine::Node* canvas = nullptr;
  engine::Node* mainCanvas = nullptr;
  const training::TrainingLoop* loop = nullptr;
};

// Builds the areas, the layers and "GotoMINIgame" wired to the home screen's parts: the
// header ("WalletHeader", its stat row "TopCanvasLeft"), the home menus, the booster bar, the
// body and its HP bar. An error names the part that is missing and builds nothing.
base::Expected<ModeViews> BuildModeViews(const ModeViewParts& parts);

}  // namespace modes
