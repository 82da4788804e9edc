#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/Expected.h"
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/LiveLists.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class Game;

// Builds a scene's content; returns an error (usually SceneRefs::Check()) when the scene
// cannot work.
using SceneBuilder = std::function<base::Status(Scene&)>;
// Builds one copy of a pooled object under the given root node.
using TemplateBuilder = std::function<base::Status(Node& root)>;
// The physics layer's part of a fixed step: move bodies, then report trigger entries.
using PhysicsStep = std::function<void(Game&, Micros step)>;
// The app's hit test: the node under a screen point, or null.
using HitTest = std::function<Node*(Scene&, Vec2 point)>;

// A scene being loaded in the background. Progress climbs to 0.9 while the scene is built;
// it is activated (progress 1, done) at the end of the first tick in which
// allowSceneActivation is true.
class SceneLoad {
 public:
  const std::string& sceneName() const { return sceneName_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // The reason the load failed; the old scene then stays.
  const std::optional<base::Error>& error() const { return error_; }

  bool allowSceneActivation = true;

 private:
  friend class Game;
  std::string sceneName_;
  float progress_ = 0.0f;
  bool done_ = false;
  int framesLoaded_ = 0;
  std::optional<base::Error> error_;
};

// One running game: its active scene and surviving objects, its clocks, input queue,
// random generator, routines and log. Nothing is global, so any number of games can run in
// one process; the engine makes a game current while it runs that game's code.
class Game {
 public:
  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  // Scenes ----------------------------------------------------------------------------
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Destroys the active scene (surviving objects apart) and builds the named one. Called
  // from inside the game's code the switch happens when that code is done (at the end of
  // the tick during a tick). Unknown names and failed builds are errors; the old scene
  // then stays.
  base::Status LoadScene(std::string_view name);
  // LoadScene of the active scene by its own name, so that everything in it starts again
  // (a restored or reset save). An error when no scene is active.
  base::Status ReloadActiveScene();
  base::Expected<std::shared_ptr<SceneLoad>> LoadSceneAsync(std::string_view name);
  // Frames a background load takes to build (default 3), so loading screens see progress.
  void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }
  Scene* activeScene() const { return activeScene_.get(); }
  // Keeps a top object of the active scene through scene changes.
  base::Status DontDestroyOnLoad(Node& node);
  Node& persistentRoot() { return *persistentRoot_; }
  // The active scene's node by path or name, then the surviving objects'.
  Node* Find(std::string_view nameOrPath);

  // Destroys the node and its subtree: at once when no game code is running, else at the
  // end of the current phase, so a callback may destroy anything, itself included.
  void Destroy(Node& node);
  Node* FindNode(NodeId id) const;
  // Nodes constructed so far, to check that warm pools build nothing.
  std::uint64_t nodesCreated() const { return nodesCreated_; }
  // Moves on whenever the game's code may have changed what is shown: each tick, input
  // dispatch, scene load, activation or destruction. While it stands still a layout of the
  // scene stays valid. Fields written from outside the game's code are not counted.
  std::uint64_t changeStamp() const { return changeStamp_; }

  // Pools -----------------------------------------------------------------------------
  void RegisterTemplate(std::string name, TemplateBuilder builder);
  bool HasTemplate(std::string_view name) const;
  // The active scene's pool.
  ObjectPool* pool();

  // Time ------------------------------------------------------------------------------
  // One frame: input → fixed steps due (physics, triggers, FixedUpdate, routines waiting
  // for a fixed step) → Start and Update → routines waiting for a frame or time → scene
  // switches. Negative deltas count as 0.
  void Tick(Micros realDelta);
  // One frame of 1/targetFrameRate seconds on a virtual clock whose frames sum exactly.
  void Step();
  // Frames until the virtual clock has moved on by at least seconds.
  void Advance(double seconds);
  // Called at the very end of every tick, after the scene switches, in the order added: where
  // the save commits what the tick wrote, before anything of the tick is drawn. The id
  // returned removes the hook.
  std::size_t AddTickEndHook(std::function<void()> hook);
  void RemoveTickEndHook(std::size_t id);

