#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/Game.h"
#include "engine/physics/FreeBody.h"
#include "engine/physics/Units.h"

#if defined(NDEBUG)
// Box2D times each step, and each island of it (every body in flight is one), for
// b2World::GetProfile, which the game never reads: with a hundred coins on the field that was a
// third of the time of home play spent reading the clock. A release build defines the timer
// here as doing nothing; the program's definitions come before the library's own when the
// dynamic linker binds Box2D's calls to them, so its profile reads zero.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace engine::physics {
namespace {

static_assert(sizeof(std::uintptr_t) >= sizeof(NodeId), "node ids ride in Box2D's user data");

// Sensors need no solver work; these are Box2D's usual counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Below these (metres) a capsule is a single circle, or nothing at all: a volume scaled to
// zero touches nothing.
constexpr float kMinRadius = 1.0e-4f;
constexpr float kMinHalfSegment = 1.0e-4f;
constexpr float kMaxGravity = 1.0e6f;  // px/s²

// What a volume's fixtures were built from, in metres and radians in the body's frame; a
// zero radius means no fixtures.
struct Capsule {
  NodeId volume = 0;  // the node carrying the TriggerVolume, named in its entries
  float radius = 0.0f;
  float halfSegment = 0.0f;  // half the straight part between the two cap centres
  b2Vec2 offset{0.0f, 0.0f};
  float angle = 0.0f;
  friend bool operator==(const Capsule& a, const Capsule& b) {
    return a.volume == b.volume && a.radius == b.radius && a.halfSegment == b.halfSegment &&
           a.offset.x == b.offset.x && a.offset.y == b.offset.y && a.angle == b.angle;
  }
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Pair(Vec2 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }

inline bool Within(float value, float limit) {
  return std::isfinite(value) && std::fabs(value) <= limit;
}

bool Within(Vec2 v, float limit) {
  if (!Within(v.x, limit) || !Within(v.y, limit)) return false;
  // With both parts within half the limit the length is within 0.71 of it.
  const float half = limit * 0.5f;
  if (std::fabs(v.x) <= half && std::fabs(v.y) <= half) return true;
  return std::hypot(v.x, v.y) <= limit;
}

bool PoseIsValid(const Node& node) {
  const Node::Pose pose = node.WorldPose();
  return Within(pose.position.x, kMaxCoordinate) && Within(pose.position.y, kMaxCoordinate) &&
         std::isfinite(pose.rotation);
}

// The checks of the pose and the velocities, which a write-back changes; true when one fails.
bool PoseProblem(const Node::Pose& pose) {
  return !Within(pose.position.x, kMaxCoordinate) || !Within(pose.position.y, kMaxCoordinate) ||
         !std::isfinite(pose.rotation);
}

bool MotionProblem(const PhysicsBody& body) {
  return !Within(body.velocity, kMaxSpeed) || !Within(body.angularVelocity, kMaxAngularSpeed);
}

// Why the node's physics data cannot be handed to Box2D, or nothing.
std::optional<std::string> FindProblem(const Node& node, const Node::Pose& pose) {
  const Vec3 p = pose.position;
  if (PoseProblem(pose)) {
    if (!Within(p.x, kMaxCoordinate) || !Within(p.y, kMaxCoordinate)) {
      return "position " + Pair({p.x, p.y}) + " is outside the physics world (±" +
             Number(kMaxCoordinate) + " px)";
    }
    return "rotation is not a finite angle";
  }
  if (const PhysicsBody* body = node.GetComponent<PhysicsBody>()) {
    if (MotionProblem(*body)) {
      if (!Within(body->velocity, kMaxSpeed)) {
        return "velocity " + Pair(body->velocity) + " is not a speed up to " + Number(kMaxSpeed) +
               " px/s";
      }
      return "angular velocity " + Number(body->angularVelocity) + " is not a spin up to " +
             Number(kMaxAngularSpeed) + " degrees/s";
    }
    if (!Within(body->gravityScale, kMaxGravityScale)) {
      return "gravity scale " + Number(body->gravityScale) + " is not within ±" +
             Number(kMaxGravityScale);
    }
    for (const Vec2 impulse : body->pendingImpulses) {
      if (!Within(impulse, kMaxSpeed)) {
        return "impulse " + Pair(impulse) + " is larger than " + Number(kMaxSpeed) +
               " or not a number";
      }
    }
  }
  if (const TriggerVolume* volume = node.GetComponent<TriggerVolume>()) {
    const Vec2 scale = pose.scale;
    const float radius = volume->radius * std::fabs(scale.x);
    const float height = volume->height * std::fabs(scale.y);
    if (!std::isfinite(volume->radius) || volume->radius <= 0.0f ||
        !Within(radius, kMaxVolumeSize)) {
      return "trigger volume radius " + Number(volume->radius) + " at scale " + Number(scale.x) +
             " is not a size above 0 and up to " + Number(kMaxVolumeSize) + " px";
    }
    if (!std::isfinite(volume->height) || volume->height < 0.0f ||
        !Within(height, kMaxVolumeSize)) {
      return "trigger volume height " + Number(volume->height) + " at scale " + Number(scale.y) +
             " is not a size from 0 up to " + Number(kMaxVolumeSize) + " px";
    }
  }
  return std::nullopt;
}

// The volume of node on the body of carrier (node itself, or the ancestor whose body it
// rides).
Capsule CapsuleOf(const Node& node, const Node& carrier) {
  const TriggerVolume* volume = node.GetComponent<TriggerVolume>();
  if (!volume || !volume->enabled) return {};
  const Vec2 scale = node.WorldScale();
  const float radius = ToMetres(volume->radius * std::fabs(scale.x));
  const float height = ToMetres(volume->height * std::fabs(scale.y));
  if (!(radius >= kMinRadius)) return {};
  const float half = std::max(0.0f, height * 0.5f - radius);
  Capsule capsule{node.id(), radius, half >= kMinHalfSegment ? half : 0.0f, {0.0f, 0.0f}, 0.0f};
  if (&node != &carrier) {
    // From the local transforms between the two, not from world positions, so the offset
    // stays the same to the bit while the carrier flies and spins.
    std::vector<const Node*> chain;
    for (const Node* n = &node; n && n != &carrier; n = n->parent()) chain.push_back(n);
    b2Vec2 offset{0.0f, 0.0f};
    float turn = 0.0f;  // degrees, relative to the carrier
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Node& link = **it;
      const Vec2 parentScale = link.parent()->WorldScale();
      const Vec3 local = link.transform.localPosition;
      offset += b2Mul(b2Rot(ToRadians(turn)),
                      b2Vec2(ToMetres(local.x * parentScale.x), ToMetres(local.y * parentScale.y)));
      turn += link.transform.localRotation;
    }
    capsule.offset = offset;
    capsule.angle = ToRadians(turn);
  }
  return capsule;
}

// Box2D 2.4 has no capsule: two cap circles and the box between them. A polygon carries a
// skin of b2_polygonRadius on every side, so the box is made that much narrower to keep the
// sides where the caps are.
void AddCapsule(b2Body& body, const Capsule& capsule) {
  if (capsule.radius <= 0.0f) return;
  b2FixtureDef def;
  def.isSensor = true;
  def.density = 0.0f;
  def.userData.pointer = static_cast<std::uintptr_t>(capsule.volume);
  b2CircleShape cap;
  cap.m_radius = capsule.radius;
  const b2Rot turn(capsule.angle);
  for (const float end : {-capsule.halfSegment, capsule.halfSegment}) {
    cap.m_p = capsule.offset + b2Mul(turn, b2Vec2(0.0f, end));
    def.shape = &cap;
    body.CreateFixture(&def);
    if (capsule.halfSegment <= 0.0f) return;
  }
  b2PolygonShape side;
  side.SetAsBox(std::max(capsule.radius - b2_polygonRadius, 0.25f * b2_polygonRadius),
                capsule.halfSegment, capsule.offset, capsule.angle);
  def.shape = &side;
  body.CreateFixture(&def);
}

void BuildFixtures(b2Body& body, const std::vector<Capsule>& capsules) {
  while (b2Fixture* fixture = body.GetFixtureList()) body.DestroyFixture(fixture);
  for (const Capsule& capsule : capsules) AddCapsule(body, capsule);
}

bool HasFixtures(const std::vector<Capsule>& capsules) {
  return std::any_of(capsules.begin(), capsules.end(),
                     [](const Capsule& capsule) { return capsule.radius > 0.0f; });
}

// Every dynamic body weighs 1 kg whatever its volume, so game code can think of impulses
// as velocity changes. No rotational inertia: spin is only ever set, never pushed.
template <class Body>
void SetUnitMass(Body& body) {
  if (body.GetType() != b2_dynamicBody) return;
  b2MassData mass;
  mass.mass = 1.0f;
  mass.center.SetZero();
  mass.I = 0.0f;
  body.SetMassData(&mass);
}

b2Vec2 ToWorld(Vec2 pixels) { return {ToMetres(pixels.x), ToMetres(pixels.y)}; }

// Most contacts Box2D keeps are pairs whose grown boxes meet while the shapes are still apart.
// Boxes around the shapes themselves, a slop wider than Box2D's touching distance, tell those
// apart for a few multiplications where the distance test runs an iteration.
bool Touch(const b2Fixture& a, int childA, const b2Transform& at, const b2Fixture& b, int childB,
           const b2Transform& bt) {
  b2AABB boxA;
  b2AABB boxB;
  a.GetShape()->ComputeAABB(&boxA, at, childA);
  b.GetShape()->ComputeAABB(&boxB, bt, childB);
  const b2Vec2 slop(b2_linearSlop, b2_linearSlop);
  boxA.lowerBound -= slop;
  boxA.upperBound += slop;
  if (!b2TestOverlap(boxA, boxB)) return false;
  return b2TestOverlap(a.GetShape(), childA, b.GetShape(), childB, at, bt);
}

// The nearest ancestor with a PhysicsBody, whose body a volume on node rides.
Node* CarrierOf(const Node& node) {
  for (Node* up = node.parent(); up; up = up->parent()) {
    if (up->HasComponent<PhysicsBody>()) return up;
  }
  return nullptr;
}

// What a Sync reads of a node, bit for bit: its PhysicsBody and volume, and the transforms from
// the node up to the root (a parent's move moves the node too). Kept for nodes up to kChain deep
// that no volume rides; the others are read in full every step.
constexpr std::size_t kChain = 4;

struct VolumeBits {
  std::uint32_t kind;  // 0 none, 1 disabled, 2 enabled
  float radius;
  float height;
};
struct BodyBits {
  std::uint32_t kind;  // 0 no PhysicsBody, 1 dynamic, 2 kinematic
  Vec2 velocity;
  float angularVelocity;
  float gravityScale;
};
// Plain floats without padding, so their bytes are their bits.
static_assert(sizeof(Transform) == 24 && sizeof(VolumeBits) == 12 && sizeof(BodyBits) == 20);

BodyBits BitsOf(const PhysicsBody* body) {
  if (!body) return {0u, {}, 0.0f, 0.0f};
  return {body->kinematic ? 2u : 1u, body->velocity, body->angularVelocity, body->gravityScale};
}

VolumeBits BitsOf(const TriggerVolume* volume) {
  if (!volume) return {0u, 0.0f, 0.0f};
  return {volume->enabled ? 2u : 1u, volume->radius, volume->height};
}

// Bit for bit, eight bytes at a time, unrolled.
template <std::size_t kAt, class T>
bool SameBitsFrom(const unsigned char* x, const unsigned char* y) {
  if constexpr (kAt + sizeof(std::uint64_t) <= sizeof(T)) {
    std::uint64_t u;
    std::uint64_t v;
    std::memcpy(&u, x + kAt, sizeof u);
    std::memcpy(&v, y + kAt, sizeof v);
    return u == v && SameBitsFrom<kAt + sizeof(std::uint64_t), T>(x, y);
  } else if constexpr (kAt < sizeof(T)) {
    std::uint32_t u;
    std::uint32_t v;
    std::memcpy(&u, x + kAt, sizeof u);
    std::memcpy(&v, y + kAt, sizeof v);
    return u == v;
  } else {
    return true;
  }
}

template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0);
  return SameBitsFrom<0, T>(reinterpret_cast<const unsigned char*>(&a),
                            reinterpret_cast<const unsigned char*>(&b));
}

