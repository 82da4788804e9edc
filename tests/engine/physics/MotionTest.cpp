#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/physics/Arena.h"

namespace physicstest {
namespace {

constexpr float kGravity = -981.0f;  // px/s², the world's default
constexpr float kTolerance = 0.05f;  // px; float metres over a few hundred steps

// Box2D integrates with semi-implicit Euler (velocity first, then position), so after n
// steps of h: v = v0 + g·h·n and p = p0 + h·n·v0 + g·h²·n(n+1)/2. The continuous parabola
// is g·h·t/2 away (9.8 px after 1 s), far outside the tolerance, so a wrong scale, step or
// order of integration shows.
struct FallCase {
  std::string name;
  float gravityScale;
  Vec2 velocity;
  int steps;
};

void PrintTo(const FallCase& c, std::ostream* out) { *out << c.name; }

class FreeFall : public Arena, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FreeFall, MatchesTheClosedFormAfterNSteps) {
  const FallCase& c = GetParam();
  const Vec2 start{100.0f, 2000.0f};
  Node& coin = Body("Coin", start, c.velocity, c.gravityScale);

  RunSteps(c.steps);

  const double h = kStepSeconds;
  const double n = c.steps;
  const double g = kGravity * c.gravityScale;
  const Vec3 at = coin.WorldPosition();
  EXPECT_NEAR(at.x, start.x + h * n * c.velocity.x, kTolerance);
  EXPECT_NEAR(at.y, start.y + h * n * c.velocity.y + g * h * h * n * (n + 1) / 2, kTolerance);
  const Vec2 v = coin.GetComponent<PhysicsBody>()->velocity;
  EXPECT_NEAR(v.x, c.velocity.x, 1e-3);
  EXPECT_NEAR(v.y, c.velocity.y + g * h * n, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Bodies, FreeFall,
                         ::testing::Values(FallCase{"DropsFromRest", 1.0f, {0.0f, 0.0f}, 50},
                                           FallCase{
                                               "ThrownUpAndSideways", 1.0f, {300.0f, 2000.0f}, 100},
                                           FallCase{"HalfGravity", 0.5f, {0.0f, 0.0f}, 60},
                                           FallCase{"NoGravityDrifts", 0.0f, {-250.0f, 40.0f}, 75},
                                           FallCase{"NegativeScaleRises", -1.0f, {0.0f, 0.0f}, 30}),
                         [](const auto& info) { return info.param.name; });

// Game code changes the velocity and queues impulses between steps; a body weighs 1 kg, so
// an impulse adds itself to the velocity, after a new velocity has replaced the old one.
struct PushCase {
  std::string name;
  Vec2 flying;       // velocity before
  bool setVelocity;  // game code sets a new velocity first
  Vec2 newVelocity;
  std::vector<Vec2> impulses;
  Vec2 expected;
};

void PrintTo(const PushCase& c, std::ostream* out) { *out << c.name; }

class Push : public Arena, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, ChangesTheVelocityOfTheNextStep) {
  const PushCase& c = GetParam();
  Node& punch = Body("Punch", {0.0f, 0.0f}, c.flying);
  RunSteps(1);
  auto& body = *punch.GetComponent<PhysicsBody>();
  if (c.setVelocity) body.velocity = c.newVelocity;
  for (const Vec2 impulse : c.impulses) body.AddImpulse(impulse);
  const Vec3 before = punch.WorldPosition();

  RunSteps(1);

