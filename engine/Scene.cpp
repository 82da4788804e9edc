/*
 * Builds a scene's two node trees, the main one and an inactive one for pooled copies, and tears
 * them down in a fixed order. It also looks up registered instances by exact type and gathers the
 * names a builder failed to find into one error.
 */
#include "engine/Scene.h"

#include "engine/Game.h"

namespace engine {

Scene::Scene(Game& game, std::string name)
    : game_(game),
      name_(std::move(name)),
      root_(std::make_unique<Node>(Node::PassKey{}, game, name_)),
      poolRoot_(std::make_unique<Node>(Node::PassKey{}, game, name_ + " pool")),
      pool_(*this) {
  root_->ownerScene_ = this;
  poolRoot_->ownerScene_ = this;
  poolRoot_->activeSelf_ = false;
}

Scene::~Scene() {
  // Nodes first: their behaviours may still hold routines in the game's scheduler.
  poolRoot_.reset();
  root_.reset();
}

Behaviour* Scene::Instance(const std::type_info& type) const {
  const auto it = instances_.find(std::type_index(type));
  return it == instances_.end() ? nullptr : it->second;
}

Node* SceneRefs::Need(std::string_view nameOrPath) {
  Node* node = scene_.Find(nameOrPath);
  // A name asked for twice is listed twice.
  if (!node) missing_.push_back(std::string(nameOrPath));
  return node;
}

base::Status SceneRefs::Check() const {
  if (missing_.empty()) return base::Ok();
  std::string message = "scene \"" + scene_.name() + "\" is missing:";
  for (std::size_t i = 0; i < missing_.size(); ++i) {
    // Two misses read as: scene "Home" is missing: Canvas, GoldText
    message += i == 0 ? " " : ", ";
    message += missing_[i];
  }
  return base::Error{message};
}

}  // namespace engine
