/*
 * Checks the rules a Node keeps within its tree: active state and world position worked out
 * through its ancestors, moves to another parent, one component per kind, and tags. Each test
 * builds a few nodes under the persistent root of a Game of its own, so no scene is loaded and no
 * frame is run; results must be right as soon as a call returns. Active state and transforms are
 * run from tables of cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/testing/GameHarness.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using engine::testing::GameHarness;

struct ActiveCase {
  bool grandparent, parent, self;
  bool expected;
};

class ActiveInHierarchy : public ::testing::TestWithParam<ActiveCase> {};

// Sets the three flags from the top down and asks the lowest node. With {false, true, true} C is
// inactive in the hierarchy although its own flag is on, and activeSelf must still report that
// flag unchanged.
TEST_P(ActiveInHierarchy, NeedsItselfAndEveryAncestor) {
  engine::Game game;
  Node& a = game.persistentRoot().AddChild("A");
  Node& b = a.AddChild("B");
  Node& c = b.AddChild("C");
  a.SetActive(GetParam().grandparent);
  b.SetActive(GetParam().parent);
  c.SetActive(GetParam().self);
  EXPECT_EQ(c.activeInHierarchy(), GetParam().expected);
  EXPECT_EQ(c.activeSelf(), GetParam().self);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActiveInHierarchy,
                         ::testing::Values(ActiveCase{true, true, true, true},
                                           ActiveCase{false, true, true, false},
                                           ActiveCase{true, false, true, false},
                                           ActiveCase{true, true, false, false},
                                           ActiveCase{false, false, false, false}));

struct WorldCase {
  const char* name;
  Vec3 parentPosition;
  float parentRotation;
  Vec2 parentScale;
  Vec3 childLocal;
  Vec3 expectedWorld;
};

class WorldTransform : public ::testing::TestWithParam<WorldCase> {};

// Checks both directions with one row: local to world, then the same world position back to local.
// The way back divides out the parent's scale, so a row must not use a scale of zero.
TEST_P(WorldTransform, ComposesParentAndChildAndInvertsBack) {
  const WorldCase& c = GetParam();
  engine::Game game;
  Node& parent = game.persistentRoot().AddChild("Parent");
  parent.transform.localPosition = c.parentPosition;
  parent.transform.localRotation = c.parentRotation;
  parent.transform.localScale = c.parentScale;
  Node& child = parent.AddChild("Child");
  child.transform.localPosition = c.childLocal;
  const Vec3 world = child.WorldPosition();
  // A tolerance is needed because the sine and cosine of a turn such as 90 degrees are not exact
  // in floating point.
  EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-4);
  EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-4);
  EXPECT_NEAR(world.z, c.expectedWorld.z, 1e-4);
  // Cleared first, so that the values checked below can only come from SetWorldPosition.
  child.transform.localPosition = {};
  child.SetWorldPosition(c.expectedWorld);
  EXPECT_NEAR(child.transform.localPosition.x, c.childLocal.x, 1e-4);
  EXPECT_NEAR(child.transform.localPosition.y, c.childLocal.y, 1e-4);
  EXPECT_NEAR(child.transform.localPosition.z, c.childLocal.z, 1e-4);
}

// The child's position is scaled, then turned, then moved by the parent. In "All", (1, 0) becomes
// (2, 0) by the scale, (-2, 0) by the half turn and (-1, 1) by the move. "Turned" fixes the
// direction: 90 degrees take +x to +y.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldTransform,
    ::testing::Values(WorldCase{"Translated", {10, 20, 1}, 0, {1, 1}, {1, 2, 3}, {11, 22, 4}},
                      WorldCase{"Turned", {0, 0, 0}, 90, {1, 1}, {1, 0, 0}, {0, 1, 0}},
                      WorldCase{"Scaled", {5, 5, 0}, 0, {2, 3}, {1, 1, 0}, {7, 8, 0}},
                      WorldCase{"Mirrored", {0, 0, 0}, 0, {-1, 1}, {4, 2, 0}, {-4, 2, 0}},
                      WorldCase{"All", {1, 1, 0}, 180, {2, 2}, {1, 0, 0}, {-1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Node, ReparentingIsRefusedWhereItWouldBreakTheTree) {
  engine::Game game;
  engine::Game otherGame;
  Node& a = game.persistentRoot().AddChild("A");
  Node& b = a.AddChild("B");
  Node& foreign = otherGame.persistentRoot().AddChild("Foreign");
  // All four moves are tried while this array is filled, before the loop looks at the first
  // status. The check of B's parent at the end therefore covers the whole set: none of the
  // refusals may have moved it.
  const struct {
    const char* name;
    base::Status status;
    const char* message;
  } cases[] = {
      {"into its own child", a.SetParent(b), "cannot move \"A\" under its own child \"B\""},
      {"into itself", a.SetParent(a), "cannot move \"A\" under its own child \"A\""},
      {"into another game", b.SetParent(foreign), "cannot move \"B\" into another game"},
      {"a root", game.persistentRoot().SetParent(a),
       "\"DontDestroyOnLoad\" is a root and cannot be moved"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.status) << c.name;
    EXPECT_EQ(c.status.error().message, c.message) << c.name;
  }
  EXPECT_EQ(b.parent(), &a);
}

TEST(Node, ReparentingCanKeepTheWorldPosition) {
  engine::Game game;
  Node& left = game.persistentRoot().AddChild("Left");
  left.transform.localPosition = {-100, 0, 0};
  Node& right = game.persistentRoot().AddChild("Right");
  right.transform.localPosition = {100, 0, 0};
  right.transform.localRotation = 45;
  Node& coin = left.AddChild("Coin");
  coin.transform.localPosition = {10, 10, 0};
  // With true the world position and rotation stay: -100 + 10 = -90 across, 10 up, and no turn,
  // although Right is turned by 45 degrees. The coin's local values have to change to make up for
  // that.
  ASSERT_TRUE(coin.SetParent(right, true));
  EXPECT_NEAR(coin.WorldPosition().x, -90, 1e-3);
  EXPECT_NEAR(coin.WorldPosition().y, 10, 1e-3);
  EXPECT_NEAR(coin.WorldRotation(), 0, 1e-3);
  EXPECT_EQ(right.GetChild(0), &coin);
  EXPECT_EQ(left.childCount(), 0u);
  ASSERT_TRUE(coin.SetParent(left));
  // Left is neither turned nor scaled, so the world x is its own -100 plus the coin's local x.
  EXPECT_NEAR(coin.WorldPosition().x, -100 + coin.transform.localPosition.x, 1e-3);
}

TEST(Node, ComponentsAreOnePerKind) {
  engine::Game game;
  Node& node = game.persistentRoot().AddChild("Body");
  EXPECT_EQ(node.GetComponent<engine::Image>(), nullptr);
  auto& image = node.AddComponent<engine::Image>();
  // Marks the component, so that a second AddComponent that replaced or reset it would show. It
  // has to hand back the same object with 0.25 still in it.
  image.fillAmount = 0.25f;
  EXPECT_EQ(&node.AddComponent<engine::Image>(), &image);
  EXPECT_FLOAT_EQ(node.GetComponent<engine::Image>()->fillAmount, 0.25f);
  node.RemoveComponent<engine::Image>();
  EXPECT_FALSE(node.HasComponent<engine::Image>());
}

TEST(Node, EveryNodeCarriesOneTagWithOrWithoutAVolume) {
  engine::Game game;
  Node& button = game.persistentRoot().AddChild("CloseBtn");
  EXPECT_TRUE(button.tag().empty());
  EXPECT_FALSE(button.CompareTag("button"));
  button.SetTag("button");
  EXPECT_TRUE(button.CompareTag("button"));
  EXPECT_FALSE(button.CompareTag("popup"));

  // A volume adds no tag of its own: the node's stays what it was, and changing the node's
  // changes what the volume is.
  Node& body = game.persistentRoot().AddChild("Body");
  body.SetTag("Player");
  body.AddComponent<engine::TriggerVolume>();
  EXPECT_TRUE(body.CompareTag("Player"));
  body.SetTag("Defence");
  EXPECT_TRUE(body.CompareTag("Defence"));
  EXPECT_FALSE(body.CompareTag("Player"));
}

}  // namespace
