#pragma once

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}
namespace platform {
class MobileKit;
}

namespace training {

class HomeField;

// The idle screen: a panel that slides down over the home screen (about 0.2 s) while the
// player leaves the game training by itself, with the banner ad along the top unless the VIP
// package waives ads, and slides back up (about 0.1 s) when the player returns.
class IdleManager : public engine::Behaviour {
 public:
  static constexpr float kInRate = 5.0f;  // of the way per second
  static constexpr float kOutRate = 10.0f;

  // field must outlive the manager; kit may be null (no banner in this build).
  IdleManager(HomeField& field, platform::MobileKit* kit) : field_(field), kit_(kit) {}

  engine::Node* DisabledIdle_pos = nullptr;  // where the panel waits, above the screen
  engine::Node* AbledIdle_pos = nullptr;     // where it covers the screen
  engine::Node* IdlePanel = nullptr;         // what slides; hidden while it waits
  engine::RoutineHandle moveRoutine;

  void IdleMode_On();
  void IdleMode_Off();

 private:
  engine::Routine Slide(engine::Node* from, engine::Node* to, float rate, bool in);

  HomeField& field_;
  platform::MobileKit* kit_;
};

}  // namespace training
