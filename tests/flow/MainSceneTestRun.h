#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Expected.h"
#include "core/PlayerPrefsManager.h"
#include "core/RecordLists.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/FolderTextResources.h"
#include "platform/KeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"

namespace flow::testing {

// The real main scene on a store in memory and the game's own tables. `debug` is the scene's
// isDebugMode (on by default so the log can be read); `extend` adds test content to the
// scene after the real builder.
class MainSceneRun {
 public:
  platform::MemoryKeyValueStore store;
  platform::FolderTextResources resources{TUGRA_SOURCE_DIR "/data"};
  platform::Services services;
  engine::testing::GameHarness harness;
  engine::GameScope scope{harness.game()};
  bool debug = true;
  std::function<void(engine::Scene&, GameStart&)> extend;

  MainSceneRun() {
    services.store = &store;
    services.resources = &resources;
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      if (base::Status built = BuildMainScene(scene, services); !built) return built;
      GameStart* start = scene.Find("GameStartManager")->GetBehaviour<GameStart>();
      start->isDebugMode = debug;
      if (extend) extend(scene, *start);
      return base::Ok();
    });
  }

  // Loads the main scene and runs frames until its start-up has handed over to the last
  // manager; false when it never got there.
  bool RunStartUp(int maxFrames = 10) {
    if (base::Status loaded = harness.Load("SampleScene"); !loaded) {
      ADD_FAILURE() << loaded.error().message;
      return false;
    }
    for (int frame = 0; frame < maxFrames; ++frame) {
      harness.Step();
      if (start().isStartUpDone()) return true;
    }
    return false;
  }

  GameStart& start() { return *harness.Find("GameStartManager")->GetBehaviour<GameStart>(); }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }

  std::string Text(std::string_view key) { return store.GetString(key, "<absent>"); }

  template <class Entry>
  void StoreList(std::string_view key, const std::vector<Entry>& items) {
    base::Expected<std::string> text = core::EncodeRecordList(items, 1);
    ASSERT_TRUE(text) << text.error().message;
    store.SetString(key, *text);
  }
  // The list as the store holds it now; empty (and a failure) when it does not decode.
  template <class Entry>
  std::vector<Entry> StoredList(std::string_view key) {
    base::Expected<core::StoredList<Entry>> list = core::DecodeRecordList<Entry>(Text(key));
    if (!list) {
      ADD_FAILURE() << key << ": " << list.error().message;
      return {};
    }
    return list.value().items;
  }

  // Every key as "type:value", to compare whole stores.
  std::map<std::string, std::string> Dump() const {
    std::map<std::string, std::string> dump;
    for (const platform::KeyValueStore::Entry& entry : store.Entries()) {
      switch (entry.type) {
        case platform::KeyValueStore::Type::Int:
          dump[entry.key] = "int:" + std::to_string(entry.intValue);
          break;
        case platform::KeyValueStore::Type::Float:
          dump[entry.key] = "float:" + std::to_string(entry.floatValue);
          break;
        case platform::KeyValueStore::Type::Text:
          dump[entry.key] = "text:" + entry.textValue;
          break;
      }
    }
    return dump;
  }
};

}  // namespace flow::testing
