#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}

namespace online {

// The wait overlay "IN_APP" as the online chains share it: up while any of them holds it.
// An ad or a purchase shows and hides the same node by itself; the chains never hide it
// under one another.
class WaitOverlay {
 public:
  explicit WaitOverlay(engine::Node* overlay) : overlay_(overlay) {}
  void Hold();
  void Release();
  int holders() const { return holders_; }

 private:
  engine::Node* overlay_;
  int holders_ = 0;
};

// One chain of online calls (a login, a cloud save, a coupon, a claim): at most one run at a
// time, and a press that would start another while it runs is ignored. A run may hold the
// wait overlay; it lets go on every end path: its own end, or the time-out 15 s of real time
// after it began, after which its late answers find the run no longer current and are
// dropped.
class Chain {
 public:
  static constexpr double kTimeOutSeconds = 15.0;

  explicit Chain(std::string name) : name_(std::move(name)) {}
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  ~Chain();

  // Begins a run on the owner's clock and returns its number, or 0 (and nothing changes)
  // while a run is under way. With an overlay the run holds it; onTimeOut runs if the time-out
  // ends it.
  std::uint64_t Begin(engine::Behaviour& owner, WaitOverlay* overlay,
                      std::function<void()> onTimeOut = {});
  // Ends the run under way, if any, and begins a new one (a ranking tab replacing another).
  std::uint64_t Restart(engine::Behaviour& owner, WaitOverlay* overlay,
                        std::function<void()> onTimeOut = {});
  // True while the run is the one under way: its answers may still act.
  bool IsCurrent(std::uint64_t run) const { return running_ && run == run_; }
  bool running() const { return running_; }
  // Ends the run; false (and nothing done) when it is not the one under way.
  bool End(std::uint64_t run);
  // Ends whatever run is under way (the player closed its window).
  void Cancel() {
    if (running_) Finish();
  }

  const std::string& name() const { return name_; }

 private:
  friend engine::Routine ChainTimeOut(Chain* chain, std::uint64_t run);
  void TimedOut(std::uint64_t run);
  void Finish(bool fromTimer = false);

  std::string name_;
  std::uint64_t run_ = 0;
  bool running_ = false;
  WaitOverlay* overlay_ = nullptr;
  std::function<void()> onTimeOut_;
  engine::RoutineHandle timer_;
};

// A callback of an online call made by a behaviour, which a scene change may have destroyed
// by the time the answer arrives: the call runs only while the token lives.
template <class Fn>
auto WhileAlive(const std::shared_ptr<char>& token, Fn fn) {
  return [alive = std::weak_ptr<char>(token), fn = std::move(fn)](auto&&... args) mutable {
    if (alive.expired()) return;
    fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace online
