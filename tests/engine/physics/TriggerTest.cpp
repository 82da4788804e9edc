/*
 * Flies small capsule bodies at tagged volumes and checks which entries are reported, to whom, in
 * what order and in which fixed step. The tests build nodes through the arena, change them if
 * needed, and then call RunSteps, which moves the bodies and delivers the entries. Recorders on
 * the nodes append to the shared list entries, and Names prints it with the receiver first, so
 * "Player<Punch" means that Player heard of Punch. Expected steps and positions follow from the
 * launch constants, so these have to change together.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "tests/engine/physics/Arena.h"

namespace physicstest {
namespace {

// A punch starting at x = 5 flying at 1000 px/s (20 px a step) towards a round "Player"
// volume of radius 50 at x = 500: its radius-10 capsule first overlaps after step 22
// (x = 445, 55 px from the centre) and leaves after step 28 (x = 565).
constexpr Vec2 kLaunch{5.0f, 0.0f};
constexpr Vec2 kThrow{1000.0f, 0.0f};
// After step 21 the punch is at x = 425, 75 px from the centre, still more than the 60 px of both
// radii together. Step 22 brings it to 55 px.
constexpr int kStepsToEnter = 22;
constexpr float kEntryX = 445.0f;

TEST_F(Arena, ThrownBodyEntersATaggedVolumeOnceAndBothSidesHearIt) {
  Node& player = Volume("Player", {500.0f, 0.0f}, 50.0f, 100.0f, "Player");
  Node& punch = Thrown("Punch", kLaunch, kThrow);
  bool punchSawTag = false;
  // The callback gets the other node of the pair, so the tag it compares is the volume's and not
  // the punch's own.
  punch.GetBehaviour<EntryRecorder>()->onEntry = [&](EntryRecorder&, Node& other) {
    punchSawTag = other.CompareTag("Player");
  };
  // Taken before the first step of the flight, so that start + 22 is the count during the step
  // that makes the overlap.
  const std::uint64_t start = game().fixedStepCount();

  // Stopping one step short shows that the entry is not early. Together with the single step after
  // it, this pins the entry to one exact step.
  RunSteps(kStepsToEnter - 1);
  EXPECT_TRUE(entries->empty()) << Names(*entries);
  RunSteps(1);
  ASSERT_EQ(Names(*entries), "Player<Punch Punch<Player");
  // Delivered in the step that made the overlap, after the body had moved.
  for (const Entry& e : *entries) EXPECT_EQ(e.fixedStep, start + kStepsToEnter);
  // Entry 1 is the punch's own, as the names above show, so selfPosition is where the punch was
  // when it heard: 5 + 22 · 20 = 445.
  EXPECT_FLOAT_EQ(entries->at(1).selfPosition.x, kEntryX);
  EXPECT_TRUE(punchSawTag);

  // Still overlapping for five more steps, then through and out: nothing more.
  RunSteps(40);
  // The count stays at two both while the bodies go on overlapping and when they part, so leaving
  // adds no entry.
  EXPECT_EQ(entries->size(), 2u) << Names(*entries);

  // Coming back is a new entry.
  punch.GetComponent<PhysicsBody>()->velocity = {-1000.0f, 0.0f};
  // The punch turns round at x = 5 + 62 · 20 = 1245. After 35 steps back it is at 545, 45 px from
  // the centre, so 40 steps are enough to enter from the far side.
  RunSteps(40);
  EXPECT_EQ(Names(*entries), "Player<Punch Punch<Player Player<Punch Punch<Player");
  EXPECT_TRUE(world->HasBody(player));
}

// Three pairs begin in the same step. They are sorted by the lower id and then by the higher one,
// and within a pair the node with the lower id hears first.
TEST_F(Arena, EntriesOfOneStepComeInTheOrderOfTheNodeIds) {
  // Ids in creation order: A < Shield < B < Player; the tree order differs, and Box2D lists
  // its contacts in yet another order.
  Node& a = Thrown("A", {5.0f, -150.0f}, kThrow);
  Node& shield = Volume("Shield", {500.0f, 100.0f}, 50.0f, 100.0f, "MuganShiled");
  Node& b = Thrown("B", {5.0f, 100.0f}, kThrow);
  // Height 400 with radius 50 gives a straight side from y = -150 to 150. Both A at y = -150 and B
  // at y = 100 therefore meet it at the same x, in step 22, while only B also meets Shield.
  Node& player = Volume("Player", {500.0f, 0.0f}, 50.0f, 400.0f, "Player");
  // Attaching the nodes to the root again changes their place in the tree but not their ids, which
  // the assertions below confirm. An order taken from the tree would then give another list.
  ASSERT_TRUE(a.SetParent(root()));
  ASSERT_TRUE(shield.SetParent(root()));
  ASSERT_LT(a.id(), shield.id());
  ASSERT_LT(shield.id(), b.id());
  ASSERT_LT(b.id(), player.id());

  RunSteps(kStepsToEnter);

  EXPECT_EQ(Names(*entries), "A<Player Player<A Shield<B B<Shield B<Player Player<B");
}

TEST_F(Arena, VolumeOnAChildRidesTheBodyAbove) {
  Volume("Player", {500.0f, 0.0f}, 50.0f, 100.0f, "Player");
  // The body starts 30 px further left because the fist sits 30 px in front of it. The fist's
  // volume thus starts at x = 5 and the constants for entry step and position still hold.
  Node& punch = Body("Punch", {kLaunch.x - 30.0f, 0.0f}, kThrow);
  Node& fist = punch.AddChild("Fist");
  fist.transform.localPosition = {30.0f, 0.0f, 0.0f};
  auto& volume = fist.AddComponent<TriggerVolume>();
  volume.radius = 10.0f;
  volume.height = 20.0f;
  fist.SetTag("Punch");
  // The recorder sits on the node with the volume, not on the one with the body. The expected
  // names show that the entry goes to Fist and that Player is told of Fist too.
  fist.AddBehaviour<EntryRecorder>(entries);
  const std::uint64_t start = game().fixedStepCount();

  RunSteps(60);

  EXPECT_FALSE(world->HasBody(fist));  // part of the punch's body
  ASSERT_EQ(Names(*entries), "Player<Fist Fist<Player");
  EXPECT_EQ(entries->at(1).fixedStep, start + kStepsToEnter);
  EXPECT_FLOAT_EQ(entries->at(1).selfPosition.x, kEntryX);
}

struct HideCase {
  std::string name;
  // A plain function pointer, so the lambdas in the case list may not capture anything. They get
  // the node and the game as arguments instead.
  void (*hide)(Node& punch, engine::Game& game);
  // False when the node is gone for good, in which case the test ends after checking that its id
  // finds nothing.
  bool comesBack;
};

void PrintTo(const HideCase& c, std::ostream* out) { *out << c.name; }

class Hiding : public Arena, public ::testing::WithParamInterface<HideCase> {};

TEST_P(Hiding, RemovesTheBodyAndItsEntries) {
  Volume("Player", {500.0f, 0.0f}, 50.0f, 100.0f, "Player");
  Node& holder = root().AddChild("Holder");
  Node& punch = Thrown("Punch", kLaunch, kThrow, &holder);
  RunSteps(5);
  // Counted after five steps, when the punch's body exists. The holder has no body, so hiding it
  // must also lower the count by exactly one.
  const std::size_t bodies = world->bodyCount();
  ASSERT_TRUE(world->HasBody(punch));
  // The id is kept because the reference to the punch must not be used once the node is destroyed.
  // From here on the node is looked up again by id.
  const engine::NodeId id = punch.id();
  const Vec3 hiddenAt = punch.WorldPosition();
  GetParam().hide(punch, game());

  // From x = 105 the punch would have needed 17 more steps to reach the volume, so 60 steps leave
  // no doubt that it no longer flies.
  RunSteps(60);

  EXPECT_TRUE(entries->empty()) << Names(*entries);
  EXPECT_EQ(world->bodyCount(), bodies - 1);
  Node* still = game().FindNode(id);
  if (!GetParam().comesBack) {
    EXPECT_EQ(still, nullptr);
    return;
  }
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->WorldPosition(), hiddenAt);
  // Shown again it has a body at rest where it was hidden.
  still->SetActive(true);
  // One case hid the punch and another its parent. Activating both serves either case, since one
  // of the two calls finds its node active already.
  holder.SetActive(true);
  RunSteps(3);
  EXPECT_TRUE(world->HasBody(*still));
  EXPECT_EQ(still->WorldPosition(), hiddenAt);
  EXPECT_EQ(still->GetComponent<PhysicsBody>()->velocity, (Vec2{0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Hiding,
    ::testing::Values(HideCase{"ItselfHidden", [](Node& p, engine::Game&) { p.SetActive(false); },
                               true},
                      HideCase{"ParentHidden",
                               [](Node& p, engine::Game&) { p.parent()->SetActive(false); }, true},
                      HideCase{"Destroyed", [](Node& p, engine::Game& g) { g.Destroy(p); }, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Arena, HidingInsideAVolumeAndShowingAgainIsANewEntry) {
  Volume("Player", {500.0f, 0.0f}, 50.0f, 100.0f, "Player");
  // The coin starts at rest in the centre of the volume. An overlap that exists from the first
  // step counts as an entry, and staying there for ten steps adds no second one.
  Node& coin = Thrown("Coin", {500.0f, 0.0f}, {0.0f, 0.0f});
  RunSteps(10);
  EXPECT_EQ(Names(*entries), "Player<Coin Coin<Player");
  coin.SetActive(false);
  // The steps in between let the world take the hidden coin out. Showing it again then starts a
  // new overlap although its position never changed.
  RunSteps(3);
  coin.SetActive(true);
  RunSteps(10);
  EXPECT_EQ(Names(*entries), "Player<Coin Coin<Player Player<Coin Coin<Player");
}

TEST_F(Arena, PooledPunchGetsAFreshBodyEachTimeItIsTaken) {
  Volume("Player", {500.0f, 0.0f}, 50.0f, 100.0f, "Player");
  // The template adds the same kinds of component that a thrown punch needs, with the same radius
  // of 10, so the entry step and position worked out for Thrown apply to pooled copies too.
  harness.AddTemplate("Punch", [this](Node& copy) {
    copy.AddComponent<PhysicsBody>().gravityScale = 0.0f;
    auto& volume = copy.AddComponent<TriggerVolume>();
    volume.radius = 10.0f;
    volume.height = 20.0f;
    copy.AddBehaviour<EntryRecorder>(entries);
    return base::Ok();
  });
  engine::ObjectPool& pool = *game().pool();
  const auto throwOne = [&]() -> Node* {
    base::Expected<Node*> taken = pool.Take("Punch", {kLaunch.x, kLaunch.y, 0.0f});
    // Returns null instead of asserting, because a fatal assertion needs a function that returns
    // void. The callers check the pointer.
    if (!taken) return nullptr;
    (*taken)->GetComponent<PhysicsBody>()->velocity = kThrow;
    return *taken;
  };

  Node* first = throwOne();
  ASSERT_NE(first, nullptr);
  // Three steps past the entry, so the copy goes back to the pool while it is still inside the
  // volume and still moving.
  RunSteps(kStepsToEnter + 3);
  ASSERT_TRUE(pool.Return(*first));
  RunSteps(2);
  EXPECT_FALSE(world->HasBody(*first));
  EXPECT_EQ(first->GetComponent<PhysicsBody>()->velocity, (Vec2{0.0f, 0.0f}));

  // The second flight has to enter at 445 px again. A position, speed or overlap left from the
  // first one would shift the entry or swallow it.
  Node* second = throwOne();
  ASSERT_EQ(second, first);  // the same copy, reused
  RunSteps(kStepsToEnter);
  EXPECT_EQ(Names(*entries), "Player<Punch Punch<Player Player<Punch Punch<Player");
  EXPECT_FLOAT_EQ(entries->at(1).selfPosition.x, kEntryX);
  EXPECT_FLOAT_EQ(entries->at(3).selfPosition.x, kEntryX);
}

// Where a capsule reaches: a 1 px probe body placed at a point next to a volume of radius
// 20 and height 100 (straight part from y = -30 to 30, caps to ±50), turned and scaled.
struct ReachCase {
  std::string name;
  float rotation;
  Vec2 scale;
  // The full height from end to end, caps included. With 10 and a radius of 20 there is no
  // straight part left and the shape is a circle.
  float height;
  bool enabled;
  Vec2 probe;
  bool touches;
};

void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class CapsuleReach : public Arena, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(CapsuleReach, ReportsAnEntryOnlyInsideTheCapsule) {
  const ReachCase& c = GetParam();
  Node& volume = Volume("Player", {0.0f, 0.0f}, 20.0f, c.height, "Player");
  volume.transform.localRotation = c.rotation;
  volume.transform.localScale = c.scale;
  volume.GetComponent<TriggerVolume>()->enabled = c.enabled;
  // The probe has no recorder, so an entry in the list comes from the volume's side.
  Node& probe = Body("Probe", c.probe, {0.0f, 0.0f});
  auto& tip = probe.AddComponent<TriggerVolume>();
  tip.radius = 1.0f;
  // Height 0 makes the tip a circle of radius 1. It touches when its centre is less than 20 + 1 =
  // 21 px from the volume's middle line.
  tip.height = 0.0f;

  RunSteps(1);

  EXPECT_EQ(!entries->empty(), c.touches) << Names(*entries);
}

// The two corner cases lie close together. (12, 44) is about 18.4 px from the cap's centre at (0,
// 30) and touches, while (15, 45) is about 21.2 px away and does not, though a box would contain
// it. Scaling by 2 along y lengthens the capsule to ±100, and scaling by 2 along x widens its
// radius to 40, so a probe at 40.5 touches.
INSTANTIATE_TEST_SUITE_P(
    Volumes, CapsuleReach,
    ::testing::Values(
        ReachCase{"Centre", 0.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, 0.0f}, true},
        ReachCase{"InsideTopCap", 0.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, 49.0f}, true},
        ReachCase{"AboveTopCap", 0.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, 52.0f}, false},
        ReachCase{"BelowBottomCap", 0.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, -52.0f}, false},
        ReachCase{"TouchingTheSide", 0.0f, {1.0f, 1.0f}, 100.0f, true, {20.5f, 0.0f}, true},
        ReachCase{"JustTouchingTheSide", 0.0f, {1.0f, 1.0f}, 100.0f, true, {20.95f, 0.0f}, true},
        ReachCase{"BesideTheSide", 0.0f, {1.0f, 1.0f}, 100.0f, true, {22.0f, 0.0f}, false},
        ReachCase{"TurnedTouchingTheSide", 90.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, 20.5f}, true},
        ReachCase{"TurnedBesideTheSide", 90.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, -22.0f}, false},
        ReachCase{"InsideTheRoundedEnd", 0.0f, {1.0f, 1.0f}, 100.0f, true, {12.0f, 44.0f}, true},
        ReachCase{"CornerABoxWouldHave", 0.0f, {1.0f, 1.0f}, 100.0f, true, {15.0f, 45.0f}, false},
        ReachCase{"TurnedAlongX", 90.0f, {1.0f, 1.0f}, 100.0f, true, {48.0f, 0.0f}, true},
        ReachCase{"TurnedNotAlongY", 90.0f, {1.0f, 1.0f}, 100.0f, true, {0.0f, 48.0f}, false},
        ReachCase{"MirroredStaysTheSame", 0.0f, {-1.0f, 1.0f}, 100.0f, true, {0.0f, 49.0f}, true},
        ReachCase{"ScaledLonger", 0.0f, {1.0f, 2.0f}, 100.0f, true, {0.0f, 98.0f}, true},
        ReachCase{"ScaledWider", 0.0f, {2.0f, 1.0f}, 100.0f, true, {40.5f, 0.0f}, true},
        ReachCase{"ShortIsACircle", 0.0f, {1.0f, 1.0f}, 10.0f, true, {0.0f, 20.5f}, true},
        ReachCase{"ShortCircleEnds", 0.0f, {1.0f, 1.0f}, 10.0f, true, {0.0f, 22.0f}, false},
        ReachCase{"SquashedToNothing", 0.0f, {0.0f, 0.0f}, 100.0f, true, {0.0f, 0.0f}, false},
        ReachCase{"Disabled", 0.0f, {1.0f, 1.0f}, 100.0f, false, {0.0f, 0.0f}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Arena, StaticVolumesAndFrozenBodiesDoNotReportToThem) {
  Volume("Player", {0.0f, 0.0f}, 50.0f, 100.0f, "Player");
  Volume("Shield", {10.0f, 0.0f}, 50.0f, 100.0f, "MuganShiled");
  Node& stuck = Thrown("Stuck", {0.0f, 0.0f}, {0.0f, 0.0f});
  // Set before the first step, so the body is never free to move. All three shapes overlap, yet
  // none of the pairs contains a body that can move.
  stuck.GetComponent<PhysicsBody>()->kinematic = true;
  RunSteps(5);
  EXPECT_TRUE(entries->empty()) << Names(*entries);
}

// With nothing that can move, Box2D is not stepped at all; what it would have found must
// still be found once something moves.
TEST_F(Arena, AWorldThatCouldNotMoveStillSeesTheFirstBodyThatDoes) {
  Node& player = Volume("Player", {300.0f, 0.0f}, 50.0f, 100.0f, "Player");
  Node& stuck = Thrown("Stuck", {0.0f, 200.0f}, {0.0f, 0.0f});
  stuck.GetComponent<PhysicsBody>()->kinematic = true;
  RunSteps(10);
  // Moved while nothing moves: onto the frozen body, then back where the punch will fly.
  player.SetWorldPosition({0.0f, 200.0f, 0.0f});
  // The steps between the two moves give the world a chance to see each position. The overlap with
  // the frozen body comes and goes without an entry.
  RunSteps(10);
  player.SetWorldPosition({500.0f, 0.0f, 0.0f});
  RunSteps(10);
  EXPECT_TRUE(entries->empty()) << Names(*entries);

  const std::uint64_t start = game().fixedStepCount();
  Thrown("Punch", kLaunch, kThrow);
  RunSteps(kStepsToEnter);
  ASSERT_EQ(Names(*entries), "Player<Punch Punch<Player");
  EXPECT_EQ(entries->at(1).fixedStep, start + kStepsToEnter);
  EXPECT_FLOAT_EQ(entries->at(1).selfPosition.x, kEntryX);

  // Let go inside a volume, a frozen body enters it in the step it is let go.
  entries->clear();
  player.SetWorldPosition({0.0f, 200.0f, 0.0f});
  // The punch is still in flight, so the world does have something to move during these two steps.
  // The volume now lies on the frozen body and still nothing is reported.
  RunSteps(2);
  ASSERT_TRUE(entries->empty()) << Names(*entries);
  stuck.GetComponent<PhysicsBody>()->kinematic = false;
  const std::uint64_t letGo = game().fixedStepCount();
  RunSteps(1);
  EXPECT_EQ(Names(*entries), "Player<Stuck Stuck<Player");
  EXPECT_EQ(entries->at(0).fixedStep, letGo + 1);
}

}  // namespace
}  // namespace physicstest
