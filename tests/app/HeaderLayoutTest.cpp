// The header as the program draws it, with the game's font: every value keeps to its own
// place however large the amounts grow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Renderer.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"

namespace app {
namespace {

// A node counts as within itself. The walk ends at the root, so a null node or an unrelated one
// gives false.
bool Within(const engine::Node* node, const engine::Node* ancestor) {
  for (; node; node = node->parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

// The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20, do
// not overlap.
bool Overlap(const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST(HeaderLayout, NoValueRunsIntoAnotherAtAnySize) {
  auto libraries = SdlLibraries::Start(0);
  ASSERT_TRUE(libraries) << libraries.error().message;
  auto canvas = SoftwareCanvas::Create();
  ASSERT_TRUE(canvas) << canvas.error().message;
  auto renderer = Renderer::Create((*canvas)->renderer(),
                                   {TUGRA_SOURCE_DIR "/data/art", kDefaultFont, nullptr});
  ASSERT_TRUE(renderer) << renderer.error().message;
  // Text widths depend on the font, so without it the measured boxes would say nothing about the
  // real header.
  ASSERT_TRUE((*renderer)->hasFont()) << "the test needs the game's font";

  // Three hundred nines make just under 1e300, while a double ends near 1.8e308.
  const std::string huge(300, '9');  // near the largest amount a double holds
  struct Case {
    const char* name;
    std::string amount;
    float diamonds;
  };
  // Diamonds are stored as a float, which ends near 3.4e38, so their largest case is 3.0e38 and
  // not the long text used for the other amounts.
  for (const Case& c : {Case{"a new player", "0", 0.0f}, Case{"thousands", "98765", 98765.0f},
                        Case{"the largest amounts", huge, 3.0e38f}}) {
    SCOPED_TRACE(c.name);
    platform::MemoryKeyValueStore store;
    for (const char* key :
         {"gold", "gupbap", "ssalbap", "Mat_Mattzip", "Mat_MaxHP", "RawAttackDamage"}) {
      // The amounts are stored before the scene loads, so the start-up reads them as it would a
      // player's save.
      store.SetString(key, c.amount);
    }
    store.SetFloat("dDiamond", c.diamonds);
    platform::FolderTextResources resources{TUGRA_SOURCE_DIR "/data"};
    platform::Services services;
    services.store = &store;
    services.resources = &resources;
    engine::testing::GameHarness harness;
    engine::GameScope scope(harness.game());
    harness.AddScene("SampleScene", [&services](engine::Scene& scene) {
      return flow::BuildMainScene(scene, services);
    });
    ASSERT_TRUE(harness.Load("SampleScene"));
    harness.Step(10);
    // The header is measured only after the start-up has finished, since its values come from
    // there.
    ASSERT_TRUE(harness.Behaviour<flow::GameStart>("GameStartManager")->isStartUpDone());

    const engine::Node* header = harness.Find("WalletHeader");
    ASSERT_NE(header, nullptr);
    const engine::ui::Layout layout = engine::ui::BuildLayout(harness.game(), **renderer);
    struct Shown {
      std::string name;
      engine::ui::ScreenRect box;
    };
    std::vector<Shown> shown;
    for (const engine::ui::DrawItem& item : layout.items) {
      // The band lies behind the values, so including it would report an overlap where none
      // matters.
      if (!Within(item.node, header) || item.node->name() == "HeaderBand") continue;
      shown.push_back({item.node->name() + " \"" +
                           (item.kind == engine::ui::DrawItem::Kind::Label
                                ? item.node->GetComponent<engine::TextLabel>()->text
                                : std::string("picture")) +
                           "\"",
                       item.quad.Bounds()});
    }
    // An empty or nearly empty list would pass the pair checks below without testing anything.
    ASSERT_GE(shown.size(), 20u) << "ten values and their icons or captions";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const engine::ui::ScreenRect& a = shown[i].box;
      EXPECT_TRUE(a.x0 >= 0 && a.x1 <= engine::ui::kDesignWidth) << shown[i].name;
      // Starting after i compares each pair once and no box with itself: 20 boxes give 190 pairs.
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(Overlap(a, shown[j].box)) << shown[i].name << " runs into " << shown[j].name;
      }
    }
  }
}

}  // namespace
}  // namespace app