struct Reading {
  std::size_t depth = 0;  // 0: nothing kept
  BodyBits body{};
  VolumeBits volume{};
  std::array<const Node*, kChain> chain{};
  std::array<Transform, kChain> transforms{};

  bool Matches(const Node& node) const {
    if (depth == 0 || !SameBits(body, BitsOf(node.GetComponent<PhysicsBody>())) ||
        !SameBits(volume, BitsOf(node.GetComponent<TriggerVolume>()))) {
      return false;
    }
    const Node* n = &node;
    for (std::size_t i = 0; i < depth; ++i, n = n->parent()) {
      if (n != chain[i] || !SameBits(transforms[i], n->transform)) return false;
    }
    return n == nullptr;
  }
  void Take(const Node& node) {
    depth = 0;
    std::size_t count = 0;
    for (const Node* n = &node; n; n = n->parent()) {
      if (count == kChain) return;
      chain[count] = n;
      transforms[count] = n->transform;
      ++count;
    }
    depth = count;
    body = BitsOf(node.GetComponent<PhysicsBody>());
    volume = BitsOf(node.GetComponent<TriggerVolume>());
  }
};

// A body's motion: Box2D's while it has fixtures or is a static volume, else a FreeBody.
struct Mirror {
  NodeId id = 0;
  Node* node = nullptr;    // as of this step
  b2Body* body = nullptr;  // owned by the Box2D world; null while free
  std::optional<FreeBody> free;
  bool moving = false;  // has a PhysicsBody, rather than being a static volume
  bool kinematic = false;
  float gravityScale = 1.0f;
  std::vector<Capsule> capsules;  // its own volume first, then those of child nodes
  // The node's world pose as last seen or written, to tell when game code moved it.
  Vec2 position;
  float rotation = 0.0f;
  // The PhysicsBody's velocities as last written, to tell when game code changed them.
  Vec2 velocity;
  float angularVelocity = 0.0f;
  bool refused = false;  // this step's input was corrupt

