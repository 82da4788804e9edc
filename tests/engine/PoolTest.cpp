/*
 * Checks how the object pool builds, lends, takes back and drops copies of a template. PoolFixture
 * loads a small scene and counts the builds of its "Punch" template; the tests then take and
 * return copies and compare node pointers, waiting counts, build counts and recorded lifecycle
 * calls. A taken copy is active in the scene tree, and a returned one is inactive and outside it
 * until the next Take. The pool belongs to the loaded scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Game.h"
#include "engine/testing/GameHarness.h"
#include "tests/engine/Probe.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::Vec3;
using engine::testing::GameHarness;
using enginetest::Probe;
using enginetest::Trace;

// A thrown punch: a body, a trigger volume, and a probe on its root.
struct PoolFixture {
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  std::shared_ptr<int> builds = std::make_shared<int>(0);
  GameHarness h;
  // The template lambda copies both shared pointers, so it does not depend on the fixture's
  // address. The load is checked with EXPECT because an ASSERT, which returns on failure, cannot
  // be used in a constructor.
  PoolFixture() {
    h.AddTemplate("Punch", [trace = trace, builds = builds](Node& root) {
      ++*builds;
      root.AddComponent<engine::PhysicsBody>();
      Node& fist = root.AddChild("Fist");
      fist.SetTag("Punch");
      fist.AddComponent<engine::TriggerVolume>();
      root.AddBehaviour<Probe>(trace, "punch");
      return base::Ok();
    });
    h.AddTemplate("Broken", [](Node&) { return base::Status(base::Error{"sprite missing"}); });
    h.AddScene("Main", [](Scene& scene) {
      scene.AddNode("Launch").transform.localRotation = 90.0f;
      scene.AddNode("Plain");
      return base::Ok();
    });
    EXPECT_TRUE(h.Load("Main"));
  }
  // Asked for afresh at each call, because loading a scene brings a new pool and an old reference
  // must not be kept across it.
  engine::ObjectPool& pool() { return *h.game().pool(); }
  // A failed Take is recorded as a test failure and gives null, so a test that goes on to use the
  // node should check it first.
  Node* Take(Vec3 at = {}, float rotation = 0.0f, Node* parent = nullptr) {
    auto taken = pool().Take("Punch", at, rotation, parent);
    EXPECT_TRUE(taken) << (taken ? "" : taken.error().message);
    return taken ? *taken : nullptr;
  }
};

TEST(Pool, AReturnedCopyIsReused) {
  PoolFixture f;
  Node* first = f.Take();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->parent(), &f.h.scene()->root());
  ASSERT_TRUE(f.pool().Return(*first));
  EXPECT_FALSE(first->activeInHierarchy());
  EXPECT_EQ(f.h.Find("Punch"), nullptr) << "waiting copies are out of the scene tree";
  EXPECT_EQ(f.Take(), first);
  EXPECT_EQ(*f.builds, 1);
  EXPECT_NE(f.Take(), first) << "the first copy is in use";
  EXPECT_EQ(*f.builds, 2);
}

TEST(Pool, AWarmPoolBuildsNothingMore) {
  PoolFixture f;
  ASSERT_TRUE(f.pool().Warm("Punch", 8));
  EXPECT_EQ(f.pool().WaitingCount("Punch"), 8u);
  const std::uint64_t nodesAfterWarmUp = f.h.game().nodesCreated();
  std::vector<Node*> inFlight;
  // At most 8 copies are out at a time, as many as were warmed. The 200 taps make 25 full rounds
  // of taking and returning, with neither a new node nor a ninth build.
  for (int tap = 0; tap < 200; ++tap) {
    inFlight.push_back(f.Take({static_cast<float>(tap), 0.0f, 0.0f}, 10.0f));
    if (inFlight.size() == 8) {
      for (Node* n : inFlight) ASSERT_TRUE(f.pool().Return(*n));
      inFlight.clear();
    }
    f.h.Step();
  }
  EXPECT_EQ(f.h.game().nodesCreated(), nodesAfterWarmUp);
  EXPECT_EQ(*f.builds, 8);
}

TEST(Pool, TakePlacesTheCopyInWorldSpaceUnderItsParent) {
  PoolFixture f;
  Node& launch = *f.h.Find("Launch");
  launch.transform.localPosition = {100.0f, 50.0f, 0.0f};
  // The copy is 10 above Launch in the world. Launch is turned by 90 degrees, so undoing that turn
  // makes the offset (0, 10) a local (10, 0).
  Node* punch = f.Take({100.0f, 60.0f, 2.0f}, 30.0f, &launch);
  ASSERT_NE(punch, nullptr);
  EXPECT_EQ(punch->parent(), &launch);
  const Vec3 world = punch->WorldPosition();
  EXPECT_NEAR(world.x, 100.0f, 1e-4);
  EXPECT_NEAR(world.y, 60.0f, 1e-4);
  EXPECT_NEAR(world.z, 2.0f, 1e-4);
  EXPECT_NEAR(punch->transform.localPosition.x, 10.0f, 1e-4) << "parent turned by 90 degrees";
  EXPECT_NEAR(punch->transform.localPosition.y, 0.0f, 1e-4);
  EXPECT_NEAR(punch->WorldRotation(), 30.0f, 1e-4);
}

TEST(Pool, ReuseRunsTheLifecycleAgainAndEndsRoutines) {
  PoolFixture f;
  Node* punch = f.Take();
  auto live = std::make_shared<int>(0);
  // The lambda captures nothing and takes the counter as a parameter, because it is gone after
  // this statement while the coroutine lives on; a parameter is kept in the coroutine's own frame.
  // held then counts as long as that frame exists.
  punch->GetBehaviour<Probe>()->StartRoutine([](std::shared_ptr<int> counter) -> engine::Routine {
    enginetest::Sentinel held(counter);
    co_await engine::Seconds{10};
  }(live));
  EXPECT_EQ(*live, 1);
  ASSERT_TRUE(f.pool().Return(*punch));
  EXPECT_EQ(*live, 0);
  f.Take();
  // Awake comes once per built copy, OnEnable and OnDisable with each use. No frame is run here,
  // so no Start is recorded.
  EXPECT_EQ(f.trace->Joined(), "punch.Awake punch.OnEnable punch.OnDisable punch.OnEnable");
}

TEST(Pool, DelayedReturn) {
  PoolFixture f;
  Node* punch = f.Take();
  ASSERT_TRUE(f.pool().Return(*punch, 1.5));
  f.h.Advance(1.48);  // 89 frames: 1.4833 s
  EXPECT_TRUE(punch->activeInHierarchy());
  // Longer than one frame of 1/60 s, so it passes the 90th frame, where the 1.5 s are up.
  f.h.Advance(0.02);
  EXPECT_FALSE(punch->activeInHierarchy());
  EXPECT_EQ(f.pool().WaitingCount("Punch"), 1u);
}

TEST(Pool, ADelayedReturnDoesNotTakeBackACopyReusedMeanwhile) {
  PoolFixture f;
  Node* punch = f.Take();
  ASSERT_TRUE(f.pool().Return(*punch, 1.0));
  // The early return ends the use that the 1.0 s delay was set for; the Take below starts another
  // with the same node.
  ASSERT_TRUE(f.pool().Return(*punch));
  Node* again = f.Take();
  ASSERT_EQ(again, punch);
  f.h.Advance(2.0);
  EXPECT_TRUE(again->activeInHierarchy()) << "the new holder still has it";
}

TEST(Pool, ADelayedReturnOfADestroyedCopyIsHarmless) {
  PoolFixture f;
  Node* punch = f.Take();
  ASSERT_TRUE(f.pool().Return(*punch, 0.5));
  f.h.game().Destroy(*punch);
  f.h.Advance(1.0);
  EXPECT_EQ(f.pool().WaitingCount("Punch"), 0u);
  EXPECT_NE(f.Take(), nullptr);
}

TEST(Pool, BadRequestsAreErrors) {
  PoolFixture f;
  struct Case {
    const char* name;
    base::Status status;
    const char* message;
  };
  Node* punch = f.Take();
  ASSERT_TRUE(f.pool().Return(*punch));
  const auto unknown = f.pool().Take("Kick", {});
  // The rows are evaluated in order. "returned twice" relies on the Return above having already
  // succeeded.
  const Case cases[] = {
      {"unknown template", unknown ? base::Ok() : base::Status(unknown.error()),
       "no pool template \"Kick\""},
      {"not a pool copy", f.pool().Return(*f.h.Find("Plain")),
       "\"Plain\" is not a pooled object of this scene"},
      {"returned twice", f.pool().Return(*punch), "\"Punch\" is already back in its pool"},
      {"warm a failing template", f.pool().Warm("Broken", 2),
       "pool template \"Broken\" failed to build: sprite missing"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.status) << c.name;
    EXPECT_EQ(c.status.error().message, c.message) << c.name;
  }
  EXPECT_EQ(f.pool().WaitingCount("Broken"), 0u);
}

TEST(Pool, PoolsGoWithTheirScene) {
  PoolFixture f;
  ASSERT_TRUE(f.pool().Warm("Punch", 3));
  const std::uint64_t before = f.h.game().nodesCreated();
  ASSERT_TRUE(f.h.Load("Main"));
  EXPECT_EQ(f.pool().WaitingCount("Punch"), 0u);
  EXPECT_NE(f.Take(), nullptr);
  EXPECT_GT(f.h.game().nodesCreated(), before);
}

}  // namespace
