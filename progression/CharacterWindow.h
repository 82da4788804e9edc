#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
}
namespace training {
class HomeField;
}

namespace progression {

class CharacterManager;

// What the character window is made of, for the main scene and the tests.
struct CharacterWindow {
  CharacterManager* manager = nullptr;  // "CharacterManager"
  engine::Node* window = nullptr;       // "CharacterPopUp"
};

// Builds under canvas the character panel "CharacterManager" and its window "CharacterPopUp"
// (hidden): the character's picture in the equipped uniform and pet, its level with the
// level-up button "CharaLv_Btn", and three pages under their tabs, the seven uniforms
// ("Uniform0" ... "Uniform6"), the seven skills ("Skill0" ... "Skill6") and the five pets
// ("Pet0" ... "Pet4"), each row with its equip, buy or upgrade buttons; dresses the body
// (the home "Body") in the parts the uniforms and pets change, hidden while the knock-out
// pose (may be null) is shown; adds the home menu's button
// "CharacterBtn" that opens the window. The field must hold the save and the knock-out
// manager; an error says what is missing and builds nothing.
base::Expected<CharacterWindow> BuildCharacterWindow(engine::Node& canvas, engine::Node& body,
                                                     engine::Node* knockOutPose,
                                                     training::HomeField& field);

}  // namespace progression
