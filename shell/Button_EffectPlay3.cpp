/*
 * Puts a button in the scene that restarts the current clips of two nodes, one at once and the
 * other after a delay, when it also switches an effect node off and on.
 */
#include "shell/Button_EffectPlay3.h"

#include "engine/Node.h"

namespace shell {

void Button_EffectPlay3::Awake() {
  engine::Node& play = node().AddChild("Play");
  play.transform.localPosition = {20.0f, 40.0f, 0.0f};
  play.AddComponent<engine::TextLabel>().text = " Play";
  play.AddComponent<engine::Button>().onClick.AddListener([this] { Play(); });
}

// The clip the node's animator was set to play: its default one.
void Button_EffectPlay3::Replay(engine::Node* node) {
  if (!node) return;
  engine::Animator* animator = node->GetComponent<engine::Animator>();
  if (!animator || animator->currentClip().empty()) return;
  const std::string clip = animator->currentClip();
  (void)animator->Play(clip, 0.0f);
}

void Button_EffectPlay3::Play() {
  Replay(Player);
  Invoke(
      [this] {
        Replay(Enemy);
        if (Effect) {
          // Off first, so that switching it on is a fresh activation even when the effect was
          // already showing.
          Effect->SetActive(false);
          Effect->SetActive(true);
        }
      },
      kEnemyDelaySeconds, "EnemyPlay");
}

}  // namespace shell
