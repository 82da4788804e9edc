/*
 * Implements the object tree: each parent owns its children, and a child points back to its
 * parent. World poses are not stored but worked out from the local transforms up to the root at
 * each call. Structural changes are made in the tree first and then reported to the game, which
 * brings behaviours and live lists up to date. Searches by name start from the game's name index
 * and fall back to walking the subtree.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Game.h"
#include "engine/Scene.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Turns from the x axis towards the y axis: (1, 0) by 90 degrees gives (0, 1).
Vec2 Turned(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad);
  const float s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) {
    // Most of the tree is not turned. cos(±0) is exactly 1 and sin(±0) is ±0, so this is the
    // same arithmetic, to the bit, without the trigonometry.
    const float s = degrees * kDegToRad;
    return {v.x * 1.0f - v.y * s, v.x * s + v.y * 1.0f};
  }
  return Turned(v, degrees);
}

}  // namespace

Node::Node(PassKey, Game& game, std::string name)
    : game_(game), id_(game.RegisterNode(*this)), name_(std::move(name)) {
  // Done in the body, once name_ holds its text, because the index keys are views of it.
  game_.AddName(*this);
}

Node::~Node() {
  // Children and behaviours go before the node leaves the registry.
  children_.clear();
  behaviours_.clear();
  if (listedIn_ != 0) game_.lists_.Forget(*this);
  // Must run while name_ is still alive, since the index entry refers to its characters.
  game_.RemoveName(*this);
  game_.UnregisterNode(id_);
}

void Node::SetName(std::string name) {
  // The old entry goes before the assignment, which may free or overwrite the characters its key
  // views.
  game_.RemoveName(*this);
  name_ = std::move(name);
  game_.AddName(*this);
}

// Only the root's ownerScene_ is read, so moving a subtree under another root changes the scene of
// all its nodes at once.
Scene* Node::scene() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  return node->ownerScene_;
}

// The root's name is left out: "Play" under "Menu" under the root gives "Menu/Play". A root
// returns its own name.
std::string Node::Path() const {
  std::vector<const Node*> chain;
  for (const Node* node = this; node && node->parent_; node = node->parent_) chain.push_back(node);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path.empty() ? name_ : path;
}

Node* Node::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

Node& Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(PassKey{}, game_, std::move(name));
  child->parent_ = this;
  // Taken before the pointer is moved; the node itself stays where it is on the heap when
  // children_ grows.
  Node& added = *child;
  children_.push_back(std::move(child));
  return added;
}

// Hands ownership to the caller, so dropping the result destroys the subtree. A root gives null.
// The game is not told here; SetParent does that once the node has its new place.
std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

// All refusals come before the first change, so an error leaves the tree as it was. With
// keepWorldPosition the world position and rotation are kept, but not the world scale. The node
// becomes the last child of its new parent.
base::Status Node::SetParent(Node& parent, bool keepWorldPosition) {
  if (&parent.game_ != &game_)
    return base::Error{"cannot move \"" + name_ + "\" into another game"};
  if (!parent_) return base::Error{"\"" + name_ + "\" is a root and cannot be moved"};
  // Starts at the new parent itself, so moving a node under itself is refused too. Without this
  // check the subtree would become a cycle that no root reaches.
  for (const Node* n = &parent; n; n = n->parent_) {
    if (n == this) {
      return base::Error{"cannot move \"" + name_ + "\" under its own child \"" + parent.name_ +
                         "\""};
    }
  }
  if (parent_ == &parent) return base::Ok();
  // Read before Detach, while the old parent still contributes to the pose.
  const Vec3 position = WorldPosition();
  const float rotation = WorldRotation();
  std::unique_ptr<Node> self = Detach();
  self->parent_ = &parent;
  parent.children_.push_back(std::move(self));
  if (keepWorldPosition) {
    SetWorldPosition(position);
    SetWorldRotation(rotation);
  }
  game_.Sync(*this, /*moved=*/true);
  return base::Ok();
}

// Descendants keep their own activeSelf_, so a child hidden by itself stays hidden when its parent
// is shown again.
void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  game_.Sync(*this);
}

bool Node::activeInHierarchy() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (!node->activeSelf_) return false;
  }
  return true;
}

namespace {

std::size_t Depth(const Node& node) {
  std::size_t depth = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
  return depth;
}

// Starts at the parent, so a node does not hold itself and FindByName leaves out the node it is
// called on.
bool Holds(const Node& top, const Node& node) {
  for (const Node* n = node.parent(); n; n = n->parent()) {
    if (n == &top) return true;
  }
  return false;
}

// Whether a comes first depth first in child order; both are in one tree.
bool Earlier(const Node& a, const Node& b) {
  const Node* x = &a;
  const Node* y = &b;
  std::size_t depthA = Depth(a);
  std::size_t depthB = Depth(b);
  for (; depthA > depthB; --depthA) x = x->parent();
  for (; depthB > depthA; --depthB) y = y->parent();
  if (x == y) return x == &a;  // one holds the other, and comes first
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return x->SiblingIndex() < y->SiblingIndex();
}

}  // namespace

Node* Node::FindByName(std::string_view name) {
  // The nodes of that name, when they are few, rather than the whole subtree; the answer is
  // the walk's, the first of them depth first.
  constexpr std::size_t kFew = 8;
  auto [it, end] = game_.named_.equal_range(name);
  Node* first = nullptr;
  for (std::size_t count = 0; it != end; ++it) {
    // The index covers the whole game, so nodes outside this subtree count too. The ninth drops
    // what was found so far and walks instead.
    if (++count > kFew) return WalkForName(name);
    Node* candidate = it->second;
    if (!Holds(*this, *candidate)) continue;
    // Equal keys come out of the multimap in no tree order, so the earliest has to be picked by
    // comparing.
    if (!first || Earlier(*candidate, *first)) first = candidate;
  }
  return first;
}

