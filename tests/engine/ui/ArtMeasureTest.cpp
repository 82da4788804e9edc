/*
 * Checks the measuring that lets tests know sizes without drawing, and the taps of the harness
 * that build on it. Sizes come from the width and height an SVG root declares, from a PNG header,
 * from art files found by name and from an estimate of text width. The last test puts them to use:
 * a tap by name aims at the middle of the button's box, goes through the hit test and fails with a
 * reason if something else is there.
 */
#include "engine/testing/ArtMeasure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/GameHarness.h"

namespace engine::testing {
namespace {

TEST(ArtMeasure, ReadsTheSizeTheRootOfAnSvgDeclares) {
  struct Case {
    const char* document;
    std::optional<Vec2> size;
  };
  // Both sizes must be positive numbers on the root tag itself, which must be closed. A child's
  // width, an attribute that merely ends in "width" and a viewBox alone do not count, whereas a px
  // suffix is accepted.
  const std::vector<Case> cases = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="112" viewBox="0 0 320 112">)",
       Vec2{320, 112}},
      {"<?xml version='1.0'?>\n<svg\n width='12.5px'\n height='40'>", Vec2{12.5f, 40}},
      {R"(<svg viewBox="0 0 10 10"><rect width="5" height="5"/></svg>)", std::nullopt},
      {R"(<svg data-width="3" height="4">)", std::nullopt},
      {R"(<svg width="-3" height="4">)", std::nullopt},
      {R"(<svg width="wide" height="4">)", std::nullopt},
      {"<svg width=\"3\" height=\"4\"", std::nullopt},  // cut off
      {"not an svg", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Vec2> size = SvgSize(c.document);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.document;
    if (size) {
      EXPECT_EQ(*size, *c.size) << c.document;
    }
  }
}

TEST(ArtMeasure, ReadsThePngHeader) {
  // The length is given because the data contains zero bytes, at which a string built from the
  // literal alone would end. 24 bytes reach just to the end of the height.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\xd0\0\0\x05\0", 24);
  ASSERT_TRUE(PngSize(png).has_value());
  EXPECT_EQ(*PngSize(png), (Vec2{720, 1280}));
  // 20 bytes still hold the width but cut off the height, so no size may come back.
  EXPECT_FALSE(PngSize(png.substr(0, 20)).has_value());
  png[1] = 'Q';
  EXPECT_FALSE(PngSize(png).has_value());
}

TEST(ArtMeasure, MeasuresTheGamesOwnArtAsTheRendererFindsIt) {
  ArtMeasure measure(TUGRA_SOURCE_DIR "/data/art");
  // A name works with or without its extension.
  EXPECT_EQ(measure.SpriteSize("btn_normal"), (Vec2{320, 112}));
  EXPECT_EQ(measure.SpriteSize("fx_hit.svg"), (Vec2{200, 200}));
  EXPECT_FALSE(measure.SpriteSize("no_such_art").has_value());
  EXPECT_FALSE(measure.SpriteSize("../art/btn_normal").has_value()) << "no path out of the folder";
  // Texts: ASCII half a font size wide, wider characters nearly a whole one; lines add up.
  EXPECT_EQ(measure.TextSize("100A", 20), (Vec2{40, 24}));
  // Two characters at 19 px each give 38, and the line is 1.2 · 20 = 24 px high. In the next case
  // the longest line sets the width, 3 · 10 = 30, and two lines give 48.
  EXPECT_EQ(measure.TextSize("체력", 20), (Vec2{38, 24}));
  EXPECT_EQ(measure.TextSize("a\nabc", 20), (Vec2{30, 48}));
}

// Taps by name aim where the button is drawn, and say what took the tap instead.
TEST(HarnessTap, TapsWhereTheButtonIsDrawnAndNamesWhatCoversIt) {
  GameHarness h;
  int clicks = 0;
  h.AddScene("Test", [&clicks](Scene& scene) {
    Node& canvas = scene.AddNode("Canvas");
    Node& play = canvas.AddChild("Play");
    play.AddComponent<Image>().sprite = "btn_normal";
    play.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    // Node y points up and screen y down, so -400 from the centre (360, 640) ends at y = 1040. The
    // 320x112 picture then spans x from 200 to 520 and y from 984 to 1096.
    play.transform.localPosition = {0, -400, 0};
    Node& cover = canvas.AddChild("Cover");
    cover.AddComponent<Image>().sprite = "icon_close";  // 96x96 over the button's middle
    cover.transform.localPosition = {0, -400, 1};
    cover.SetActive(false);
    canvas.AddChild("Hidden").AddComponent<Button>();
    canvas.Find("Hidden")->SetActive(false);
    return base::Ok();
  });
  ASSERT_TRUE(h.Load("Test"));
  const base::Expected<ui::ScreenRect> box = h.TapBox("Play");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Centre(), (Vec2{360, 1040}));
  ASSERT_TRUE(h.Tap("Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(h.TapAt({210, 1040}), h.Find("Play")) << "its left end";
  // 84 px above the button's upper edge. The tap finds no button, and the count below stays at the
  // two clicks made so far.
  EXPECT_EQ(h.TapAt({360, 900}), nullptr);
  EXPECT_EQ(clicks, 2);

  h.Find("Cover")->SetActive(true);
  // The cover has no button of its own, yet it stops the tap. It spans only x from 312 to 408,
  // which is why the tap at 210 further down still reaches Play.
  const base::Status covered = h.Tap("Play");
  ASSERT_FALSE(covered);
  EXPECT_NE(covered.error().message.find("\"Canvas/Cover\", which covers it"), std::string::npos)
      << covered.error().message;
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(h.TapAt({210, 1040}), h.Find("Play")) << "beside the cover";

  const base::Status hidden = h.Tap("Hidden");
  ASSERT_FALSE(hidden);
  EXPECT_NE(hidden.error().message.find("hidden"), std::string::npos) << hidden.error().message;
  EXPECT_FALSE(h.Tap("Nobody"));
}

}  // namespace
}  // namespace engine::testing
