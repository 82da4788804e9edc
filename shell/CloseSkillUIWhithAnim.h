#pragma once

#include "core/PlayerPrefsManager.h"
#include "engine/Behaviour.h"

namespace shell {

// Opens and closes the skill panel (its own node) with the panel's clips. While the game
// plays an interface animation of its own (isUIAinmPlay) the panel stays as it is.
class CloseSkillUIWhithAnim : public engine::Behaviour {
 public:
  static constexpr double kHideDelaySeconds = 0.2;

  explicit CloseSkillUIWhithAnim(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  void ShowUIAnim();
  void HideUIAnim();

 private:
  void PlayClip(const char* clip);

  core::PlayerPrefsManager& prefs_;
};

}  // namespace shell
