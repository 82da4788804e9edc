#pragma once

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace shell {

// A diagnostic " Play" button: replays the player's and, a moment later, the enemy's clip
// and restarts the effect.
class Button_EffectPlay3 : public engine::Behaviour {
 public:
  static constexpr double kEnemyDelaySeconds = 0.3;

  // Adds the button as a child named "Play".
  void Awake() override;
  void Play();

  engine::Node* Player = nullptr;
  engine::Node* Enemy = nullptr;
  engine::Node* Effect = nullptr;

 private:
  static void Replay(engine::Node* node);
};

}  // namespace shell