  // What the last Sync read, and whether all of it was sound.
  Reading seen;
  bool sound = false;
  bool quiet = false;         // this step's Sync read what the last one read, and did nothing
  bool moved = false;         // this step's integration changed the body
  bool ridden = false;        // volumes of other nodes ride its body
  std::uint64_t resting = 0;  // the gravity under which it was last found at rest, or 0
  bool settled = false;       // the last write-back left the node as it found it
  std::uint64_t bound = 0;

  // Runs change on whichever of the two carries the motion; both have b2Body's calls.
  template <class Change>
  decltype(auto) OnBody(Change&& change) {
    return body ? change(*body) : change(*free);
  }
};

// A node that owns a body this step, and the volumes riding it.
struct Bound {
  Node* node = nullptr;
  Mirror* mirror = nullptr;
  std::size_t firstRider = 0;
  std::size_t lastRider = 0;
};

}  // namespace

struct PhysicsWorld::State {
  explicit State(Vec2 g) : world(ToWorld(g)), gravity(g) {}

  b2World world;
  Vec2 gravity;  // px/s², as set
  std::unordered_map<NodeId, Mirror> mirrors;
  // The mirrors by node id, so bodies are visited the same way every run.
  std::vector<Mirror*> order;
  std::vector<std::pair<NodeId, NodeId>> touching;  // sorted
  std::vector<std::pair<NodeId, NodeId>> now;
  std::map<NodeId, std::string> reported;  // the last problem logged for each node
  const Game* game = nullptr;
  std::uint64_t gravityEpoch = 1;  // counts the gravities set
  // What was worked out from the game's list of physics nodes, while it stands still.
  std::uint64_t listVersion = 0;
  bool listKnown = false;
  std::uint64_t binding = 0;
  std::vector<Bound> live;
  std::vector<Bound> previous;                        // live as the last Bind left it
  std::vector<std::pair<const Node*, Node*>> riders;  // (carrier, rider), by carrier
  std::vector<Capsule> capsules;  // the node's volumes this step, kept to spare an allocation
  std::vector<base::Error> problems;

