#pragma once

#include <functional>

#include "base/Expected.h"
#include "engine/Behaviour.h"

namespace shell {

class PopUpObjectManager;

// Sits on every lucky box that drops on the field (box.AddBehaviour<PopUPObjectLinker>() on the
// node with the box's button); a tap on the box opens its prize. It wires itself to the button,
// so the template adds no listener of its own; the box's builder says what opening it does to
// the box on the field.
class PopUPObjectLinker : public engine::Behaviour {
 public:
  PopUpObjectManager* popupManager = nullptr;  // found on the first tap
  // Called once the prize is drawn and its pop-up shown: takes the box off the field.
  std::function<void()> onOpened;

  // Draws the prize, opens the lucky-box pop-up and removes the box from the field. An error
  // (and the box stays) when there is no pop-up manager or wallet, or while the last box's
  // ad is still being paid.
  base::Status BoxClick();

  // Wires BoxClick to the box's own button (on the box's node).
  void Awake() override;
  // A pooled box lying again can be opened again.
  void OnEnable() override;

 private:
  bool opened_ = false;  // one prize per box lying on the field
};

}  // namespace shell
