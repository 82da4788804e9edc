/*
 * Measures two engine costs without any drawing: a tick that drives many waiting coroutines, and a
 * take and return from the object pool. Both benchmarks build a small scene in a fresh game first
 * and time only the loop over the state.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Game.h"

namespace {

// A routine like the game's flows: wait a little, do a little, again.
engine::Routine Ticker(std::shared_ptr<long> work, int kind) {
  // Never finishes by itself, so the number of running routines holds steady while ticks are
  // timed. The count goes up after each wait has ended.
  for (;;) {
    switch (kind % 3) {
      case 0:
        co_await engine::NextFrame{};
        break;
      case 1:
        co_await engine::NextFixedStep{};
        break;
      default:
        co_await engine::Seconds{0.05};
        break;
    }
    ++*work;
  }
}

class Spinner : public engine::Behaviour {
 public:
  void Update() override { node().transform.localRotation += 1.0f; }
};

// 100 objects, each with a behaviour running 10 routines: 1000 routines a tick.
void BM_TickWith1000Routines(benchmark::State& state) {
  engine::Game game;
  // Each routine holds its own share of the counter, so it stays valid for as long as any of them
  // exists.
  auto work = std::make_shared<long>(0);
  game.RegisterScene("Bench", [work](engine::Scene& scene) {
    for (int i = 0; i < 100; ++i)
      scene.AddNode("Punch" + std::to_string(i)).AddBehaviour<Spinner>();
    return base::Ok();
  });
  if (!game.LoadScene("Bench")) {
    state.SkipWithError("scene did not load");
    return;
  }
  engine::Node& root = game.activeScene()->root();
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    auto* spinner = root.GetChild(i)->GetBehaviour<Spinner>();
    // Adding the object's index to r spreads the three kinds of wait almost evenly: 334 wait for a
    // frame, 333 for a fixed step and 333 for time.
    for (int r = 0; r < 10; ++r) spinner->StartRoutine(Ticker(work, static_cast<int>(i) + r));
  }
  for (auto _ : state) game.Step();
  state.counters["routines"] = static_cast<double>(game.scheduler().RunningCount());
  // Counts each tick as a sixtieth of a second of game time, so 6000 ticks per second would report
  // 100.
  state.counters["game_s_per_s"] = benchmark::Counter(
      1.0 / 60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickWith1000Routines);

// Take and return a pooled object per tap, pool warm.
void BM_PoolTakeReturn(benchmark::State& state) {
  engine::Game game;
  game.RegisterTemplate("Punch", [](engine::Node& root) {
    root.AddComponent<engine::PhysicsBody>();
    engine::Node& fist = root.AddChild("Fist");
    fist.SetTag("Punch");
    fist.AddComponent<engine::TriggerVolume>();
    root.AddBehaviour<Spinner>();
    return base::Ok();
  });
  game.RegisterScene("Bench", [](engine::Scene&) { return base::Ok(); });
  // The scene must load first; the pool is reached only when that succeeded.
  if (!game.LoadScene("Bench") || !game.pool()->Warm("Punch", 4)) {
    state.SkipWithError("setup failed");
    return;
  }
  for (auto _ : state) {
    auto taken = game.pool()->Take("Punch", {1.0f, 2.0f, 0.0f}, 15.0f);
    benchmark::DoNotOptimize(taken);
    (void)game.pool()->Return(**taken);
  }
}
BENCHMARK(BM_PoolTakeReturn);

}  // namespace
