#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace training {

// The hold-to-repeat state of a panel's N buy buttons, numbered 1 ... N: a press starts the
// hold of its button `delay` seconds later (InvoDown), a release ends it or cancels the start;
// every fixed step the panel buys once for each button held. A number outside 1 ... N is
// ignored.
template <int N>
class HeldButtons {
 public:
  // The press of button n; the owner runs the delayed start.
  void BtnDown(engine::Behaviour& owner, int n, double delay) {
    if (!InRange(n)) return;
    starts_[n - 1].Stop();
    starts_[n - 1] = owner.Invoke([this, n] { InvoDown(n); }, delay);
  }
  void InvoDown(int n) {
    if (InRange(n)) isBtnDown[n - 1] = true;
  }
  void BtnUP(int n) {
    if (!InRange(n)) return;
    starts_[n - 1].Stop();
    isBtnDown[n - 1] = false;
  }
  bool IsHeld(int n) const { return InRange(n) && isBtnDown[n - 1]; }

  // isBtnDown1 ... isBtnDownN: button n at index n - 1.
  std::array<bool, N> isBtnDown{};

 private:
  static bool InRange(int n) { return n >= 1 && n <= N; }

  std::array<engine::RoutineHandle, N> starts_;
};

}  // namespace training
