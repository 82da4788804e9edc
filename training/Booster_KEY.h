#pragma once

#include <cstdint>

#include "engine/Behaviour.h"

namespace core {
class GameClock;
}
namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace training {

class HomeField;

// Key regeneration: once a mode has spent a key, one key comes back every 300 s until there
// are 20. The moment of the next key is kept in the save ("Booster_KEY"): a regeneration that
// ran out while the game was closed fills the keys up at the next start.
class Booster_KEY : public engine::Behaviour {
 public:
  static constexpr std::int32_t kFull = 20;
  static constexpr double kSecondsPerKey = 300.0;

  // field and clock must outlive the behaviour.
  Booster_KEY(HomeField& field, core::GameClock& clock) : field_(field), clock_(clock) {}

  engine::Node* view = nullptr;                // on screen: child 1 is the timer text
  std::int64_t unbiasedTimerEndTimestamp = 0;  // the next key, microseconds since 1970
  double unbiasedRemaining = 0.0;              // seconds
  bool isTimerOn = false;

  void FixedUpdate() override;
  // A mode spent a key: the regeneration starts, unless it runs or the keys are full.
  void KeyTimerStart();

 private:
  // What the booster does once the saved data are ready: a pending key is picked up, one
  // that came due while the game was closed fills the keys.
  void Begin();
  void Regenerate(std::int64_t now);
  void Stop();
  engine::TextLabel* Timer() const;
  void ShowTimer() const;

  HomeField& field_;
  core::GameClock& clock_;
  bool begun_ = false;
};

}  // namespace training
