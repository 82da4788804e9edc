/*
 * Gives the engine tests a behaviour that writes its lifecycle calls into a shared trace, and a
 * counter of live objects. Several probes can share one Trace, whose order is then the order of
 * calls across nodes. Tests set a probe's callbacks to act from inside a call; the event is
 * recorded first, so whatever the action causes comes after it.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"

namespace enginetest {

// What happened, in order, across every probe of a test.
struct Trace {
  std::vector<std::string> events;
  void Add(std::string event) { events.push_back(std::move(event)); }
  std::string Joined() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  void Clear() { events.clear(); }
};

// Records its lifecycle calls as "name.Hook" and runs optional test actions in them.
// Update and FixedUpdate are only recorded when asked, since they repeat every frame.
class Probe : public engine::Behaviour {
 public:
  // The trace must not be null, as the recording calls use it without a check.
  Probe(std::shared_ptr<Trace> trace, std::string name, bool recordFrames = false)
      : trace_(std::move(trace)), name_(std::move(name)), recordFrames_(recordFrames) {}

  // Empty by default and skipped when empty. A test may set them after the probe is added, but a
  // call made before that has passed without the action.
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onDestroy;
  std::function<void(Probe&, engine::Node&)> onTrigger;
  int updates = 0;
  int fixedUpdates = 0;

  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void OnDisable() override { trace_->Add(name_ + ".OnDisable"); }
  void Start() override { Hook("Start", onStart); }
  void Update() override {
    // Counted even when recordFrames_ is off, so a test can check the number of frames without
    // filling the trace.
    ++updates;
    if (recordFrames_) trace_->Add(name_ + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (recordFrames_) trace_->Add(name_ + ".FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void OnTriggerEnter(engine::Node& other) override {
    trace_->Add(name_ + ".OnTriggerEnter(" + other.name() + ")");
    if (onTrigger) onTrigger(*this, other);
  }
  void OnApplicationPause(bool paused) override {
    trace_->Add(name_ + ".OnApplicationPause(" + (paused ? "true" : "false") + ")");
  }
  void OnApplicationFocus(bool focused) override {
    trace_->Add(name_ + ".OnApplicationFocus(" + (focused ? "true" : "false") + ")");
  }
  void OnApplicationQuit() override { trace_->Add(name_ + ".OnApplicationQuit"); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

  Trace& trace() { return *trace_; }
  std::shared_ptr<Trace> sharedTrace() const { return trace_; }
  const std::string& name() const { return name_; }

 private:
  void Hook(const char* hook, const std::function<void(Probe&)>& action) {
    trace_->Add(name_ + "." + hook);
    if (action) action(*this);
  }

  std::shared_ptr<Trace> trace_;
  std::string name_;
  bool recordFrames_;
};

// Counts live instances, to see that routine frames are destroyed.
struct Sentinel {
  explicit Sentinel(std::shared_ptr<int> live) : live_(std::move(live)) { ++*live_; }
  // A copy would not count itself up, yet its destructor would count down, leaving the number too
  // low.
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel() { --*live_; }
  std::shared_ptr<int> live_;
};

}  // namespace enginetest