  EXPECT_NEAR(body.velocity.x, c.expected.x, 1e-3);
  EXPECT_NEAR(body.velocity.y, c.expected.y, 1e-3);
  EXPECT_TRUE(body.pendingImpulses.empty());
  const Vec3 after = punch.WorldPosition();
  EXPECT_NEAR(after.x - before.x, c.expected.x * kStepSeconds, 1e-3);
  EXPECT_NEAR(after.y - before.y, c.expected.y * kStepSeconds, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Push,
    ::testing::Values(
        PushCase{
            "ImpulseAddsToVelocity", {100.0f, 0.0f}, false, {}, {{0.0f, 50.0f}}, {100.0f, 50.0f}},
        PushCase{"ImpulsesSum",
                 {0.0f, 0.0f},
                 false,
                 {},
                 {{10.0f, 0.0f}, {0.0f, -20.0f}, {5.0f, 5.0f}},
                 {15.0f, -15.0f}},
        PushCase{"NewVelocityThenImpulse",
                 {500.0f, 500.0f},
                 true,
                 {0.0f, 0.0f},
                 {{30.0f, 40.0f}},
                 {30.0f, 40.0f}},
        PushCase{"NewVelocityAlone", {0.0f, 0.0f}, true, {-200.0f, 70.0f}, {}, {-200.0f, 70.0f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Arena, SpinTurnsTheNodeAndReadsBack) {
  Node& punch = Body("Punch", {0.0f, 0.0f}, {0.0f, 0.0f});
  punch.GetComponent<PhysicsBody>()->angularVelocity = 90.0f;
  RunSteps(50);
  EXPECT_NEAR(punch.WorldRotation(), 90.0f, 1e-3);
  EXPECT_NEAR(punch.GetComponent<PhysicsBody>()->angularVelocity, 90.0f, 1e-3);
}

TEST_F(Arena, MovingTheNodeMovesTheBodyWhichKeepsItsVelocity) {
  Node& holder = root().AddChild("Holder");
  holder.SetWorldPosition({300.0f, 300.0f, 0.0f});
  holder.transform.localRotation = 90.0f;
  Node& punch = Body("Punch", {0.0f, 0.0f}, {100.0f, 0.0f}, 0.0f, &holder);
  RunSteps(5);
  punch.SetWorldPosition({1000.0f, 500.0f, 4.0f});

  RunSteps(1);

  const Vec3 at = punch.WorldPosition();
  EXPECT_NEAR(at.x, 1002.0f, 1e-3);
  EXPECT_NEAR(at.y, 500.0f, 1e-3);
  EXPECT_FLOAT_EQ(at.z, 4.0f);  // drawing order is not the physics' business
}

TEST_F(Arena, KinematicFreezesTheBodyUntilSwitchedBack) {
  Node& punch = Body("Punch", {0.0f, 1000.0f}, {200.0f, 0.0f}, 1.0f);
  auto& body = *punch.GetComponent<PhysicsBody>();
  RunSteps(10);
  body.kinematic = true;
  RunSteps(1);
  const Vec3 frozen = punch.WorldPosition();
  const float frozenRotation = punch.WorldRotation();

  body.velocity = {500.0f, 500.0f};
  body.angularVelocity = 45.0f;
  body.AddImpulse({0.0f, 300.0f});
  RunSteps(20);

  EXPECT_EQ(punch.WorldPosition(), frozen);
  EXPECT_EQ(punch.WorldRotation(), frozenRotation);
  EXPECT_EQ(body.velocity, (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(body.angularVelocity, 0.0f);

  // Only moving the node moves a frozen body.
  punch.SetWorldPosition({frozen.x + 50.0f, frozen.y, 0.0f});
  RunSteps(5);
  EXPECT_EQ(punch.WorldPosition().x, frozen.x + 50.0f);
  EXPECT_EQ(punch.WorldPosition().y, frozen.y);

  // Dynamic again, it falls from rest where it is.
  body.kinematic = false;
  const int n = 25;
  RunSteps(n);
  const double h = kStepSeconds;
  EXPECT_NEAR(punch.WorldPosition().x, frozen.x + 50.0f, kTolerance);
  EXPECT_NEAR(punch.WorldPosition().y, frozen.y + kGravity * h * h * n * (n + 1) / 2.0, kTolerance);
}

TEST_F(Arena, GravityScaleSwitchesMidFlight) {
  Node& coin = Body("Coin", {0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f);
  RunSteps(10);
  auto& body = *coin.GetComponent<PhysicsBody>();
  const Vec2 falling = body.velocity;
  body.gravityScale = 0.0f;
  body.velocity = {};
  const Vec3 rest = coin.WorldPosition();
  RunSteps(10);
  EXPECT_LT(falling.y, -190.0f);
  EXPECT_EQ(coin.WorldPosition(), rest);
  EXPECT_EQ(body.velocity, (Vec2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace physicstest
