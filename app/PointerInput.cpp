#include "app/PointerInput.h"

#include <cmath>

namespace app {

PointerInput::PointerInput(engine::Game& game, Measure& measure) : game_(game), measure_(measure) {
  game_.SetHitTest(
      [this](engine::Scene&, engine::Vec2 point) { return HitTestButton(game_, measure_, point); });
}

PointerInput::~PointerInput() { game_.SetHitTest({}); }

void PointerInput::Down(engine::Vec2 screenPoint) {
  // The target is fixed now, on the screen the player touched, not after a drag that
  // follows in the same frame has moved the list.
  const Layout layout = BuildLayout(game_, measure_);
  engine::Node* button = TopmostAt(layout.buttons, screenPoint);
  engine::Node* scroll = TopmostAt(layout.scrollAreas, screenPoint);
  pointerButton_ = button ? button->id() : 0;
  if (button) {
    held_.insert(pointerButton_);
    game_.QueuePress(*button);
  }
  scroll_ = scroll ? scroll->id() : 0;
  downAt_ = last_ = screenPoint;
  down_ = true;
  dragging_ = false;
}

void PointerInput::Move(engine::Vec2 screenPoint) {
  if (!down_) return;
  const engine::Vec2 previous = last_;
  last_ = screenPoint;
  if (scroll_ == 0) return;
  if (!dragging_) {
    if (std::hypot(screenPoint.x - downAt_.x, screenPoint.y - downAt_.y) < kDragThreshold) return;
    // From here on the gesture scrolls the list instead of pressing the button under it.
    dragging_ = true;
    held_.erase(pointerButton_);
  }
  engine::Node* node = game_.FindNode(scroll_);
  engine::ScrollArea* area = node ? node->GetComponent<engine::ScrollArea>() : nullptr;
  if (!area) return;
  const engine::Vec2 scale = node->WorldScale();
  const float sx = std::fabs(scale.x) > 0.0f ? std::fabs(scale.x) : 1.0f;
  const float sy = std::fabs(scale.y) > 0.0f ? std::fabs(scale.y) : 1.0f;
  // The content follows the finger: up the screen raises the offset.
  area->Drag({-(screenPoint.x - previous.x) / sx, -(screenPoint.y - previous.y) / sy});
}

void PointerInput::Up(engine::Vec2 screenPoint) {
  if (!down_) return;
  held_.erase(pointerButton_);
  if (engine::Node* pressed = game_.FindNode(pointerButton_)) {
    // The release always reaches the pressed button; the click only when the pointer is
    // let go over it without having dragged.
    game_.QueueRelease(*pressed);
    if (!dragging_ && HitTestButton(game_, measure_, screenPoint) == pressed) {
      game_.QueueClick(*pressed);
    }
  }
  down_ = false;
  dragging_ = false;
  pointerButton_ = 0;
  scroll_ = 0;
}

}  // namespace app
