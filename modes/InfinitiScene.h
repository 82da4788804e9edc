#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
}
namespace training {
struct TrainingLoop;
}

namespace modes {

class InfinitiMode;
struct ModeViews;

// What the endurance run is built with: the mode views (its area, the view switch), the home
// training loop (the thrower, the key regeneration, the field) and the interface layers.
struct InfinitiParts {
  const ModeViews* views = nullptr;
  const training::TrainingLoop* loop = nullptr;
  engine::Node* canvas = nullptr;      // the interface layer on the camera
  engine::Node* mainCanvas = nullptr;  // the home screen's layer (the side column)
};

// Builds the endurance run: in its area "InfinitiArea", the body "InfiBody" with its hit
// volume "InfinitiVolume" (tag "infiniti"), the HP bar "InfiHP_Bar" (text "InfiHP_Text"),
// the seven run lamps "InfiLeft" and the ring "InfiBlank", the thrower's launch points
// "InfinitiPunchPos" moved there and a camera shaker; on the canvas the entry pop-up
// "InfiEnterPop" (enter "InfiEnterBtn", skip "SkipGameBtn" with its lock "SkipGameLock",
// close "InfiEnterCloseBtn") and the give-up button "InfiEndBtn"; the door "InfiBtn" on the
// home side column, which opens the grade list "Infiniti_PopUP", whose grade buttons it wires;
// and the mode "InfinitiMode". An error names what is missing and builds nothing.
base::Expected<InfinitiMode*> BuildInfinitiMode(const InfinitiParts& parts);

}  // namespace modes
