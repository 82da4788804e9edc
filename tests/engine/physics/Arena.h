#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/GameHarness.h"

namespace physicstest {

using engine::Node;
using engine::PhysicsBody;
using engine::TriggerVolume;
using engine::Vec2;
using engine::Vec3;

inline constexpr double kStepSeconds = 0.02;

// One trigger entry as a behaviour saw it.
struct Entry {
  std::string self;
  std::string other;
  std::uint64_t fixedStep = 0;
  Vec3 selfPosition;
};

using EntryList = std::vector<Entry>;

inline std::string Names(const EntryList& entries) {
  std::string out;
  for (const Entry& e : entries) out += (out.empty() ? "" : " ") + e.self + "<" + e.other;
  return out;
}

// Writes every entry its node gets into a list shared by all nodes of a test, so the order
// across nodes shows.
class EntryRecorder : public engine::Behaviour {
 public:
  explicit EntryRecorder(std::shared_ptr<EntryList> entries) : entries_(std::move(entries)) {}
  std::function<void(EntryRecorder&, Node&)> onEntry;

  void OnTriggerEnter(Node& other) override {
    entries_->push_back(
        {node().name(), other.name(), game().fixedStepCount(), node().WorldPosition()});
    if (onEntry) onEntry(*this, other);
  }

 private:
  std::shared_ptr<EntryList> entries_;
};

// An empty scene with the physics installed, and builders for bodies and volumes in it.
class Arena : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.AddScene("Arena", [](engine::Scene&) { return base::Ok(); });
    ASSERT_TRUE(harness.Load("Arena"));
    auto installed = engine::physics::PhysicsWorld::Install(harness.game());
    ASSERT_TRUE(installed) << installed.error().message;
    world = *installed;
  }

  engine::Game& game() { return harness.game(); }
  Node& root() { return harness.scene()->root(); }

  // Runs whole frames until count more fixed steps have run.
  void RunSteps(int count) {
    const std::uint64_t target = game().fixedStepCount() + static_cast<std::uint64_t>(count);
    while (game().fixedStepCount() < target) harness.Step();
    ASSERT_EQ(game().fixedStepCount(), target);
  }

  Node& Body(std::string name, Vec2 at, Vec2 velocity, float gravityScale = 0.0f,
             Node* parent = nullptr) {
    Node& node = (parent ? *parent : root()).AddChild(std::move(name));
    node.SetWorldPosition({at.x, at.y, 0.0f});
    auto& body = node.AddComponent<PhysicsBody>();
    body.velocity = velocity;
    body.gravityScale = gravityScale;
    return node;
  }

  // A body with a small round volume that records its entries.
  Node& Thrown(std::string name, Vec2 at, Vec2 velocity, Node* parent = nullptr) {
    Node& node = Body(std::move(name), at, velocity, 0.0f, parent);
    auto& volume = node.AddComponent<TriggerVolume>();
    volume.radius = 10.0f;
    volume.height = 20.0f;
    node.AddBehaviour<EntryRecorder>(entries);
    return node;
  }

  Node& Volume(std::string name, Vec2 at, float radius, float height, std::string tag) {
    Node& node = root().AddChild(std::move(name));
    node.SetWorldPosition({at.x, at.y, 0.0f});
    auto& volume = node.AddComponent<TriggerVolume>();
    volume.radius = radius;
    volume.height = height;
    node.SetTag(std::move(tag));
    node.AddBehaviour<EntryRecorder>(entries);
    return node;
  }

  engine::testing::GameHarness harness;
  std::shared_ptr<engine::physics::PhysicsWorld> world;
  std::shared_ptr<EntryList> entries = std::make_shared<EntryList>();
};

}  // namespace physicstest
