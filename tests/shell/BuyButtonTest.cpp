/*
 * Checks when a tap on a buy button in a scroll list becomes a purchase, and what cuts a held
 * press short. SetUp builds a new scene for each test and hangs three counters on the button:
 * purchases come through the buy button's own callback, while presses and releases are heard on
 * the engine button beneath it. The tests then drive input and time through the harness and
 * compare the counters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/BuyButton.h"
#include "tests/shell/ShellFixture.h"

namespace shelltest {
namespace {

// A buy button in a scrolled list; the test counts its purchases, presses and releases.
class BuyButtonTest : public ShellTest {
 protected:
  void SetUp() override {
    Build([this](engine::Scene& scene) {
      engine::Node& list = scene.AddNode("List");
      auto& scroll = list.AddComponent<engine::ScrollArea>();
      // The content is 1200 high in a 400 viewport, which leaves 800 of travel, so the 50 drag in
      // the scrolled case really moves the list.
      scroll.viewportSize = {600.0f, 400.0f};
      scroll.contentSize = {600.0f, 1200.0f};
      engine::Node& button = list.AddChild("Buy");
      button.AddComponent<engine::Image>().sprite = "btn_normal";
      shell::BuyButton::Attach(button, [this] { ++bought; });
      // The node was given just an image above, so the engine button dereferenced here has to come
      // from Attach; looking it up earlier would find nothing.
      auto& tap = *button.GetComponent<engine::Button>();
      tap.onPress.AddListener([this] { ++presses; });
      tap.onRelease.AddListener([this] { ++releases; });
    });
  }

  int bought = 0;
  int presses = 0;
  int releases = 0;
};

// The second click arrives before the harness steps, so it falls in the same tick and the count
// stays at 1. After a step the third click counts and gives 2.
TEST_F(BuyButtonTest, ATapBuysOnceAndTwoTapsInOneTickStillOnce) {
  ASSERT_TRUE(harness.Click("Buy"));
  EXPECT_EQ(bought, 1);
  ASSERT_TRUE(harness.Click("Buy"));
  EXPECT_EQ(bought, 1);
  harness.Step();
  ASSERT_TRUE(harness.Click("Buy"));
  EXPECT_EQ(bought, 2);
}

TEST_F(BuyButtonTest, TheClickThatEndsAHoldBuysNothing) {
  ASSERT_TRUE(harness.Press("Buy"));
  // Going 0.1 s past the delay makes sure that the hold has begun before the release.
  harness.Advance(shell::BuyButton::kHoldDelaySeconds + 0.1);
  ASSERT_TRUE(harness.Release("Buy"));
  ASSERT_TRUE(harness.Click("Buy"));
  EXPECT_EQ(bought, 0);
  harness.Step();
  ASSERT_TRUE(harness.Click("Buy"));  // a fresh tap
  EXPECT_EQ(bought, 1);
}

TEST_F(BuyButtonTest, APressThatCannotGoOnIsReleased) {
  const std::vector<std::pair<std::string, std::function<void()>>> cancels = {
      {"hidden", [this] { harness.Find("Buy")->SetActive(false); }},
      {"disabled", [this] { harness.Behaviour<shell::BuyButton>("Buy")->SetEnabled(false); }},
      {"locked",
       [this] {
         // This case merely sets a field, so ticks have to run before the release can be noticed;
         // the others expect it as soon as the call returns.
         harness.Component<engine::Button>("Buy")->interactable = false;
         harness.Step(2);
       }},
      {"scrolled",
       [this] {
         harness.Component<engine::ScrollArea>("List")->Drag({0.0f, 50.0f});
       }},
      {"unfocused", [this] { harness.game().Focus(false); }},
      {"paused", [this] { harness.game().Pause(true); }},
  };
  for (const auto& [what, cancel] : cancels) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(harness.Press("Buy"));
    ASSERT_TRUE(harness.Behaviour<shell::BuyButton>("Buy")->isPressed());
    // The counter runs on across the cases, so each one is measured from its own start. Exactly
    // one more is expected, which also catches a release reported twice.
    const int before = releases;
    cancel();
    EXPECT_EQ(releases, before + 1);
    EXPECT_FALSE(harness.Behaviour<shell::BuyButton>("Buy")->isPressed());
    // Back to a button that takes taps, for the next case.
    harness.Find("Buy")->SetActive(true);
    harness.Behaviour<shell::BuyButton>("Buy")->SetEnabled(true);
    harness.Component<engine::Button>("Buy")->interactable = true;
    harness.game().Focus(true);
    harness.game().Pause(false);
    harness.Component<engine::ScrollArea>("List")->SetOffset({0.0f, 0.0f});
    harness.Step();
  }
  // None of the six interrupted presses may count as a tap.
  EXPECT_EQ(bought, 0);
}

}  // namespace
}  // namespace shelltest