  void Report(Game& owner, const Node& node, const std::string& problem);
  void Bind(Game& owner);
  void Forget(Mirror& mirror);
  void Sync(Game& owner, Bound& bound);
  void Remember(Mirror& mirror, const Node& node, const Bound& bound);
  // The node's own volume and its riders' into capsules; false when one of them is corrupt.
  bool CapsulesOf(Game& owner, Node& node, const Bound& bound);
  Mirror& Create(Node& node, const Node::Pose& pose, const PhysicsBody* settings,
                 std::vector<Capsule> capsules);
  void Refit(Mirror& mirror);
  void Update(const Node::Pose& pose, Mirror& mirror, PhysicsBody* settings);
  void Integrate(float h);
  void WriteBack();
  void WriteBack(Mirror& mirror);
  void ReportEntries(Game& owner);
};

void PhysicsWorld::State::Report(Game& owner, const Node& node, const std::string& problem) {
  const std::string message =
      "physics: \"" + node.Path() + "\": " + problem + "; its body keeps its last good state";
  problems.push_back(base::Error{message});
  auto [it, added] = reported.try_emplace(node.id(), problem);
  if (added || it->second != problem) {
    it->second = problem;
    owner.log().Error(message);
  }
}

void PhysicsWorld::State::Bind(Game& owner) {
  // Nodes that own a body (a PhysicsBody, or a volume with no body above it), in tree order,
  // and the volumes that ride the body of their nearest ancestor with a PhysicsBody.
  ++binding;
  previous.swap(live);
  live.clear();
  riders.clear();
  // The list changes by a few nodes a step, in tree order as before, so each node's entry is
  // looked for next to where the last one matched before the mirrors are searched.
  std::size_t cursor = 0;
  const auto known = [&](std::size_t at, const Node* node) {
    return at < previous.size() && previous[at].node == node && previous[at].mirror &&
           previous[at].mirror->id == node->id();
  };
  for (Node* node : owner.physicsNodes()) {
    Node* carrier = node->HasComponent<PhysicsBody>() ? nullptr : CarrierOf(*node);
    if (carrier) {
      riders.emplace_back(carrier, node);
      continue;
    }
    Mirror* mirror = nullptr;
    for (std::size_t at = cursor; at < cursor + 3; ++at) {
      if (!known(at, node)) continue;
      mirror = previous[at].mirror;
      cursor = at + 1;
      break;
    }
    if (!mirror) {
      const auto it = mirrors.find(node->id());
      if (it != mirrors.end()) mirror = &it->second;
    }
    live.push_back({node, mirror, 0, 0});
  }
  // Tree order is kept among the riders of one carrier.
  std::stable_sort(riders.begin(), riders.end(), [](const auto& a, const auto& b) {
    return std::less<const Node*>{}(a.first, b.first);
  });
  for (Bound& bound : live) {
    if (!riders.empty()) {
      const auto [first, last] = std::equal_range(
          riders.begin(), riders.end(), std::pair<const Node*, Node*>{bound.node, nullptr},
          [](const auto& a, const auto& b) { return std::less<const Node*>{}(a.first, b.first); });
      bound.firstRider = static_cast<std::size_t>(first - riders.begin());
      bound.lastRider = static_cast<std::size_t>(last - riders.begin());
    }
    if (!bound.mirror) continue;
    bound.mirror->node = bound.node;
    bound.mirror->bound = binding;
  }
  // Hidden, destroyed and pooled-away nodes lose their bodies.
  std::vector<Mirror*> gone;
  for (Mirror* mirror : order) {
    if (mirror->bound != binding) gone.push_back(mirror);
  }
  for (Mirror* mirror : gone) {
    // A hidden or pooled object comes back at rest; whoever shows it again sets it moving.
    if (Node* node = owner.FindNode(mirror->id)) {
      if (PhysicsBody* body = node->GetComponent<PhysicsBody>()) {
        body->velocity = {};
        body->angularVelocity = 0.0f;
      }
    }
    Forget(*mirror);
  }
  if (!gone.empty() || !reported.empty()) {
    std::erase_if(reported,
                  [&](const auto& entry) { return owner.FindNode(entry.first) == nullptr; });
  }
  listVersion = owner.physicsNodesVersion();
  listKnown = true;
}

