/*
 * Runs the game's nodes from creation to teardown: scenes, behaviour callbacks, the frame loop,
 * queued input and trigger reports. Callbacks run inside a CallScope. Code that destroys a node or
 * asks for another scene from in there only leaves a mark or a request, and AfterOutermostCall
 * does the work once the outermost scope has closed. Tick is the frame: it sets the clocks,
 * dispatches input, runs the fixed steps, updates, animators and scheduler, then moves a
 * background load on and lets a requested scene take over. Work that waits across callbacks is
 * mostly queued by node id, since a node may be gone when its turn comes.
 */
#include "engine/Game.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/GameContext.h"

namespace engine {

namespace {

// Falls back to the mangled name if demangling fails. Names with template arguments are kept
// whole, because their last "::" may lie inside the angle brackets: cutting "Pool<engine::Node>"
// there would leave "Node>".
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates the buffer with malloc, so it must go back through free, which
  // accepts null after a failure.
  std::free(demangled);
  // "(anonymous namespace)::GroggyManager" reads better as the class name alone.
  const std::size_t colons = name.rfind("::");
  if (name.find('<') == std::string::npos && colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

// Lists parents before their children. Callers walk this list instead of the tree, so a callback
// may add or move children during the walk.
void CollectAll(Node& top, std::vector<Node*>& out) {
  out.push_back(&top);
  for (std::size_t i = 0; i < top.childCount(); ++i) CollectAll(*top.GetChild(i), out);
}

}  // namespace

// Counts nested calls into game code. The last one to close bumps the change stamp and runs the
// deferred destroys and scene switches. The destructor body runs before context_ is destroyed, so
// that deferred work still has the game context.
class Game::CallScope {
 public:
  explicit CallScope(Game& game) : game_(game), context_(game) { ++game_.callDepth_; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
  ~CallScope() {
    if (--game_.callDepth_ == 0) {
      ++game_.changeStamp_;
      (void)game_.AfterOutermostCall();
    }
  }

 private:
  Game& game_;
  GameScope context_;
};

Game::Game()
    : persistentRoot_(std::make_unique<Node>(Node::PassKey{}, *this, "DontDestroyOnLoad")) {}

Game::~Game() {
  // Quiet teardown: no callbacks while the game itself is going away.
  GameScope context(*this);
  // Makes AfterOutermostCall return at once, so a scope that closes during the teardown cannot
  // flush or load anything.
  flushing_ = true;
  // The lists hold plain pointers to nodes and behaviours, so they are emptied before the scenes
  // that own those are freed.
  lists_.Clear();
  asyncScene_.reset();
  activeScene_.reset();
  persistentRoot_.reset();
}

// The counter only moves up here, so an id still waiting in a queue does not come to mean a newer
// node.
NodeId Game::RegisterNode(Node& node) {
  const NodeId id = nextNodeId_++;
  nodes_.emplace(id, &node);
  ++nodesCreated_;
  return id;
}

void Game::AddName(Node& node) { named_.emplace(node.name(), &node); }

// Several nodes may share a name, so the entry is matched by pointer within the equal names. The
// node must still have the name it was added under, or its entry is not found.
void Game::RemoveName(Node& node) {
  auto [it, end] = named_.equal_range(node.name());
  for (; it != end; ++it) {
    if (it->second == &node) {
      named_.erase(it);
      return;
    }
  }
}

Node* Game::FindNode(NodeId id) const {
  const auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second;
}

// Scenes --------------------------------------------------------------------------------

void Game::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Game::HasScene(std::string_view name) const {
  return sceneBuilders_.find(std::string(name)) != sceneBuilders_.end();
}

// An unknown name fails at once. From inside a callback, a tick or a flush, Ok only means that the
// request was noted: the switch comes later, a build error then goes to the log, and a later
// request replaces an earlier one.
base::Status Game::LoadScene(std::string_view name) {
  if (!HasScene(name)) return base::Error{"no scene named \"" + std::string(name) + "\""};
  requestedScene_ = std::string(name);
  if (callDepth_ > 0 || inTick_ || flushing_) return base::Ok();
  GameScope context(*this);
  return AfterOutermostCall();
}

base::Status Game::ReloadActiveScene() {
  if (!activeScene_) return base::Error{"no scene is active, so none can be reloaded"};
  // LoadScene copies the name into requestedScene_ before the old scene is freed.
  return LoadScene(activeScene_->name());
}

// Only notes the request; ProgressAsyncLoad does the work, one part per tick. The caller shares
// the SceneLoad, so it can still read the result after the game has let go of it. One background
// load may run at a time.
base::Expected<std::shared_ptr<SceneLoad>> Game::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) return base::Error{"no scene named \"" + std::string(name) + "\""};
  if (asyncLoad_) {
    return base::Error{"cannot load \"" + std::string(name) + "\": \"" + asyncLoad_->sceneName_ +
                       "\" is still loading"};
  }
  asyncLoad_ = std::make_shared<SceneLoad>();
  asyncLoad_->sceneName_ = std::string(name);
  return asyncLoad_;
}

// The scene under construction is not live yet, so Sync runs no callbacks on it; they wait for
// Activate. If the builder fails, the partly built scene is dropped and the active one stays as it
// was.
base::Expected<std::unique_ptr<Scene>> Game::BuildScene(std::string_view name) {
  const auto it = sceneBuilders_.find(std::string(name));
  if (it == sceneBuilders_.end())
    return base::Error{"no scene named \"" + std::string(name) + "\""};
  auto scene = std::make_unique<Scene>(*this, std::string(name));
  base::Status built = base::Ok();
  {
    CallScope scope(*this);
    built = it->second(*scene);
  }
  if (!built) return built.error();
  return scene;
}

// The old scene gets its OnDisable and OnDestroy calls and is freed before the new one wakes. Both
// callers set flushing_ first, so the scopes that close in here cannot start a second scene switch
// halfway.
void Game::Activate(std::unique_ptr<Scene> scene) {
  if (activeScene_) {
    {
      CallScope scope(*this);
      TearDown(activeScene_->root());
      TearDown(*activeScene_->poolRoot_);
    }
    // Frees what the teardown callbacks destroyed elsewhere, such as persistent nodes, which the
    // scene's own end would not free.
    FlushDestroys();
    activeScene_.reset();
  }
  activeScene_ = std::move(scene);
  // Must come before Sync, which stops early for nodes of a scene that is not live.
  activeScene_->live_ = true;
  Sync(activeScene_->root());
}

// Repeats until nothing is left, because waking a new scene may destroy nodes or request yet
// another scene. flushing_ keeps the scopes opened by this work from entering it again.
base::Status Game::AfterOutermostCall() {
  if (flushing_) return base::Ok();
  flushing_ = true;
  base::Status result = base::Ok();
  for (;;) {
    FlushDestroys();
    // During a tick only the destroys are done; the scene request stays until Tick has cleared
    // inTick_.
    if (inTick_ || !requestedScene_) break;
    // The request is taken out before the build, so one made by the builder itself is kept for the
    // next round.
    const std::string name = *std::exchange(requestedScene_, std::nullopt);
    base::Expected<std::unique_ptr<Scene>> built = BuildScene(name);
    if (!built) {
      logger_.Error("could not load scene \"" + name + "\": " + built.error().message);
      // The first error is kept. It may belong to a scene requested by the one just loaded, not to
      // the scene the caller named.
      if (result) result = built.error();
      continue;
    }
    if (asyncLoad_) {
      // A direct load wins over one in the background.
      asyncLoad_->error_ = base::Error{"replaced by a load of \"" + name + "\""};
      asyncLoad_->done_ = true;
      asyncLoad_.reset();
      asyncScene_.reset();
    }
    Activate(std::move(built).value());
  }
  flushing_ = false;
  return result;
}

// Counts frames first and builds the scene in one go on the last of them. With asyncLoadFrames_ at
// 3, progress reads 0.3, 0.6, then 0.9 with the build in that same tick.
void Game::ProgressAsyncLoad() {
  if (!asyncLoad_) return;
  // This copy keeps the SceneLoad alive after asyncLoad_ is reset, so the outcome can still be
  // written to it.
  std::shared_ptr<SceneLoad> load = asyncLoad_;
  if (!asyncScene_) {
    ++load->framesLoaded_;
    load->progress_ = 0.9f * static_cast<float>(std::min(load->framesLoaded_, asyncLoadFrames_)) /
                      static_cast<float>(asyncLoadFrames_);
    if (load->framesLoaded_ < asyncLoadFrames_) return;
    base::Expected<std::unique_ptr<Scene>> built = BuildScene(load->sceneName_);
    if (!built) {
      logger_.Error("could not load scene \"" + load->sceneName_ + "\": " + built.error().message);
      load->error_ = built.error();
      load->done_ = true;
      asyncLoad_.reset();
      return;
    }
    asyncScene_ = std::move(built).value();
    load->progress_ = 0.9f;
  }
  // A finished scene waits here at 0.9 for as long as activation is held back. asyncLoad_ stays
  // set meanwhile, so another background load is refused.
  if (!load->allowSceneActivation) return;
  // Cleared before Activate, so that an Awake in the new scene can already start the next
  // background load.
  asyncLoad_.reset();
  const bool wasFlushing = std::exchange(flushing_, true);
  Activate(std::move(asyncScene_));
  flushing_ = wasFlushing;
  load->progress_ = 1.0f;
  load->done_ = true;
}

// Takes a direct child of the active scene's root, with its subtree, over to the persistent root.
// No lifecycle callback runs for the move.
base::Status Game::DontDestroyOnLoad(Node& node) {
  if (node.parent_ == persistentRoot_.get()) return base::Ok();
  if (!activeScene_ || node.parent_ != &activeScene_->root()) {
    return base::Error{"only a top object of the active scene can survive scene changes, not \"" +
                       node.Path() + "\""};
  }
  std::vector<Node*> nodes;
  CollectAll(node, nodes);
  for (Node* n : nodes) {
    for (auto& behaviour : n->behaviours_) {
      const std::type_info* type = behaviour->InstanceType();
      if (!type) continue;
      auto it = activeScene_->instances_.find(std::type_index(*type));
      // Only entries that point to this very behaviour move over; a duplicate that was ignored at
      // registration must not take the real instance's entry with it.
      if (it == activeScene_->instances_.end() || it->second != behaviour.get()) continue;
      activeScene_->instances_.erase(it);
      // emplace does not overwrite, so an instance of this type that is already persistent keeps
      // its place.
      persistentInstances_.emplace(std::type_index(*type), behaviour.get());
    }
  }
  std::unique_ptr<Node> moved = node.Detach();
  moved->parent_ = persistentRoot_.get();
  persistentRoot_->children_.push_back(std::move(moved));
  lists_.Refresh(node, /*moved=*/true);
  return base::Ok();
}

Node* Game::Find(std::string_view nameOrPath) {
  if (activeScene_) {
    if (Node* found = activeScene_->Find(nameOrPath)) return found;
  }
  return persistentRoot_->Find(nameOrPath);
}

// Lifecycle -----------------------------------------------------------------------------

bool Game::IsLive(const Node& node) const {
  // One ancestor marked for destruction is enough to make a node dead. Otherwise the top of the
  // chain decides: it must be the persistent root or belong to a scene that Activate has made
  // live, so detached subtrees do not count.
  const Node* top = &node;
  for (const Node* n = &node; n; n = n->parent_) {
    if (n->pendingDestroy_) return false;
    top = n;
  }
  if (top == persistentRoot_.get()) return true;
  return top->ownerScene_ && top->ownerScene_->live_;
}

// Brings each behaviour of the subtree in line with the tree's current state. Call it after a
// change that may show, hide or bring to life a branch.
void Game::Sync(Node& top, bool moved) {
  lists_.Refresh(top, moved);
  if (!IsLive(top)) return;
  CallScope scope(*this);
  // A callback below may show or hide something else, which syncs in a list of its own.
  if (syncLists_.size() == syncDepth_) syncLists_.emplace_back();
  // A nested Sync may append to syncLists_ while this reference is in use, so the container must
  // keep references valid as it grows.
  std::vector<Node*>& nodes = syncLists_[syncDepth_];
  ++syncDepth_;
  nodes.clear();
  CollectAll(top, nodes);
  // Node pointers stay valid: nothing is freed while a call scope is open.
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    Node& node = *nodes[n];
    // Goes by index and reads the size afresh each time, because a callback may add a behaviour to
    // this node and move the vector's storage.
    for (std::size_t i = 0; i < node.behaviours_.size(); ++i) SyncBehaviour(*node.behaviours_[i]);
  }
  --syncDepth_;
}

