// The cost of one frame of the desktop program: the game's tick plus the software
// rendering of a scene the size of the home screen (about 300 nodes, 100 images from
// data/art, 50 labels of which a few change every frame, as the counters do).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Renderer.h"
#include "engine/Behaviour.h"
#include "engine/Game.h"
#include "engine/Node.h"

namespace {

// Sixteen names taken in order, two per panel, so the same art comes round again every eight
// panels.
const char* const kArt[] = {"icon_gold",   "icon_diamond", "icon_gupbap",  "icon_ssalbap",
                            "icon_key",    "icon_ticket",  "btn_normal",   "btn_blue_normal",
                            "item_fist_1", "item_ball_2",  "item_house_5", "item_vehicle_7",
                            "drop_coin",   "panel_card",   "gauge_frame",  "gauge_hp_fill"};

// Rewrites its label every frame, like the gold and damage counters.
class Counter final : public engine::Behaviour {
 public:
  // Needs a TextLabel on its own node, since the pointer is used unchecked; BuildHome adds the
  // label before this behaviour. The increment comes first, so the first text is 100001A.
  void Update() override {
    auto* label = node().GetComponent<engine::TextLabel>();
    label->text = std::to_string(++value_) + "A";
  }

 private:
  long value_ = 100000;
};

// Turns and pulses its node, like a thrown item in flight.
class Spinner final : public engine::Behaviour {
 public:
  // The step is fixed per update and not scaled by elapsed time, so the work is the same in each
  // measured frame.
  void Update() override { node().transform.localRotation += 6.0f; }
};

// Builds 50 panels under one canvas. A panel adds seven nodes, the last one six, which with
// camera, canvas and background makes 352. The background is image number one, so the counter
// starts at 1.
void BuildHome(engine::Scene& scene) {
  engine::Node& camera = scene.AddNode("MainCamera");
  camera.AddComponent<engine::Camera>();
  engine::Node& canvas = camera.AddChild("MainCanvas");
  canvas.AddChild("Background").AddComponent<engine::Image>().sprite = "bg_home";
  int images = 1;
  int labels = 0;
  for (int panel = 0; panel < 50; ++panel) {
    engine::Node& group = canvas.AddChild("Panel" + std::to_string(panel));
    // Five columns 140 apart and ten rows 120 apart; the integer division picks the row. Panel 7
    // lands in column 2, row 1, at x 0, y -440, with z 1 from the remainder by three.
    group.transform.localPosition = {static_cast<float>(panel % 5) * 140.0f - 280.0f,
                                     static_cast<float>(panel / 5) * 120.0f - 560.0f,
                                     static_cast<float>(panel % 3)};
    engine::Node& holder = group.AddChild("Holder");  // layout nodes without components
    // The cap on images cuts the last panel short: panels 0 to 48 bring the count to 99, so panel
    // 49 gets a single icon and the total stops at 100.
    for (int k = 0; k < 2 && images < 100; ++k, ++images) {
      engine::Node& icon = holder.AddChild("Icon" + std::to_string(k));
      icon.transform.localPosition = {static_cast<float>(k) * 40.0f - 20.0f, 20.0f, 0.0f};
      icon.transform.localScale = {0.5f, 0.5f};
      auto& image = icon.AddComponent<engine::Image>();
      image.sprite = kArt[(panel * 2 + k) % std::size(kArt)];
      // The second icon of a panel is drawn partly filled, radially in odd panels and horizontally
      // in even ones, so both fill methods are part of the measured cost.
      if (k == 1) {
        image.fillAmount = 0.6f;
        image.fillMethod = panel % 2 ? engine::FillMethod::Radial : engine::FillMethod::Horizontal;
      }
      // Both icons of panels 0, 10, 20, 30 and 40 spin, ten in all.
      if (panel % 10 == 0) icon.AddBehaviour<Spinner>();
      if (panel % 4 == 0) icon.AddComponent<engine::Button>();
    }
    engine::Node& text = group.AddChild("Text");
    text.transform.localPosition = {0.0f, -30.0f, 1.0f};
    auto& label = text.AddComponent<engine::TextLabel>();
    label.text = "골드 " + std::to_string(panel * 1234) + "A";
    label.fontSize = 24.0f;
    // Five labels get new text every frame; the other 45 keep theirs.
    if (panel % 10 == 0) text.AddBehaviour<Counter>();
    ++labels;
    group.AddChild("Spare1").AddChild("Spare2");
  }
  (void)labels;
}

// Setup stays outside the timed loop. The libraries and canvas are declared before the renderer
// that draws on them, so they are destroyed after it.
void BM_HomeFrame(benchmark::State& state) {
  auto libraries = app::SdlLibraries::Start(0);
  auto canvas = app::SoftwareCanvas::Create();
  if (!libraries || !canvas) {
    state.SkipWithError("no SDL");
    return;
  }
  engine::Game game;
  game.log().SetSink([](engine::LogLevel, std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });
  game.RegisterScene("Home", [](engine::Scene& scene) {
    BuildHome(scene);
    return base::Ok();
  });
  if (!game.LoadScene("Home")) {
    state.SkipWithError("scene failed");
    return;
  }
  auto renderer = app::Renderer::Create((*canvas)->renderer(),
                                        {std::filesystem::path(TUGRA_SOURCE_DIR) / "data" / "art",
                                         app::kDefaultFont, [](std::string_view text) {
                                           std::fprintf(stderr, "%.*s\n",
                                                        static_cast<int>(text.size()), text.data());
                                         }});
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  // Warm the caches as the first frames of a session do.
  app::FrameStats stats;
  for (int i = 0; i < 3; ++i) {
    game.Step();
    stats = (*renderer)->Draw(game);
  }
  // One iteration is a tick followed by a draw, so the drawing sees the label text and rotations
  // that this tick has just changed.
  for (auto _ : state) {
    game.Step();
    stats = (*renderer)->Draw(game);
    benchmark::ClobberMemory();
  }
  state.counters["nodes"] = static_cast<double>(game.nodesCreated());
  // The stats are overwritten by each draw, so these counts describe the last frame, not a sum
  // over the run.
  state.counters["images"] = stats.images + stats.fallbacks;
  state.counters["labels"] = stats.labels;
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

// The tick alone, to tell the logic's share from the drawing's.
void BM_HomeTickOnly(benchmark::State& state) {
  // Needs neither SDL nor a renderer, and has no warm-up, so the first ticks are timed too.
  engine::Game game;
  game.RegisterScene("Home", [](engine::Scene& scene) {
    BuildHome(scene);
    return base::Ok();
  });
  if (!game.LoadScene("Home")) {
    state.SkipWithError("scene failed");
    return;
  }
  for (auto _ : state) game.Step();
}
BENCHMARK(BM_HomeTickOnly)->Unit(benchmark::kMillisecond);

}  // namespace