// Visits a child, then its descendants, then the next child, the same order as Earlier, so both
// ways of searching give the same node.
Node* Node::WalkForName(std::string_view name) {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    // Most nodes are leaves: no call for them.
    if (child->children_.empty()) continue;
    if (Node* found = child->WalkForName(name)) return found;
  }
  return nullptr;
}

// Takes the first child of each name and does not go back: if only the second of two "Row"
// children holds "Icon", "Row/Icon" gives null. Empty parts are skipped, so "/Menu//Play/" equals
// "Menu/Play".
Node* Node::FindByPath(std::string_view path) {
  Node* node = this;
  while (!path.empty() && node) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    Node* next = nullptr;
    for (auto& child : node->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    node = next;
  }
  // Still at the start means the path had no parts, as with "" or "/".
  return node == this ? nullptr : node;
}

Node* Node::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  // A path starts at the direct children, while a plain name matches at any depth.
  return nameOrPath.find('/') != std::string_view::npos ? FindByPath(nameOrPath)
                                                        : FindByName(nameOrPath);
}

// The local offset is scaled by the parent, then turned, then added; z is only added. Under a
// parent at (10, 0) with rotation 90 and scale 2, local (3, 0) becomes (6, 0), then (0, 6), and
// lands at (10, 6).
Node::Pose Node::WorldPose() const {
  if (!parent_) return {transform.localPosition, transform.localRotation, transform.localScale};
  const Pose up = parent_->WorldPose();
  const Vec3 at = transform.localPosition;
  const Vec2 turned = Rotate({at.x * up.scale.x, at.y * up.scale.y}, up.rotation);
  return {{up.position.x + turned.x, up.position.y + turned.y, up.position.z + at.z},
          up.rotation + transform.localRotation,
          {up.scale.x * transform.localScale.x, up.scale.y * transform.localScale.y}};
}

Vec3 Node::WorldPosition() const { return WorldPose().position; }

float Node::WorldRotation() const {
  return parent_ ? parent_->WorldRotation() + transform.localRotation : transform.localRotation;
}

Vec2 Node::WorldScale() const {
  if (!parent_) return transform.localScale;
  const Vec2 p = parent_->WorldScale();
  return {p.x * transform.localScale.x, p.y * transform.localScale.y};
}

void Node::SetWorldPosition(Vec3 position) {
  if (!parent_) {
    transform.localPosition = position;
    return;
  }
  const Pose up = parent_->WorldPose();
  const Vec3 base = up.position;
  const Vec2 scale = up.scale;
  // Undoes WorldPose in reverse order: in its example (10, 6) gives the offset (0, 6), turned back
  // to (6, 0) and divided by 2 to (3, 0).
  const Vec2 turned = Rotate({position.x - base.x, position.y - base.y}, -up.rotation);
  // A parent squashed to zero cannot be inverted along that axis; keep 0 there.
  transform.localPosition = {scale.x != 0.0f ? turned.x / scale.x : 0.0f,
                             scale.y != 0.0f ? turned.y / scale.y : 0.0f, position.z - base.z};
}

Node::Pose Node::MoveInWorld(Vec2 position, float degrees) {
  if (!parent_) {
    transform.localPosition = {position.x, position.y, transform.localPosition.z};
    transform.localRotation = degrees;
    return WorldPose();
  }
  // SetWorldPosition (at the node's own depth) and SetWorldRotation, then WorldPose, with the
  // parent's pose worked out once.
  const Pose up = parent_->WorldPose();
  // Adding the parent's z and subtracting it again below looks idle, but it rounds just as the
  // separate calls would.
  const float z = up.position.z + transform.localPosition.z;
  const Vec2 turned =
      Rotate({position.x - up.position.x, position.y - up.position.y}, -up.rotation);
  transform.localPosition = {up.scale.x != 0.0f ? turned.x / up.scale.x : 0.0f,
                             up.scale.y != 0.0f ? turned.y / up.scale.y : 0.0f, z - up.position.z};
  transform.localRotation = degrees - up.rotation;
  // The pose is worked out from the stored values, not the arguments, because a zero scale can
  // make the position unreachable: with an unturned parent at x 2 and x scale 0, asking for x 5
  // returns 2.
  const Vec3 at = transform.localPosition;
  const Vec2 placed = Rotate({at.x * up.scale.x, at.y * up.scale.y}, up.rotation);
  return {{up.position.x + placed.x, up.position.y + placed.y, up.position.z + at.z},
          up.rotation + transform.localRotation,
          {up.scale.x * transform.localScale.x, up.scale.y * transform.localScale.y}};
}

void Node::SetWorldRotation(float degrees) {
  // The difference is not wrapped: 10 degrees under a parent at 350 is stored as -340.
  transform.localRotation = parent_ ? degrees - parent_->WorldRotation() : degrees;
}

void Node::ComponentsChanged() { game_.lists_.ComponentsChanged(*this); }

void Node::AttachBehaviour(std::unique_ptr<Behaviour> behaviour) {
  behaviour->node_ = this;
  Behaviour& added = *behaviour;
  behaviours_.push_back(std::move(behaviour));
  // Comes last because listing a behaviour reads its node_ and its place in behaviours_.
  game_.SyncBehaviour(added);
}

}  // namespace engine
