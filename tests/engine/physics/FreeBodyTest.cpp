// A body without volumes is moved by the layer instead of Box2D; this steps both side by side
// through random changes and demands the same floats, bit for bit, after every change and step.
#include "engine/physics/FreeBody.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace physicstest {
namespace {

using engine::physics::FreeBody;

bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(b2Vec2 a, b2Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

bool Same(const std::array<float, 8>& a, const std::array<float, 8>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

std::string Text(b2Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

// The layer's bodies weigh 1 kg at their origin, with no rotational inertia.
b2MassData UnitMass() {
  b2MassData mass;
  mass.mass = 1.0f;
  mass.center.SetZero();
  mass.I = 0.0f;
  return mass;
}

// Values that take every branch: zeros of both signs (a product with them keeps a sign),
// speeds beyond Box2D's largest move of a step and spins beyond its largest turn.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : random_(seed) {}
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  float Value(float scale) {
    switch (std::uniform_int_distribution<int>(0, 7)(random_)) {
      case 0:
        return 0.0f;
      case 1:
        return -0.0f;
      case 2:
        return scale * 400.0f * Uniform();  // far faster than a step may move
      default:
        return scale * Uniform();
    }
  }
  b2Vec2 Vector(float scale) { return {Value(scale), Value(scale)}; }

 private:
  float Uniform() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_); }
  std::mt19937 random_;
};

// One body as Box2D runs it (with or without sensor fixtures) and the same body as the layer
// runs it: a FreeBody while it has no fixtures, a Box2D body of a second world while it has.
struct Twin {
  b2Body* reference = nullptr;
  std::optional<FreeBody> free;
  b2Body* resident = nullptr;