void PhysicsWorld::State::Forget(Mirror& mirror) {
  if (mirror.body) world.DestroyBody(mirror.body);
  const NodeId id = mirror.id;
  const auto at = std::lower_bound(order.begin(), order.end(), id,
                                   [](const Mirror* m, NodeId key) { return m->id < key; });
  order.erase(at);
  mirrors.erase(id);
}

void PhysicsWorld::State::Remember(Mirror& mirror, const Node& node, const Bound& bound) {
  const PhysicsBody* settings = node.GetComponent<PhysicsBody>();
  mirror.ridden = bound.firstRider != bound.lastRider;
  const bool same = !mirror.ridden && mirror.seen.Matches(node);
  mirror.quiet = same && mirror.sound && (!settings || settings->pendingImpulses.empty());
  if (!same && !mirror.ridden) mirror.seen.Take(node);
}

void PhysicsWorld::State::Sync(Game& owner, Bound& bound) {
  Node& node = *bound.node;
  Mirror* mirror = bound.mirror;
  if (mirror) {
    // Nothing read has changed since a sound Sync: this one would do nothing either.
    Remember(*mirror, node, bound);
    if (mirror->quiet) return;
  }
  PhysicsBody* settings = node.GetComponent<PhysicsBody>();
  const Node::Pose pose = node.WorldPose();
  if (std::optional<std::string> problem = FindProblem(node, pose)) {
    Report(owner, node, *problem);
    if (settings) settings->pendingImpulses.clear();  // dropped with the rest of this input
    if (mirror) {
      mirror->refused = true;
      mirror->sound = false;
    }
    return;
  }
  reported.erase(node.id());
  if (mirror && mirror->moving != (settings != nullptr)) {
    // The PhysicsBody was added or removed: a static volume became a body or the reverse.
    Forget(*mirror);
    mirror = bound.mirror = nullptr;
  }
  const bool sound = CapsulesOf(owner, node, bound);
  if (!mirror) {
    mirror = bound.mirror =
        &Create(node, pose, settings, sound ? capsules : std::vector<Capsule>{});
    mirror->bound = binding;
    Remember(*mirror, node, bound);
  } else {
    if (sound && capsules != mirror->capsules) {
      mirror->capsules = capsules;
      Refit(*mirror);
    }
    Update(pose, *mirror, settings);
  }
  mirror->sound = sound;
  if (!settings) return;
  // Applied in place and cleared, so the list keeps its room for the next throw.
  if (mirror->OnBody([](auto& body) { return body.GetType(); }) == b2_dynamicBody) {
    for (const Vec2 impulse : settings->pendingImpulses) {
      mirror->OnBody([&](auto& body) { body.ApplyLinearImpulseToCenter(ToWorld(impulse), true); });
    }
  }
  settings->pendingImpulses.clear();
}

