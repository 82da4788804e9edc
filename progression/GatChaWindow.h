#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
}
namespace training {
class HomeField;
}

namespace progression {

class ArtifactPopManager;
class GatChaManager;

// What the artifact window is made of, for the main scene and the tests.
struct GatChaWindow {
  GatChaManager* manager = nullptr;       // "GatChaManager"
  engine::Node* window = nullptr;         // "GatChaPopUp"
  ArtifactPopManager* drawPop = nullptr;  // "ArtifactPop": the results of bought draws
  ArtifactPopManager* boxPop = nullptr;   // "RanArtiPop": the free draw of an artifact box
};

// Builds under canvas the artifact gacha "GatChaManager", its window "GatChaPopUp" (hidden)
// with the single and eleven-draw buttons "GatCha1Btn" and "GatCha11Btn" (their covers
// "Gat_01", "Gat_11" and all-collected images), the seventeen artifact rows "Artifact1" ...
// "Artifact17" with their level and effect texts "Arti01_Lv", "Arti01_Effect" ..., the two
// result pop-ups, and the home menu's button "GatChaBtn" that opens the window. The field must
// hold the save; an error says what is missing and builds nothing.
base::Expected<GatChaWindow> BuildGatChaWindow(engine::Node& canvas, training::HomeField& field);

}  // namespace progression
