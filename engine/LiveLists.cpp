/*
 * Keeps the lists of active behaviours, animators and physics nodes sorted by changing single
 * entries as the tree changes. Refresh, ComponentsChanged and EnabledStateChanged work out whether
 * an item belongs in a list and hand the answer to SetListed, which compares it with the item's
 * own flag and touches the vector only when they differ. Flags and vectors must therefore agree.
 * Insertion is a binary search by Precedes, which reads the live tree, so the tree must have its
 * new shape before the lists are told.
 */
#include "engine/LiveLists.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>

#include "engine/Behaviour.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// Bits of Node::listedIn_, so one node can be in both lists and leave either alone.
constexpr std::uint8_t kAnimators = 1;
constexpr std::uint8_t kPhysics = 2;

std::size_t Depth(const Node& node) {
  std::size_t depth = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
  return depth;
}

// Shown objects mostly join near the end of a list (pool copies go last among the scene's top
// objects) and leave soon after, so both searches start from there.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.rbegin(), list.rend(), item);
  // A reverse iterator's base() lies one past its element: for the last of 5 items it.base() is
  // index 5 and std::next(it).base() is index 4, the item itself.
  if (it != list.rend()) list.erase(std::next(it).base());
}

// std::upper_bound's place, galloping in from the end of the list.
template <class T, class Before>
typename std::vector<T*>::iterator PlaceOf(std::vector<T*>& list, T* item, Before before) {
  std::size_t lo = 0;
  std::size_t hi = list.size();  // item precedes everything from hi on
  // With 10 entries and a place at index 7, the probes are 9 and 7 (item comes before both, hi =
  // 7), then 3 (it does not, lo = 4), which leaves [4, 7) to search. If no probe stops the loop,
  // lo stays 0; an empty list gives begin().
  for (std::size_t step = 1; step <= hi; step *= 2) {
    const std::size_t probe = hi - step;
    if (!before(item, list[probe])) {
      lo = probe + 1;
      break;
    }
    hi = probe;
  }
  return std::upper_bound(list.begin() + static_cast<std::ptrdiff_t>(lo),
                          list.begin() + static_cast<std::ptrdiff_t>(hi), item, before);
}

bool Wanted(const Node& node, std::uint8_t list) {
  if (list == kAnimators) return node.HasComponent<Animator>();
  return node.HasComponent<PhysicsBody>() || node.HasComponent<TriggerVolume>();
}

}  // namespace

void LiveLists::EnabledStateChanged(Behaviour& behaviour) {
  SetListed(behaviour, behaviour.enabledState_ && Reached(*behaviour.node_));
}

void LiveLists::Started(Behaviour& behaviour) {
  // unstarted_ counts listed behaviours only; an unlisted one was already taken off the count when
  // it left the list.
  if (behaviour.listed_) --unstarted_;
}

void LiveLists::Refresh(Node& top, bool moved) {
  // Moving keeps the order within the subtree and among the rest, so taking the subtree's
  // entries out and putting them back in at their new place keeps every list sorted.
  if (moved) Unlist(top);
  Update(top, Reached(top));
}

void LiveLists::ComponentsChanged(Node& node) {
  // Moved on even if the node stays listed: a TriggerVolume node that gains a PhysicsBody changes
  // no list, so SetListed would return early and leave the version as it was.
  ++physicsVersion_;
  const bool reached = Reached(node);
  for (const std::uint8_t list : {kAnimators, kPhysics}) {
    SetListed(node, list, reached && Wanted(node, list));
  }
}

void LiveLists::Forget(Node& node) {
  if (node.listedIn_ & kAnimators) Erase(animators_, &node);
  if (node.listedIn_ & kPhysics) {
    Erase(physicsNodes_, &node);
    ++physicsVersion_;
  }
  node.listedIn_ = 0;
}

void LiveLists::Forget(Behaviour& behaviour) { SetListed(behaviour, false); }

void LiveLists::Clear() {
  // The flags go first, through the vectors that lead to them; every listed pointer must still be
  // alive here.
  for (Behaviour* behaviour : behaviours_) behaviour->listed_ = false;
  for (Node* node : animators_) node->listedIn_ = 0;
  for (Node* node : physicsNodes_) node->listedIn_ = 0;
  behaviours_.clear();
  animators_.clear();
  physicsNodes_.clear();
  unstarted_ = 0;
  ++behavioursVersion_;
  ++physicsVersion_;
}

// Walks the whole subtree even when reached is false, because that is how the entries below a
// hidden node are taken out.
void LiveLists::Update(Node& node, bool reached) {
  for (const auto& behaviour : node.behaviours_) {
    SetListed(*behaviour, reached && behaviour->enabledState_);
  }
  for (const std::uint8_t list : {kAnimators, kPhysics}) {
    SetListed(node, list, reached && Wanted(node, list));
  }
  for (const auto& child : node.children_) {
    Update(*child, reached && child->activeSelf_ && !child->pendingDestroy_);
  }
}

