// The mini game at its fastest input: the real main scene (save in memory), a game started
// from its entry, and a tap on the right half of the screen queued every frame (taps that
// arrive while a row advances are ignored, as a player's are). Eating adds time, so one game
// runs through fever after fever for the whole measurement. Reports game seconds per
// wall-clock second.
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "modes/GotoMINIgame.h"
#include "modes/MINIgameManager.h"
#include "platform/Clock.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"

namespace {

constexpr const char* kScene = "SampleScene";

struct MiniGameSession {
  platform::MemoryKeyValueStore store;
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};
  platform::FolderTextResources resources{
      std::filesystem::path(__FILE__).parent_path().parent_path() / "data"};
  platform::Services services;
  engine::Game game;  // after the services, which it refers to
  engine::GameScope scope{game};
  modes::MINIgameManager* mini = nullptr;
  std::string problem;

  MiniGameSession() {
    game.log().SetSink([](engine::LogLevel, std::string_view) {});
    game.random().InitState(3);
    store.SetInt("isFristGameStart", 1);
    services.store = &store;
    services.resources = &resources;
    services.clock = &clock;
    game.RegisterScene(
        kScene, [this](engine::Scene& scene) { return flow::BuildMainScene(scene, services); });
    if (base::Status loaded = game.LoadScene(kScene); !loaded) {
      problem = loaded.error().message;
      return;
    }
    for (int frame = 0; frame < 60 && !StartUpDone(); ++frame) game.Step();
    engine::Node* node = game.Find("MINIgameManager");
    mini = node ? node->GetBehaviour<modes::MINIgameManager>() : nullptr;
    auto* views = game.activeScene()->FindBehaviour<modes::GotoMINIgame>();
    if (!StartUpDone() || !mini || !views) {
      problem = "the main scene did not start with its mini game";
      return;
    }
    if (!views->EnterTheMiniGameView()) {
      problem = "the mini game did not start";
      return;
    }
    for (int frame = 0; frame < 5 * 60 && !mini->isStart; ++frame) game.Step();
    if (!mini->isStart) problem = "the countdown never ended";
  }

  bool StartUpDone() {
    auto* start = game.activeScene()->FindBehaviour<flow::GameStart>();
    return start && start->isStartUpDone();
  }

  // A tap on the half whose box stands in front of the hero, then the frame.
  void Frame() {
    const engine::Node* right = game.Find("CenterRightBox");
    game.QueueClick(right && right->activeSelf() ? "MiniRightBtn" : "MiniLeftBtn");
    game.Step();
  }
};

void BM_MiniGameTapEveryFrame(benchmark::State& state) {
  MiniGameSession session;
  if (!session.problem.empty()) {
    state.SkipWithError(session.problem.c_str());
    return;
  }
  const double start = session.game.time();
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) session.Frame();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  state.counters["game_s_per_wall_s"] = (session.game.time() - start) / wall;
  state.counters["combo"] = session.mini->Combo;
  state.counters["still_playing"] = session.mini->isStart ? 1.0 : 0.0;
  state.counters["routines"] = static_cast<double>(session.game.scheduler().RunningCount());
}
BENCHMARK(BM_MiniGameTapEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
