#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Routine.h"

namespace engine {

class Game;
class Node;

// A piece of game logic attached to a node. The engine calls the hooks in tree order:
// Awake once on the first activation, OnEnable/OnDisable as the behaviour becomes active
// and enabled or stops being so, Start once before its first FixedUpdate or Update, and
// OnDestroy when the node goes (only for behaviours that were awake).
class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The engine's own FixedUpdate and Update only note that the class has none, so the engine
  // stops calling them; an override must not call them.
  virtual void FixedUpdate() { hasFixedUpdate_ = false; }
  virtual void Update() { hasUpdate_ = false; }
  virtual void OnTriggerEnter(Node& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  Node& node() const { return *node_; }
  Game& game() const;

  bool enabled() const { return enabled_; }
  // A disabled behaviour gets no Update or FixedUpdate; its routines keep running.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledState_; }
  bool isAwake() const { return awoken_; }
  bool isStarted() const { return started_; }

  // Runs the routine at once up to its first wait. Refused (an empty handle and a logged
  // error) while the node is inactive: hiding a node ends its routines.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  // Routines only; delayed calls stay.
  void StopAllRoutines();

  // Calls fn after the scaled delay. Delayed calls keep running while the node is hidden
  // and end with the behaviour or by CancelInvoke.
  RoutineHandle Invoke(std::function<void()> fn, double seconds, std::string name = {});
  // First call after delay, then every period seconds. A period that is not positive is
  // refused with a logged error.
  RoutineHandle InvokeRepeating(std::function<void()> fn, double delay, double period,
                                std::string name = {});
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name = {}) const;

 private:
  friend class Node;
  friend class Game;
  friend class LiveLists;
  friend class RoutineScheduler;
  template <class T>
  friend class SceneSingleton;

  // Non-null for the single instance of a class in its scene.
  virtual const std::type_info* InstanceType() const { return nullptr; }

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable called and not yet undone by OnDisable
  bool started_ = false;
  bool destroyed_ = false;
  bool listed_ = false;  // in the game's list of active and enabled behaviours
  bool hasFixedUpdate_ = true;
  bool hasUpdate_ = true;
  int routineCount_ = 0;
};

}  // namespace engine
