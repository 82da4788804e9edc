#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"

namespace physicstest {
namespace {

#if defined(NDEBUG)
// A release build does not read the clock for Box2D's profile: every step of every body in
// flight would otherwise time itself several times.
TEST(ProfileTimer, ReleaseBuildsStepBox2DWithoutTimingIt) {
  ASSERT_TRUE(engine::physics::PhysicsWorld::Create());  // the world these builds run
  b2World world(b2Vec2(0.0f, -9.81f));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2CircleShape shape;
  shape.m_radius = 0.1f;
  for (int i = 0; i < 200; ++i) {
    def.position.Set(static_cast<float>(i), 0.0f);
    world.CreateBody(&def)->CreateFixture(&shape, 1.0f);
  }
  for (int i = 0; i < 10; ++i) world.Step(0.02f, 8, 3);
  const b2Profile& profile = world.GetProfile();
  EXPECT_EQ(profile.step, 0.0f);
  EXPECT_EQ(profile.solve, 0.0f);
  EXPECT_EQ(profile.solveVelocity, 0.0f);
  EXPECT_EQ(profile.broadphase, 0.0f);
}
#endif

}  // namespace
}  // namespace physicstest
