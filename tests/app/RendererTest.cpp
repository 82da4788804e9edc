/*
 * Draws small scenes into a software canvas and checks the pixels, frame counts, warnings and
 * cache sizes that come back. The fixture starts the SDL libraries and the canvas, a test then
 * creates the renderer with the font it wants, and DrawScene builds a fresh game, loads it and
 * draws one frame. The renderer's warnings collect in one list, so a test can check how many were
 * sent. The game stays alive after the draw, which lets a test step it, draw it again or lay it
 * out itself.
 */
#include "app/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/GameHarness.h"
#include "tests/platform/TempFolder.h"

namespace app {
namespace {

constexpr const char* kWhiteSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ffffff\"/></svg>";

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Allows a difference of up to 3 per channel so that rounding in blending does not fail a test:
// 127 passes for 128, 124 does not. Alpha is not compared.
bool Near(Rgba a, Rgba b) {
  const auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Draws a small scene on a black camera background into a software canvas.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::WriteBytes(art_ / "white.svg", kWhiteSquare);
    auto libraries = SdlLibraries::Start(0);
    ASSERT_TRUE(libraries) << libraries.error().message;
    libraries_ = std::move(libraries).value();
    auto canvas = SoftwareCanvas::Create();
    ASSERT_TRUE(canvas) << canvas.error().message;
    canvas_ = std::move(canvas).value();
  }

  // Releases in the reverse order of creation, because the renderer was created from the canvas's
  // own SDL renderer. GoogleTest also runs this after a fatal failure in SetUp; resetting an empty
  // pointer does nothing, so a half-finished setup is fine.
  void TearDown() override {
    renderer_.reset();
    canvas_.reset();
    libraries_.reset();
  }

  // Called by the test rather than by SetUp, which lets a test pass its own font path. ASSERT_
  // macros need the void return type.
  void MakeRenderer(std::filesystem::path font = kDefaultFont) {
    auto renderer = Renderer::Create(
        canvas_->renderer(), {art_.Path(), std::move(font),
                              [this](std::string_view text) { warnings_.emplace_back(text); }});
    ASSERT_TRUE(renderer) << renderer.error().message;
    renderer_ = std::move(renderer).value();
  }

  // Builds the scene (a black camera first), loads it and draws one frame.
  FrameStats DrawScene(const std::function<void(engine::Scene&)>& build,
                       const std::unordered_set<engine::NodeId>& held = {}) {
    // Replaces the previous game while the renderer stays, so whatever the renderer has cached
    // carries over from one scene to the next.
    harness_ = std::make_unique<engine::testing::GameHarness>();
    harness_->AddScene("Test", [&](engine::Scene& scene) {
      // Opaque black makes blended values easy to work out: white at opacity 0.5 comes out near
      // 128.
      scene.AddNode("Camera").AddComponent<engine::Camera>().background = {0, 0, 0, 1};
      build(scene);
      return base::Ok();
    });
    EXPECT_TRUE(harness_->Load("Test"));
    return renderer_->Draw(harness_->game(), held);
  }