// Awake runs once, on the first time the node is active, even if the behaviour itself is disabled.
// OnEnable and OnDisable then follow changes of enabledState_, so syncing again without a change
// calls nothing.
void Game::SyncBehaviour(Behaviour& behaviour) {
  CallScope scope(*this);
  const Node& node = *behaviour.node_;
  bool active = IsLive(node) && node.activeInHierarchy();
  if (active && !behaviour.awoken_) {
    // Set before Awake, so a Sync started from inside it does not wake the behaviour twice.
    behaviour.awoken_ = true;
    RegisterInstance(behaviour);
    behaviour.Awake();
    // Awake may have hidden or destroyed its own node, in which case OnEnable must not follow.
    active = IsLive(node) && node.activeInHierarchy();
  }
  const bool wanted = active && behaviour.enabled_ && !behaviour.destroyed_;
  if (wanted && !behaviour.enabledState_) {
    // The state changes before the callback, so a nested Sync sees it as done and does not repeat
    // OnEnable.
    SetEnabledState(behaviour, true);
    behaviour.OnEnable();
  } else if (!wanted && behaviour.enabledState_) {
    SetEnabledState(behaviour, false);
    behaviour.OnDisable();
  }
  // Hiding a node ends its routines (delayed calls stay).
  if (!(IsLive(node) && node.activeInHierarchy())) {
    scheduler_.StopOwned(behaviour, RoutineScheduler::Filter::Routines);
  }
}

