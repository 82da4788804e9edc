#include "engine/ui/PointerInput.h"

#include <cmath>

namespace engine::ui {

PointerInput::PointerInput(Game& game, LayoutCache& layouts) : game_(game), layouts_(layouts) {
  game_.SetHitTest(
      [this](Scene&, Vec2 point) { return TargetAt(layouts_.Current(game_), point).button; });
}

PointerInput::~PointerInput() { game_.SetHitTest({}); }

Node* PointerInput::Down(Vec2 screenPoint) {
  // The target is fixed now, on the screen the player touched, not after a drag that
  // follows in the same frame has moved the list.
  const Layout& layout = layouts_.Current(game_);
  Node* button = TargetAt(layout, screenPoint).button;
  Node* scroll = ScrollAreaAt(layout, screenPoint);
  pointerButton_ = button ? button->id() : 0;
  if (button) {
    held_.insert(pointerButton_);
    game_.QueuePress(*button);
  }
  scroll_ = scroll ? scroll->id() : 0;
  downAt_ = last_ = screenPoint;
  down_ = true;
  dragging_ = false;
  return button;
}

void PointerInput::Move(Vec2 screenPoint) {
  if (!down_) return;
  const Vec2 previous = last_;
  last_ = screenPoint;
  if (scroll_ == 0) return;
  if (!dragging_) {
    if (std::hypot(screenPoint.x - downAt_.x, screenPoint.y - downAt_.y) < kDragThreshold) return;
    // From here on the gesture scrolls the list instead of pressing the button under it.
    dragging_ = true;
    held_.erase(pointerButton_);
  }
  Node* node = game_.FindNode(scroll_);
  ScrollArea* area = node ? node->GetComponent<ScrollArea>() : nullptr;
  if (!area) return;
  const Vec2 scale = node->WorldScale();
  const float sx = std::fabs(scale.x) > 0.0f ? std::fabs(scale.x) : 1.0f;
  const float sy = std::fabs(scale.y) > 0.0f ? std::fabs(scale.y) : 1.0f;
  // The content follows the finger: up the screen raises the offset.
  area->Drag({-(screenPoint.x - previous.x) / sx, -(screenPoint.y - previous.y) / sy});
  layouts_.Invalidate();  // the list moved outside the game's code
}

void PointerInput::Up(Vec2 screenPoint) {
  if (!down_) return;
  held_.erase(pointerButton_);
  if (Node* pressed = game_.FindNode(pointerButton_)) {
    // The release always reaches the pressed button; the click only when the pointer is
    // let go over it without having dragged.
    game_.QueueRelease(*pressed);
    if (!dragging_ && TargetAt(layouts_.Current(game_), screenPoint).button == pressed) {
      game_.QueueClick(*pressed);
    }
  }
  down_ = false;
  dragging_ = false;
  pointerButton_ = 0;
  scroll_ = 0;
}

}  // namespace engine::ui
