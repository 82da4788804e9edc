// The artifact draws and the character panel in the real main scene on a save in memory: one
// draw and one eleven-draw with the refresh each runs (the panel's seventeen rows, the stats'
// values, the currency displays), and one held character level-up step.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Services.h"
#include "progression/CharacterManager.h"
#include "progression/GatChaManager.h"

namespace {

const std::filesystem::path kSourceDir =
    std::filesystem::path(__FILE__).parent_path().parent_path();

// A returning player with the artifact window open.
struct Progression {
  platform::MemoryKeyValueStore store;
  platform::FolderTextResources resources{kSourceDir / "data"};
  platform::Services services;
  engine::testing::GameHarness harness{7};
  engine::GameScope scope{harness.game()};
  std::string problem;

  Progression() {
    harness.game().log().SetSink([](engine::LogLevel, std::string_view) {});
    services.store = &store;
    services.resources = &resources;
    store.SetInt("isFristGameStart", 1);
    store.SetString("Stat_Recov", "1");
    harness.AddScene("SampleScene", [this](engine::Scene& scene) {
      return flow::BuildMainScene(scene, services);
    });
    if (base::Status loaded = harness.Load("SampleScene"); !loaded) {
      problem = loaded.error().message;
      return;
    }
    for (int frame = 0; frame < 30 && !start().isStartUpDone(); ++frame) harness.Step();
    if (!start().isStartUpDone()) problem = "the start-up never finished";
    if (!harness.Tap("GatChaBtn")) problem = "no artifact window";
    harness.Step();
  }

  flow::GameStart& start() { return *harness.scene()->FindBehaviour<flow::GameStart>(); }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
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
