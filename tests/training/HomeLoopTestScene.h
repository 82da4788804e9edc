#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Layout.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/FolderTextResources.h"
#include "platform/KeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"
#include "training/CoinManager.h"
#include "training/GroggyManager.h"
#include "training/TapToSpawnLimit.h"
#include "training/TrainingScene.h"

namespace training::testing {

// The main scene with the home training loop on a store in memory and the game's own data,
// as a player who finished the story finds it. Until the main scene builds the loop itself,
// the builder is called here, right after the main scene's own content, into its home area.
class HomeLoopRun {
 public:
  platform::MemoryKeyValueStore store;
  platform::FolderTextResources resources{TUGRA_SOURCE_DIR "/data"};
  platform::Services services;
  engine::testing::GameHarness harness;
  engine::GameScope scope{harness.game()};

  explicit HomeLoopRun(std::uint32_t seed = 20240601) : harness(seed) {
    services.store = &store;
    services.resources = &resources;
    store.SetInt("isFristGameStart", 1);
    // The stat panel writes the recovery stat; a returning player has one.
    store.SetString("Stat_Recov", "1");
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      if (base::Status built = flow::BuildMainScene(scene, services); !built) return built;
      auto* start = scene.FindBehaviour<flow::GameStart>();
      engine::Node* home = scene.Find("HomeArea");
      if (!home) home = scene.Find("Canvas");
      if (!start || !home) return base::Error{"the main scene has no GameStart or home area"};
      start->isDebugMode = true;  // keeps the log on, so the tests can read it
      if (!scene.Find("TapToSpawnLimit")) return base::Error{"the main scene built no loop"};
      return base::Ok();
    });
  }

  // Loads the scene and runs frames until the start-up has handed over to the last manager.
  base::Status Start() {
    if (base::Status loaded = harness.Load("SampleScene"); !loaded) return loaded;
    for (int frame = 0; frame < 30; ++frame) {
      harness.Step();
      if (start().isStartUpDone()) return base::Ok();
    }
    return base::Error{"the start-up never finished"};
  }

  // For exact arithmetic: the stat panel has written the values of the levels and the flags
  // their 1 % at the start-up; these tests write the base values they need after it (attack,
  // maximum HP, recovery) and zero every percent, so the attack is exactly "RawAttackDamage",
  // the maximum HP exactly "Mat_MaxHP", and no hit is critical. The body then starts at full
  // health.
  void ZeroStatPercents() {
    for (const char* key : {"ATK_PER_UP", "Dia_ATK_PER_UP", "HP_PER_UP", "Dia_HP_PER_UP", "CRC_UP",
                            "Dia_CRC_UP", "CRD_UP", "Dia_CRD_UP"}) {
      store.SetString(key, "0");
    }
    for (const char* flag :
         {"Stat_is1Recov", "Stat_is2Stamina", "Stat_is3ATK", "Stat_is4Mattzip"}) {
      store.SetFloat(flag, 0.0f);
    }
    prefs().set_Mat_currentHP(store.GetString("Mat_MaxHP", "100"));
  }

  flow::GameStart& start() { return *harness.scene()->FindBehaviour<flow::GameStart>(); }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
  TapToSpawnLimit& tap() { return *harness.Behaviour<TapToSpawnLimit>("TapToSpawnLimit"); }
  GroggyManager& groggy() { return *harness.Behaviour<GroggyManager>("GroggyManager"); }

  // Where a player taps to train: the body's chest, above where lucky boxes lie.
  static constexpr engine::Vec2 kTrainAt{360.0f, 500.0f};

  // One frame with a player's tap on the body before it; true when the tap threw. A lucky
  // box flying past the finger takes the tap instead: its window is closed again, unpaid,
  // as a player set on training would.
  bool TouchFrame() {
    const bool side = tap().isPunchSwitch;
    engine::Node* reached = harness.TapAt(kTrainAt);
    if (reached && reached->GetBehaviour<CoinManager>()) {
      const base::Status closed = harness.Tap("HIdeLuckyBtn");
      EXPECT_TRUE(closed) << closed.error().message;
    } else {
      EXPECT_TRUE(reached && reached->name() == "SkyBox")
          << "the tap reached " << (reached ? reached->Path() : "nothing");
    }
    const bool threw = tap().isPunchSwitch != side;
    harness.Step();
    return threw;
  }

  // Where a lying box is drawn; a tap there is the player's tap on it.
  std::optional<engine::Vec2> BoxPoint(engine::Node& box) {
    const engine::ui::HitArea* area = engine::ui::ButtonArea(harness.layout(), box);
    if (!area) return std::nullopt;
    return area->quad.Bounds().Centre();
  }

  // A player's tap at a screen point, then one frame; the button the tap reached, or null.
  engine::Node* TouchAt(engine::Vec2 point) {
    engine::Node* reached = harness.TapAt(point);
    harness.Step();
    return reached;
  }

  // The two taps below are a script's, by name; the golden session is played with them.

  // One frame with a tap on the home area before it; true when the tap threw.
  bool TapFrame() {
    const bool side = tap().isPunchSwitch;
    const base::Status clicked = harness.Click("SkyBox");
    EXPECT_TRUE(clicked) << clicked.error().message;
    const bool threw = tap().isPunchSwitch != side;
    harness.Step();
    return threw;
  }

  // The label of the body's HP bar (the header has an "HP_Text" of its own).
  std::string HpBarText() {
    engine::Node* bar = harness.Find("HP_Bar");
    engine::Node* label = bar ? bar->FindWithComponent<engine::TextLabel>() : nullptr;
    return label ? label->GetComponent<engine::TextLabel>()->text : "<no HP bar label>";
  }

  std::string Text(std::string_view key) { return store.GetString(key, "<absent>"); }
  double Amount(std::string_view key) { return std::stod(store.GetString(key, "nan")); }

  // The lucky boxes lying on the field, marker up.
  std::vector<engine::Node*> LyingBoxes() {
    std::vector<engine::Node*> boxes;
    engine::Node& root = harness.scene()->root();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      engine::Node* child = root.GetChild(i);
      const auto* drop = child->GetBehaviour<CoinManager>();
      if (!drop || !child->activeInHierarchy() || !drop->isLuckyBox()) continue;
      engine::Node* view = child->GetChild(0);
      engine::Node* marker = view ? view->GetChild(0) : nullptr;
      if (marker && marker->activeSelf()) boxes.push_back(child);
    }
    return boxes;
  }

  // Taps a lying box through the game's input, in the next frame.
  void TapBox(engine::Node& box) {
    harness.game().QueueClick(box);
    harness.Step();
  }

  // Error lines of the loop's own classes: each is a broken wire or a payment gone wrong.
  std::vector<std::string> LoopErrors() const {
    std::vector<std::string> errors;
    for (const engine::testing::LogLine& line : harness.logs()) {
      if (line.level != engine::LogLevel::Error) continue;
      for (std::string_view owner : {"BulletManager", "CoinManager", "TapToSpawnLimit",
                                     "GroggyManager", "PopUPObjectLinker", "the training loop"}) {
        if (std::string_view(line.text).find(owner) != std::string_view::npos) {
          errors.push_back(line.text);
          break;
        }
      }
    }
    return errors;
  }
};