bool PhysicsWorld::State::CapsulesOf(Game& owner, Node& node, const Bound& bound) {
  capsules.clear();
  if (node.HasComponent<TriggerVolume>()) capsules.push_back(CapsuleOf(node, node));
  bool sound = true;
  for (std::size_t i = bound.firstRider; i < bound.lastRider; ++i) {
    Node& rider = *riders[i].second;
    if (std::optional<std::string> problem = FindProblem(rider, rider.WorldPose())) {
      Report(owner, rider, *problem);
      sound = false;
      continue;
    }
    reported.erase(rider.id());
    capsules.push_back(CapsuleOf(rider, node));
  }
  return sound;
}

Mirror& PhysicsWorld::State::Create(Node& node, const Node::Pose& pose, const PhysicsBody* settings,
                                    std::vector<Capsule> capsules) {
  const Vec3 position = pose.position;
  const float rotation = pose.rotation;
  auto [it, added] = mirrors.try_emplace(node.id());
  Mirror& mirror = it->second;
  mirror.id = node.id();
  mirror.node = &node;
  mirror.moving = settings != nullptr;
  mirror.kinematic = settings && settings->kinematic;
  mirror.position = {position.x, position.y};
  mirror.rotation = rotation;

  b2BodyDef def;
  def.type = !settings ? b2_staticBody : mirror.kinematic ? b2_kinematicBody : b2_dynamicBody;
  def.position = ToWorld(mirror.position);
  def.angle = ToRadians(rotation);
  // A body lying still must still notice a volume that moves onto it, so none sleeps.
  def.allowSleep = false;
  def.userData.pointer = static_cast<std::uintptr_t>(node.id());
  if (settings) {
    mirror.gravityScale = settings->gravityScale;
    def.gravityScale = settings->gravityScale;
    if (!mirror.kinematic) {
      mirror.velocity = settings->velocity;
      mirror.angularVelocity = settings->angularVelocity;
      def.linearVelocity = ToWorld(settings->velocity);
      def.angularVelocity = ToRadians(settings->angularVelocity);
    }
  }
  mirror.capsules = std::move(capsules);
  if (settings && !HasFixtures(mirror.capsules)) {
    mirror.free.emplace(def);
  } else {
    mirror.body = world.CreateBody(&def);
    BuildFixtures(*mirror.body, mirror.capsules);
  }
  mirror.OnBody([](auto& body) { SetUnitMass(body); });
  order.insert(std::upper_bound(order.begin(), order.end(), mirror.id,
                                [](NodeId key, const Mirror* m) { return key < m->id; }),
               &mirror);
  return mirror;
}

void PhysicsWorld::State::Refit(Mirror& mirror) {
  if (mirror.body) {
    BuildFixtures(*mirror.body, mirror.capsules);
    SetUnitMass(*mirror.body);
    if (mirror.moving && !mirror.body->GetFixtureList()) {
      // Its last volume went: the layer moves it from here on.
      mirror.free.emplace(*mirror.body);
      world.DestroyBody(mirror.body);
      mirror.body = nullptr;
    }
    return;
  }
  if (HasFixtures(mirror.capsules)) {
    // It gained a volume: Box2D moves it from here on, from where it is.
    b2BodyDef def = mirror.free->Def();
    def.userData.pointer = static_cast<std::uintptr_t>(mirror.id);
    mirror.body = world.CreateBody(&def);
    mirror.free.reset();
    BuildFixtures(*mirror.body, mirror.capsules);
  }
  mirror.OnBody([](auto& body) { SetUnitMass(body); });
}

