// The endurance run at its fastest: punches of random weapons ten times a second for the
// whole 600 hits of a run no punch can end, on the real main scene (a save in memory, the
// game's own tables), run after run, entered by taps as a player enters them. Reports
// simulated game seconds per wall-clock second and the hits taken per wall-clock second.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/Clock.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"
#include "shell/PopUpObjectManager.h"

namespace {

const std::filesystem::path kSourceDir =
    std::filesystem::path(__FILE__).parent_path().parent_path();
constexpr std::int64_t kClockStart = 1735689600LL * 1000000LL;
constexpr int kKoreaUtcOffsetSeconds = 9 * 3600;

struct EnduranceSession {
  platform::MemoryKeyValueStore store;
  platform::FolderTextResources resources{kSourceDir / "data"};
  platform::ManualClock clock{kClockStart, kKoreaUtcOffsetSeconds};
  platform::Services services;
  engine::testing::GameHarness harness{1};
  std::string problem;
  int runs = 0;

  EnduranceSession() {
    harness.game().log().SetSink([](engine::LogLevel, std::string_view) {});
    store.SetInt("isFristGameStart", 1);
    store.SetFloat("Mat_Mattzip_Hit", 1e12f);  // no punch of any grade gets through
    services.store = &store;
    services.resources = &resources;
    services.clock = &clock;
    harness.AddScene("SampleScene", [this](engine::Scene& scene) {
      return flow::BuildMainScene(scene, services);
    });
    if (base::Status loaded = harness.Load("SampleScene"); !loaded) {
      problem = loaded.error().message;
      return;
    }
    for (int frame = 0; frame < 600 && !StartUpDone(); ++frame) harness.Step();
    if (!StartUpDone()) {
      problem = "the main scene never finished its start-up";
      return;
    }
    harness.Advance(5.0);
    if (!Enter()) problem = "the run did not start";
  }

  bool StartUpDone() {
    engine::Node* start = harness.Find("GameStartManager");
    auto* behaviour = start ? start->GetBehaviour<flow::GameStart>() : nullptr;
    return behaviour && behaviour->isStartUpDone();
  }
  bool InTheRun() { return harness.IsActive("InfiEndBtn"); }

  // The door, the first grade, enter: the taps of a player.
  bool Enter() {
    store.SetInt("key", 20);
    harness.ClearLogs();
    if (!harness.Tap("InfiBtn")) return false;
    harness.Advance(0.5);
    if (!harness.Tap("InfiStage0")) return false;
    harness.Step();
    if (!harness.Tap("InfiEnterBtn")) return false;
    harness.Step();
    ++runs;
    return InTheRun();
  }

  // One frame; a run that ended is followed by the next.
  void Frame() {
    harness.Step();
    clock.Set(kClockStart + static_cast<std::int64_t>(harness.time() * 1e6));
    if (InTheRun()) return;
    if (harness.IsActive("InfinityPopUP")) (void)harness.Tap("GupBapTakeBtn");
    (void)Enter();
  }
};

void BM_EnduranceRunFastest(benchmark::State& state) {
  EnduranceSession session;
  if (!session.problem.empty()) {
    state.SkipWithError(session.problem.c_str());
    return;
  }
  auto* popUps = session.harness.Instance<shell::PopUpObjectManager>();
  const double start = session.harness.time();
  std::int64_t hits = 0;
  int lastCombo = popUps->ComboCnt;
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    session.Frame();
    const int combo = popUps->ComboCnt;
    hits += combo >= lastCombo ? combo - lastCombo : combo;
    lastCombo = combo;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  state.counters["game_s_per_wall_s"] = (session.harness.time() - start) / wall;
  state.counters["hits_per_wall_s"] = static_cast<double>(hits) / wall;
  state.counters["runs"] = session.runs;
}
// Two and a half minutes of game time: two whole runs and part of a third.
BENCHMARK(BM_EnduranceRunFastest)->Iterations(60 * 150)->Unit(benchmark::kMicrosecond);

}  // namespace
