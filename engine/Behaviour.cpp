/*
 * Gives game logic its enabled switch, routines and delayed calls by passing the work to the Game
 * that its node belongs to. A delayed call is itself a small coroutine around the callback,
 * started with this behaviour as owner and marked DelayedCall, so the scheduler's filters can stop
 * it apart from ordinary routines.
 */
#include "engine/Behaviour.h"

#include <utility>

#include "engine/Game.h"
#include "engine/Node.h"

namespace engine {

namespace {

// The callback is taken by value so that the coroutine keeps its own copy across the wait; a
// reference could dangle by then.
Routine CallLater(std::function<void()> fn, double seconds) {
  co_await Seconds{seconds};
  fn();
}

// The loop has no exit of its own and runs until it is stopped. Delay 1 and period 2 give waits of
// 1, 2, 2 and so on.
Routine CallRepeatedly(std::function<void()> fn, double delay, double period) {
  co_await Seconds{delay};
  for (;;) {
    fn();
    co_await Seconds{period};
  }
}

}  // namespace

// The game's lists and the scheduler know this object by address, so it must leave both before its
// memory goes.
Behaviour::~Behaviour() {
  if (node_ && listed_) node_->game().lists_.Forget(*this);
  if (node_ && routineCount_ > 0) {
    node_->game().scheduler().StopOwned(*this, RoutineScheduler::Filter::All);
  }
}

Game& Behaviour::game() const { return node_->game(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is set before the sync; without a node it is merely stored.
  if (node_) node_->game().SyncBehaviour(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!node_ || !game().IsLive(*node_) || !node_->activeInHierarchy() || destroyed_) {
    game().log().Error("cannot start a routine on \"" + (node_ ? node_->Path() : std::string()) +
                       "\": the object is inactive or destroyed");
    return {};
  }
  return game().scheduler().Start(std::move(routine), this);
}

void Behaviour::StopAllRoutines() {
  game().scheduler().StopOwned(*this, RoutineScheduler::Filter::Routines);
}

RoutineHandle Behaviour::Invoke(std::function<void()> fn, double seconds, std::string name) {
  if (!fn || node_->isPendingDestroy() || destroyed_) return {};
  return game().scheduler().Start(CallLater(std::move(fn), seconds), this,
                                  RoutineScheduler::Kind::DelayedCall, std::move(name));
}

RoutineHandle Behaviour::InvokeRepeating(std::function<void()> fn, double delay, double period,
                                         std::string name) {
  // Written as a negation so that NaN is refused as well, which `period <= 0.0` would let through.
  if (!(period > 0.0)) {
    game().log().Error("InvokeRepeating \"" + name + "\" on \"" + node_->Path() +
                       "\" needs a positive period");
    return {};
  }
  if (!fn || node_->isPendingDestroy() || destroyed_) return {};
  return game().scheduler().Start(CallRepeatedly(std::move(fn), delay, period), this,
                                  RoutineScheduler::Kind::DelayedCall, std::move(name));
}

void Behaviour::CancelInvoke() {
  game().scheduler().StopOwned(*this, RoutineScheduler::Filter::DelayedCalls);
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (name.empty()) return;  // an unnamed cancel would otherwise cancel everything
  game().scheduler().StopOwned(*this, RoutineScheduler::Filter::DelayedCalls, name);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  return game().scheduler().HasOwned(*this, RoutineScheduler::Filter::DelayedCalls, name);
}

}  // namespace engine
