#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Time.h"

namespace engine {

class RoutineScheduler;

namespace detail {

// Shared between a running routine and the handles given out for it; outlives both, so a
// handle kept after the routine ended (or after its game was destroyed) is still safe.
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;  // null once the routine ended
  void* entry = nullptr;                  // the scheduler's record of it
};

}  // namespace detail

// What a suspended routine waits for.
struct WaitFor {
  enum class Kind { Nothing, NextFrame, NextFixedStep, Seconds, RealSeconds, Until, Routine };
  Kind kind = Kind::Nothing;
  Micros duration = 0;
  std::function<bool()> condition;
  std::shared_ptr<detail::RoutineState> child;

  // A wait for a frame, a step or a time. The scheduler empties the condition and the child
  // each time it takes a wait over, so only these two need setting.
  void Set(Kind waitKind, Micros waitDuration) {
    kind = waitKind;
    duration = waitDuration;
  }
};

// The return type of a timed routine: a C++20 coroutine the scheduler runs. Write them as
// member functions or free functions taking their arguments by value; a routine must not
// hold references to locals of whoever started it.
class Routine {
 public:
  struct promise_type {
    WaitFor wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Gives the frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {

struct SuspendFor {
  WaitFor wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes in the frame after the current one (after its behaviours' Update).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait.Set(WaitFor::Kind::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

// Resumes after the FixedUpdate of the next fixed step.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait.Set(WaitFor::Kind::NextFixedStep, 0);
  }
  void await_resume() const noexcept {}
};

// Scaled game time: resumes on the first frame at or after the moment, never in the frame
// it started waiting. A time scale of 0 holds it.
struct Seconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait.Set(WaitFor::Kind::Seconds, SecondsToMicros(seconds));
  }
  void await_resume() const noexcept {}
};

// Unscaled time: runs on while the game is paused by a time scale of 0.
struct RealSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait.Set(WaitFor::Kind::RealSeconds, SecondsToMicros(seconds));
  }
  void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise checks it once a frame,
// after Update. An empty condition counts as met.
class Until {
 public:
  // g++ 12 destroys a brace-initialised temporary inside a co_await expression twice. A
  // condition written in place must therefore hold only trivially destructible captures
  // (this, pointers, numbers); a condition holding more (a shared_ptr, a string) has to be
  // named first: auto ready = [flag] { return *flag; }; co_await Until{ready};
  template <class F>
  explicit Until(F&& condition) : condition_(std::forward<F>(condition)) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "Until{...} written in place may only capture this, pointers or numbers; "
        "name a condition that captures more before awaiting it");
  }
  bool await_ready() const { return !condition_ || condition_(); }
  void await_suspend(Routine::Handle handle) {
    handle.promise().wait = WaitFor{WaitFor::Kind::Until, 0, std::move(condition_), {}};
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

// The awaitables above are brace-initialised in co_await expressions; see Until for why
// they must stay trivially destructible.
static_assert(std::is_trivially_destructible_v<NextFrame> &&
              std::is_trivially_destructible_v<NextFixedStep> &&
              std::is_trivially_destructible_v<Seconds> &&
              std::is_trivially_destructible_v<RealSeconds>);

// Refers to a started routine. Copyable; stopping through any copy stops the routine.
// Awaiting a handle inside another routine waits until that routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  bool IsRunning() const { return state_ && state_->scheduler != nullptr; }
  // Ends the routine now, destroying its frame; a routine stopping itself ends at its next
  // suspension. Harmless on an ended routine.
  void Stop();

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle handle) const {
    handle.promise().wait = WaitFor{WaitFor::Kind::Routine, 0, {}, state_};
  }
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace engine
