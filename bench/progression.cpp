// The artifact draws and the character panel in the real main scene on a save in memory: one
// draw and one eleven-draw with the refresh each runs (the panel's seventeen rows, the stats'
// values, the currency displays), and one held character level-up step.
#include <string>

#include <benchmark/benchmark.h>

#include "MainSceneRun.h"
#include "core/NumberText.h"
#include "progression/CharacterManager.h"
#include "progression/GatChaManager.h"

namespace {

// A returning player with the artifact window open.
struct Progression : bench::MainSceneRun {
  Progression() {
    store.SetString("Stat_Recov", "1");
    if (!Start()) return;
    if (!harness.Tap("GatChaBtn")) problem = "no artifact window";
    harness.Step();
  }

  progression::GatChaManager& gacha() {
    return *harness.Behaviour<progression::GatChaManager>("GatChaManager");
  }
  progression::CharacterManager& chara() {
    return *harness.Behaviour<progression::CharacterManager>("CharacterManager");
  }
  // Every level back to 0 now and then, so no draw meets a complete artifact.
  void Reset() {
    for (const char* key :
         {"Arti_PunchTouch", "Arti_Mattzip", "Arti_HP", "Arti_GroggyTouch", "Arti_GAL",
          "Arti_DefenceTime", "Arti_GoldBox", "Arti_OffGold", "Arti_MuganTime", "Arti_AttackPower",
          "Arti_GoldPer", "Arti_LuckyBoxPer", "Arti_DefencePer", "Arti_GoldUpgrade",
          "Arti_InfiReword", "Arti_MiniReword", "Arti_MiniGameTime"}) {
      store.SetInt(key, 0);
    }
    prefs().set_dDiamond(1e9f);
  }
};

template <int kDraws>
void BM_Draw(benchmark::State& state) {
  Progression run;
  if (!run.problem.empty()) {
    state.SkipWithError(run.problem.c_str());
    return;
  }
  int drawn = 0;
  for (auto _ : state) {
    if (drawn % 4 == 0) {
      state.PauseTiming();
      run.Reset();
      state.ResumeTiming();
    }
    if constexpr (kDraws == 1) {
      run.gacha().GatCha_1();
    } else {
      run.gacha().GatCha_11();
    }
    ++drawn;
  }
}
BENCHMARK(BM_Draw<1>)->Name("BM_SingleDraw");
BENCHMARK(BM_Draw<11>)->Name("BM_ElevenDraw");

void BM_CharacterLevelUp(benchmark::State& state) {
  Progression run;
  if (!run.problem.empty()) {
    state.SkipWithError(run.problem.c_str());
    return;
  }
  run.store.SetString("gold", core::FormatF0(1e300));
  for (auto _ : state) {
    if (run.prefs().Chara_Lv() >= 9000) {
      state.PauseTiming();
      run.prefs().set_Chara_Lv(1);
      state.ResumeTiming();
    }
    run.chara().Charactoer_Lv_UP();
  }
}
BENCHMARK(BM_CharacterLevelUp);

}  // namespace
