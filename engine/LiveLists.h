#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class Game;
class Node;

// What a tick runs, kept up to date as the tree changes rather than found by walking the
// whole tree several times a frame: the behaviours that are active and enabled, and the active
// nodes that carry an animator or a physics part. Each list is in tree order (the active
// scene depth first in child order, then the surviving objects; a node's behaviours in the
// order they were added), the order the engine has always called them in.
//
// A node counts as active here exactly when a walk from its root would reach it: its scene is
// live, and neither it nor any ancestor is hidden or being destroyed. The game tells the
// lists of every change to that, to a behaviour's enabled state and to a node's place.
class LiveLists {
 public:
  explicit LiveLists(const Game& game) : game_(game) {}
  LiveLists(const LiveLists&) = delete;
  LiveLists& operator=(const LiveLists&) = delete;

  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  const std::vector<Node*>& animators() const { return animators_; }
  const std::vector<Node*>& physicsNodes() const { return physicsNodes_; }
  // Changes whenever behaviours() does, so a copy of it can tell that it is still current.
  std::uint64_t behavioursVersion() const { return behavioursVersion_; }
  // Changes whenever physicsNodes() does, or a node of it gains or loses a physics part, so
  // what the physics worked out from the list holds while it stands still.
  std::uint64_t physicsVersion() const { return physicsVersion_; }
  // Listed behaviours that have not had their Start yet.
  std::size_t unstartedCount() const { return unstarted_; }

  // The behaviour's enabled state changed (its node is reached, as it is when it enables).
  void EnabledStateChanged(Behaviour& behaviour);
  void Started(Behaviour& behaviour);
  // The subtree was shown, hidden, marked for destruction or moved (moved: its place in the
  // tree order changed too).
  void Refresh(Node& top, bool moved);
  // The node gained or lost an animator or a physics part.
  void ComponentsChanged(Node& node);
  // Called as they are freed.
  void Forget(Node& node);
  void Forget(Behaviour& behaviour);
  void Clear();

 private:
  void Update(Node& node, bool reached);
  void Unlist(Node& top);
  std::size_t UnmarkBehaviours(Node& node);
  void EraseNodes(Node& node);
  void SetListed(Behaviour& behaviour, bool listed);
  void SetListed(Node& node, std::uint8_t list, bool listed);
  bool Reached(const Node& node) const;
  bool Precedes(const Node& a, const Node& b) const;
  bool Precedes(const Behaviour& a, const Behaviour& b) const;
  int RootRank(const Node& root) const;

  const Game& game_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Node*> animators_;
  std::vector<Node*> physicsNodes_;
  std::uint64_t behavioursVersion_ = 0;
  std::uint64_t physicsVersion_ = 0;
  std::size_t unstarted_ = 0;
};

}  // namespace engine
