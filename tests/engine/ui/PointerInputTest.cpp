/*
 * Feeds hand-made touches to PointerInput and checks which buttons hear them and how far a list
 * scrolls. The fixture loads a scene with one button outside a list and one inside it, and their
 * listeners append to one shared record of events. Down, Move and Up change held() and the scroll
 * offset at once, while the recorded events are read after a harness step.
 */
#include "engine/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/GameHarness.h"
#include "tests/engine/ui/TestScenes.h"

namespace engine::ui {
namespace {

using testing::AddButton;
using testing::FixedMeasure;

// Records what each control of the scene heard, in order.
class PointerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.AddScene("Test", [this](engine::Scene& scene) {
      engine::Node& canvas = scene.AddNode("Canvas");
      Wire(AddButton(canvas, "SkyBox", "panel", {0, 300, 0}));  // screen y 290..390
      engine::Node& list = canvas.AddChild("List");
      auto& scroll = list.AddComponent<engine::ScrollArea>();
      scroll.viewportSize = {200, 100};  // screen 260..460 x 590..690
      scroll.contentSize = {200, 400};
      Wire(AddButton(list, "Card", "icon", {0, 0, 0}));
      return base::Ok();
    });
    ASSERT_TRUE(harness_.Load("Test"));
  }

  void Wire(engine::Node& node) {
    auto& button = *node.GetComponent<engine::Button>();
    // The listeners copy the name, because this local is gone by the time a press arrives.
    const std::string name = node.name();
    button.onPress.AddListener([this, name] { heard_.push_back(name + " press"); });
    button.onRelease.AddListener([this, name] { heard_.push_back(name + " release"); });
    button.onClick.AddListener([this, name] { heard_.push_back(name + " click"); });
  }

  engine::ScrollArea& Scroll() {
    return *harness_.Find("List")->GetComponent<engine::ScrollArea>();
  }

  engine::testing::GameHarness harness_;
  FixedMeasure measure_;
  // Built on measure_, so it must stay declared after it: members are initialised in declaration
  // order.
  LayoutCache layouts_{measure_};
  std::vector<std::string> heard_;
};

TEST_F(PointerInputTest, ATapPressesReleasesAndClicksTheButtonUnderIt) {
  PointerInput pointer(harness_.game(), layouts_);
  pointer.Down({360, 340});
  EXPECT_EQ(pointer.held().count(harness_.Find("SkyBox")->id()), 1u) << "drawn pressed";
  pointer.Up({365, 345});
  EXPECT_TRUE(pointer.held().empty());
  harness_.Step();
  EXPECT_EQ(heard_, (std::vector<std::string>{"SkyBox press", "SkyBox release", "SkyBox click"}));
}

TEST_F(PointerInputTest, LettingGoElsewhereReleasesWithoutAClick) {
  PointerInput pointer(harness_.game(), layouts_);
  pointer.Down({360, 340});
  // This point is below the list and on no button, so the press ends without a click.
  pointer.Up({360, 1000});
  harness_.Step();
  EXPECT_EQ(heard_, (std::vector<std::string>{"SkyBox press", "SkyBox release"}));
}

TEST_F(PointerInputTest, DraggingScrollsTheListAndCancelsTheClick) {
  PointerInput pointer(harness_.game(), layouts_);
  pointer.Down({360, 660});
  pointer.Move({360, 655});  // within the tap slop: no scrolling yet
  EXPECT_FLOAT_EQ(Scroll().offset().y, 0.0f);
  EXPECT_FALSE(pointer.dragging());
  pointer.Move({360, 620});  // 35 points further up the screen
  EXPECT_TRUE(pointer.dragging());
  // The offset counts from the last move within the slop: 655 - 620 = 35, not the 40 since the
  // press.
  EXPECT_FLOAT_EQ(Scroll().offset().y, 35.0f);
  EXPECT_TRUE(pointer.held().empty()) << "a drag is no longer a press";
  pointer.Move({360, 580});
  EXPECT_FLOAT_EQ(Scroll().offset().y, 75.0f);
  pointer.Up({360, 580});
  harness_.Step();
  EXPECT_EQ(heard_, (std::vector<std::string>{"Card press", "Card release"}));
}

TEST_F(PointerInputTest, DraggingStopsAtTheEndOfTheContent) {
  PointerInput pointer(harness_.game(), layouts_);
  // The press lands in the viewport but beside the card (x 335..385), so the list's empty area can
  // be dragged too.
  pointer.Down({300, 600});
  pointer.Move({300, 300});
  pointer.Move({300, 0});
  EXPECT_FLOAT_EQ(Scroll().offset().y, 300.0f) << "content 400 in a viewport of 100";
  // Goes back 1200 from an offset of 300, which tests the limit at the top.
  pointer.Move({300, 1200});
  EXPECT_FLOAT_EQ(Scroll().offset().y, 0.0f);
  EXPECT_FLOAT_EQ(Scroll().offset().x, 0.0f) << "the list scrolls vertically only";
}

TEST_F(PointerInputTest, TapsOnNothingReachNoButton) {
  PointerInput pointer(harness_.game(), layouts_);
  pointer.Down({20, 20});
  pointer.Up({20, 20});
  harness_.Step();
  EXPECT_TRUE(heard_.empty());
  // The message is built only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(harness_.logs().empty()) << harness_.logs().front().text;
}

}  // namespace
}  // namespace engine::ui