  platform::testing::TempFolder art_;
  std::unique_ptr<SdlLibraries> libraries_;
  std::unique_ptr<SoftwareCanvas> canvas_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<engine::testing::GameHarness> harness_;
  std::vector<std::string> warnings_;
};

// The sprite name carries no extension: "white" is the white.svg that SetUp wrote into the art
// folder.
engine::Node& Square(engine::Node& parent, std::string name = "Square") {
  engine::Node& node = parent.AddChild(std::move(name));
  node.AddComponent<engine::Image>().sprite = "white";
  return node;
}

struct Probe {
  int x;
  int y;
  Rgba colour;
};

struct PixelCase {
  std::string name;
  std::function<void(engine::Scene&)> build;
  std::vector<Probe> probes;
};

// The square covers 310..410 x 590..690 on screen, centred at (360, 640).
TEST_F(RendererTest, ImagesFillsAndOpacityReachThePixels) {
  MakeRenderer();
  const auto fill = [](engine::FillMethod method, float amount) {
    // Copies method and amount, because the returned builder runs after fill has returned.
    return [=](engine::Scene& s) {
      auto& image = *Square(s.root()).GetComponent<engine::Image>();
      image.fillMethod = method;
      image.fillAmount = amount;
    };
  };
  // Screen y grows downwards, and the probes keep a few pixels away from the edges. A horizontal
  // 0.5 covers x 310..360, so 330 is white and 390 black. A radial 0.25 covers the upper right
  // quadrant, so (390, 610) is white and the probes in the other three quadrants are black.
  const std::vector<PixelCase> cases = {
      {"whole image",
       [](engine::Scene& s) { Square(s.root()); },
       {{360, 640, kWhite}, {315, 595, kWhite}, {360, 700, kBlack}, {300, 640, kBlack}}},
      {"horizontal half fills from the left",
       fill(engine::FillMethod::Horizontal, 0.5f),
       {{330, 640, kWhite}, {390, 640, kBlack}}},
      {"vertical half fills from the bottom",
       fill(engine::FillMethod::Vertical, 0.5f),
       {{360, 670, kWhite}, {360, 610, kBlack}}},
      {"radial quarter: twelve to three o'clock",
       fill(engine::FillMethod::Radial, 0.25f),
       {{390, 610, kWhite}, {330, 610, kBlack}, {390, 670, kBlack}, {330, 670, kBlack}}},
      {"radial three quarters",
       fill(engine::FillMethod::Radial, 0.75f),
       {{390, 610, kWhite}, {390, 670, kWhite}, {330, 670, kWhite}, {330, 610, kBlack}}},
      {"empty fill draws nothing",
       fill(engine::FillMethod::Horizontal, 0.0f),
       {{360, 640, kBlack}}},
      {"mirrored fill starts on the right",
       [](engine::Scene& s) {
         engine::Node& node = Square(s.root());
         // Negative x scale flips the square about its centre, so the filled half moves from
         // 310..360 to 360..410.
         node.transform.localScale = {-1, 1};
         node.GetComponent<engine::Image>()->fillAmount = 0.5f;
       },
       {{390, 640, kWhite}, {330, 640, kBlack}}},
      {"turned a quarter: the left half goes to the bottom",
       [](engine::Scene& s) {
         engine::Node& node = Square(s.root());
         // The filled half lies on the local -x side. With y up, a counter-clockwise quarter turn
         // takes (-50, 0) to (0, -50), which is below the centre on screen.
         node.transform.localRotation = 90;
         node.GetComponent<engine::Image>()->fillAmount = 0.5f;
       },
       {{360, 670, kWhite}, {360, 610, kBlack}}},
      {"colour and its opacity multiply",
       [](engine::Scene& s) {
         Square(s.root()).GetComponent<engine::Image>()->colour = {1, 0, 0, 0.5f};
       },
       {{360, 640, {128, 0, 0, 255}}}},
      {"opacity groups multiply down the tree",
       [](engine::Scene& s) {
         engine::Node& layer = s.AddNode("Layer");
         layer.AddComponent<engine::OpacityGroup>().alpha = 0.5f;
         engine::Node& inner = layer.AddChild("Inner");
         // The two groups give 0.5 * 0.5 = 0.25, and 255 * 0.25 is about 64 over black.
         inner.AddComponent<engine::OpacityGroup>().alpha = 0.5f;
         Square(inner);
       },
       {{360, 640, {64, 64, 64, 255}}}},
      {"scaled twice as large",
       [](engine::Scene& s) {
         // Doubling gives 260..460 x 540..740, so x 270 is covered and x 250 is not.
         Square(s.root()).transform.localScale = {2, 2};
       },
       {{270, 640, kWhite}, {450, 550, kWhite}, {250, 640, kBlack}}},
      {"scroll area clips its content",
       [](engine::Scene& s) {
         engine::Node& list = s.AddNode("List");
         // The viewport is smaller than the 100 by 100 square. The probes at x 395 and y 675 lie
         // inside the unclipped square, so they are black because of the clipping.
         list.AddComponent<engine::ScrollArea>().viewportSize = {40, 40};
         Square(list);
       },
       {{360, 640, kWhite}, {395, 640, kBlack}, {360, 675, kBlack}}},
      {"later z is drawn on top",
       [](engine::Scene& s) {
         // "Front" is added first, so drawing in plain tree order would cover it with the blue
         // square. White at the centre shows that z decides.
         Square(s.root(), "Front").transform.localPosition.z = 1;
         Square(s.root(), "Back").GetComponent<engine::Image>()->colour = {0, 0, 1, 1};
       },
       {{360, 640, kWhite}}},
  };
  for (const PixelCase& c : cases) {
    DrawScene(c.build);
    for (const Probe& p : c.probes) {
      const Rgba got = canvas_->PixelAt(p.x, p.y);
      EXPECT_TRUE(Near(got, p.colour)) << c.name << " at (" << p.x << "," << p.y << "): got "
                                       << Show(got) << ", wanted " << Show(p.colour);
    }
  }
  // The message is evaluated just on failure, so front() is not called on an empty list.
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// Draws the same scene twice, first with nothing held and then with the button's id in the held
// set. The pressed grey is about 0.7 of white: 255 * 0.7 = 178.5.
TEST_F(RendererTest, HeldButtonsLookPressed) {
  MakeRenderer();
  engine::NodeId id = 0;
  const auto build = [&](engine::Scene& s) {
    engine::Node& node = Square(s.root());
    node.AddComponent<engine::Button>();
    id = node.id();
  };
  DrawScene(build);
  const Rgba normal = canvas_->PixelAt(360, 640);
  harness_->Step();
  renderer_->Draw(harness_->game(), {id});
  const Rgba pressed = canvas_->PixelAt(360, 640);
  EXPECT_TRUE(Near(normal, kWhite)) << Show(normal);
  EXPECT_TRUE(Near(pressed, {179, 179, 179, 255})) << Show(pressed);
}

TEST_F(RendererTest, LabelsDrawInsideTheirBox) {
  MakeRenderer();
  const FrameStats stats = DrawScene([](engine::Scene& s) {
    engine::Node& node = s.AddNode("Title");
    node.AddComponent<engine::TextLabel>() = {
        "투그라 100A", 40, {1, 1, 1, 1}, engine::TextAlign::Left};
  });
  ASSERT_EQ(stats.labels, 1);
  // The renderer itself measures the text for this layout, so the box can be compared with what it
  // drew. Quad edges are relative to the pivot, hence the additions below.
  const engine::ui::Layout layout = engine::ui::BuildLayout(harness_->game(), *renderer_);
  ASSERT_EQ(layout.items.size(), 1u);
  const engine::ui::Quad& box = layout.items[0].quad;
  EXPECT_FLOAT_EQ(box.pivot.x + box.minX, 360.0f) << "left aligned: the text starts at its pivot";
  EXPECT_GT(box.width(), 100.0f);
  int inside = 0;
  int outside = 0;
  for (int y = 560; y < 720; ++y) {
    for (int x = 300; x < 720; ++x) {
      // The threshold ignores the black background and the faintest edge pixels of the glyphs.
      const bool lit = canvas_->PixelAt(x, y).r > 64;
      const bool inBox = x >= box.pivot.x + box.minX && x < box.pivot.x + box.maxX &&
                         y >= box.pivot.y + box.minY && y < box.pivot.y + box.maxY;
      (inBox ? inside : outside) += lit ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 200) << "the glyphs are drawn";
  EXPECT_EQ(outside, 0) << "nothing spills out of the box";
}

// Headless runs lay out for every tap and never draw: what the layout measures stays within
// its bound, and only drawing makes textures.
TEST_F(RendererTest, TextSizesStayBoundedWithoutDrawing) {
  MakeRenderer();
  // Every text in the loop is different, and there are 100 more than the bound allows, so the
  // renderer has to drop old sizes to pass.
  const std::size_t texts = 2 * Renderer::kMaxMeasuredTexts + 100;
  std::size_t most = 0;
  for (std::size_t i = 0; i < texts; ++i) {
    const engine::Vec2 size = renderer_->TextSize(std::to_string(i) + "A", 20);
    ASSERT_GT(size.x, 0.0f);
    // Tracks the peak, since the size after the loop could hide a moment above the bound.
    most = std::max(most, renderer_->cacheSizes().measured);
  }
  EXPECT_LE(most, 2 * Renderer::kMaxMeasuredTexts);
  EXPECT_EQ(renderer_->cacheSizes().textures, 0u);
  // A size measured before it was drawn is the size it is drawn at.
  const engine::Vec2 measured = renderer_->TextSize("투그라 1.23A", 40);
  DrawScene([](engine::Scene& s) {
    s.AddNode("Title").AddComponent<engine::TextLabel>() = {"투그라 1.23A", 40, {1, 1, 1, 1}};
  });
  EXPECT_EQ(renderer_->cacheSizes().textures, 1u);
  const engine::ui::Layout layout = engine::ui::BuildLayout(harness_->game(), *renderer_);
  ASSERT_EQ(layout.items.size(), 1u);
  // Compared exactly, because layout must reuse the same measurement and not a value that is
  // merely close.
  EXPECT_EQ(layout.items[0].quad.width(), measured.x);
  EXPECT_EQ(layout.items[0].quad.height(), measured.y);
}

TEST_F(RendererTest, MissingArtIsNamedOnceAndDrawnInTheFallbackColour) {
  MakeRenderer();
  const auto build = [](engine::Scene& s) {
    s.AddNode("Lost").AddComponent<engine::Image>().sprite = "no_such_art";
  };
  const FrameStats first = DrawScene(build);
  harness_->Step();
  // A second frame with the same missing sprite, which would add another warning if they were sent
  // per frame.
  renderer_->Draw(harness_->game());
  EXPECT_EQ(first.fallbacks, 1);
  EXPECT_EQ(first.images, 0);
  ASSERT_EQ(warnings_.size(), 1u) << "one message, not one a frame";
  EXPECT_NE(warnings_[0].find((art_.Path() / "no_such_art.svg").string()), std::string::npos)
      << warnings_[0];
  EXPECT_TRUE(Near(canvas_->PixelAt(360, 640), {255, 0, 255, 255}));
  EXPECT_TRUE(Near(canvas_->PixelAt(360 + 45, 640), {255, 0, 255, 255})) << "100x100 fallback";
}

TEST_F(RendererTest, SpriteNamesCannotLeaveTheArtFolder) {
  // The file really exists next to the art folder, so the fallback comes from refusing the name
  // and not from a missing file.
  platform::testing::WriteBytes(art_.Path().parent_path() / "outside.svg", kWhiteSquare);
  MakeRenderer();
  const FrameStats stats = DrawScene([&](engine::Scene& s) {
    s.AddNode("Sneaky").AddComponent<engine::Image>().sprite = "../outside";
  });
  // Removed before the assertions, as a failed ASSERT_ would return early and leave the file
  // behind.
  std::filesystem::remove(art_.Path().parent_path() / "outside.svg");
  EXPECT_EQ(stats.fallbacks, 1);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("not a valid sprite name"), std::string::npos) << warnings_[0];
}

TEST_F(RendererTest, WithoutTheFontTheGameStillDrawsItsArt) {
  // Creation still succeeds without the font. The one warning is already there before anything is
  // drawn, and the label drawn later adds to no count.
  MakeRenderer("/nonexistent/fonts/NoSuchFont.ttf");
  EXPECT_FALSE(renderer_->hasFont());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("/nonexistent/fonts/NoSuchFont.ttf"), std::string::npos);
  const FrameStats stats = DrawScene([](engine::Scene& s) {
    Square(s.root());
    s.AddNode("Title").AddComponent<engine::TextLabel>().text = "투그라";
  });
  EXPECT_EQ(stats.labels, 0);
  EXPECT_EQ(stats.images, 1);
  EXPECT_TRUE(Near(canvas_->PixelAt(360, 640), kWhite));
}

TEST_F(RendererTest, ScreenshotsReadBackAsDrawn) {
  MakeRenderer();
  DrawScene([](engine::Scene& s) {
    Square(s.root()).GetComponent<engine::Image>()->colour = {0, 1, 0, 1};
  });
  // Goes through the PNG file and back, so the size and both pixels are checked on the saved
  // picture and not on the canvas.
  const std::filesystem::path file = art_ / "shot.png";
  ASSERT_TRUE(canvas_->SavePng(file));
  auto picture = LoadPng(file);
  ASSERT_TRUE(picture) << picture.error().message;
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 1280);
  EXPECT_TRUE(Near(picture->At(360, 640), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(picture->At(10, 10), kBlack));
}

}  // namespace
}  // namespace app