void LiveLists::Unlist(Node& top) {
  // Clears the flags first, then drops all unflagged behaviours in one pass, instead of one search
  // for each. Nothing here compares tree positions, which matters because after a move the old
  // entries no longer fit the tree order.
  if (UnmarkBehaviours(top) > 0) {
    std::erase_if(behaviours_, [](const Behaviour* b) { return !b->listed_; });
    ++behavioursVersion_;
  }
  EraseNodes(top);
}

std::size_t LiveLists::UnmarkBehaviours(Node& node) {
  std::size_t unmarked = 0;
  for (const auto& behaviour : node.behaviours_) {
    if (!behaviour->listed_) continue;
    behaviour->listed_ = false;
    // This path bypasses SetListed, so it has to keep the unstarted count itself.
    if (!behaviour->started_) --unstarted_;
    ++unmarked;
  }
  for (const auto& child : node.children_) unmarked += UnmarkBehaviours(*child);
  return unmarked;
}

void LiveLists::EraseNodes(Node& node) {
  Forget(node);
  for (const auto& child : node.children_) EraseNodes(*child);
}

void LiveLists::SetListed(Behaviour& behaviour, bool listed) {
  if (behaviour.listed_ == listed) return;
  behaviour.listed_ = listed;
  ++behavioursVersion_;
  if (!listed) {
    if (!behaviour.started_) --unstarted_;
    Erase(behaviours_, &behaviour);
    return;
  }
  if (!behaviour.started_) ++unstarted_;
  const auto before = [this](const Behaviour* a, const Behaviour* b) { return Precedes(*a, *b); };
  behaviours_.insert(PlaceOf(behaviours_, &behaviour, before), &behaviour);
}

void LiveLists::SetListed(Node& node, std::uint8_t list, bool listed) {
  if (((node.listedIn_ & list) != 0) == listed) return;
  std::vector<Node*>& nodes = list == kAnimators ? animators_ : physicsNodes_;
  if (list == kPhysics) ++physicsVersion_;
  if (!listed) {
    node.listedIn_ &= static_cast<std::uint8_t>(~list);
    Erase(nodes, &node);
    return;
  }
  node.listedIn_ |= list;
  const auto before = [this](const Node* a, const Node* b) { return Precedes(*a, *b); };
  nodes.insert(PlaceOf(nodes, &node, before), &node);
}

bool LiveLists::Reached(const Node& node) const {
  return game_.IsLive(node) && node.activeInHierarchy();
}

int LiveLists::RootRank(const Node& root) const {
  if (game_.activeScene_ && &root == &game_.activeScene_->root()) return 0;
  if (&root == game_.persistentRoot_.get()) return 1;
  return 2;
}

// Lifts the deeper node to the other's depth, then climbs both together until they are siblings,
// whose order decides. Nodes of different trees reach their roots at the same time, and the null
// parents end the loop.
bool LiveLists::Precedes(const Node& a, const Node& b) const {
  if (&a == &b) return false;
  const Node* x = &a;
  const Node* y = &b;
  std::size_t depthA = Depth(a);
  std::size_t depthB = Depth(b);
  for (; depthA > depthB; --depthA) x = x->parent_;
  for (; depthB > depthA; --depthB) y = y->parent_;
  if (x == y) return x == &a;  // one holds the other, and comes first
  while (x->parent_ != y->parent_) {
    x = x->parent_;
    y = y->parent_;
  }
  if (const Node* parent = x->parent_) {
    // From the last child: new objects are added last.
    for (auto it = parent->children_.rbegin(); it != parent->children_.rend(); ++it) {
      // Scanning backwards meets the later sibling first, so finding y means that x precedes it.
      if (it->get() == y) return true;
      if (it->get() == x) return false;
    }
    return false;
  }
  const int rankA = RootRank(*x);
  const int rankB = RootRank(*y);
  if (rankA != rankB) return rankA < rankB;
  // Two roots of rank 2 have no tree order between them; std::less still gives a consistent total
  // order on unrelated pointers, which the binary search needs.
  return std::less<const Node*>{}(x, y);
}

bool LiveLists::Precedes(const Behaviour& a, const Behaviour& b) const {
  if (&a == &b) return false;
  if (a.node_ != b.node_) return Precedes(*a.node_, *b.node_);
  for (const auto& behaviour : a.node_->behaviours_) {
    if (behaviour.get() == &a) return true;
    if (behaviour.get() == &b) return false;
  }
  return false;
}

}  // namespace engine
