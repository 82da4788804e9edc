// The real main scene left alone on the home screen, as the program builds it (the game's
// scenes registered on test services, the save an SQLite file in a fresh folder): how many
// game seconds a headless run gets through per wall-clock second while nobody taps.
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Game.h"
#include "engine/Scene.h"
#include "flow/GameStart.h"
#include "flow/Scenes.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FolderTextResources.h"
#include "platform/OfflineHttpClient.h"
#include "platform/RecordingAudioOut.h"
#include "platform/ScriptedAdsKit.h"
#include "platform/ScriptedGameServices.h"
#include "platform/Services.h"
#include "platform/SqliteKeyValueStore.h"

namespace {

const std::filesystem::path kSourceDir =
    std::filesystem::path(__FILE__).parent_path().parent_path();
// 2025-01-01 00:00 UTC, on a Korean calendar, as the headless program starts.
constexpr std::int64_t kClockStart = 1735689600LL * 1000000LL;
constexpr int kKoreaUtcOffsetSeconds = 9 * 3600;

// A folder of its own, removed with the save in it.
class SaveFolder {
 public:
  SaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tugra-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~SaveFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A returning player's game, started and showing the home screen.
struct HomeScreen {
  SaveFolder folder;
  std::unique_ptr<platform::SqliteKeyValueStore> store;
  platform::ManualClock clock{kClockStart, kKoreaUtcOffsetSeconds};
  platform::FolderTextResources resources{kSourceDir / "data"};
  platform::ScriptedAdsKit ads;
  platform::OfflineHttpClient http;
  platform::ScriptedGameServices gameServices;
  platform::BasicApplication application{platform::RuntimePlatform::Desktop, "bench"};
  platform::RecordingAudioOut audio;
  platform::Services services;
  engine::Game game;  // after the services, which it refers to
  std::string problem;

  HomeScreen() {
    game.log().SetSink([](engine::LogLevel, std::string_view) {});
    game.random().InitState(1);
    if (folder.path().empty()) {
      problem = "no temporary folder";
      return;
    }
    auto opened = platform::SqliteKeyValueStore::Open(folder.path() / "save.db");
    if (!opened) {
      problem = opened.error().message;
      return;
    }
    store = std::move(opened).value();
    store->SetInt("isFristGameStart", 1);  // the story is behind this player
    if (auto flushed = store->Flush(); !flushed) {
      problem = flushed.error().message;
      return;
    }
    services.store = store.get();
    services.clock = &clock;
    services.resources = &resources;
    services.ads = &ads;
    services.http = &http;
    services.gameServices = &gameServices;
    services.application = &application;
    services.audio = &audio;
    if (auto registered = flow::RegisterScenes(game, services); !registered) {
      problem = registered.error().message;
      return;
    }
    // As the program opens: the loading scene, its tap to start, then the main scene.
    if (auto loaded = game.LoadScene(flow::kFirstScene); !loaded) {
      problem = loaded.error().message;
      return;
    }
    for (int frame = 0; frame < 60 * 60 && !StartUpDone(); ++frame) {
      engine::Node* tapToStart = game.Find("ClikMe");
      if (tapToStart && game.CheckClickable(*tapToStart)) game.QueueClick(*tapToStart);
      Frame();
    }
    if (!StartUpDone()) {
      problem = "the game never reached the home screen";
      return;
    }
    // Let the home screen settle: intros, first saves, timers that fire once.
    for (int frame = 0; frame < 10 * 60; ++frame) Frame();
  }

  bool StartUpDone() {
    engine::Scene* scene = game.activeScene();
    if (!scene || scene->name() != flow::kMainScene) return false;
    flow::GameStart* start = scene->FindBehaviour<flow::GameStart>();
    return start && start->isStartUpDone();
  }

  // One frame, with the wall clock following game time as in the headless program.
  void Frame() {
    game.Step();
    clock.Set(kClockStart + game.clocks().unscaledTime);
  }
};

void BM_HomeIdleOnDisk(benchmark::State& state) {
  HomeScreen home;
  if (!home.problem.empty()) {
    state.SkipWithError(home.problem.c_str());
    return;
  }
  const double start = home.game.time();
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) home.Frame();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  state.counters["game_s_per_wall_s"] = (home.game.time() - start) / wall;
  state.counters["routines"] = static_cast<double>(home.game.scheduler().RunningCount());
  state.counters["bodies"] = static_cast<double>(home.game.physicsNodes().size());
}
BENCHMARK(BM_HomeIdleOnDisk)->Iterations(60 * 600)->Unit(benchmark::kMicrosecond);

}  // namespace