void Game::SetEnabledState(Behaviour& behaviour, bool enabled) {
  behaviour.enabledState_ = enabled;
  lists_.EnabledStateChanged(behaviour);
}

// The first behaviour of a type wins; later ones are logged but otherwise work normally. This runs
// before Awake, so an Awake can already look its own instance up. A node without a scene registers
// as persistent.
void Game::RegisterInstance(Behaviour& behaviour) {
  const std::type_info* type = behaviour.InstanceType();
  if (!type) return;
  Scene* scene = behaviour.node_->scene();
  auto& instances = scene ? scene->instances_ : persistentInstances_;
  const auto [it, added] = instances.emplace(std::type_index(*type), &behaviour);
  if (!added && it->second != &behaviour) {
    logger_.Error("a second " + TypeName(*type) + " on \"" + behaviour.node_->Path() +
                  "\" was ignored; the instance is on \"" + it->second->node_->Path() + "\"");
  }
}

// Compares pointers, so tearing down an ignored duplicate leaves the real instance registered.
// Both maps are tried because DontDestroyOnLoad may have moved the entry.
void Game::UnregisterInstance(Behaviour& behaviour) {
  const std::type_info* type = behaviour.InstanceType();
  if (!type) return;
  const std::type_index key(*type);
  const auto drop = [&](std::unordered_map<std::type_index, Behaviour*>& instances) {
    const auto it = instances.find(key);
    if (it != instances.end() && it->second == &behaviour) instances.erase(it);
  };
  if (Scene* scene = behaviour.node_->scene()) drop(scene->instances_);
  drop(persistentInstances_);
}

