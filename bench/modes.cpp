// The Infinite Tower and Defence in the real main scene on a save in memory, each at its
// fastest: one frame of the game (1/60 s) per iteration, and as a rate the game seconds
// played per wall second.
// - tower: a floor fought behind the shields against a boss that outlasts the run, the shield
//   switched to the side of every throw as soon as the lock-out allows (a throw every 2 s,
//   each ball bouncing off and trading blows);
// - Defence: the trial's barrage of fifteen throws a second, each hit worked out, the next
//   trial entered at once by the diamond skip whenever one ends.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "MainSceneRun.h"
#include "modes/DenfenceMode.h"
#include "modes/MuganMode.h"
#include "platform/Clock.h"
#include "training/TapToSpawnLimit.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A player past the story, too tough for any weapon or ball to hurt, with keys and
// diamonds to spare.
struct ModeScene : bench::MainSceneRun {
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};

  ModeScene() {
    services.clock = &clock;
    store.SetInt("is0517shock", 646);
    store.SetFloat("Mat_Mattzip_Hit", 1e30f);
    store.SetFloat("dDiamond", 1e9f);
    store.SetInt("key", 1000);
    Start();
  }

  void Frame() {
    clock.Advance(1'000'000 / 60);
    harness.Step();
  }
};

void Report(benchmark::State& state, std::int64_t frames) {
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}

void BM_TowerFight(benchmark::State& state) {
  ModeScene run;
  if (!run.problem.empty()) return state.SkipWithError(run.problem.c_str());
  // A floor timer that outlasts the run (a tenth of a second longer per artifact level).
  run.prefs().set_Arti_MuganTime(10'000'000);
  auto* tower = run.harness.Behaviour<modes::MuganMode>("MUGANNOTOPManager");
  auto* thrower = run.harness.Behaviour<training::TapToSpawnLimit>("TapToSpawnLimit");
  if (!tower || !thrower) return state.SkipWithError("the tower is not built");
  const auto enter = [&] {
    tower->popupStart();
    tower->StartInfi();
    // A boss that outlasts the run.
    run.prefs().bossHP = "100000000000";
  };
  enter();
  std::string held;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (run.harness.Find("MainCamera")->transform.localPosition.x == 0.0f) enter();
    const std::string want = thrower->isPunchSwitch ? "LeftBtn" : "RightBtn";
    if (held != want) {
      if (!held.empty()) (void)run.harness.Release(held);
      held.clear();
      if (!tower->isWaiting && run.harness.Press(want)) held = want;
    }
    run.Frame();
    ++frames;
  }
  if (frames > 4 * 60 && run.prefs().bossHP == "100000000000") {
    return state.SkipWithError("no ball was blocked: the run measured no fight");
  }
  Report(state, frames);
}
BENCHMARK(BM_TowerFight)->Unit(benchmark::kMicrosecond);

void BM_DefenceBarrage(benchmark::State& state) {
  ModeScene run;
  if (!run.problem.empty()) return state.SkipWithError(run.problem.c_str());
  auto* defence = run.harness.Behaviour<modes::DenfenceMode>("DenfenceMode");
  if (!defence) return state.SkipWithError("Defence is not built");
  core::PlayerPrefsManager& prefs = run.prefs();
  for (std::size_t i = 0; i < prefs.weaponInfo.size(); ++i) prefs.weaponInfo[i].isUnlock = i == 0;
  prefs.set_PunchIndex(0);
  std::int64_t frames = 0;
  std::int64_t trials = 0;
  for (auto _ : state) {
    // Home again after a trial: the weapon won taken back, and in again at once for diamonds.
    if (run.harness.Find("MainCamera")->transform.localPosition.x == 0.0f) {
      for (std::size_t i = 0; i < prefs.weaponInfo.size(); ++i) {
        prefs.weaponInfo[i].isUnlock = i == 0;
      }
      prefs.set_PunchIndex(0);
      defence->Test_Reset_CoolTime();
      if (run.harness.Find("MainCamera")->transform.localPosition.x != 0.0f) ++trials;
    }
    run.Frame();
    ++frames;
  }
  // Every trial but the first follows a won one: more than one means the trials were won.
  if (frames > 30 * 60 && trials < 2) {
    return state.SkipWithError("no trial was won: the run measured no barrage");
  }
  Report(state, frames);
}
BENCHMARK(BM_DefenceBarrage)->Unit(benchmark::kMicrosecond);

}  // namespace
