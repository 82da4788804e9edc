#pragma once

// The real main scene on a save in memory, started as the program starts it, for the
// benchmarks that measure one of its windows or modes.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/PlayerPrefsManager.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"

namespace bench {

inline const std::filesystem::path kSourceDir =
    std::filesystem::path(__FILE__).parent_path().parent_path();

struct MainSceneRun {
  platform::MemoryKeyValueStore store;
  platform::FolderTextResources resources{kSourceDir / "data"};
  platform::Services services;
  engine::testing::GameHarness harness{7};
  engine::GameScope scope{harness.game()};
  std::string problem;  // why the scene did not start; empty while all is well

  // A player past the story; the log is silent, so it costs nothing measured.
  MainSceneRun() {
    harness.game().log().SetSink([](engine::LogLevel, std::string_view) {});
    services.store = &store;
    services.resources = &resources;
    store.SetInt("isFristGameStart", 1);
  }

  // Builds the main scene on the save as set up so far and runs its start-up; false, with
  // `problem` set, when either fails.
  bool Start() {
    harness.AddScene("SampleScene", [this](engine::Scene& scene) {
      return flow::BuildMainScene(scene, services);
    });
    if (base::Status loaded = harness.Load("SampleScene"); !loaded) {
      problem = loaded.error().message;
      return false;
    }
    for (int frame = 0; frame < 30 && !start().isStartUpDone(); ++frame) harness.Step();
    if (!start().isStartUpDone()) problem = "the start-up never finished";
    return problem.empty();
  }

  flow::GameStart& start() { return *harness.scene()->FindBehaviour<flow::GameStart>(); }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
};

}  // namespace bench