// The subtree counts as dead at once, but its callbacks and the freeing come with the next flush.
// Destroying a node again, or a child of a destroyed one, does nothing since the mark covers the
// whole branch.
void Game::Destroy(Node& node) {
  if (&node.game_ != this) {
    logger_.Error("\"" + node.Path() + "\" belongs to another game");
    return;
  }
  if (!node.parent_) {
    logger_.Error("the root \"" + node.name() + "\" cannot be destroyed");
    return;
  }
  if (node.pendingDestroy_) return;
  std::vector<Node*> nodes;
  CollectAll(node, nodes);
  for (Node* n : nodes) n->pendingDestroy_ = true;
  lists_.Refresh(node, /*moved=*/false);
  pendingDestroy_.push_back(node.id());
  // Outside game code no scope is open to trigger the flush. This one closes at the end of the
  // statement, so the node is normally freed before Destroy returns.
  if (callDepth_ == 0) CallScope flushOnExit(*this);
}

// Runs the callbacks but frees nothing; that is left to the caller. All OnDisable calls come
// before the first OnDestroy, so no OnDestroy meets a sibling that is still enabled. A subtree
// torn down twice, once by itself and once with its parent, gets no second callbacks because
// enabledState_ and destroyed_ are already settled.
void Game::TearDown(Node& top) {
  std::vector<Node*> nodes;
  CollectAll(top, nodes);
  for (Node* n : nodes) n->pendingDestroy_ = true;
  lists_.Refresh(top, /*moved=*/false);
  for (Node* n : nodes) {
    for (std::size_t i = 0; i < n->behaviours_.size(); ++i) {
      Behaviour& behaviour = *n->behaviours_[i];
      if (behaviour.enabledState_) {
        SetEnabledState(behaviour, false);
        behaviour.OnDisable();
      }
    }
  }
  for (Node* n : nodes) {
    for (std::size_t i = 0; i < n->behaviours_.size(); ++i) {
      Behaviour& behaviour = *n->behaviours_[i];
      scheduler_.StopOwned(behaviour, RoutineScheduler::Filter::All);
      // A behaviour that never woke gets no OnDestroy, yet is still marked destroyed below.
      if (behaviour.awoken_ && !behaviour.destroyed_) {
        behaviour.destroyed_ = true;
        behaviour.OnDestroy();
      }
      behaviour.destroyed_ = true;
      UnregisterInstance(behaviour);
      // Stops whatever OnDestroy itself has started, which would otherwise outlive its owner.
      scheduler_.StopOwned(behaviour, RoutineScheduler::Filter::All);
    }
  }
}

// Loops because an OnDestroy may destroy further nodes, which land in the fresh queue. Callbacks
// for the whole batch finish before any node of it is freed, so they may still touch each other.
void Game::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<NodeId> batch;
    batch.swap(pendingDestroy_);
    {
      CallScope scope(*this);
      for (NodeId id : batch) {
        if (Node* node = FindNode(id)) TearDown(*node);
      }
    }
    for (NodeId id : batch) {
      // Looked up again because freeing an earlier node of the batch may have freed this one as
      // its child.
      Node* node = FindNode(id);
      if (node && node->parent_) node->Detach();  // the returned owner frees the subtree
    }
  }
}

