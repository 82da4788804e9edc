#include "shell/BuyButton.h"

#include <string>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"

namespace shell {

engine::Button* BuyButton::OwnButton() const { return node().GetComponent<engine::Button>(); }

BuyButton& BuyButton::Attach(engine::Node& node, std::function<void()> buy) {
  if (!node.HasComponent<engine::Button>()) node.AddComponent<engine::Button>();
  BuyButton& buyButton = node.AddBehaviour<BuyButton>(std::move(buy));
  buyButton.Hook(node);
  return buyButton;
}

// At once rather than when the button is first shown: the button's sound is given to buttons
// that already answer a tap.
void BuyButton::Hook(engine::Node& node) {
  engine::Button& button = *node.GetComponent<engine::Button>();
  button.onPress.AddListener([this] { Pressed(); });
  button.onRelease.AddListener([this] { Released(); });
  button.onClick.AddListener([this] { Tapped(); });
  // A finger that starts to scroll the list is no longer pressing the button under it.
  for (engine::Node* up = node.parent(); up; up = up->parent()) {
    auto* scroll = up->GetComponent<engine::ScrollArea>();
    if (!scroll) continue;
    std::weak_ptr<int> alive = alive_;
    scroll->onValueChanged.AddListener([this, alive](engine::Vec2) {
      if (!alive.expired()) LetGo();
    });
    break;
  }
}

void BuyButton::Pressed() {
  pressed_ = true;
  cancelled_ = false;
  pressedAt_ = game().time();
}

void BuyButton::Released() {
  if (lettingGo_ || (!pressed_ && !cancelled_)) return;
  const bool endsHold = cancelled_ || game().time() - pressedAt_ >= kHoldDelaySeconds - 1e-9;
  pressed_ = false;
  cancelled_ = false;
  if (endsHold) {
    noTapInFrame_ = game().frameCount();
  } else {
    noTapInFrame_.reset();
  }
}

void BuyButton::Tapped() {
  const std::uint64_t frame = game().frameCount();
  if (noTapInFrame_ == frame) {
    noTapInFrame_.reset();
    return;
  }
  if (lastTapFrame_ == frame) return;
  lastTapFrame_ = frame;
  if (buy_) buy_();
}

void BuyButton::LetGo() {
  if (!pressed_) return;
  pressed_ = false;
  cancelled_ = true;
  // Whoever repeats the purchase hears the release; this button's own end of the press comes
  // with the finger.
  lettingGo_ = true;
  if (engine::Button* button = OwnButton()) button->onRelease.Invoke();
  lettingGo_ = false;
}

void BuyButton::OnDisable() { LetGo(); }

void BuyButton::FixedUpdate() {
  if (!pressed_) return;
  const engine::Button* button = OwnButton();
  if (!button || !button->interactable) LetGo();
}

void BuyButton::OnApplicationFocus(bool focused) {
  if (!focused) LetGo();
}

void BuyButton::OnApplicationPause(bool paused) {
  if (paused) LetGo();
}

}  // namespace shell
