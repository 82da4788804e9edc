#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/Game.h"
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

struct Mirror {
  b2Body* body = nullptr;  // owned by the Box2D world
  bool moving = false;     // has a PhysicsBody, rather than being a static volume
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
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Pair(Vec2 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }

bool Within(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

bool Within(Vec2 v, float limit) {
  return Within(v.x, limit) && Within(v.y, limit) && std::hypot(v.x, v.y) <= limit;
}

bool PoseIsValid(const Node& node) {
  const Vec3 p = node.WorldPosition();
  return Within(p.x, kMaxCoordinate) && Within(p.y, kMaxCoordinate) &&
         std::isfinite(node.WorldRotation());
}

// Where a node is in the world, worked out once for all the checks and writes of a step.
struct Pose {
  explicit Pose(const Node& node)
      : position(node.WorldPosition()), rotation(node.WorldRotation()) {}
  Vec3 position;
  float rotation;
};

// Why the node's physics data cannot be handed to Box2D, or nothing.
std::optional<std::string> FindProblem(const Node& node, const Pose& pose) {
  const Vec3 p = pose.position;
  if (!Within(p.x, kMaxCoordinate) || !Within(p.y, kMaxCoordinate)) {
    return "position " + Pair({p.x, p.y}) + " is outside the physics world (±" +
           Number(kMaxCoordinate) + " px)";
  }
  if (!std::isfinite(pose.rotation)) return "rotation is not a finite angle";
  if (const PhysicsBody* body = node.GetComponent<PhysicsBody>()) {
    if (!Within(body->velocity, kMaxSpeed)) {
      return "velocity " + Pair(body->velocity) + " is not a speed up to " + Number(kMaxSpeed) +
             " px/s";
    }
    if (!Within(body->angularVelocity, kMaxAngularSpeed)) {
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
    const Vec2 scale = node.WorldScale();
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

// Every dynamic body weighs 1 kg whatever its volume, so game code can think of impulses
// as velocity changes. No rotational inertia: spin is only ever set, never pushed.
void SetUnitMass(b2Body& body) {
  if (body.GetType() != b2_dynamicBody) return;
  b2MassData mass;
  mass.mass = 1.0f;
  mass.center.SetZero();
  mass.I = 0.0f;
  body.SetMassData(&mass);
}

b2Vec2 ToWorld(Vec2 pixels) { return {ToMetres(pixels.x), ToMetres(pixels.y)}; }

// The nearest ancestor with a PhysicsBody, whose body a volume on node rides.
Node* CarrierOf(const Node& node) {
  for (Node* up = node.parent(); up; up = up->parent()) {
    if (up->HasComponent<PhysicsBody>()) return up;
  }
  return nullptr;
}

bool AnyDynamic(const b2World& world) {
  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() == b2_dynamicBody) return true;
  }
  return false;
}

}  // namespace

struct PhysicsWorld::State {
  explicit State(Vec2 g) : world(ToWorld(g)), gravity(g) {}

  b2World world;
  Vec2 gravity;                      // px/s², as set
  std::map<NodeId, Mirror> mirrors;  // ordered, so bodies are visited the same way every run
  std::set<std::pair<NodeId, NodeId>> touching;
  std::map<NodeId, std::string> reported;  // the last problem logged for each node
  const Game* game = nullptr;
  std::vector<Node*> live;
  std::map<NodeId, std::vector<Node*>> riders;
  std::vector<NodeId> liveIds;
  std::vector<Capsule> capsules;  // the node's volumes this step, kept to spare an allocation
  std::vector<base::Error> problems;

  void Report(Game& owner, const Node& node, const std::string& problem);
  void RemoveGone(Game& owner);
  void Sync(Game& owner, Node& node);
  // The node's own volume and its riders' into capsules; false when one of them is corrupt.
  bool CapsulesOf(Game& owner, Node& node);
  void Create(Node& node, const Pose& pose, const PhysicsBody* settings,
              std::vector<Capsule> capsules);
  void Update(const Pose& pose, Mirror& mirror, PhysicsBody* settings);
  void WriteBack(Game& owner);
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

void PhysicsWorld::State::RemoveGone(Game& owner) {
  for (auto it = mirrors.begin(); it != mirrors.end();) {
    if (std::binary_search(liveIds.begin(), liveIds.end(), it->first)) {
      ++it;
      continue;
    }
    world.DestroyBody(it->second.body);
    // A hidden or pooled object comes back at rest; whoever shows it again sets it moving.
    if (Node* node = owner.FindNode(it->first)) {
      if (PhysicsBody* body = node->GetComponent<PhysicsBody>()) {
        body->velocity = {};
        body->angularVelocity = 0.0f;
      }
    }
    it = mirrors.erase(it);
  }
  std::erase_if(reported,
                [&](const auto& entry) { return owner.FindNode(entry.first) == nullptr; });
}

void PhysicsWorld::State::Sync(Game& owner, Node& node) {
  PhysicsBody* settings = node.GetComponent<PhysicsBody>();
  auto it = mirrors.find(node.id());
  const Pose pose(node);
  if (std::optional<std::string> problem = FindProblem(node, pose)) {
    Report(owner, node, *problem);
    if (settings) settings->TakeImpulses();  // dropped with the rest of this step's input
    if (it != mirrors.end()) it->second.refused = true;
    return;
  }
  reported.erase(node.id());
  if (it != mirrors.end() && it->second.moving != (settings != nullptr)) {
    // The PhysicsBody was added or removed: a static volume became a body or the reverse.
    world.DestroyBody(it->second.body);
    mirrors.erase(it);
    it = mirrors.end();
  }
  const bool sound = CapsulesOf(owner, node);
  if (it == mirrors.end()) {
    Create(node, pose, settings, sound ? capsules : std::vector<Capsule>{});
  } else if (sound && capsules != it->second.capsules) {
    it->second.capsules = capsules;
    BuildFixtures(*it->second.body, it->second.capsules);
    SetUnitMass(*it->second.body);
  }
  if (it != mirrors.end()) {
    Update(pose, it->second, settings);
  }
  if (!settings) return;
  std::vector<Vec2> impulses = settings->TakeImpulses();
  b2Body& body = *mirrors.at(node.id()).body;
  if (body.GetType() != b2_dynamicBody) return;  // a frozen body ignores pushes
  for (const Vec2 impulse : impulses) body.ApplyLinearImpulseToCenter(ToWorld(impulse), true);
}

bool PhysicsWorld::State::CapsulesOf(Game& owner, Node& node) {
  capsules.clear();
  if (node.HasComponent<TriggerVolume>()) capsules.push_back(CapsuleOf(node, node));
  const auto it = riders.find(node.id());
  if (it == riders.end()) return true;
  bool sound = true;
  for (Node* rider : it->second) {
    if (std::optional<std::string> problem = FindProblem(*rider, Pose(*rider))) {
      Report(owner, *rider, *problem);
      sound = false;
      continue;
    }
    reported.erase(rider->id());
    capsules.push_back(CapsuleOf(*rider, node));
  }
  return sound;
}

void PhysicsWorld::State::Create(Node& node, const Pose& pose, const PhysicsBody* settings,
                                 std::vector<Capsule> capsules) {
  const Vec3 position = pose.position;
  const float rotation = pose.rotation;
  Mirror mirror;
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
  mirror.body = world.CreateBody(&def);
  mirror.capsules = std::move(capsules);
  BuildFixtures(*mirror.body, mirror.capsules);
  SetUnitMass(*mirror.body);
  mirrors.emplace(node.id(), mirror);
}

void PhysicsWorld::State::Update(const Pose& pose, Mirror& mirror, PhysicsBody* settings) {
  b2Body& body = *mirror.body;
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
}

void PhysicsWorld::State::WriteBack(Game& owner) {
  for (auto& [id, mirror] : mirrors) {
    Node* node = owner.FindNode(id);
    if (!node) continue;
    const b2Body& body = *mirror.body;
    const bool dynamic = body.GetType() == b2_dynamicBody;
    // Dynamic bodies own their pose; the others follow their node unless it went corrupt.
    if (dynamic || (mirror.refused && !PoseIsValid(*node))) {
      const b2Vec2 p = body.GetPosition();
      node->SetWorldPosition({ToPixels(p.x), ToPixels(p.y), node->WorldPosition().z});
      node->SetWorldRotation(ToDegrees(body.GetAngle()));
      const Vec3 written = node->WorldPosition();
      mirror.position = {written.x, written.y};
      mirror.rotation = node->WorldRotation();
    }
    if (PhysicsBody* settings = node->GetComponent<PhysicsBody>()) {
      if (dynamic) {
        const b2Vec2 v = body.GetLinearVelocity();
        settings->velocity = {ToPixels(v.x), ToPixels(v.y)};
        settings->angularVelocity = ToDegrees(body.GetAngularVelocity());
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
    mirror.refused = false;
  }
}

void PhysicsWorld::State::ReportEntries(Game& owner) {
  std::set<std::pair<NodeId, NodeId>> now;
  for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const b2Body* bodyA = a->GetBody();
    const b2Body* bodyB = b->GetBody();
    const auto idA = static_cast<NodeId>(a->GetUserData().pointer);
    const auto idB = static_cast<NodeId>(b->GetUserData().pointer);
    if (idA == idB) continue;
    const auto key = std::minmax(idA, idB);
    if (now.contains(key)) continue;
    // Box2D refreshes a contact's touching flag at the start of the next step; testing the
    // shapes where they are now reports the entry in the step that made it.
    if (b2TestOverlap(a->GetShape(), contact->GetChildIndexA(), b->GetShape(),
                      contact->GetChildIndexB(), bodyA->GetTransform(), bodyB->GetTransform())) {
      now.insert(key);
    }
  }
  for (const auto& key : now) {
    if (touching.contains(key)) continue;
    Node* volume = owner.FindNode(key.first);
    Node* other = owner.FindNode(key.second);
    if (volume && other) owner.ReportTriggerEnter(*volume, *other);
  }
  touching = std::move(now);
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

  // Nodes that own a Box2D body (a PhysicsBody, or a volume with no body above it), in tree
  // order, and the volumes that ride the body of their nearest ancestor with a PhysicsBody.
  s.live.clear();
  s.riders.clear();
  for (Node* node : game.physicsNodes()) {
    Node* carrier = node->HasComponent<PhysicsBody>() ? nullptr : CarrierOf(*node);
    if (carrier) {
      s.riders[carrier->id()].push_back(node);
    } else {
      s.live.push_back(node);
    }
  }
  s.liveIds.clear();
  for (const Node* node : s.live) s.liveIds.push_back(node->id());
  std::sort(s.liveIds.begin(), s.liveIds.end());

  s.RemoveGone(game);
  for (Node* node : s.live) s.Sync(game, *node);
  // Without a dynamic body nothing can move or start touching (sensors only report pairs with
  // one), and Box2D's step would only time itself; the contact scan below still runs.
  if (AnyDynamic(s.world)) {
    s.world.Step(static_cast<float>(MicrosToSeconds(step)), kVelocityIterations,
                 kPositionIterations);
  }
  s.WriteBack(game);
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
  return base::Ok();
}

Vec2 PhysicsWorld::gravity() const { return state_->gravity; }

bool PhysicsWorld::HasBody(const Node& node) const { return state_->mirrors.contains(node.id()); }

std::size_t PhysicsWorld::bodyCount() const { return state_->mirrors.size(); }

}  // namespace engine::physics