// Pools ---------------------------------------------------------------------------------

void Game::RegisterTemplate(std::string name, TemplateBuilder builder) {
  templates_[std::move(name)] = std::move(builder);
}

bool Game::HasTemplate(std::string_view name) const {
  return templates_.find(std::string(name)) != templates_.end();
}

// The pool belongs to the active scene, so do not keep this pointer across a scene change.
ObjectPool* Game::pool() { return activeScene_ ? &activeScene_->pool() : nullptr; }

// Time ----------------------------------------------------------------------------------

base::Status Game::SetTimeScale(double scale) {
  // The negated comparison also turns away NaN, for which every ordered comparison is false. A
  // scale of 0 is allowed and stops scaled time.
  if (!(scale >= 0.0) || !std::isfinite(scale)) {
    return base::Error{"time scale must be a finite number of at least 0"};
  }
  timeScale_ = scale;
  return base::Ok();
}

base::Status Game::SetTargetFrameRate(int framesPerSecond) {
  if (framesPerSecond < 1 || framesPerSecond > 1000) {
    return base::Error{"target frame rate must be between 1 and 1000"};
  }
  targetFrameRate_ = framesPerSecond;
  // The virtual clock starts counting frames of the new length from here.
  virtualBase_ = virtualElapsed_;
  virtualFrames_ = 0;
  return base::Ok();
}

// Works out the frame's end from the frame count instead of adding a rounded length, so rounding
// does not build up. At 60 frames per second the ends are 16666, 33333 and 50000, giving deltas of
// 16666, 16667 and 16667.
void Game::Step() {
  const Micros next =
      virtualBase_ + static_cast<Micros>((virtualFrames_ + 1) * kMicrosPerSecond /
                                         static_cast<std::uint64_t>(targetFrameRate_));
  const Micros delta = next - virtualElapsed_;
  // Moved on before Tick, so that a SetTargetFrameRate call during the frame counts from the end
  // of this frame.
  virtualElapsed_ = next;
  ++virtualFrames_;
  Tick(delta);
}

void Game::Advance(double seconds) {
  const Micros amount = SecondsToMicros(seconds);
  if (amount <= 0) return;
  // Runs whole frames until the target is reached, so it may overshoot, and the surplus is not
  // taken off the next call. At 60 frames per second from zero, 0.02 s sets the target to 20000
  // and stops at 33333; a second 0.02 s aims for 53333.
  virtualTarget_ = std::max(virtualTarget_, virtualElapsed_) + amount;
  while (virtualElapsed_ < virtualTarget_) Step();
}

void Game::Tick(Micros realDelta) {
  if (inTick_ || callDepth_ > 0) {
    logger_.Error("Tick was called from inside the game's own code and was ignored");
    return;
  }
  if (realDelta < 0) realDelta = 0;
  GameScope context(*this);
  inTick_ = true;
  // Rounds to the nearest microsecond: 16667 at a scale of 0.5 is 8333.5 and becomes 8334.
  const Micros scaled =
      static_cast<Micros>(std::llround(static_cast<double>(realDelta) * timeScale_));
  ++clocks_.frame;
  clocks_.unscaledDeltaTime = realDelta;
  clocks_.unscaledTime += realDelta;
  clocks_.frameTime += scaled;
  clocks_.time = clocks_.frameTime;
  clocks_.deltaTime = scaled;

  (void)DispatchInput();

  accumulator_ += scaled;
  constexpr int kMaxSteps = static_cast<int>(kMaxFixedCatchUpMicros / kFixedStepMicros);
  for (int steps = 0; accumulator_ >= kFixedStepMicros && steps < kMaxSteps; ++steps) {
    accumulator_ -= kFixedStepMicros;
    RunFixedStep();
  }
  if (accumulator_ >= kFixedStepMicros) {
    // After the step limit, whole overdue steps are dropped and the remainder is kept: if a step
    // were 20000, a backlog of 50000 would lose 40000 and keep 10000. fixedTime skips ahead by the
    // same amount so that it does not fall behind frame time.
    const Micros dropped = accumulator_ - accumulator_ % kFixedStepMicros;
    droppedLag_ += dropped;
    accumulator_ -= dropped;
    clocks_.fixedTime += dropped;
  }

  // The fixed steps put their own time and delta in these two, so the frame's values are restored
  // for Update.
  clocks_.time = clocks_.frameTime;
  clocks_.deltaTime = scaled;
  {
    CallScope scope(*this);
    const std::vector<Behaviour*>& behaviours = SweepActive();
    RunStarts(behaviours);
    for (Behaviour* behaviour : behaviours) {
      // Checked per behaviour at its turn, since an earlier Update may have disabled or destroyed
      // it. One that becomes active during this pass is not in the sweep and waits for a later
      // one.
      if (behaviour->hasUpdate_ && behaviour->enabledState_ && behaviour->started_ &&
          !behaviour->node_->pendingDestroy_) {
        behaviour->Update();
      }
    }
  }
  // Animators move after Update, when no game code runs that could remove one.
  for (Node* node : lists_.animators()) node->GetComponent<Animator>()->Advance(scaled);
  {
    CallScope scope(*this);
    scheduler_.RunFramePass();
  }
  // Cleared after the scheduler's frame pass, so fixed steps, updates and routines of this frame
  // all see the key, but the next frame does not.
  backKeyDown_ = false;
  ProgressAsyncLoad();
  // Must be cleared before the flush below, which leaves scene requests alone while a tick is
  // running.
  inTick_ = false;
  (void)AfterOutermostCall();
  ++changeStamp_;  // the animators and the scene switch ran outside any call scope
  RunTickEndHooks();
}

