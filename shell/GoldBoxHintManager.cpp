/*
 * Fills a pop-up with the title and contents of one box from a fixed table, then shows it and
 * plays its opening clip. Opening clears isHideAnim and hiding sets it, which is how a repeated
 * close is told from the first.
 */
#include "shell/GoldBoxHintManager.h"

#include <string>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/PopUpObjectManager.h"

namespace shell {

void GoldBoxHintManager::EnterTheMiniGame(int index) {
  if (index < 0 || index >= static_cast<int>(kHints.size())) {
    engine::Refused("GoldBoxHintManager.EnterTheMiniGame",
                    "there is no gold box " + std::to_string(index));
    return;
  }
  auto* animator = motherObj ? motherObj->GetComponent<engine::Animator>() : nullptr;
  // Checked before anything is changed, so a tap while a clip plays leaves the texts and
  // isHideAnim as they were.
  if (animator && animator->isPlaying()) return;
  isHideAnim = false;
  const Hint& hint = kHints[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < 3 && i < iconObj.size(); ++i) {
    engine::SetShown(iconObj[i], i == static_cast<std::size_t>(index));
  }
  if (iconObj.size() > 3 && iconObj[3]) {
    engine::SetText(iconObj[3], std::string(hint.title));
    engine::SetText(iconObj[3]->parent(), std::string(hint.title));
  }
  // Bounded by both lists: with two labels only the first two texts are shown.
  for (std::size_t i = 0; i < TexObj0.size() && i < hint.texts.size(); ++i) {
    engine::SetText(TexObj0[i], std::string(hint.texts[i]));
  }
  engine::SetShown(motherObj, true);
  if (animator) {
    // A different speed left on the animator would otherwise carry over into this clip.
    animator->speed = 1.0f;
    engine::ReportIfFailed("GoldBoxHintManager.EnterTheMiniGame",
                           animator->Play(PopUpObjectManager::kOpenClip));
  }
}

void GoldBoxHintManager::HideMiniGame() {
  if (isHideAnim) return;
  isHideAnim = true;
  engine::SetShown(motherObj, false);
}

}  // namespace shell