  const Clocks& clocks() const { return clocks_; }
  double time() const { return MicrosToSeconds(clocks_.time); }
  double unscaledTime() const { return MicrosToSeconds(clocks_.unscaledTime); }
  double deltaTime() const { return MicrosToSeconds(clocks_.deltaTime); }
  double unscaledDeltaTime() const { return MicrosToSeconds(clocks_.unscaledDeltaTime); }
  double fixedDeltaTime() const { return MicrosToSeconds(kFixedStepMicros); }
  std::uint64_t frameCount() const { return clocks_.frame; }
  std::uint64_t fixedStepCount() const { return clocks_.fixedStep; }
  // Game time the fixed steps skipped after stalls.
  Micros droppedLagMicros() const { return droppedLag_; }

  double timeScale() const { return timeScale_; }
  // 0 pauses scaled time; negative or non-finite scales are refused.
  base::Status SetTimeScale(double scale);
  int targetFrameRate() const { return targetFrameRate_; }
  base::Status SetTargetFrameRate(int framesPerSecond);
  // Whether the screen may dim while the game runs; read by the app.
  bool screenNeverSleeps = true;

  // Routines ----------------------------------------------------------------------------
  RoutineScheduler& scheduler() { return scheduler_; }
  // A routine of the game itself (owned by no node): ends only when stopped or done.
  RoutineHandle StartRoutine(Routine routine) {
    return scheduler_.Start(std::move(routine), nullptr);
  }

  // Input -----------------------------------------------------------------------------
  void QueueInput(InputEvent event) { input_.push_back(std::move(event)); }
  void QueueClick(const Node& node);
  void QueueClick(std::string nameOrPath);
  void QueuePress(const Node& node);
  void QueuePress(std::string nameOrPath);
  void QueueRelease(const Node& node);
  void QueueRelease(std::string nameOrPath);
  void QueuePointerDown(Vec2 point);
  void QueuePointerUp(Vec2 point);
  void QueueBackKey();
  // Keyboard text for the text input the last tap reached (see InputEvent).
  void QueueText(std::string utf8);
  void QueueErase();
  void QueueSubmit();
  // The node whose text input takes typing now, 0 for none.
  NodeId typingInto() const { return typingInto_; }
  // Applies the queued input now; Tick does this first. Returns the problems met (target
  // missing, hidden, not a button, not interactable), each also logged as a warning.
  std::vector<base::Error> DispatchInput();
  void SetHitTest(HitTest hitTest) { hitTest_ = std::move(hitTest); }
  // True during the fixed steps and frame of the tick in which the back key was pressed.
  bool BackKeyDown() const { return backKeyDown_; }
  // Why the node cannot take a click now, or Ok.
  base::Status CheckClickable(const Node& node) const;

  // Physics hooks -----------------------------------------------------------------------
  void SetPhysicsStep(PhysicsStep step) { physicsStep_ = std::move(step); }
  // Buffered and delivered after the physics step, in the order reported: the behaviours
  // of volume get OnTriggerEnter(other), then those of other get OnTriggerEnter(volume).
  void ReportTriggerEnter(Node& volume, Node& other);
  // The active nodes with a PhysicsBody or a TriggerVolume, in tree order (the active scene,
  // then the surviving objects). Kept as the tree changes, so reading it costs nothing.
  const std::vector<Node*>& physicsNodes() const { return lists_.physicsNodes(); }
  std::uint64_t physicsNodesVersion() const { return lists_.physicsVersion(); }

  // Application events ------------------------------------------------------------------
  void Pause(bool paused);
  void Focus(bool focused);
  void Quit();

  Random& random() { return random_; }
  Logger& log() { return logger_; }
  const Logger& log() const { return logger_; }

  // The single instance of a class in the active scene, then among the surviving objects.
  Behaviour* FindInstance(const std::type_info& type) const;

 private:
  friend class Node;
  friend class Behaviour;
  friend class LiveLists;
  friend class Scene;
  friend class ObjectPool;