void PhysicsWorld::State::Update(const Node::Pose& pose, Mirror& mirror, PhysicsBody* settings) {
  mirror.OnBody([&](auto& body) {
    bool resume = false;  // just turned dynamic again: take the velocity game code left
    if (settings && settings->kinematic != mirror.kinematic) {
      mirror.kinematic = settings->kinematic;
      body.SetType(mirror.kinematic ? b2_kinematicBody : b2_dynamicBody);
      if (mirror.kinematic) {
        body.SetLinearVelocity(b2Vec2_zero);
        body.SetAngularVelocity(0.0f);
      } else {
        SetUnitMass(body);
        resume = true;
      }
    }
    const Vec3 position = pose.position;
    const float rotation = pose.rotation;
    if (position.x != mirror.position.x || position.y != mirror.position.y ||
        rotation != mirror.rotation) {
      mirror.position = {position.x, position.y};
      mirror.rotation = rotation;
      body.SetTransform(ToWorld(mirror.position), ToRadians(rotation));
    }
    if (!settings) return;
    if (settings->gravityScale != mirror.gravityScale) {
      mirror.gravityScale = settings->gravityScale;
      body.SetGravityScale(settings->gravityScale);
    }
    if (mirror.kinematic) return;
    if (resume || settings->velocity != mirror.velocity) {
      mirror.velocity = settings->velocity;
      body.SetLinearVelocity(ToWorld(settings->velocity));
    }
    if (resume || settings->angularVelocity != mirror.angularVelocity) {
      mirror.angularVelocity = settings->angularVelocity;
      body.SetAngularVelocity(ToRadians(settings->angularVelocity));
    }
  });
}

void PhysicsWorld::State::Integrate(float h) {
  const b2Vec2 g = world.GetGravity();
  for (Mirror* mirror : order) {
    if (!mirror->free) {
      mirror->moved = mirror->body->GetType() == b2_dynamicBody;
      continue;
    }
    // A body found at rest under this gravity and left alone since stays at rest.
    if (mirror->quiet && mirror->resting == gravityEpoch) continue;
    mirror->moved = mirror->free->Step(h, g);
    mirror->resting = !mirror->moved && mirror->free->AtRest(g) ? gravityEpoch : 0;
  }
}

void PhysicsWorld::State::WriteBack() {
  for (Mirror* mirror : order) {
    // The same body on the same node as after the last write-back, which changed nothing:
    // writing again would change nothing either.
    if (mirror->quiet && mirror->settled && !mirror->moved) continue;
    WriteBack(*mirror);
  }
}

void PhysicsWorld::State::WriteBack(Mirror& mirror) {
  Node& node = *mirror.node;
  PhysicsBody* settings = node.GetComponent<PhysicsBody>();
  const Transform before = node.transform;
  const BodyBits was = BitsOf(settings);
  struct Motion {
    bool dynamic;
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    float omega;
  };
  const Motion motion = mirror.OnBody([](const auto& body) {
    return Motion{body.GetType() == b2_dynamicBody, body.GetPosition(), body.GetAngle(),
                  body.GetLinearVelocity(), body.GetAngularVelocity()};
  });
  // Dynamic bodies own their pose; the others follow their node unless it went corrupt.
  bool placed = false;
  Node::Pose written;
  if (motion.dynamic || (mirror.refused && !PoseIsValid(node))) {
    const b2Vec2 p = motion.position;
    written = node.MoveInWorld({ToPixels(p.x), ToPixels(p.y)}, ToDegrees(motion.angle));
    placed = true;
    mirror.position = {written.position.x, written.position.y};
    mirror.rotation = written.rotation;
  }
  if (settings) {
    if (motion.dynamic) {
      settings->velocity = {ToPixels(motion.velocity.x), ToPixels(motion.velocity.y)};
      settings->angularVelocity = ToDegrees(motion.omega);
    } else {
      settings->velocity = {};
      settings->angularVelocity = 0.0f;
    }
    if (!Within(settings->gravityScale, kMaxGravityScale)) {
      settings->gravityScale = mirror.gravityScale;
    }
    mirror.velocity = settings->velocity;
    mirror.angularVelocity = settings->angularVelocity;
  }
  const bool refused = std::exchange(mirror.refused, false);
  mirror.settled = SameBits(before, node.transform) && SameBits(was, BitsOf(settings));
  // What the next Sync will read is what this wrote. It last found all else sound, and the
  // write changed only the pose and the velocities: when these pass its checks too, it is read
  // now, so the next Sync knows there is nothing to do unless game code moves on.
  if (mirror.settled || refused || !mirror.sound || mirror.ridden) return;
  if (placed && PoseProblem(written)) return;
  if (settings && MotionProblem(*settings)) return;
  mirror.seen.Take(node);
}