std::size_t Game::AddTickEndHook(std::function<void()> hook) {
  const std::size_t id = ++lastTickEndHook_;
  tickEndHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Game::RemoveTickEndHook(std::size_t id) {
  std::erase_if(tickEndHooks_, [id](const auto& entry) { return entry.first == id; });
}

void Game::RunTickEndHooks() {
  if (tickEndHooks_.empty()) return;
  {
    CallScope scope(*this);
    // A copy: a hook may add or remove hooks.
    const auto hooks = tickEndHooks_;
    // A hook removed by an earlier one in this run is still in the copy and is called one last
    // time.
    for (const auto& [id, hook] : hooks) hook();
  }
  (void)AfterOutermostCall();
}

// Within a step, starts come first, then physics, triggers, FixedUpdate and the scheduler. Each
// phase has its own scope, so nodes destroyed in one are freed before the next begins. Time reads
// as fixed time throughout.
void Game::RunFixedStep() {
  ++clocks_.fixedStep;
  clocks_.fixedTime += kFixedStepMicros;
  clocks_.time = clocks_.fixedTime;
  clocks_.deltaTime = kFixedStepMicros;
  clocks_.inFixedStep = true;
  {
    // Behaviours that became active since the last sweep start before the physics acts
    // on them, so no trigger reaches a behaviour that has not started.
    CallScope scope(*this);
    RunStarts(SweepActive());
  }
  if (physicsStep_) {
    CallScope scope(*this);
    physicsStep_(*this, kFixedStepMicros);
  }
  {
    CallScope scope(*this);
    DeliverTriggers();
  }
  {
    CallScope scope(*this);
    const std::vector<Behaviour*>& behaviours = SweepActive();
    RunStarts(behaviours);
    for (Behaviour* behaviour : behaviours) {
      if (behaviour->hasFixedUpdate_ && behaviour->enabledState_ && behaviour->started_ &&
          !behaviour->node_->pendingDestroy_) {
        behaviour->FixedUpdate();
      }
    }
  }
  {
    CallScope scope(*this);
    scheduler_.RunFixedPass();
  }
  clocks_.inFixedStep = false;
}

// Copies the active list only when its version has changed, so callbacks can alter the real list
// while a pass walks the copy. The next call may overwrite the result, and a stale copy may point
// to freed behaviours, so call this anew for each pass.
const std::vector<Behaviour*>& Game::SweepActive() {
  if (sweepVersion_ != lists_.behavioursVersion()) {
    sweep_ = lists_.behaviours();
    sweepVersion_ = lists_.behavioursVersion();
  }
  return sweep_;
}

void Game::RunStarts(const std::vector<Behaviour*>& behaviours) {
  if (lists_.unstartedCount() == 0) return;
  for (Behaviour* behaviour : behaviours) {
    if (!behaviour->started_ && behaviour->enabledState_ && !behaviour->node_->pendingDestroy_) {
      // Set before Start, so that each behaviour starts at most once even if Start leads back
      // here. Starts for the whole list run before the caller's first update.
      behaviour->started_ = true;
      lists_.Started(*behaviour);
      behaviour->Start();
    }
  }
}

template <class Fn>
void Game::ForEachActive(Fn&& fn) {
  CallScope scope(*this);
  // Has its own copy instead of using sweep_, because Pause, Focus or Quit may be called from
  // inside an Update that is walking sweep_.
  const std::vector<Behaviour*> behaviours = lists_.behaviours();
  for (Behaviour* behaviour : behaviours) {
    if (behaviour->enabledState_ && !behaviour->node_->pendingDestroy_) fn(*behaviour);
  }
}

void Game::Pause(bool paused) {
  ForEachActive([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Game::Focus(bool focused) {
  ForEachActive([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Game::Quit() {
  ForEachActive([](Behaviour& b) { b.OnApplicationQuit(); });
}

// Physics hooks ---------------------------------------------------------------------------

void Game::ReportTriggerEnter(Node& volume, Node& other) {
  // Kept as ids until DeliverTriggers, which runs right after the physics of a fixed step; either
  // node may be gone by then.
  triggers_.emplace_back(volume.id(), other.id());
}

// Tells both sides, the volume first: for the pair 7 and 9, node 7 hears of 9, then 9 of 7. The
// batch is swapped out, so entries reported by a handler wait for the next fixed step.
void Game::DeliverTriggers() {
  std::vector<std::pair<NodeId, NodeId>> batch;
  batch.swap(triggers_);
  const auto deliver = [this](NodeId targetId, NodeId otherId) {
    Node* target = FindNode(targetId);
    Node* other = FindNode(otherId);
    // Checked for each direction, so if the first handler hides or destroys the other node, that
    // node is not called in turn.
    if (!target || !other || !IsLive(*target) || !target->activeInHierarchy()) return;
    for (std::size_t i = 0; i < target->behaviours_.size(); ++i) {
      Behaviour& behaviour = *target->behaviours_[i];
      if (behaviour.enabledState_) behaviour.OnTriggerEnter(*other);
    }
  };
  for (const auto& [volume, other] : batch) {
    deliver(volume, other);
    deliver(other, volume);
  }
}

// Input ---------------------------------------------------------------------------------

void Game::QueueClick(const Node& node) {
  QueueInput({InputEvent::Kind::Click, node.id(), {}, {}});
}
void Game::QueueClick(std::string nameOrPath) {
  // Node 0 means lookup by name. It happens at dispatch, so the object need not exist yet when the
  // click is queued.
  QueueInput({InputEvent::Kind::Click, 0, std::move(nameOrPath), {}});
}
void Game::QueuePress(const Node& node) {
  QueueInput({InputEvent::Kind::Press, node.id(), {}, {}});
}
void Game::QueuePress(std::string nameOrPath) {
  QueueInput({InputEvent::Kind::Press, 0, std::move(nameOrPath), {}});
}
void Game::QueueRelease(const Node& node) {
  QueueInput({InputEvent::Kind::Release, node.id(), {}, {}});
}
void Game::QueueRelease(std::string nameOrPath) {
  QueueInput({InputEvent::Kind::Release, 0, std::move(nameOrPath), {}});
}
void Game::QueuePointerDown(Vec2 point) {
  QueueInput({InputEvent::Kind::PointerDown, 0, {}, point});
}
void Game::QueuePointerUp(Vec2 point) { QueueInput({InputEvent::Kind::PointerUp, 0, {}, point}); }
void Game::QueueBackKey() { QueueInput({InputEvent::Kind::BackKey, 0, {}, {}}); }
void Game::QueueText(std::string utf8) {
  // The typed text travels in the event's name field.
  QueueInput({InputEvent::Kind::Type, 0, std::move(utf8), {}});
}
void Game::QueueErase() { QueueInput({InputEvent::Kind::Erase, 0, {}, {}}); }
void Game::QueueSubmit() { QueueInput({InputEvent::Kind::Submit, 0, {}, {}}); }

// The node must have a Button, which callers establish through CheckClickable.
void Game::Clicked(Node& node) {
  // A tap on a text input starts typing into it; a tap on anything else ends that.
  typingInto_ = node.GetComponent<TextInput>() ? node.id() : 0;
  node.GetComponent<Button>()->onClick.Invoke();
}

std::vector<base::Error> Game::DispatchInput() {
  std::vector<base::Error> problems;
  CallScope scope(*this);
  // Input queued by a handler waits for the next dispatch, so handlers cannot loop.
  std::size_t count = input_.size();
  while (count-- > 0 && !input_.empty()) {
    // Taken off the queue before it is applied, because its handlers may queue more input.
    InputEvent event = std::move(input_.front());
    input_.pop_front();
    if (std::optional<base::Error> problem = Apply(event)) {
      logger_.Warning(problem->message);
      problems.push_back(std::move(*problem));
    }
  }
  return problems;
}

base::Expected<Node*> Game::ResolveTarget(const InputEvent& event) const {
  if (event.node != 0) {
    Node* node = FindNode(event.node);
    if (!node) return base::Error{"the object of the input is gone"};
    return node;
  }
  Node* node = const_cast<Game*>(this)->Find(event.name);
  if (!node) return base::Error{"no object named \"" + event.name + "\""};
  return node;
}

// Returns the first obstacle found. Groups are checked all the way up, so an interactable group
// further in does not undo a locked one above it.
base::Status Game::CheckClickable(const Node& node) const {
  const std::string path = node.Path();
  if (!IsLive(node)) return base::Error{"\"" + path + "\" is not in the running scene"};
  if (!node.activeInHierarchy()) return base::Error{"\"" + path + "\" is hidden"};
  const Button* button = node.GetComponent<Button>();
  if (!button) return base::Error{"\"" + path + "\" is not a button"};
  if (!button->interactable) return base::Error{"\"" + path + "\" is not interactable"};
  for (const Node* n = &node; n; n = n->parent_) {
    const OpacityGroup* group = n->GetComponent<OpacityGroup>();
    if (group && !group->interactable) {
      return base::Error{"\"" + path + "\" is locked by the group on \"" + n->Path() + "\""};
    }
  }
  return base::Ok();
}

// An error means the input could not be delivered as asked; input that simply has no effect
// returns nullopt.
std::optional<base::Error> Game::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::BackKey:
      backKeyDown_ = true;
      return std::nullopt;
    case Kind::PointerDown: {
      if (!hitTest_) return base::Error{"pointer input needs a hit test"};
      if (!activeScene_) return std::nullopt;
      Node* hit = hitTest_(*activeScene_, event.point);
      // A tap on nothing, or on a locked control, is simply not a press.
      if (!hit || !CheckClickable(*hit)) return std::nullopt;
      // Remembered by id so that PointerUp can find the pressed button, and set before the handler
      // runs, which may destroy the node.
      pointerPressed_ = hit->id();
      hit->GetComponent<Button>()->onPress.Invoke();
      return std::nullopt;
    }
    case Kind::PointerUp: {
      if (!hitTest_) return base::Error{"pointer input needs a hit test"};
      // The press is forgotten whatever happens next, so one press gives at most one release.
      Node* pressed = FindNode(std::exchange(pointerPressed_, 0));
      if (!pressed || pressed->pendingDestroy_) return std::nullopt;
      if (Button* button = pressed->GetComponent<Button>()) button->onRelease.Invoke();
      Node* hit = activeScene_ ? hitTest_(*activeScene_, event.point) : nullptr;
      // A click needs the pointer to come up on the button it went down on. Clickability is
      // checked again because onRelease or anything since the press may have locked or hidden it.
      if (hit == pressed && FindNode(pressed->id()) && CheckClickable(*pressed)) {
        Clicked(*pressed);
      }
      return std::nullopt;
    }
    case Kind::Type:
    case Kind::Erase:
    case Kind::Submit: {
      Node* node = FindNode(typingInto_);
      TextInput* input =
          node && node->activeInHierarchy() ? node->GetComponent<TextInput>() : nullptr;
      if (!input) {
        typingInto_ = 0;
        return std::nullopt;  // typing with nothing to type into goes nowhere
      }
      // SetText replaces the text, so the old text is passed along with the new: "ab" and a typed
      // "c" go in as "abc", and the character limit applies to the whole.
      if (event.kind == Kind::Type) input->SetText(input->text + event.name);
      if (event.kind == Kind::Erase) input->EraseLast();
      if (event.kind == Kind::Submit) {
        typingInto_ = 0;
        input->EndEdit();
      }
      return std::nullopt;
    }
    case Kind::Press:
    case Kind::Release:
    case Kind::Click: {
      base::Expected<Node*> target = ResolveTarget(event);
      if (!target) return target.error();
      Node& node = **target;
      if (event.kind == Kind::Release) {
        // A release always reaches the button, so a held flag cannot stick.
        Button* button = node.GetComponent<Button>();
        if (!button) return base::Error{"\"" + node.Path() + "\" is not a button"};
        button->onRelease.Invoke();
        return std::nullopt;
      }
      if (base::Status clickable = CheckClickable(node); !clickable) return clickable.error();
      if (event.kind == Kind::Click) {
        Clicked(node);
      } else {
        // Leaves pointerPressed_ alone, so a queued press is ended by a queued release, not by
        // PointerUp.
        node.GetComponent<Button>()->onPress.Invoke();
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Single instances ------------------------------------------------------------------------

Behaviour* Game::FindInstance(const std::type_info& type) const {
  // An instance in the active scene hides a persistent one of the same type.
  if (activeScene_) {
    if (Behaviour* found = activeScene_->Instance(type)) return found;
  }
  const auto it = persistentInstances_.find(std::type_index(type));
  return it == persistentInstances_.end() ? nullptr : it->second;
}

}  // namespace engine