// FNV-1a, 64 bits, over every entry in key order: the key, a type byte, then the value (ints
// and floats by their four bytes, little end first, texts with a closing zero).
inline std::uint64_t StoreHash(const std::vector<platform::KeyValueStore::Entry>& entries) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto byte = [&hash](std::uint8_t b) {
    hash ^= b;
    hash *= 1099511628211ull;
  };
  const auto word = [&byte](std::uint32_t w) {
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(w >> (8 * i)));
  };
  for (const platform::KeyValueStore::Entry& entry : entries) {
    for (char c : entry.key) byte(static_cast<std::uint8_t>(c));
    byte(0);
    switch (entry.type) {
      case platform::KeyValueStore::Type::Int:
        byte('i');
        word(static_cast<std::uint32_t>(entry.intValue));
        break;
      case platform::KeyValueStore::Type::Float:
        byte('f');
        word(std::bit_cast<std::uint32_t>(entry.floatValue));
        break;
      case platform::KeyValueStore::Type::Text:
        byte('t');
        for (char c : entry.textValue) byte(static_cast<std::uint8_t>(c));
        byte(0);
        break;
    }
  }
  return hash;
}

// One line per entry, "key type value", floats with their bit pattern: the readable side of
// the golden hash, to say which keys moved when it changes.
inline std::vector<std::string> StoreLines(
    const std::vector<platform::KeyValueStore::Entry>& entries) {
  std::vector<std::string> lines;
  for (const platform::KeyValueStore::Entry& entry : entries) {
    switch (entry.type) {
      case platform::KeyValueStore::Type::Int:
        lines.push_back(entry.key + " int " + std::to_string(entry.intValue));
        break;
      case platform::KeyValueStore::Type::Float: {
        char bits[16];
        std::snprintf(bits, sizeof bits, "%08x",
                      static_cast<unsigned>(std::bit_cast<std::uint32_t>(entry.floatValue)));
        lines.push_back(entry.key + " float " + bits + " " + std::to_string(entry.floatValue));
        break;
      }
      case platform::KeyValueStore::Type::Text:
        lines.push_back(entry.key + " text " + entry.textValue);
        break;
    }
  }
  return lines;
}

}  // namespace training::testing
