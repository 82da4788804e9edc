/*
 * Tests how presses, releases, clicks, pointer input and keyboard text reach controls in a scene.
 * Input takes one of two routes: harness calls such as Click act at once and return a status,
 * while the game's Queue calls wait until the next tick and report problems in the log. Listeners
 * append to a shared trace, and the tests compare its joined text, which fixes the order of events
 * as well as their number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Game.h"
#include "engine/testing/GameHarness.h"
#include "tests/engine/Probe.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::Vec2;
using engine::testing::GameHarness;
using enginetest::Trace;

// Canvas { Shop { Buy (button) }, Title (label, no button) }. Buttons record their events.
struct InputFixture {
  // Shared with the listeners, which hold their own pointer to it, so the tests read the same
  // trace that the buttons write.
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  GameHarness h;
  InputFixture() {
    h.AddScene("Main", [trace = trace](Scene& scene) {
      Node& canvas = scene.AddNode("Canvas");
      Node& buy = canvas.AddChild("Shop").AddChild("Buy");
      auto& button = buy.AddComponent<engine::Button>();
      button.onClick.AddListener([trace] { trace->Add("click"); });
      button.onPress.AddListener([trace] { trace->Add("press"); });
      button.onRelease.AddListener([trace] { trace->Add("release"); });
      canvas.AddChild("Title").AddComponent<engine::TextLabel>();
      return base::Ok();
    });
    // A constructor cannot use ASSERT_TRUE, because that macro returns from the function; a failed
    // load is therefore recorded and the test goes on.
    EXPECT_TRUE(h.Load("Main"));
  }
};

// One attempt to click, with an optional change to the scene beforehand. The error is compared as
// a whole message.
struct ClickCase {
  const char* name;
  std::function<void(GameHarness&)> setup;
  const char* target;
  const char* error;  // empty: the click lands
};

class Click : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Click, LandsOnlyOnAVisibleInteractableButton) {
  const ClickCase& c = GetParam();
  InputFixture f;
  // Cases without a setup pass nullptr, and calling an empty std::function would throw.
  if (c.setup) c.setup(f.h);
  base::Status clicked = f.h.Click(c.target);
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(clicked) << clicked.error().message;
    // A direct click raises the click event alone, without a press or release around it.
    EXPECT_EQ(f.trace->Joined(), "click");
  } else {
    ASSERT_FALSE(clicked);
    EXPECT_EQ(clicked.error().message, c.error);
    EXPECT_EQ(f.trace->Joined(), "");
  }
}

// A target may be a bare name or a path from the top. When the object is found, the message gives
// its full path even if only its name was asked for, and a lock names the group that causes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Click,
    ::testing::Values(
        ClickCase{"ByName", nullptr, "Buy", ""},
        ClickCase{"ByPath", nullptr, "Canvas/Shop/Buy", ""},
        ClickCase{"Missing", nullptr, "Canvas/Shop/Sell", "no object named \"Canvas/Shop/Sell\""},
        ClickCase{"HiddenParent", [](GameHarness& h) { h.Find("Shop")->SetActive(false); }, "Buy",
                  "\"Canvas/Shop/Buy\" is hidden"},
        ClickCase{"NotAButton", nullptr, "Title", "\"Canvas/Title\" is not a button"},
        ClickCase{"NotInteractable",
                  [](GameHarness& h) { h.Component<engine::Button>("Buy")->interactable = false; },
                  "Buy", "\"Canvas/Shop/Buy\" is not interactable"},
        ClickCase{"LockedByAGroup",
                  [](GameHarness& h) {
                    // The group sits on the parent, so its lock has to be found by looking up from
                    // the button.
                    h.Find("Shop")->AddComponent<engine::OpacityGroup>().interactable = false;
                  },
                  "Buy", "\"Canvas/Shop/Buy\" is locked by the group on \"Canvas/Shop\""},
        ClickCase{"AFadedGroupStillTakesInput",
                  [](GameHarness& h) {
                    // A low alpha alone does not block input; what counts is the group's
                    // interactable flag.
                    h.Find("Shop")->AddComponent<engine::OpacityGroup>().alpha = 0.2f;
                  },
                  "Buy", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, QueuedInputIsAppliedAtTheStartOfTheNextTick) {
  InputFixture f;
  // Targets can be queued by name or as a node. Nothing reaches the trace until Step, and then the
  // events come in the order they were queued.
  f.h.game().QueuePress("Buy");
  f.h.game().QueueRelease(*f.h.Find("Buy"));
  f.h.game().QueueClick(*f.h.Find("Buy"));
  EXPECT_EQ(f.trace->Joined(), "");
  f.h.Step();
  EXPECT_EQ(f.trace->Joined(), "press release click");
}

TEST(Input, AReleaseReachesAButtonThatWasLockedMeanwhile) {
  InputFixture f;
  ASSERT_TRUE(f.h.Press("Buy"));
  // Locking the button after the press must not swallow the release, or the button would stay
  // pressed; new clicks on a locked button are refused.
  f.h.Component<engine::Button>("Buy")->interactable = false;
  ASSERT_TRUE(f.h.Release("Buy"));
  EXPECT_EQ(f.trace->Joined(), "press release");
}

TEST(Input, ProblemsWithQueuedInputAreLoggedNotFatal) {
  InputFixture f;
  // The failing entry comes first in the queue, so the click traced afterwards proves that the
  // rest of the queue is still processed.
  f.h.game().QueueClick("Nowhere");
  f.h.game().QueueClick("Buy");
  f.h.Step();
  EXPECT_TRUE(f.h.Logged("no object named \"Nowhere\""));
  EXPECT_EQ(f.trace->Joined(), "click");
}

TEST(Input, InputQueuedByAHandlerWaitsForTheNextDispatch) {
  InputFixture f;
  auto& button = *f.h.Component<engine::Button>("Buy");
  // Each click queues another one. Were it handled in the same dispatch, the queue would never run
  // empty; instead, every Step brings exactly one more click.
  button.onClick.AddListener([&game = f.h.game()] { game.QueueClick("Buy"); });
  f.h.game().QueueClick("Buy");
  f.h.Step();
  EXPECT_EQ(f.trace->Joined(), "click");
  f.h.Step();
  EXPECT_EQ(f.trace->Joined(), "click click");
}

// A pointer put down at one point and lifted at another, with the events the button should record.
struct PointerCase {
  const char* name;
  Vec2 down;
  Vec2 up;
  const char* expected;
};

class Pointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, PressReleaseAndClickFollowTheHitTest) {
  InputFixture f;
  // The buy button covers x < 100.
  f.h.game().SetHitTest(
      [](Scene& scene, Vec2 p) { return p.x < 100 ? scene.Find("Buy") : nullptr; });
  f.h.game().QueuePointerDown(GetParam().down);
  f.h.game().QueuePointerUp(GetParam().up);
  f.h.Step();
  EXPECT_EQ(f.trace->Joined(), GetParam().expected);
}

// The press decides who gets the release: sliding from x = 10 to x = 200 still releases the button
// but does not click it. A click needs both points on the button, and lifting over it after a
// press elsewhere gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pointer,
    ::testing::Values(PointerCase{"TapOnTheButton", {10, 10}, {20, 20}, "press release click"},
                      PointerCase{"SlideOffTheButton", {10, 10}, {200, 20}, "press release"},
                      PointerCase{"TapBesideIt", {200, 10}, {200, 10}, ""},
                      PointerCase{"SlideOntoIt", {200, 10}, {10, 10}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, PointerInputWithoutAHitTestIsReported) {
  InputFixture f;
  // No hit test is set in this test, so the game cannot turn the point into a node; it logs that
  // and carries on.
  f.h.game().QueuePointerDown({1, 1});
  f.h.Step();
  EXPECT_TRUE(f.h.Logged("pointer input needs a hit test"));
}

TEST(Input, HarnessReadsWhatTheSceneShows) {
  InputFixture f;
  f.h.Component<engine::TextLabel>("Title")->text = "투그라";
  EXPECT_EQ(f.h.Text("Title"), "투그라");
  // Reading a missing label or object gives a placeholder text, so a wrong name shows up in the
  // comparison instead of ending the test run.
  EXPECT_EQ(f.h.Text("Buy"), "<no text label on Buy>");
  EXPECT_EQ(f.h.Text("Ghost"), "<no object Ghost>");
  EXPECT_TRUE(f.h.IsActive("Buy"));
  // Hiding the canvas makes the button inactive too, since activity depends on the parents as well
  // as on the node itself.
  f.h.Find("Canvas")->SetActive(false);
  EXPECT_FALSE(f.h.IsActive("Buy"));
  EXPECT_FALSE(f.h.IsActive("Ghost"));
}

}  // namespace

namespace {

// Keyboard text goes to the text input the last tap reached, and nowhere once another
// control was tapped or the edit was ended.
TEST(Typing, GoesToTheTappedTextInputOnly) {
  GameHarness h;
  std::vector<std::string> changes;
  std::vector<std::string> ended;
  h.AddScene("Main", [&](Scene& scene) {
    Node& field = scene.AddNode("Code");
    // The node needs a button besides its text input, because a click is refused on a node without
    // one.
    field.AddComponent<engine::Button>();
    auto& input = field.AddComponent<engine::TextInput>();
    input.characterLimit = 7;
    input.onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
    input.onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
    scene.AddNode("Other").AddComponent<engine::Button>();
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Main"));
  auto& input = *h.Component<engine::TextInput>("Code");

  h.game().QueueText("lost");  // nothing tapped yet
  h.Step();
  EXPECT_EQ(input.text, "");
  ASSERT_TRUE(h.Click("Code"));
  // The limit of 7 counts bytes: "AB" plus two syllables would be 2 + 6 = 8, so one syllable stays
  // and makes 5. The erase then removes that whole syllable, not one byte, and "C" gives "ABC".
  h.game().QueueText("AB");
  h.game().QueueText("맷집");  // 6 bytes: only the first syllable fits the limit
  h.game().QueueErase();
  h.game().QueueText("C");
  h.Step();
  EXPECT_EQ(input.text, "ABC");
  // Each queued change is reported separately with the full text after it, even though all four
  // were applied in one Step.
  EXPECT_EQ(changes, (std::vector<std::string>{"AB", "AB맷", "AB", "ABC"}));
  // The submit is handled before the "D" queued behind it, so the edit is already over when the
  // letter arrives and it is dropped.
  h.game().QueueSubmit();
  h.game().QueueText("D");
  h.Step();
  EXPECT_EQ(ended, std::vector<std::string>{"ABC"});
  EXPECT_EQ(input.text, "ABC") << "the edit has ended";
  ASSERT_TRUE(h.Click("Code"));
  // Tapping another control takes the focus away, although that control is no text input and
  // cannot use the letters itself.
  ASSERT_TRUE(h.Click("Other"));
  h.game().QueueText("E");
  h.Step();
  EXPECT_EQ(input.text, "ABC") << "another control took the tap";
}

}  // namespace
