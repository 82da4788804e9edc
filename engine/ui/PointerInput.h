#pragma once

#include <unordered_set>

#include "engine/Game.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

// Turns pointer presses, moves and releases at screen points into the engine's input:
// press, release and click of the button a tap reaches (see BuildLayout), drags of the
// scroll area under the pointer. It also installs the same hit test for the engine's own
// pointer events, and remembers which buttons are held, for their pressed look. Hit tests
// read the layout of the last frame from the cache.
class PointerInput {
 public:
  // A drag shorter than this is still a tap.
  static constexpr float kDragThreshold = 12.0f;

  PointerInput(Game& game, LayoutCache& layouts);
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;
  ~PointerInput();

  // Returns the button the press reached, or null.
  Node* Down(Vec2 screenPoint);
  void Move(Vec2 screenPoint);
  void Up(Vec2 screenPoint);

  // A press or release by name from a script; only the look follows it here.
  void Hold(NodeId node) { held_.insert(node); }
  void Unhold(NodeId node) { held_.erase(node); }

  const std::unordered_set<NodeId>& held() const { return held_; }
  bool dragging() const { return dragging_; }

 private:
  Game& game_;
  LayoutCache& layouts_;
  std::unordered_set<NodeId> held_;
  NodeId pointerButton_ = 0;
  NodeId scroll_ = 0;
  Vec2 downAt_;
  Vec2 last_;
  bool down_ = false;
  bool dragging_ = false;
};

}  // namespace engine::ui