  // Marks game code running: the game is current, and nodes destroyed meanwhile wait until
  // the outermost call is done.
  class CallScope;

  NodeId RegisterNode(Node& node);
  void UnregisterNode(NodeId id) { nodes_.erase(id); }
  void AddName(Node& node);
  void RemoveName(Node& node);

  bool IsLive(const Node& node) const;
  // Brings the subtree's behaviours up to date after it was shown, hidden or moved.
  void Sync(Node& top, bool moved = false);
  void SyncBehaviour(Behaviour& behaviour);
  void SetEnabledState(Behaviour& behaviour, bool enabled);
  void RegisterInstance(Behaviour& behaviour);
  void UnregisterInstance(Behaviour& behaviour);
  void TearDown(Node& top);
  void FlushDestroys();
  base::Status AfterOutermostCall();

  base::Expected<std::unique_ptr<Scene>> BuildScene(std::string_view name);
  void Activate(std::unique_ptr<Scene> scene);
  void ProgressAsyncLoad();

  base::Expected<Node*> ResolveTarget(const InputEvent& event) const;
  std::optional<base::Error> Apply(const InputEvent& event);
  // A click that reached its button: it also decides where typing goes.
  void Clicked(Node& node);

  void RunFixedStep();
  void RunTickEndHooks();
  // The active and enabled behaviours as they are now, for one phase of callbacks.
  const std::vector<Behaviour*>& SweepActive();
  void RunStarts(const std::vector<Behaviour*>& behaviours);
  void DeliverTriggers();
  template <class Fn>
  void ForEachActive(Fn&& fn);

  Logger logger_;
  Random random_;
  Clocks clocks_;
  std::unordered_map<NodeId, Node*> nodes_;
  // Every node by its name (a view of the node's own), so a search by name looks only at the
  // nodes that bear it.
  std::unordered_multimap<std::string_view, Node*> named_;
  NodeId nextNodeId_ = 1;
  std::uint64_t nodesCreated_ = 0;
  std::uint64_t changeStamp_ = 0;
  RoutineScheduler scheduler_{clocks_};

  std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
  std::unordered_map<std::string, TemplateBuilder> templates_;

  double timeScale_ = 1.0;
  int targetFrameRate_ = 60;
  Micros accumulator_ = 0;
  Micros droppedLag_ = 0;
  std::uint64_t virtualFrames_ = 0;  // frames fed by Step/Advance
  Micros virtualBase_ = 0;
  Micros virtualElapsed_ = 0;
  Micros virtualTarget_ = 0;

  std::deque<InputEvent> input_;
  NodeId typingInto_ = 0;
  HitTest hitTest_;
  NodeId pointerPressed_ = 0;
  bool backKeyDown_ = false;

  std::vector<std::pair<std::size_t, std::function<void()>>> tickEndHooks_;
  std::size_t lastTickEndHook_ = 0;

  PhysicsStep physicsStep_;
  std::vector<std::pair<NodeId, NodeId>> triggers_;

  int callDepth_ = 0;
  bool inTick_ = false;
  bool flushing_ = false;
  std::vector<NodeId> pendingDestroy_;
  std::optional<std::string> requestedScene_;
  std::shared_ptr<SceneLoad> asyncLoad_;
  std::unique_ptr<Scene> asyncScene_;
  int asyncLoadFrames_ = 3;
  // The nodes each Sync in progress walks, kept for the next one (a deque keeps them in place
  // while nested Syncs add more).
  std::deque<std::vector<Node*>> syncLists_;
  std::size_t syncDepth_ = 0;
  // The copy a phase runs through, so callbacks may change the lists meanwhile.
  std::vector<Behaviour*> sweep_;
  std::uint64_t sweepVersion_ = 0;
  std::unordered_map<std::type_index, Behaviour*> persistentInstances_;
  LiveLists lists_{*this};

  // Declared last so they are destroyed first, while the registry and scheduler they use
  // still exist.
  std::unique_ptr<Node> persistentRoot_;
  std::unique_ptr<Scene> activeScene_;
};

}  // namespace engine