  b2Vec2 Position() const { return free ? free->GetPosition() : resident->GetPosition(); }
  float Angle() const { return free ? free->GetAngle() : resident->GetAngle(); }
  b2Vec2 Centre() const { return free ? free->GetWorldCenter() : resident->GetWorldCenter(); }
  b2Vec2 Velocity() const {
    return free ? free->GetLinearVelocity() : resident->GetLinearVelocity();
  }
  float Omega() const { return free ? free->GetAngularVelocity() : resident->GetAngularVelocity(); }
  float Mass() const { return free ? free->GetMass() : resident->GetMass(); }
};

std::array<float, 8> Motion(const b2Body& body) {
  return {body.GetPosition().x,       body.GetPosition().y,     body.GetAngle(),
          body.GetWorldCenter().x,    body.GetWorldCenter().y,  body.GetLinearVelocity().x,
          body.GetLinearVelocity().y, body.GetAngularVelocity()};
}

void AddSensor(b2Body& body, float radius) {
  b2CircleShape circle;
  circle.m_radius = radius;
  b2FixtureDef def;
  def.shape = &circle;
  def.isSensor = true;
  def.density = 0.0f;
  body.CreateFixture(&def);
}

void RemoveFixtures(b2Body& body) {
  while (b2Fixture* fixture = body.GetFixtureList()) body.DestroyFixture(fixture);
}

struct Scenario {
  const char* name;
  b2Vec2 gravity;
  float step;
  double changeChance;   // per body and step, for each kind of change
  double fixtureChance;  // per body and step, a volume gained or lost
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class FreeBodyTwins : public ::testing::TestWithParam<Scenario> {};

TEST_P(FreeBodyTwins, MoveAsBox2DMovesABodyWithoutFixtures) {
  const Scenario& scenario = GetParam();
  constexpr int kBodies = 48;
  constexpr int kSteps = 1500;
  Dice dice(20240611u);
  b2World reference(scenario.gravity);
  b2World ours(scenario.gravity);
  reference.SetAllowSleeping(false);
  ours.SetAllowSleeping(false);

  const b2MassData unit = UnitMass();
  std::vector<Twin> twins(kBodies);
  for (Twin& twin : twins) {
    b2BodyDef def;
    def.type = dice.Chance(0.25) ? b2_kinematicBody : b2_dynamicBody;
    def.position = dice.Vector(5.0f);
    def.angle = dice.Value(3.0f);
    def.linearVelocity = dice.Vector(4.0f);
    def.angularVelocity = dice.Value(2.0f);
    def.gravityScale = dice.Value(2.0f);
    def.allowSleep = false;
    twin.reference = reference.CreateBody(&def);
    twin.reference->SetMassData(&unit);
    twin.free.emplace(def);
    twin.free->SetMassData(&unit);
  }

  int handovers = 0;
  int unmoved = 0;
  for (int step = 0; step < kSteps; ++step) {
    for (std::size_t i = 0; i < twins.size(); ++i) {
      Twin& twin = twins[i];
      b2Body& ref = *twin.reference;
      const auto apply = [&](auto&& change) {
        change(ref);
        if (twin.free) {
          change(*twin.free);
        } else {
          change(*twin.resident);
        }
      };
      const double p = scenario.changeChance;
      if (dice.Chance(p)) {
        const b2Vec2 at = dice.Vector(5.0f);
        const float angle = dice.Value(3.0f);
        apply([&](auto& body) { body.SetTransform(at, angle); });
      }
      if (dice.Chance(p)) {
        const b2Vec2 v = dice.Vector(4.0f);
        apply([&](auto& body) { body.SetLinearVelocity(v); });
      }
      if (dice.Chance(p)) {
        const float w = dice.Value(2.0f);
        apply([&](auto& body) { body.SetAngularVelocity(w); });
      }
      if (dice.Chance(p)) {
        const float scale = dice.Value(2.0f);
        apply([&](auto& body) { body.SetGravityScale(scale); });
      }
      if (dice.Chance(p)) {
        const b2Vec2 impulse = dice.Vector(3.0f);
        apply([&](auto& body) { body.ApplyLinearImpulseToCenter(impulse, true); });
      }
      if (dice.Chance(p / 2)) {
        // A switch of kind; the layer gives a dynamic body its unit mass right after, and
        // once in a while the mass is left as the switch made it.
        const b2BodyType type = ref.GetType() == b2_dynamicBody ? b2_kinematicBody : b2_dynamicBody;
        const bool unitMass = dice.Chance(0.9);
        apply([&](auto& body) {
          body.SetType(type);
          if (unitMass) body.SetMassData(&unit);
        });
      }
      if (dice.Chance(scenario.fixtureChance)) {
        ++handovers;
        if (twin.free) {
          // Gains a volume: the motion goes to a Box2D body, which gets the fixture and the
          // unit mass as the reference does.
          const b2BodyDef def = twin.free->Def();
          twin.resident = ours.CreateBody(&def);
          twin.free.reset();
          for (b2Body* body : {&ref, twin.resident}) {
            AddSensor(*body, 0.3f);
            body->SetMassData(&unit);
          }
        } else {
          // Loses its last volume: the fixtures go, the mass is set again, and the layer
          // takes the motion over.
          for (b2Body* body : {&ref, twin.resident}) {
            RemoveFixtures(*body);
            body->SetMassData(&unit);
          }
          twin.free.emplace(*twin.resident);
          ours.DestroyBody(twin.resident);
          twin.resident = nullptr;
        }
      }
    }

    std::vector<std::array<float, 8>> before;
    for (const Twin& twin : twins) before.push_back(Motion(*twin.reference));
    reference.Step(scenario.step, 8, 3);
    ours.Step(scenario.step, 8, 3);
    for (std::size_t i = 0; i < twins.size(); ++i) {
      if (!twins[i].free) continue;
      // A step that says it left the body as it was must have left Box2D's as it was.
      if (!twins[i].free->Step(scenario.step, scenario.gravity)) {
        ++unmoved;
        ASSERT_TRUE(Same(before[i], Motion(*twins[i].reference)))
            << "body " << i << " after step " << step;
      }
    }

    for (std::size_t i = 0; i < twins.size(); ++i) {
      const Twin& twin = twins[i];
      const b2Body& ref = *twin.reference;
      const std::string where = "body " + std::to_string(i) + " after step " +
                                std::to_string(step) + (twin.free ? " (free)" : " (resident)");
      ASSERT_TRUE(Same(twin.Position(), ref.GetPosition()))
          << where << ": " << Text(twin.Position()) << " vs " << Text(ref.GetPosition());
      ASSERT_TRUE(Same(twin.Angle(), ref.GetAngle())) << where;
      ASSERT_TRUE(Same(twin.Centre(), ref.GetWorldCenter())) << where;
      ASSERT_TRUE(Same(twin.Velocity(), ref.GetLinearVelocity()))
          << where << ": " << Text(twin.Velocity()) << " vs " << Text(ref.GetLinearVelocity());
      ASSERT_TRUE(Same(twin.Omega(), ref.GetAngularVelocity())) << where;
      ASSERT_TRUE(Same(twin.Mass(), ref.GetMass())) << where;
    }
  }
  if (scenario.fixtureChance > 0.0) {
    EXPECT_GT(handovers, 100);
  }
  // Bodies at rest (no velocity, no gravity) do come by.
  EXPECT_GT(unmoved, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, FreeBodyTwins,
    ::testing::Values(Scenario{"Falling", {0.0f, -9.81f}, 0.02f, 0.05, 0.0},
                      Scenario{"ChangedEveryFewSteps", {0.0f, -9.81f}, 0.02f, 0.3, 0.0},
                      Scenario{"NoGravity", {0.0f, 0.0f}, 0.02f, 0.1, 0.0},
                      Scenario{"SidewaysGravityOtherStep", {3.5f, 12.0f}, 1.0f / 60.0f, 0.1, 0.0},
                      Scenario{"GainingAndLosingVolumes", {0.0f, -9.81f}, 0.02f, 0.1, 0.02}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physicstest
