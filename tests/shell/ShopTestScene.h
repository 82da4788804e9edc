/*
 * Sets up a headless shop over an in-memory save, lets a test drive it, and records what would
 * otherwise reach the player or the store. A test first fills the save and, if needed, sets
 * beforeShop; Build then loads the scene, fills the pointers to its parts and runs one frame. The
 * accessors dereference those pointers, so they may be called only after a successful Build.
 * Messages, opened boxes and store purchases collect in vectors in the order they happened.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "shell/BGChanger.h"
#include "shell/GoldBoxHintManager.h"
#include "shell/ShopManager.h"
#include "shell/ShopScene.h"
#include "shell/ShopWindow.h"
#include "shell/VIPManager.h"

namespace shelltest {

class RecordedMessages : public core::PlayerMessages {
 public:
  // The text arrives as a view, so a string of its own is kept for checks made after the call has
  // returned.
  void ShowWarnnigProcess(std::string_view text) override { said.emplace_back(text); }
  void GettingGoldMessage(double) override {}
  std::vector<std::string> said;
};

// The shop as the main scene builds it, over a save in memory that the test fills before
// Build: a camera with its canvas, the home area's background, the box opening and the store
// recorded.
struct ShopTestScene {
  struct Opened {
    std::int32_t kind;
    std::int32_t count;
    friend bool operator==(const Opened&, const Opened&) = default;
  };

  // Declared before the harness and therefore destroyed after it, so the save outlasts the game
  // whose preferences were built on it. The same order holds for the ranking and the messages.
  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter ranking;
  RecordedMessages messages;
  engine::testing::GameHarness harness;
  engine::GameScope current{harness.game()};
  core::PlayerPrefsManager* prefs = nullptr;
  shell::ShopScene shop;
  engine::Image* homeBackground = nullptr;
  std::vector<Opened> opened;
  std::vector<std::string> bought;
  // What other builders put on the canvas before the shop's.
  std::function<void(engine::Node& canvas)> beforeShop;

  // The scene body and the callbacks capture this, so the object has to stay at its address once
  // Build has run. A failed ASSERT leaves only Build, not the calling test.
  void Build() {
    harness.AddScene("Shop", [this](engine::Scene& scene) -> base::Status {
      prefs = &scene.AddNode("PlayerPrefsManager")
                   .AddBehaviour<core::PlayerPrefsManager>(store, ranking);
      engine::Node& world = scene.AddNode("HomeArea");
      engine::Node& background = world.AddChild("HomeBackground");
      homeBackground = &background.AddComponent<engine::Image>();
      homeBackground->sprite = "bg_home";
      engine::Node& camera = scene.AddNode("MainCamera");
      camera.AddComponent<engine::Camera>();
      engine::Node& canvas = camera.AddChild("Canvas");
      canvas.transform.localPosition.z = 10.0f;
      // Runs before the shop is built, so that the shop's builder can find these nodes on the
      // canvas, such as an ad button that is to get a badge.
      if (beforeShop) beforeShop(canvas);
      auto built = shell::BuildShopScene(
          canvas,
          {.prefs = *prefs,
           .messages = &messages,
           .homeBackground = &background,
           .openBox =
               [this](std::int32_t kind, std::int32_t count) {
                 // Reporting success makes the shop treat the box as opened; the test then reads
                 // the kind and count here.
                 opened.push_back({kind, count});
                 return base::Ok();
               },
           .buyInStore = [this](std::string_view product) { bought.emplace_back(product); }});
      if (!built) return built.error();
      shop = *built;
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("Shop"));
    harness.Step();
  }

  shell::ShopManager& manager() { return *shop.shop; }
  shell::BGChanger& backgrounds() { return *shop.backgrounds; }
  shell::ShopWindow& window() { return *shop.window; }
  // An empty result can also mean an empty message, so tests of silence look at messages.said
  // itself.
  std::string Said() const { return messages.said.empty() ? "" : messages.said.back(); }
  bool Shown(std::string_view name) { return harness.IsActive(name); }
  // Opens the window on a page, as the player's taps would.
  void OpenPage(int page) {
    // Open goes back to the first page, so the wanted page has to be chosen after it.
    window().Open();
    window().ShowPage(page);
    harness.Step();
  }
};

}  // namespace shelltest
