/*
 * Keeps one scene's reusable copies as node ids in a waiting list per template. Take pops an id or
 * falls back on Build, then places and activates the node; Return hides it under the pool root and
 * pushes its id back. The node's own fields link these calls: inPool_ marks a waiting copy, and
 * poolGeneration_ tells one use of a copy from the next.
 */
#include "engine/ObjectPool.h"

#include "engine/Game.h"
#include "engine/Scene.h"

namespace engine {

base::Expected<Node*> ObjectPool::Build(std::string_view templateName) {
  Game& game = scene_.game();
  const auto it = game.templates_.find(std::string(templateName));
  if (it == game.templates_.end()) {
    return base::Error{"no pool template \"" + std::string(templateName) + "\""};
  }
  // Built under the hidden pool root, so nothing wakes up until the copy is taken.
  Node& copy = scene_.poolRoot_->AddChild(std::string(templateName));
  copy.templateName_ = std::string(templateName);
  // Set before the builder runs, so whatever it adds lands on an inactive node; Take switches the
  // copy on.
  copy.activeSelf_ = false;
  base::Status built = it->second(copy);
  if (!built) {
    // No waiting list holds this id yet, so a half-built copy would otherwise linger under the
    // pool root.
    game.Destroy(copy);
    return base::Error{"pool template \"" + std::string(templateName) +
                       "\" failed to build: " + built.error().message};
  }
  return &copy;
}

base::Expected<Node*> ObjectPool::Take(std::string_view templateName, Vec3 position,
                                       float rotationDegrees, Node* parent) {
  Game& game = scene_.game();
  Node* copy = nullptr;
  auto& waiting = waiting_[std::string(templateName)];
  // Newest ids go first, and unusable ones are dropped: with 5 and 8 waiting and 8 destroyed, 8 is
  // discarded and 5 reused.
  while (!waiting.empty() && !copy) {
    Node* candidate = game.FindNode(waiting.back());
    waiting.pop_back();
    if (candidate && candidate->inPool_ && !candidate->isPendingDestroy()) copy = candidate;
  }
  if (!copy) {
    base::Expected<Node*> built = Build(templateName);
    if (!built) return built.error();
    copy = *built;
  }
  Node& target = parent ? *parent : scene_.root();
  if (target.scene() != &scene_) {
    return base::Error{"cannot take \"" + std::string(templateName) + "\" into another scene"};
  }
  copy->inPool_ = false;
  // Outdates delayed returns from an earlier use: one that captured generation 3 does nothing once
  // this reaches 4.
  ++copy->poolGeneration_;
  base::Status moved = copy->SetParent(target);
  if (!moved) return moved.error();
  // World placement depends on the parent, so it follows the move, and activation comes last.
  copy->SetWorldPosition(position);
  copy->SetWorldRotation(rotationDegrees);
  copy->SetActive(true);
  return copy;
}

base::Status ObjectPool::Return(Node& node) {
  if (node.templateName_.empty() || node.scene() != &scene_) {
    return base::Error{"\"" + node.Path() + "\" is not a pooled object of this scene"};
  }
  if (node.inPool_) return base::Error{"\"" + node.name() + "\" is already back in its pool"};
  if (node.isPendingDestroy()) return base::Error{"\"" + node.name() + "\" is being destroyed"};
  node.inPool_ = true;
  node.SetActive(false);
  base::Status moved = node.SetParent(*scene_.poolRoot_);
  if (!moved) return moved;
  waiting_[node.templateName_].push_back(node.id());
  return base::Ok();
}

base::Status ObjectPool::Return(Node& node, double delaySeconds) {
  if (node.templateName_.empty() || node.scene() != &scene_) {
    return base::Error{"\"" + node.Path() + "\" is not a pooled object of this scene"};
  }
  if (node.inPool_) return base::Error{"\"" + node.name() + "\" is already back in its pool"};
  Game& game = scene_.game();
  // The node may be destroyed during the delay, so the routine keeps its id and looks it up again
  // afterwards.
  const NodeId id = node.id();
  const std::uint64_t generation = node.poolGeneration_;
  Scene* scene = &scene_;
  game.StartRoutine(
      [](Game& g, NodeId nodeId, std::uint64_t gen, Scene* expected, double delay) -> Routine {
        co_await Seconds{delay};
        Node* copy = g.FindNode(nodeId);
        if (!copy || copy->inPool_ || copy->poolGeneration_ != gen) co_return;
        // The scene pointer is only compared here; it is dereferenced below once it is known to be
        // the active scene.
        if (copy->scene() != expected || g.activeScene() != expected) co_return;
        (void)expected->pool().Return(*copy);
      }(game, id, generation, scene, delaySeconds));
  return base::Ok();
}

base::Status ObjectPool::Warm(std::string_view templateName, std::size_t count) {
  auto& waiting = waiting_[std::string(templateName)];
  // Ids of destroyed nodes must not count: for a count of 3, two ids with one stale lead to two
  // builds.
  std::erase_if(waiting, [&](NodeId id) { return scene_.game().FindNode(id) == nullptr; });
  while (waiting.size() < count) {
    base::Expected<Node*> built = Build(templateName);
    if (!built) return built.error();
    (*built)->inPool_ = true;
    waiting.push_back((*built)->id());
  }
  return base::Ok();
}

std::size_t ObjectPool::WaitingCount(std::string_view templateName) const {
  const auto it = waiting_.find(std::string(templateName));
  return it == waiting_.end() ? 0 : it->second.size();
}

}  // namespace engine
