#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Expected.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"

namespace engine {

class Game;

// A loaded scene: a tree of nodes under a hidden root, whose children are the scene's top
// objects ("Canvas", "GroggyManager", ...), the scene's object pools and its single
// instances.
class Scene {
 public:
  Scene(Game& game, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Game& game() const { return game_; }
  // Built and activated; false while a scene is still being built or loaded.
  bool isLive() const { return live_; }

  Node& root() { return *root_; }
  Node& AddNode(std::string name) { return root_->AddChild(std::move(name)); }
  // "Canvas/Home/GoldText" from the top objects, or a plain name searched everywhere.
  Node* Find(std::string_view nameOrPath) { return root_->Find(nameOrPath); }
  template <class T>
  Node* FindWithComponent() {
    return root_->FindWithComponent<T>();
  }
  template <class T>
  T* FindBehaviour() {
    return root_->FindBehaviour<T>();
  }

  ObjectPool& pool() { return pool_; }

  // The registered single instance of a class, or null.
  Behaviour* Instance(const std::type_info& type) const;

 private:
  friend class Game;
  friend class ObjectPool;

  Game& game_;
  std::string name_;
  std::unique_ptr<Node> root_;
  std::unique_ptr<Node> poolRoot_;  // inactive: waiting copies live here, out of the tree
  ObjectPool pool_;
  std::unordered_map<std::type_index, Behaviour*> instances_;
  bool live_ = false;
};

// Collects the nodes, components and behaviours a scene builder wires together, and
// reports every missing one at once instead of failing on the first.
class SceneRefs {
 public:
  explicit SceneRefs(Scene& scene) : scene_(scene) {}

  Node* Need(std::string_view nameOrPath);
  template <class T>
  T* NeedComponent(std::string_view nameOrPath, std::string_view kind = "component") {
    Node* node = Need(nameOrPath);
    if (!node) return nullptr;
    T* component = node->GetComponent<T>();
    if (!component) missing_.push_back(std::string(nameOrPath) + " (" + std::string(kind) + ")");
    return component;
  }
  template <class T>
  T* NeedBehaviour(std::string_view nameOrPath, std::string_view kind = "behaviour") {
    Node* node = Need(nameOrPath);
    if (!node) return nullptr;
    T* behaviour = node->GetBehaviour<T>();
    if (!behaviour) missing_.push_back(std::string(nameOrPath) + " (" + std::string(kind) + ")");
    return behaviour;
  }

  const std::vector<std::string>& missing() const { return missing_; }
  // Ok, or one error naming everything that was missing.
  base::Status Check() const;

 private:
  Scene& scene_;
  std::vector<std::string> missing_;
};

}  // namespace engine
