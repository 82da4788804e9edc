#pragma once

#include <unordered_set>

#include "app/Layout.h"
#include "engine/Game.h"

namespace app {

// Turns pointer presses, moves and releases at screen points into the engine's input:
// press, release and click of the topmost interactable button, drags of the scroll area
// under the pointer. It also installs the same hit test for the engine's own pointer
// events.
// It also remembers which buttons are held, for their pressed look.
class PointerInput {
 public:
  // A drag shorter than this is still a tap.
  static constexpr float kDragThreshold = 12.0f;

  PointerInput(engine::Game& game, Measure& measure);
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;
  ~PointerInput();

  void Down(engine::Vec2 screenPoint);
  void Move(engine::Vec2 screenPoint);
  void Up(engine::Vec2 screenPoint);

  // A press or release by name from a script; only the look follows it here.
  void Hold(engine::NodeId node) { held_.insert(node); }
  void Unhold(engine::NodeId node) { held_.erase(node); }

  const std::unordered_set<engine::NodeId>& held() const { return held_; }
  bool dragging() const { return dragging_; }

 private:
  engine::Game& game_;
  Measure& measure_;
  std::unordered_set<engine::NodeId> held_;
  engine::NodeId pointerButton_ = 0;
  engine::NodeId scroll_ = 0;
  engine::Vec2 downAt_;
  engine::Vec2 last_;
  bool down_ = false;
  bool dragging_ = false;
};

}  // namespace app
