#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "base/Expected.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace engine {
class Game;
}

namespace engine::physics {

struct PhysicsSettings {
  // px/s², y up: 9.81 m/s² downwards.
  Vec2 gravity{0.0f, -981.0f};
};

// Limits on what game code may hand the physics; larger values are refused as corrupt (they
// would overflow Box2D's float arithmetic into NaN) and reported with the node's path.
inline constexpr float kMaxCoordinate = 1.0e9f;     // px
inline constexpr float kMaxSpeed = 1.0e6f;          // px/s, also the largest impulse
inline constexpr float kMaxAngularSpeed = 1.0e6f;   // degrees/s
inline constexpr float kMaxGravityScale = 1000.0f;  // either sign
inline constexpr float kMaxVolumeSize = 1.0e6f;     // px, radius and height

// The game's bodies and trigger volumes, mirrored into a Box2D world.
//
// Every fixed step, before Box2D steps, the world reads the game's list of active nodes with
// physics parts (Game::physicsNodes): a node that is active in the hierarchy with a
// PhysicsBody has a Box2D body; hidden, destroyed and pooled-away nodes lose theirs (and
// their PhysicsBody comes back at rest). A PhysicsBody is dynamic (1 kg, so an impulse
// changes the velocity by itself, in px/s) or kinematic. A TriggerVolume is a sensor capsule
// standing along its node's y axis: height is the whole length with both caps, scaled by the
// node's world scale (radius by |x|, height by |y|). It rides the body of its own node or of
// its nearest ancestor with a PhysicsBody; with neither it is a static volume that follows
// its node. Volumes never push each other; they only report.
//
// Game code writes the node and the PhysicsBody between steps; the world picks up what
// changed: a moved or turned node moves its body, a changed velocity replaces the body's,
// queued impulses are applied after that, kinematic and gravityScale switch the body. After
// Box2D steps, dynamic bodies write their position, rotation and velocities back. A
// kinematic body is frozen where it is: its velocity reads zero, impulses are dropped and
// only moving its node moves it.
//
// Trigger entries: after the step, every pair of volumes that overlaps now and did not after
// the previous step is one entry between the two nodes carrying the volumes, reported
// through Game::ReportTriggerEnter sorted by the pair of node ids (lower id first, as the
// volume), so the game delivers them after the physics in the same order on every run. Like Box2D,
// only pairs with at least one dynamic body are tested: two static volumes, or a kinematic body and
// a static volume, never report. A pair that stays overlapping reports once; leaving and coming
// back (or hiding and showing a node) is a new entry.
//
// The same inputs give the same positions bit for bit in one build.
class PhysicsWorld {
 public:
  static base::Expected<std::unique_ptr<PhysicsWorld>> Create(PhysicsSettings settings = {});
  // Creates a world for the game and makes it the game's physics step; the hook keeps the
  // world alive, and the returned pointer shares it.
  static base::Expected<std::shared_ptr<PhysicsWorld>> Install(Game& game,
                                                               PhysicsSettings settings = {});

  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // One fixed step: mirror the nodes, step Box2D, write back, report entries. Returns the
  // problems met (a node with corrupt physics data keeps its last good body and is named
  // here; each is logged once as an error until it changes). A world serves one game.
  std::vector<base::Error> Step(Game& game, Micros step);

  base::Status SetGravity(Vec2 pixelsPerSecondSquared);
  Vec2 gravity() const;

  bool HasBody(const Node& node) const;
  std::size_t bodyCount() const;

 private:
  struct State;
  explicit PhysicsWorld(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace engine::physics
