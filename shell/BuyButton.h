#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Behaviour.h"

namespace engine {
struct Button;
class Node;
}  // namespace engine

namespace shell {

// Sits on a buy button that also repeats while held (the upgrade lines, the weapons, the
// flags). A tap buys once through `buy`, and two taps that reach the button in one tick still
// buy once. The release that ends a hold is no tap: the hold has bought already, and a last
// level that needs a fresh decision (a weapon's diamond maximum) must not come from it.
//
// Whoever repeats the purchase listens to the button's press and release; a press this
// button can no longer finish (the button is hidden or disabled, locked, the list under the
// finger scrolls, the game loses focus) gets its release here, so no hold outlives it.
class BuyButton : public engine::Behaviour {
 public:
  // A press held this long has become a hold.
  static constexpr double kHoldDelaySeconds = 0.3;

  explicit BuyButton(std::function<void()> buy) : buy_(std::move(buy)) {}

  // Makes node (already in its place, under its list if it has one) a buy button that calls
  // buy on a tap.
  static BuyButton& Attach(engine::Node& node, std::function<void()> buy);

  void OnDisable() override;
  void FixedUpdate() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  // True from a press until its release.
  bool isPressed() const { return pressed_; }

 private:
  void Pressed();
  void Released();
  void Tapped();
  void Hook(engine::Node& node);
  // Sends the release of a press that cannot go on.
  void LetGo();
  engine::Button* OwnButton() const;

  std::function<void()> buy_;
  bool pressed_ = false;
  bool cancelled_ = false;  // the press was let go of before the finger lifted
  bool lettingGo_ = false;
  double pressedAt_ = 0.0;
  // The tick whose click ends a hold or a let-go press, and so buys nothing.
  std::optional<std::uint64_t> noTapInFrame_;
  std::optional<std::uint64_t> lastTapFrame_;
  // The scroll list's listener may outlive this button; it checks the token first.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace shell
