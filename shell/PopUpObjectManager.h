#pragma once

#include <string>
#include <string_view>

#include "core/DoubleToStringNum.h"
#include "core/Expected.h"
#include "engine/SceneSingleton.h"

namespace engine {
class Node;
}

namespace shell {

// The owner of the main scene's pop-ups and short messages. ShowWarnnigProcess is the game's
// one message channel to the player: a text shown for a second.
class PopUpObjectManager : public engine::SceneSingleton<PopUpObjectManager> {
 public:
  core::DoubleToStringNum dts;
  // The small "+ gold" note over the gold counter; its first child's first child is the label.
  engine::Node* GettingGoldMessege = nullptr;
  // The one-second message box; the first text label below it shows the message.
  engine::Node* WarnningPopUP = nullptr;

  void Awake() override;

  // Shows the text for one second. A new message replaces the one on screen and gets its
  // own full second.
  void ShowWarnnigProcess(std::string_view text);
  void HIdeWarnnigProcess();
  // " + 1.234A" over the gold counter for one second.
  void GettingGoldMessage(double getGold);
  void HIdeGoldProcess();

 private:
  static constexpr std::string_view kHideWarnning = "HIdeWarnnigProcess";
  static constexpr std::string_view kHideGold = "HIdeGoldProcess";
};

// Builds the manager's node "PopUpObjectManager" and the message nodes under parent:
// "WarnningPopUP" (label "WarnningText") and "GettingGoldMessege" (label "GettingGoldText"
// two levels down), and wires them. The message box starts hidden.
core::Expected<PopUpObjectManager*> BuildPopUpObjectManager(engine::Node& parent);

}  // namespace shell
