/*
 * Feeds the physics world NaN, infinite, oversized and negative values and checks that it refuses
 * them with a telling message, without harm to other bodies or to its own settings. The tests call
 * the world's Step directly instead of ticking the game, so that they can read the errors it
 * returns. A step lasts 0.02 s, so a body at 100 px/s moves 2 px in each, which is what the
 * position checks count on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/engine/physics/Arena.h"

namespace physicstest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using engine::physics::PhysicsWorld;

// Corrupt data on one flying body (a bug elsewhere, a bad scene file) must not reach Box2D,
// whose float arithmetic would turn it into NaN positions for good. The step names the node
// and the problem, the other bodies move on, and the body keeps its last good state.
struct CorruptCase {
  std::string name;
  void (*corrupt)(Node& punch);
  std::string says;
  void (*repair)(Node& punch);  // what game code would fix; null when the world heals it
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

// Arena is already a testing::Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CorruptBody : public Arena, public ::testing::WithParamInterface<CorruptCase> {
 protected:
  std::vector<base::Error> StepDirectly() { return world->Step(game(), engine::kFixedStepMicros); }
};

TEST_P(CorruptBody, IsNamedAndKeepsItsLastGoodState) {
  const CorruptCase& c = GetParam();
  Node& punch = Thrown("Punch", {0.0f, 0.0f}, {100.0f, 0.0f});
  Node& other = Thrown("Other", {0.0f, 500.0f}, {0.0f, 100.0f});
  // One good step first gives Punch a body and a last good state to fall back on.
  ASSERT_TRUE(StepDirectly().empty());
  c.corrupt(punch);

  int steps = 1;
  // Cases with a repair stay corrupt, so both steps must report the problem; the others leave the
  // loop after one refusal.
  for (int refused = 0; refused < 2; ++refused) {
    const std::vector<base::Error> problems = StepDirectly();
    ++steps;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("\"Punch\""), std::string::npos) << problems[0].message;
    EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    if (c.repair) continue;
    break;  // healed by the write-back: the next step is clean
  }
  int logged = 0;
  for (const auto& line : harness.logs()) {
    if (line.level == engine::LogLevel::Error && line.text.find("\"Punch\"") != std::string::npos) {
      ++logged;
    }
  }
  EXPECT_EQ(logged, 1);  // once, not fifty times a second
  // The refused steps count too, since trouble with Punch must not hold up Other.
  EXPECT_NEAR(other.WorldPosition().y, 500.0f + 2.0f * steps, 1e-3);

  if (c.repair) c.repair(punch);
  ASSERT_TRUE(StepDirectly().empty());
  ++steps;
  // The body went on from its last good state: 2 px per step since the start.
  const auto& body = *punch.GetComponent<PhysicsBody>();
  // Punch also kept moving on its last good values while its data was refused. A healed case ends
  // after 3 steps at x = 6, one that needed a repair after 4 steps at x = 8. The unchanged
  // velocity below shows that a refused impulse is discarded, not applied later.
  EXPECT_NEAR(punch.WorldPosition().x, 2.0f * steps, 1e-3);
  EXPECT_NEAR(punch.WorldPosition().y, 0.0f, 1e-3);
  EXPECT_NEAR(body.velocity.x, 100.0f, 1e-3);
  EXPECT_NEAR(body.gravityScale, 0.0f, 1e-6);
  EXPECT_TRUE(world->HasBody(punch));
}

// The radius and height cases carry a repair because the world does not restore volume sizes on
// the node; the repair puts back the 10 and 20 that Thrown set.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CorruptBody,
    ::testing::Values(
        CorruptCase{"NaNVelocity",
                    [](Node& p) {
                      p.GetComponent<PhysicsBody>()->velocity = {kNaN, 0.0f};
                    },
                    "velocity", nullptr},
        CorruptCase{"EndlessSpin",
                    [](Node& p) { p.GetComponent<PhysicsBody>()->angularVelocity = kInf; },
                    "angular velocity", nullptr},
        CorruptCase{"NaNGravityScale",
                    [](Node& p) { p.GetComponent<PhysicsBody>()->gravityScale = kNaN; },
                    "gravity scale", nullptr},
        CorruptCase{"InfiniteImpulse",
                    [](Node& p) {
                      p.GetComponent<PhysicsBody>()->AddImpulse({kInf, 0.0f});
                    },
                    "impulse", nullptr},
        CorruptCase{"HugeImpulse",
                    [](Node& p) {
                      // This is still finite, as the largest float is about 3.4e38, so a check for
                      // NaN and infinity alone would let it through.
                      p.GetComponent<PhysicsBody>()->AddImpulse({0.0f, 3.0e38f});
                    },
                    "impulse", nullptr},
        CorruptCase{"PositionOffTheWorld",
                    [](Node& p) {
                      p.SetWorldPosition({1.0e12f, 0.0f, 0.0f});
                    },
                    "outside the physics world", nullptr},
        CorruptCase{"NaNRotation", [](Node& p) { p.transform.localRotation = kNaN; }, "rotation",
                    nullptr},
        CorruptCase{"NegativeRadius",
                    [](Node& p) { p.GetComponent<TriggerVolume>()->radius = -1.0f; }, "radius",
                    [](Node& p) { p.GetComponent<TriggerVolume>()->radius = 10.0f; }},
        CorruptCase{"NaNHeight", [](Node& p) { p.GetComponent<TriggerVolume>()->height = kNaN; },
                    "height", [](Node& p) { p.GetComponent<TriggerVolume>()->height = 20.0f; }}),
    [](const auto& info) { return info.param.name; });

// A new node has no earlier good state to keep, so it gets no body at all. The first step after
// the position is set both makes the body and moves it, hence x = 2.
TEST_F(Arena, ANewNodeWithCorruptDataGetsNoBodyUntilFixed) {
  Node& punch = Thrown("Punch", {kNaN, 0.0f}, {100.0f, 0.0f});
  const std::vector<base::Error> problems = world->Step(game(), engine::kFixedStepMicros);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_FALSE(world->HasBody(punch));
  punch.SetWorldPosition({0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(world->Step(game(), engine::kFixedStepMicros).empty());
  EXPECT_TRUE(world->HasBody(punch));
  EXPECT_NEAR(punch.WorldPosition().x, 2.0f, 1e-3);
}

TEST_F(Arena, RefusesBadSettingsAndSteps) {
  // The last value is finite, so the size of gravity is limited as well.
  for (const engine::Vec2 gravity : {Vec2{kNaN, 0.0f}, Vec2{0.0f, -kInf}, Vec2{0.0f, 1.0e7f}}) {
    base::Expected<std::unique_ptr<PhysicsWorld>> created = PhysicsWorld::Create({gravity});
    ASSERT_FALSE(created);
    EXPECT_NE(created.error().message.find("gravity"), std::string::npos);
    EXPECT_FALSE(world->SetGravity(gravity));
  }
  EXPECT_EQ(world->gravity(), (Vec2{0.0f, -981.0f}));
  ASSERT_TRUE(world->SetGravity({0.0f, -500.0f}));
  EXPECT_EQ(world->gravity(), (Vec2{0.0f, -500.0f}));

  Node& coin = Body("Coin", {0.0f, 0.0f}, {100.0f, 0.0f});
  for (const engine::Micros step : {engine::Micros{0}, engine::Micros{-20'000}}) {
    const std::vector<base::Error> problems = world->Step(game(), step);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("not positive"), std::string::npos);
  }
  // A step refused for its length makes no bodies, so Coin has none yet.
  EXPECT_FALSE(world->HasBody(coin));

  ASSERT_TRUE(world->Step(game(), engine::kFixedStepMicros).empty());
  engine::testing::GameHarness stranger;
  const std::vector<base::Error> problems = world->Step(stranger.game(), engine::kFixedStepMicros);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("another game"), std::string::npos);
  // A step refused for the wrong game must leave the existing bodies in place.
  EXPECT_TRUE(world->HasBody(coin));
}

}  // namespace
}  // namespace physicstest
