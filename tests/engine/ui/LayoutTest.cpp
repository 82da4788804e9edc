/*
 * Builds small scenes and checks where things land on the screen, what is drawn in which order,
 * and which button a tap at a point reaches. The scenes are loaded through the harness, and
 * FixedMeasure supplies known sizes: a panel of 200x100, an icon of 50x50 and text half a font
 * size wide per character. BuildLayout turns the node tree into a sorted list of items, which the
 * hit test, the cache and the frame digest are checked against. The screen is 720x1280 with the
 * origin of the nodes at (360, 640), and node y points up while screen y points down.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/GameHarness.h"
#include "tests/engine/ui/TestScenes.h"

namespace engine::ui {
namespace {

using testing::AddButton;
using testing::FixedMeasure;

struct HitCase {
  std::string name;
  // Runs while the scene is being loaded, on an empty scene, so each case adds all the nodes it
  // needs.
  std::function<void(engine::Scene&)> build;
  engine::Vec2 point;
  std::string expected;  // empty: nothing is hit
};

// Back: a 200x100 panel at the centre; Front: a 50x50 icon drawn over its right half.
void TwoButtons(engine::Scene& scene) {
  // With equal z the later sibling is drawn on top, so the order of the two calls matters. On the
  // screen Back spans x 260 to 460 and y 590 to 690, and Front spans x 385 to 435 and y 615 to
  // 665.
  engine::Node& canvas = scene.AddNode("Canvas");
  AddButton(canvas, "Back", "panel", {0, 0, 0});
  AddButton(canvas, "Front", "icon", {50, 0, 0});
}

TEST(LayoutTest, HitTestFindsTheTopmostInteractableButton) {
  // Only the topmost thing at the point decides. If it cannot take the tap, the result is nothing
  // and not the button below. Boxes include their left edge and exclude their right one, so x =
  // 260 hits Back and x = 460 misses it.
  const std::vector<HitCase> cases = {
      {"front over back", TwoButtons, {400, 640}, "Front"},
      {"back beside front", TwoButtons, {300, 640}, "Back"},
      {"below both", TwoButtons, {360, 700}, ""},
      {"right edge is outside", TwoButtons, {460, 600}, ""},
      {"left edge is inside", TwoButtons, {260, 600}, "Back"},
      {"hidden front",
       [](engine::Scene& s) {
         TwoButtons(s);
         // The point lies in both boxes, so with Front hidden it falls through to Back. A hidden
         // node does not cover, unlike one that is merely not interactable.
         s.Find("Front")->SetActive(false);
       },
       {400, 640},
       "Back"},
      {"hidden parent hides all",
       [](engine::Scene& s) {
         TwoButtons(s);
         s.Find("Canvas")->SetActive(false);
       },
       {400, 640},
       ""},
      {"a front that is not interactable still covers the back",
       [](engine::Scene& s) {
         TwoButtons(s);
         s.Find("Front")->GetComponent<engine::Button>()->interactable = false;
       },
       {400, 640},
       ""},
      {"a front locked by a group still covers the back",
       [](engine::Scene& s) {
         engine::Node& canvas = s.AddNode("Canvas");
         AddButton(canvas, "Back", "panel", {0, 0, 0});
         engine::Node& layer = canvas.AddChild("Layer");
         // Front's own flag stays true, and the group above it is what locks it.
         layer.AddComponent<engine::OpacityGroup>().interactable = false;
         AddButton(layer, "Front", "icon", {50, 0, 0});
       },
       {400, 640},
       ""},
      {"a picture over a button covers it",
       [](engine::Scene& s) {
         TwoButtons(s);
         // Added last, so it is drawn over both buttons. It has no button and no button above it,
         // which makes it an obstacle and not a target.
         s.Find("Canvas")->AddChild("Cover").AddComponent<engine::Image>().sprite = "panel";
       },
       {300, 640},
       ""},
      {"a text over a button covers it",
       [](engine::Scene& s) {
         TwoButtons(s);
         engine::Node& note = s.Find("Canvas")->AddChild("Note");
         // Four characters at 20 px are 40 px wide, centred from x = 340 to 380. The point is
         // therefore under the text but left of Front, where Back would otherwise take it.
         note.AddComponent<engine::TextLabel>() = {"NOTE", 20, {}, engine::TextAlign::Center};
       },
       {360, 640},
       ""},
      {"a picture in a group that lets taps through does not cover",
       [](engine::Scene& s) {
         TwoButtons(s);
         engine::Node& world = s.Find("Canvas")->AddChild("World");
         // The setting reaches the picture through the group above it, so Body is drawn over Back
         // without stopping the tap.
         world.AddComponent<engine::OpacityGroup>().blocksTaps = false;
         world.AddChild("Body").AddComponent<engine::Image>().sprite = "panel";
       },
       {300, 640},
       "Back"},
      {"a button in a group that lets taps through still takes them",
       [](engine::Scene& s) {
         engine::Node& world = s.AddNode("World");
         // The setting only concerns what covers. A button below the group is still a target.
         world.AddComponent<engine::OpacityGroup>().blocksTaps = false;
         AddButton(world, "Box", "icon", {0, 0, 0});
       },
       {360, 640},
       "Box"},
      {"a window in a branch that lets taps through covers again",
       [](engine::Scene& s) {
         TwoButtons(s);
         engine::Node& world = s.Find("Canvas")->AddChild("World");
         world.AddComponent<engine::OpacityGroup>().blocksTaps = false;
         engine::Node& panel = world.AddChild("Panel");
         // The nearest group decides. The outer one lets taps through, and the inner one turns
         // blocking on again for its own branch.
         panel.AddComponent<engine::OpacityGroup>().blocksTaps = true;
         panel.AddComponent<engine::Image>().sprite = "panel";
       },
       {300, 640},
       ""},
      {"a transparent picture covers nothing",
       [](engine::Scene& s) {
         TwoButtons(s);
         engine::Node& cover = s.Find("Canvas")->AddChild("Cover");
         cover.AddComponent<engine::Image>() = {"panel", {1, 1, 1, 0}, 1, {}, true};
       },
       {300, 640},
       "Back"},
      {"larger z wins over tree order",
       [](engine::Scene& s) {
         TwoButtons(s);
         // Back comes first in the tree but has the larger z, so it is now above Front at a point
         // that lies in both.
         s.Find("Back")->transform.localPosition.z = 5;
       },
       {400, 640},
       "Back"},
      {"an invisible picture gives no tap box",
       [](engine::Scene& s) {
         engine::Node& area = AddButton(s.AddNode("Canvas"), "SkyBox", "panel", {0, 0, 0});
         // The button's only picture is fully transparent and no tap size is set, so there is
         // nothing to take a box from although the point lies within the panel's 200x100.
         area.GetComponent<engine::Image>()->colour.a = 0;
       },
       {300, 600},
       ""},
      {"an explicit tap area takes taps where nothing is drawn",
       [](engine::Scene& s) {
         engine::Node& area = s.AddNode("SkyBox");
         // 720x1280 at half scale is 360x640 around the centre, which is x from 180 to 540 and y
         // from 320 to 960. (181, 321) lies just inside that corner.
         area.AddComponent<engine::Button>().tapSize = {720, 1280};
         area.transform.localScale = {0.5f, 0.5f};  // the area scales with its node
       },
       {181, 321},
       "SkyBox"},
      {"an explicit tap area ends at its size",
       [](engine::Scene& s) {
         engine::Node& area = s.AddNode("SkyBox");
         // The same area as in the case before, probed one pixel outside its upper left corner at
         // (180, 320).
         area.AddComponent<engine::Button>().tapSize = {720, 1280};
         area.transform.localScale = {0.5f, 0.5f};
       },
       {179, 319},
       ""},
      {"a button takes its box from the pictures of its subtree",
       [](engine::Scene& s) {
         engine::Node& start = s.AddNode("ClikMe");
         start.AddComponent<engine::Button>();
         engine::Node& face = start.AddChild("Face");
         // The face ends up at y = 840 and spans 815 to 865. A box around the button's own
         // position at y = 640 would miss the point.
         face.transform.localPosition = {0, -200, 0};
         face.AddComponent<engine::Image>().sprite = "icon";
       },
       {360, 830},
       "ClikMe"},
      {"the box spans every picture of the subtree",
       [](engine::Scene& s) {
         engine::Node& start = s.AddNode("Pair");
         start.AddComponent<engine::Button>();
         start.AddChild("Left").AddComponent<engine::Image>().sprite = "icon";
         // The left icon spans x 235 to 285 and the right one 435 to 485. The button's box is the
         // one rectangle around both, so it also takes taps in the empty middle.
         start.Find("Left")->transform.localPosition = {-100, 0, 0};
         start.AddChild("Right").AddComponent<engine::Image>().sprite = "icon";
         start.Find("Right")->transform.localPosition = {100, 0, 0};
       },
       {360, 640},  // the gap between the two icons
       "Pair"},
      {"a button inside a button takes its own box",
       [](engine::Scene& s) {
         engine::Node& outer = AddButton(s.AddNode("Canvas"), "Outer", "panel", {0, 0, 0});
         // Inner is part of Outer's subtree and is drawn over it. The inner button gets the tap
         // within its own picture, from x = 385 to 435.
         AddButton(outer, "Inner", "icon", {50, 0, 0});
       },
       {410, 640},
       "Inner"},
      {"turned a quarter: tall box, inside",
       [](engine::Scene& s) {
         // After the turn the panel is 100 wide and 200 high, so y runs from 540 to 740. The point
         // at y = 560 would be above the unturned panel, which starts at 590.
         AddButton(s.AddNode("Canvas"), "Bar", "panel", {0, 0, 0}).transform.localRotation = 90;
       },
       {360, 560},
       "Bar"},
      {"turned a quarter: narrow box, outside",
       [](engine::Scene& s) {
         // The turned panel ends at x = 410. The point at 440 would hit it unturned, so a layout
         // that ignores rotation fails here.
         AddButton(s.AddNode("Canvas"), "Bar", "panel", {0, 0, 0}).transform.localRotation = 90;
       },
       {440, 640},
       ""},
      {"mirrored",
       [](engine::Scene& s) {
         // A negative scale swaps the left and right corners. The box has to be put back in order,
         // or no point would lie between its edges.
         AddButton(s.AddNode("Canvas"), "Mirror", "panel", {0, 0, 0}).transform.localScale = {-1,
                                                                                              1};
       },
       {440, 640},
       "Mirror"},
      {"scaled parent doubles the box",
       [](engine::Scene& s) {
         engine::Node& canvas = s.AddNode("Canvas");
         // The doubled panel reaches from x = 160 to 560. Unscaled it would end at 460 and miss
         // the point at 540.
         canvas.transform.localScale = {2, 2};
         AddButton(canvas, "Big", "panel", {0, 0, 0});
       },
       {540, 640},
       "Big"},
      {"label-only button",
       [](engine::Scene& s) {
         engine::Node& node = s.AddNode("Ok");
         // Without a picture the text gives the box. "OK" is 20 px wide and, being left-aligned,
         // starts at its pivot, so it covers x from 360 to 380.
         node.AddComponent<engine::TextLabel>() = {"OK", 20, {}, engine::TextAlign::Left};
         node.AddComponent<engine::Button>();
       },
       {375, 645},
       "Ok"},
      {"label-only button left of its pivot",
       [](engine::Scene& s) {
         engine::Node& node = s.AddNode("Ok");
         // The counterpart to the case before: x = 355 is left of the pivot, where left-aligned
         // text has no part. A centred box would start at 350 and take the tap.
         node.AddComponent<engine::TextLabel>() = {"OK", 20, {}, engine::TextAlign::Left};
         node.AddComponent<engine::Button>();
       },
       {355, 645},
       ""},
      {"missing art takes the fallback box",
       [](engine::Scene& s) {
         // The point is 40 px from the centre in both directions, beyond what an icon would reach,
         // so the fallback box has to be at least that large.
         AddButton(s.AddNode("Canvas"), "Lost", "nothing", {0, 0, 0});
       },
       {400, 680},
       "Lost"},
      {"camera moved to another area",
       [](engine::Scene& s) {
         s.AddNode("MainCamera").AddComponent<engine::Camera>();
         // The camera's x of 1000 becomes the middle of the screen. Far moves to x = 360, and the
         // two other buttons move out to the left by the same 1000 px.
         s.Find("MainCamera")->transform.localPosition = {1000, 0, -10};
         TwoButtons(s);
         AddButton(*s.Find("Canvas"), "Far", "icon", {1000, 0, 0});
       },
       {360, 640},
       "Far"},
  };
  for (const HitCase& c : cases) {
    // A new harness for each case keeps nodes and the camera of one scene out of the next.
    engine::testing::GameHarness harness;
    harness.AddScene("Test", [&](engine::Scene& scene) {
      c.build(scene);
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("Test")) << c.name;
    FixedMeasure measure;
    Node* hit = HitTestButton(harness.game(), measure, c.point);
    EXPECT_EQ(hit ? hit->name() : "", c.expected) << c.name;
  }
}

TEST(LayoutTest, ScrollAreaClipsAndMovesItsContent) {
  engine::testing::GameHarness harness;
  harness.AddScene("List", [](engine::Scene& scene) {
    engine::Node& list = scene.AddNode("List");
    auto& scroll = list.AddComponent<engine::ScrollArea>();
    scroll.viewportSize = {200, 100};
    // The content is 200 px higher than the viewport, so there is room for the offset of 100 used
    // below.
    scroll.contentSize = {200, 300};
    // The icon is centred at y = 740 on the screen and spans 715 to 765, while the viewport ends
    // at 690.
    AddButton(list, "Item", "icon", {0, -100, 0});  // starts below the viewport
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("List"));
  FixedMeasure measure;
  EXPECT_EQ(HitTestButton(harness.game(), measure, {360, 740}), nullptr) << "clipped away";
  // An offset of 100 moves the content up by 100 px and brings the item from y = 740 to 640, the
  // middle of the viewport.
  harness.Find("List")->GetComponent<engine::ScrollArea>()->SetOffset({0, 100});
  engine::Node* hit = HitTestButton(harness.game(), measure, {360, 640});
  ASSERT_NE(hit, nullptr) << "scrolled into view";
  EXPECT_EQ(hit->name(), "Item");

  const Layout layout = BuildLayout(harness.game(), measure);
  // The list itself draws nothing, so the item is the only entry. Its clip is the viewport, 100 px
  // high around y = 640, and it does not move with the content.
  ASSERT_EQ(layout.items.size(), 1u);
  ASSERT_TRUE(layout.items[0].clip.has_value());
  EXPECT_FLOAT_EQ(layout.items[0].clip->y0, 590);
  EXPECT_FLOAT_EQ(layout.items[0].clip->y1, 690);
}

TEST(LayoutTest, DrawOrderAndOpacityFollowTheTree) {
  engine::testing::GameHarness harness;
  harness.AddScene("Test", [](engine::Scene& scene) {
    engine::Node& layer = scene.AddNode("Layer");
    // Opacity multiplies down the tree. Deep is under two groups of 0.5 and ends at 0.25.
    layer.AddComponent<engine::OpacityGroup>().alpha = 0.5f;
    engine::Node& inner = layer.AddChild("Inner");
    inner.AddComponent<engine::OpacityGroup>().alpha = 0.5f;
    inner.AddChild("Deep").AddComponent<engine::Image>().sprite = "icon";
    engine::Node& top = scene.AddNode("Top");
    // z sorts before tree order, so this node goes to the front of the item list, which is drawn
    // from first to last.
    top.transform.localPosition.z = -1;  // drawn first although it comes last
    top.AddComponent<engine::Image>().sprite = "panel";
    scene.AddNode("Off").AddComponent<engine::Image>() = {"panel", {}, 1, {}, false};
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Test"));
  FixedMeasure measure;
  const Layout layout = BuildLayout(harness.game(), measure);
  ASSERT_EQ(layout.items.size(), 2u) << "a disabled image is not drawn";
  EXPECT_EQ(layout.items[0].node->name(), "Top");
  EXPECT_EQ(layout.items[1].node->name(), "Deep");
  EXPECT_FLOAT_EQ(layout.items[1].alpha, 0.25f);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

using testing::FixedMeasure;

TEST(LayoutTest, ALabelWiderThanItsLimitShrinksToFit) {
  engine::testing::GameHarness harness;
  harness.AddScene("Test", [](engine::Scene& scene) {
    engine::Node& node = scene.AddNode("Gold");
    node.transform.localScale = {2.0f, 2.0f};  // the limit scales with the node
    auto& label = node.AddComponent<engine::TextLabel>();
    label.text = "1234567890";  // 200 pixels wide at 40 pixels
    label.fontSize = 20.0f;
    // In screen pixels the limit is 60 · 2 = 120 and the font size 20 · 2 = 40. The text would be
    // 200 wide, so the size becomes 40 · 120 / 200 = 24.
    label.maxWidth = 60.0f;
    // A limit of 0 means none. This text is 100 px wide and keeps its size of 40.
    scene.AddNode("Free").AddComponent<engine::TextLabel>() = {"12345", 40, {}, {}, 0.0f};
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Test"));
  FixedMeasure measure;
  const Layout layout = BuildLayout(harness.game(), measure);
  ASSERT_EQ(layout.items.size(), 2u);
  EXPECT_EQ(layout.items[0].pixelSize, 24) << "the size whose text is 120 wide";
  EXPECT_LE(layout.items[0].quad.width(), 120.0f);
  EXPECT_EQ(layout.items[1].pixelSize, 40) << "no limit, no change";
}

// The cache builds a layout once per change of the game and reuses it for every hit test.
TEST(LayoutTest, TheCacheReusesTheLastLayoutUntilTheGameChanges) {
  engine::testing::GameHarness harness;
  harness.AddScene("Test", [](engine::Scene& scene) {
    scene.AddNode("Caption").AddComponent<engine::TextLabel>().text = "A";
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Test"));
  FixedMeasure measure;
  LayoutCache cache(measure);
  const Layout* first = &cache.Current(harness.game());
  // The scene has a single label, so each layout measures one text. The counter therefore shows
  // rebuilds that an unchanged address alone could not rule out.
  const int built = measure.textsMeasured;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(&cache.Current(harness.game()), first);
  EXPECT_EQ(measure.textsMeasured, built) << "no second layout while nothing ran";

  // A frame may run game code, so the cache treats its layout as out of date even though nothing
  // in this scene has changed.
  harness.Step();
  (void)cache.Current(harness.game());
  EXPECT_EQ(measure.textsMeasured, built + 1) << "a frame ran: laid out again";

  harness.Find("Caption")->SetActive(false);  // game code (activation) moves the stamp
  EXPECT_TRUE(cache.Current(harness.game()).items.empty());

  harness.Find("Caption")->SetActive(true);
  (void)cache.Current(harness.game());
  harness.Find("Caption")->GetComponent<engine::TextLabel>()->text = "BB";  // a field write
  // Writing a field leaves no mark the cache could notice, so it still returns the width of the
  // single "A", 18 px. Code that needs the new value before the next frame has to call Invalidate,
  // after which "BB" measures 36.
  EXPECT_EQ(cache.Current(harness.game()).items[0].quad.width(), 18.0f) << "the frame on screen";
  cache.Invalidate();
  EXPECT_EQ(cache.Current(harness.game()).items[0].quad.width(), 36.0f);
}

TEST(LayoutTest, TheFrameDigestChangesWithWhatIsShownOnly) {
  engine::testing::GameHarness harness;
  harness.AddScene("Test", [](engine::Scene& scene) {
    testing::AddButton(scene.AddNode("Canvas"), "Back", "panel", {0, 0, 0});
    scene.AddNode("Caption").AddComponent<engine::TextLabel>().text = "A";
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Test"));
  FixedMeasure measure;
  // Builds a new layout on each call and does not go through the cache, so field writes show up
  // without a frame or an Invalidate.
  const auto digest = [&] { return FrameDigest(BuildLayout(harness.game(), measure)); };
  const std::uint64_t shown = digest();
  harness.Step(10);
  EXPECT_EQ(digest(), shown) << "frames that change nothing";
  // The changes cover text, colour, fill, position and visibility. They are not undone, so each
  // one adds to those before it.
  const std::vector<std::function<void()>> changes = {
      [&] { harness.Find("Caption")->GetComponent<engine::TextLabel>()->text = "B"; },
      [&] { harness.Find("Back")->GetComponent<engine::Image>()->colour.g = 0.5f; },
      [&] { harness.Find("Back")->GetComponent<engine::Image>()->fillAmount = 0.5f; },
      [&] { harness.Find("Back")->transform.localPosition.x = 1.0f; },
      [&] { harness.Find("Caption")->SetActive(false); },
  };
  std::uint64_t before = shown;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    const std::uint64_t after = digest();
    EXPECT_NE(after, before) << "change " << i;
    // Each digest is compared with the one just before it. Against the first digest alone, a later
    // change that has no effect would go unnoticed, because the earlier ones already made a
    // difference.
    before = after;
  }
}

}  // namespace
}  // namespace engine::ui
