/*
 * Shows and hides the booster window and, on each Update, matches the offer buttons to their
 * buffs. Opening runs Update at once, so the buttons are current when the window appears. The
 * three arrays share one index: a buff, its offer and its owned mark sit at the same position.
 */
#include "training/BoosterWindow.h"

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "training/TimedBuff.h"

namespace training {

void BoosterWindow::OpenPopUP() {
  node().SetActive(true);
  Update();
}

void BoosterWindow::ClosePopUP() { node().SetActive(false); }

void BoosterWindow::Update() {
  for (std::size_t i = 0; i < buffs.size(); ++i) {
    if (!buffs[i]) continue;
    const bool forGood = buffs[i]->isOwnedForGood();
    engine::SetShown(offers[i], !forGood);
    engine::SetShown(owned[i], forGood);
    auto* button = offers[i] ? offers[i]->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    button->interactable = buffs[i]->offerOpens();
    if (auto* image = offers[i]->GetComponent<engine::Image>()) {
      image->sprite = button->interactable ? "btn_normal" : "btn_disabled";
    }
  }
}

}  // namespace training
