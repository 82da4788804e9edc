// The upgrade window, the biggest window of the game (fourteen stat lines, a hundred weapon
// rows, four flags), in the real main scene on a save in memory: the cost of one step of a
// held buy button (one purchase and the refresh it runs, alone and as a whole game tick), a
// full refresh of the weapon list, and the layout of the shown weapon page that every frame
// of the window is drawn from.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "MainSceneRun.h"
#include "core/NumberText.h"
#include "shell/PowerUPManager.h"
#include "training/FlagManager.h"
#include "training/GroggyManager.h"
#include "training/PunchManager.h"

namespace {

// A returning player with every weapon unlocked, plenty to pay with, the window open on a
// page.
struct UpgradeWindow : bench::MainSceneRun {
  explicit UpgradeWindow(int page) {
    store.SetString("Stat_Recov", "1");
    if (!Start()) return;
    for (int i = 0; i < 99; ++i) punches().UnlockNextPunch();
    Refill();
    pages().OpenPopUP();
    pages().Tap_Click(page);
    harness.Step();
  }

  training::GroggyManager& groggy() {
    return *harness.Behaviour<training::GroggyManager>("GroggyManager");
  }
  training::PunchManager& punches() {
    return *harness.Behaviour<training::PunchManager>("PunchManager");
  }
  shell::PowerUPManager& pages() {
    return *harness.Behaviour<shell::PowerUPManager>("POWERUP_POP");
  }
  void Refill() {
    store.SetString("gold", core::FormatF0(1e300));
    store.SetString("gupbap", core::FormatF0(1e300));
  }
};

// The work of one held step of the attack line: the purchase, its mission counters and the
// panel's full refresh (values, texts, the character sheet, fourteen checks, the header).
void BM_HoldStepStatLine(benchmark::State& state) {
  UpgradeWindow window(1);
  if (!window.problem.empty()) return state.SkipWithError(window.problem.c_str());
  training::GroggyManager& groggy = window.groggy();
  for (auto _ : state) {
    if (!groggy.BuyLine(1)) return state.SkipWithError("the attack line did not sell");
  }
}
BENCHMARK(BM_HoldStepStatLine)->Unit(benchmark::kMicrosecond);

// One held step of a weapon's upgrade: the purchase, the saved weapon list and mission list,
// and the grey covers of every row. A weapon at level 100 is put back to 0 between steps.
void BM_HoldStepWeapon(benchmark::State& state) {
  UpgradeWindow window(2);
  if (!window.problem.empty()) return state.SkipWithError(window.problem.c_str());
  training::PunchManager& punches = window.punches();
  for (auto _ : state) {
    if (!punches.ClickedPunchUPgra(50, true)) {
      state.PauseTiming();
      window.prefs().weaponInfo[50].weaponLevel = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HoldStepWeapon)->Unit(benchmark::kMicrosecond);

// A whole game tick (one frame at 60 frames a second, with its fixed step and the commit to
// the memory store) while the attack line is held, against the same tick with nothing held.
void HoldTick(benchmark::State& state, bool held) {
  UpgradeWindow window(1);
  if (!window.problem.empty()) return state.SkipWithError(window.problem.c_str());
  if (held) {
    if (!window.harness.Press("POWER_UP_Btn")) return state.SkipWithError("no attack button");
    window.harness.Advance(0.5);
  }
  const auto stepsBefore = window.harness.game().fixedStepCount();
  const std::int32_t levelBefore = window.store.GetInt("ATK_Lv");
  for (auto _ : state) window.harness.Step();
  state.counters["levels_per_fixed_step"] =
      static_cast<double>(window.store.GetInt("ATK_Lv") - levelBefore) /
      static_cast<double>(window.harness.game().fixedStepCount() - stepsBefore);
}
void BM_TickHoldingAStatLine(benchmark::State& state) { HoldTick(state, true); }
void BM_TickWithTheWindowOpen(benchmark::State& state) { HoldTick(state, false); }
BENCHMARK(BM_TickHoldingAStatLine)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithTheWindowOpen)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Every one of the hundred rows drawn again from the save, as at the start-up.
void BM_WeaponListFullRefresh(benchmark::State& state) {
  UpgradeWindow window(2);
  if (!window.problem.empty()) return state.SkipWithError(window.problem.c_str());
  training::PunchManager& punches = window.punches();
  for (auto _ : state) punches.PunchInit();
}
BENCHMARK(BM_WeaponListFullRefresh)->Unit(benchmark::kMicrosecond);

// The grey covers of the hundred rows after a change of the gupbap.
void BM_WeaponListGreyRefresh(benchmark::State& state) {
  UpgradeWindow window(2);
  if (!window.problem.empty()) return state.SkipWithError(window.problem.c_str());
  training::PunchManager& punches = window.punches();
  for (auto _ : state) punches.PunchTapClicked();
}
BENCHMARK(BM_WeaponListGreyRefresh)->Unit(benchmark::kMicrosecond);

// The layout of the screen with the weapon page shown, built afresh (what taps and every
// drawn frame read; the app builds it once per changed frame).
void BM_LayoutOfTheWeaponPage(benchmark::State& state) {
  UpgradeWindow window(2);
  if (!window.problem.empty()) return state.SkipWithError(window.problem.c_str());
  for (auto _ : state) {
    window.harness.Step();  // moves the change stamp: the next layout is built again
    benchmark::DoNotOptimize(window.harness.layout().hitAreas.size());
  }
}
BENCHMARK(BM_LayoutOfTheWeaponPage)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