void PhysicsWorld::State::ReportEntries(Game& owner) {
  now.clear();
  for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const b2Body* bodyA = a->GetBody();
    const b2Body* bodyB = b->GetBody();
    const auto idA = static_cast<NodeId>(a->GetUserData().pointer);
    const auto idB = static_cast<NodeId>(b->GetUserData().pointer);
    if (idA == idB) continue;
    const std::pair<NodeId, NodeId> key = std::minmax(idA, idB);
    // A capsule is three fixtures: one overlapping pair of them is enough.
    if (std::find(now.begin(), now.end(), key) != now.end()) continue;
    // Box2D refreshes a contact's touching flag at the start of the next step; testing the
    // shapes where they are now reports the entry in the step that made it.
    if (Touch(*a, contact->GetChildIndexA(), bodyA->GetTransform(), *b, contact->GetChildIndexB(),
              bodyB->GetTransform())) {
      now.push_back(key);
    }
  }
  std::sort(now.begin(), now.end());
  for (const auto& key : now) {
    if (std::binary_search(touching.begin(), touching.end(), key)) continue;
    Node* volume = owner.FindNode(key.first);
    Node* other = owner.FindNode(key.second);
    if (volume && other) owner.ReportTriggerEnter(*volume, *other);
  }
  touching.swap(now);
}

base::Expected<std::unique_ptr<PhysicsWorld>> PhysicsWorld::Create(PhysicsSettings settings) {
  if (!Within(settings.gravity, kMaxGravity)) {
    return base::Error{"physics: gravity " + Pair(settings.gravity) + " is not within " +
                       Number(kMaxGravity) + " px/s²"};
  }
  auto state = std::make_unique<State>(settings.gravity);
  state->world.SetAllowSleeping(false);
  return std::unique_ptr<PhysicsWorld>(new PhysicsWorld(std::move(state)));
}

base::Expected<std::shared_ptr<PhysicsWorld>> PhysicsWorld::Install(Game& game,
                                                                    PhysicsSettings settings) {
  base::Expected<std::unique_ptr<PhysicsWorld>> created = Create(settings);
  if (!created) return created.error();
  std::shared_ptr<PhysicsWorld> world = std::move(created).value();
  game.SetPhysicsStep([world](Game& running, Micros step) { (void)world->Step(running, step); });
  return world;
}

PhysicsWorld::PhysicsWorld(std::unique_ptr<State> state) : state_(std::move(state)) {}

PhysicsWorld::~PhysicsWorld() = default;

std::vector<base::Error> PhysicsWorld::Step(Game& game, Micros step) {
  State& s = *state_;
  s.problems.clear();
  if (s.game && s.game != &game) {
    s.problems.push_back(base::Error{"physics: this world belongs to another game; not stepped"});
    game.log().Error(s.problems.back().message);
    return std::move(s.problems);
  }
  if (step <= 0) {
    s.problems.push_back(base::Error{"physics: a step of " + Number(static_cast<double>(step)) +
                                     " µs is not positive; nothing moved"});
    game.log().Error(s.problems.back().message);
    return std::move(s.problems);
  }
  s.game = &game;

  // The list of physics nodes changes when nodes are shown, hidden, moved in the tree or gain
  // and lose physics parts; while it stands still the last step's reading of it holds.
  if (!s.listKnown || s.listVersion != game.physicsNodesVersion()) s.Bind(game);
  bool anyDynamic = false;
  for (Bound& bound : s.live) {
    s.Sync(game, bound);
    if (Mirror* mirror = bound.mirror) {
      anyDynamic =
          anyDynamic || mirror->OnBody([](auto& body) { return body.GetType(); }) == b2_dynamicBody;
    }
  }
  // Without a dynamic body nothing can move or start touching (sensors only report pairs with
  // one), and Box2D's step would only time itself; the contact scan below still runs.
  for (Mirror* mirror : s.order) mirror->moved = false;
  if (anyDynamic) {
    const float h = static_cast<float>(MicrosToSeconds(step));
    s.world.Step(h, kVelocityIterations, kPositionIterations);
    s.Integrate(h);
  }
  s.WriteBack();
  s.ReportEntries(game);
  return std::move(s.problems);
}

base::Status PhysicsWorld::SetGravity(Vec2 pixelsPerSecondSquared) {
  if (!Within(pixelsPerSecondSquared, kMaxGravity)) {
    return base::Error{"physics: gravity " + Pair(pixelsPerSecondSquared) + " is not within " +
                       Number(kMaxGravity) + " px/s²"};
  }
  state_->world.SetGravity(ToWorld(pixelsPerSecondSquared));
  state_->gravity = pixelsPerSecondSquared;
  ++state_->gravityEpoch;
  return base::Ok();
}

Vec2 PhysicsWorld::gravity() const { return state_->gravity; }

bool PhysicsWorld::HasBody(const Node& node) const { return state_->mirrors.contains(node.id()); }

std::size_t PhysicsWorld::bodyCount() const { return state_->mirrors.size(); }

}  // namespace engine::physics
