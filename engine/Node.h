#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Expected.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"

namespace engine {

class Game;
class Scene;

// Names a node across frames. Ids are never reused, so a stale id simply finds nothing.
using NodeId = std::uint64_t;

// One object of a scene: a name, ordered children, an active flag, a transform, at most
// one component of each kind and any number of behaviours, all owned by the node.
class Node {
 public:
  class PassKey {
    friend class Game;
    friend class Node;
    friend class Scene;
    PassKey() = default;
  };
  Node(PassKey, Game& game, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  NodeId id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  Game& game() const { return game_; }
  // Null for the game's objects that survive scene changes.
  Scene* scene() const;
  // Names from the scene's top object down to this one: "Canvas/Home/GoldText".
  std::string Path() const;

  Node* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Node* GetChild(std::size_t index) const;
  std::size_t SiblingIndex() const;
  Node& AddChild(std::string name);
  // Moves the node (and its subtree) under another parent, last among its children. With
  // keepWorldPosition the node stays where it is on screen. Refused across games or into
  // its own subtree.
  base::Status SetParent(Node& parent, bool keepWorldPosition = false);

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  bool isPendingDestroy() const { return pendingDestroy_; }

  // Recursive, depth first in child order, inactive nodes included.
  Node* FindByName(std::string_view name);
  // Relative path of child names: "Home/GoldText".
  Node* FindByPath(std::string_view path);
  // A path when the text contains '/', else a recursive search by name.
  Node* Find(std::string_view nameOrPath);

  Transform transform;
  // Where the node is in the world, worked out in one walk up the tree.
  struct Pose {
    Vec3 position;
    float rotation = 0.0f;  // degrees
    Vec2 scale;
  };
  Pose WorldPose() const;
  Vec3 WorldPosition() const;
  float WorldRotation() const;
  Vec2 WorldScale() const;
  void SetWorldPosition(Vec3 position);
  void SetWorldRotation(float degrees);
  // SetWorldPosition at the node's own depth and SetWorldRotation in one, to the same floats;
  // returns the world pose the node then has.
  Pose MoveInWorld(Vec2 position, float degrees);

  template <class T>
  T& AddComponent() {
    auto& slot = std::get<std::unique_ptr<T>>(components_);
    if (!slot) {
      slot = std::make_unique<T>();
      if constexpr (kListedComponent<T>) ComponentsChanged();
    }
    return *slot;
  }
  template <class T>
  T* GetComponent() const {
    return std::get<std::unique_ptr<T>>(components_).get();
  }
  template <class T>
  bool HasComponent() const {
    return GetComponent<T>() != nullptr;
  }
  template <class T>
  void RemoveComponent() {
    auto& slot = std::get<std::unique_ptr<T>>(components_);
    if (!slot) return;
    slot.reset();
    if constexpr (kListedComponent<T>) ComponentsChanged();
  }
  // This node or the first descendant carrying the component.
  template <class T>
  Node* FindWithComponent() {
    if (HasComponent<T>()) return this;
    for (auto& child : children_) {
      if (Node* found = child->FindWithComponent<T>()) return found;
    }
    return nullptr;
  }

  template <class T, class... Args>
  T& AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "behaviours derive from engine::Behaviour");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& behaviour = *owned;
    AttachBehaviour(std::move(owned));
    return behaviour;
  }
  template <class T>
  T* GetBehaviour() const {
    for (const auto& behaviour : behaviours_) {
      if (auto* typed = dynamic_cast<T*>(behaviour.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  T* FindBehaviour() {
    if (T* own = GetBehaviour<T>()) return own;
    for (auto& child : children_) {
      if (T* found = child->FindBehaviour<T>()) return found;
    }
    return nullptr;
  }
  std::size_t behaviourCount() const { return behaviours_.size(); }
  Behaviour& GetBehaviourAt(std::size_t index) const { return *behaviours_[index]; }

  // One tag per node, empty until set: what a button's sound and the other side of a
  // trigger entry are told apart by. A trigger volume has no tag of its own; an entry
  // reports the volume's node, whose tag it is, so the two can never disagree.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // For the pools: the template this node was built from (empty if none).
  const std::string& templateName() const { return templateName_; }

 private:
  friend class Game;
  friend class LiveLists;
  friend class Scene;
  friend class ObjectPool;

  // The components a tick runs (animators, and the parts the physics mirrors), which the
  // engine keeps a list of.
  template <class T>
  static constexpr bool kListedComponent =
      std::is_same_v<T, Animator> || std::is_same_v<T, PhysicsBody> ||
      std::is_same_v<T, TriggerVolume>;
  void ComponentsChanged();
  void AttachBehaviour(std::unique_ptr<Behaviour> behaviour);
  // FindByName by walking the subtree.
  Node* WalkForName(std::string_view name);
  std::unique_ptr<Node> Detach();

  Game& game_;
  NodeId id_;
  std::string name_;
  std::string tag_;
  Node* parent_ = nullptr;
  Scene* ownerScene_ = nullptr;  // set on a scene's roots only
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::tuple<std::unique_ptr<TextLabel>, std::unique_ptr<Image>, std::unique_ptr<Button>,
             std::unique_ptr<Animator>, std::unique_ptr<OpacityGroup>, std::unique_ptr<ScrollArea>,
             std::unique_ptr<TextInput>, std::unique_ptr<PhysicsBody>,
             std::unique_ptr<TriggerVolume>, std::unique_ptr<Camera>>
      components_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  std::uint8_t listedIn_ = 0;  // the engine's lists of live animators and physics nodes
  std::string templateName_;
  bool inPool_ = false;
  std::uint64_t poolGeneration_ = 0;
};

}  // namespace engine
