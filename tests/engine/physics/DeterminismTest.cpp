#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "tests/engine/physics/Arena.h"

namespace physicstest {
namespace {

constexpr int kSessionSteps = 500;
constexpr int kStepsBetweenThrows = 12;  // 41 punches in the session, plus their coins
constexpr int kStuckSteps = 40;          // a punch stays where it hit, then goes back
constexpr int kCoinSteps = 60;
constexpr int kNudgedThrow = 39;  // still in the air when the session ends

class Hasher {
 public:
  void Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A pooled drop that goes back to its pool a fixed number of steps after it is taken; a
// punch also sticks (turns kinematic) where it enters the "Player" volume, drops a coin with
// an upward impulse, and goes back after a while.
class Drop : public engine::Behaviour {
 public:
  Drop(bool punch, std::shared_ptr<int> hits) : punch_(punch), hits_(std::move(hits)) {}

  void OnEnable() override {
    age_ = 0;
    stuckFor_ = -1;
  }
  void FixedUpdate() override {
    ++age_;
    if (stuckFor_ >= 0) ++stuckFor_;
    const bool done = punch_ ? (stuckFor_ > kStuckSteps || age_ > 200) : age_ > kCoinSteps;
    if (done) (void)game().pool()->Return(node());
  }
  void OnTriggerEnter(Node& other) override {
    if (!punch_ || !other.CompareTag("Player") || stuckFor_ >= 0) return;
    ++*hits_;
    stuckFor_ = 0;
    node().GetComponent<PhysicsBody>()->kinematic = true;
    base::Expected<Node*> coin = game().pool()->Take("Coin", node().WorldPosition());
    if (!coin) return;
    auto& body = *(*coin)->GetComponent<PhysicsBody>();
    body.velocity = {};
    body.AddImpulse({game().random().Range(-350.0f, 350.0f), 2000.0f});
  }

 private:
  bool punch_;
  std::shared_ptr<int> hits_;
  int age_ = 0;
  int stuckFor_ = -1;
};

// Throws a punch from alternating sides every few steps, with a random speed and spin.
class Thrower : public engine::Behaviour {
 public:
  explicit Thrower(float nudge) : nudge_(nudge) {}
  int thrown = 0;

  void FixedUpdate() override {
    if (++steps_ % kStepsBetweenThrows != 1) return;
    const bool left = thrown % 2 == 0;
    base::Expected<Node*> taken =
        game().pool()->Take("Punch", {left ? -600.0f : 600.0f, -200.0f, 0.0f});
    if (!taken) return;
    Node& punch = **taken;
    auto& body = *punch.GetComponent<PhysicsBody>();
    body.kinematic = false;
    body.velocity = {};
    body.angularVelocity = game().random().Range(-720.0f, 720.0f);
    const float speed =
        game().random().Range(700.0f, 1100.0f) + (thrown == kNudgedThrow ? nudge_ : 0.0f);
    body.AddImpulse({left ? speed : -speed, game().random().Range(600.0f, 1000.0f)});
    punch.transform.localScale = {left ? 1.0f : -1.0f, 1.0f};
    ++thrown;
  }

 private:
  float nudge_;
  int steps_ = 0;
};

struct Session {
  std::uint64_t hash = 0;
  int thrown = 0;
  int hits = 0;
  std::size_t bodies = 0;
};

Session RunSession(float nudge) {
  engine::testing::GameHarness harness(4242);
  auto hits = std::make_shared<int>(0);
  harness.AddTemplate("Punch", [hits](Node& copy) {
    copy.AddComponent<PhysicsBody>();
    auto& volume = copy.AddComponent<TriggerVolume>();
    volume.radius = 15.0f;
    volume.height = 60.0f;
    copy.AddBehaviour<Drop>(true, hits);
    return base::Ok();
  });
  harness.AddTemplate("Coin", [hits](Node& copy) {
    copy.AddComponent<PhysicsBody>();
    copy.AddComponent<TriggerVolume>().radius = 12.0f;
    copy.AddBehaviour<Drop>(false, hits);
    return base::Ok();
  });
  harness.AddScene("Training", [nudge](engine::Scene& scene) {
    Node& playerNode = scene.AddNode("Player");
    playerNode.SetTag("Player");
    auto& player = playerNode.AddComponent<TriggerVolume>();
    player.radius = 120.0f;
    player.height = 500.0f;
    scene.AddNode("Thrower").AddBehaviour<Thrower>(nudge);
    return base::Ok();
  });
  Session session;
  if (!harness.Load("Training")) return session;
  auto world = engine::physics::PhysicsWorld::Install(harness.game());
  if (!world) return session;
  while (harness.game().fixedStepCount() < kSessionSteps) harness.Step();

  Hasher hasher;
  const auto visit = [&](auto& self, Node& node) -> void {
    if (!node.activeInHierarchy()) return;
    if (const PhysicsBody* body = node.GetComponent<PhysicsBody>()) {
      const Vec3 at = node.WorldPosition();
      hasher.Add(node.id());
      hasher.Add(at.x);
      hasher.Add(at.y);
      hasher.Add(node.WorldRotation());
      hasher.Add(body->velocity.x);
      hasher.Add(body->velocity.y);
      hasher.Add(body->angularVelocity);
      hasher.Add(std::uint64_t{body->kinematic});
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) self(self, *node.GetChild(i));
  };
  visit(visit, harness.scene()->root());
  hasher.Add(static_cast<std::uint64_t>(*hits));
  session.hash = hasher.value();
  session.thrown = harness.scene()->Find("Thrower")->GetBehaviour<Thrower>()->thrown;
  session.hits = *hits;
  session.bodies = (*world)->bodyCount();
  return session;
}

TEST(Determinism, AScriptedSessionEndsInTheSameStateBitForBit) {
  const Session first = RunSession(0.0f);
  const Session second = RunSession(0.0f);
  // The session really exercises the physics: dozens of throws, hits that stick, coins.
  EXPECT_GE(first.thrown, 40);
  EXPECT_GE(first.hits, 20);
  EXPECT_GE(first.bodies, 10u);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.hits, second.hits);

  // And the hash sees that state: one late throw 1 px/s faster ends elsewhere.
  const Session nudged = RunSession(1.0f);
  EXPECT_NE(nudged.hash, first.hash);
}

}  // namespace
}  // namespace physicstest
