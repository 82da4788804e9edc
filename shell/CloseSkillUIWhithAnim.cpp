/*
 * Shows a node with its opening clip, or plays its closing clip and hides the node after a delay;
 * both requests are dropped while prefs_.isUIAinmPlay is set.
 */
#include "shell/CloseSkillUIWhithAnim.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {

void CloseSkillUIWhithAnim::PlayClip(const char* clip) {
  engine::Animator* animator = node().GetComponent<engine::Animator>();
  if (!animator) {
    engine::LogError("skill panel \"" + node().Path() + "\" has no animator");
    return;
  }
  if (base::Status played = animator->Play(clip, 0.0f); !played) {
    engine::LogError("skill panel: " + played.error().message);
  }
}

void CloseSkillUIWhithAnim::ShowUIAnim() {
  if (prefs_.isUIAinmPlay) return;
  // A hide still pending from a recent close would otherwise switch off the panel being opened.
  CancelInvoke("HideSkillPanel");
  node().SetActive(true);
  PlayClip("OpenSkillBack");
}

void CloseSkillUIWhithAnim::HideUIAnim() {
  if (prefs_.isUIAinmPlay) return;
  PlayClip("CloseSkillBack");
  Invoke([this] { node().SetActive(false); }, kHideDelaySeconds, "HideSkillPanel");
}

}  // namespace shell
