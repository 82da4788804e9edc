#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "shell/CameraShaker.h"
#include "tests/training/HomeFieldScene.h"
#include "training/BulletManager.h"
#include "training/TapToSpawnLimit.h"
#include "training/ThrownItems.h"

namespace training::testing {

// A main scene with just what a throw and a home hit touch: the save, the wallet, the tap
// input with its pools and launch points, the home bars, and the body with its "Player"
// volume and two camera shakers. Combat values are set through the store so that the attack
// is exactly "RawAttackDamage", the toughness exactly "Mat_Mattzip_Hit", the maximum HP
// exactly "Mat_MaxHP", and criticals happen never (or always, with SetCritical).
class ThrownItemsScene {
 public:
  explicit ThrownItemsScene(std::uint32_t seed = 20240601) : h(seed) {
    store.SetString("ATK_PER_UP", "0");
    store.SetString("Dia_ATK_PER_UP", "0");
    store.SetString("HP_PER_UP", "0");
    store.SetString("Dia_HP_PER_UP", "0");
    store.SetString("CRC_UP", "0");
    store.SetString("Dia_CRC_UP", "0");
    store.SetString("CRD_UP", "100");  // a critical hit doubles the attack
    store.SetString("Dia_CRD_UP", "0");
    store.SetString("Mat_MaxHP", "1000");
    store.SetString("Mat_currentHP", "1000");
    store.SetString("RawAttackDamage", "100");
    store.SetFloat("Mat_Mattzip_Hit", 0.0f);
    store.SetInt("isFristGameStart", 1);
    store.SetFloat("LuckyProb", 0.0f);  // "LuckyProb" 0 drops no lucky box (default is 1 %)
  }

  base::Status Load() {
    auto art = LoadItemArt(std::string(TUGRA_SOURCE_DIR) + "/data/art");
    if (!art) return art.error();
    h.AddScene("Main", [this, art = *art](engine::Scene& scene) -> base::Status {
      prefs = &scene.AddNode("PlayerPrefsManager")
                   .AddBehaviour<core::PlayerPrefsManager>(store, ranking);
      engine::Node& canvas = scene.AddNode("Canvas");
      if (auto field = testing::AddHomeField(canvas, *prefs); !field) return field.error();
      engine::Node& home = canvas.AddChild("HomeView");
      engine::Node& camera = home.AddChild("Camera");
      cameraShaker = &camera.AddBehaviour<shell::CameraShaker>(std::vector<engine::Node*>{&camera});
      body = &home.AddChild("Body");
      body->AddComponent<engine::Image>().sprite = "chara_idle.svg";
      auto& animator = body->AddComponent<engine::Animator>();
      if (auto added = animator.AddClip("Groggy", 1.0, true); !added) return added.error();
      if (auto added = animator.AddClip("Healling", 1.0, true); !added) return added.error();
      bodyShaker = &body->AddBehaviour<shell::CameraShaker>(std::vector<engine::Node*>{body});
      volume = &body->AddChild("PlayerVolume");
      auto& capsule = volume->AddComponent<engine::TriggerVolume>();
      volume->SetTag("Player");
      capsule.radius = 150.0f;
      capsule.height = 500.0f;
      flash = &volume->AddChild("Flash").AddComponent<engine::Image>();
      flash->colour = {1.0f, 1.0f, 1.0f, 0.0f};

      engine::Node& bars = canvas.AddChild("Bars");
      hpBar = &bars.AddChild("FilledHP");
      hpBar->AddComponent<engine::Image>();
      hpText = &hpBar->AddChild("Text").AddComponent<engine::TextLabel>();
      mattGauge = &bars.AddChild("MattGauge");
      mattGauge->AddComponent<engine::Image>().fillAmount = 0.0f;
      skillGauge = &bars.AddChild("SkillGauge");
      skillGauge->AddComponent<engine::Image>().fillAmount = 0.0f;
      engine::Node& bread = bars.AddChild("BreadBtn");
      bread.AddComponent<engine::Button>();
      defenceBar = &bars.AddChild("DefenceHP");
      defenceBar->AddComponent<engine::Image>();
      muganBar = &bars.AddChild("Mugan_FilledHP");
      muganBar->AddComponent<engine::Image>();
      bossBar = &bars.AddChild("Boss_FilledHP");
      bossBar->AddComponent<engine::Image>();

      auto built = BuildThrownItems(canvas, art);
      if (!built) return built.error();
      tap = *built;
      return WireTapBars(*tap, hpBar, mattGauge, skillGauge, &bread, defenceBar, muganBar, bossBar);
    });
    base::Status loaded = h.Load("Main");
    if (!loaded) return loaded;
    // The mission lists hold the weapon-use counters; start-up creates their one record.
    prefs->questInfo.emplace_back();
    prefs->questInfo2.emplace_back();
    prefs->questInfo3.emplace_back();
    prefs->questInfo4.emplace_back();
    prefs->questInfo5.emplace_back();
    h.Step();
    return base::Ok();
  }

  // Runs game code as the engine would, so GetInstance() finds this game's managers.
  template <class Fn>
  void Run(Fn&& fn) {
    engine::GameScope running(h.game());
    fn();
  }

  // The copies of thrown items now out of their pools.
  std::vector<engine::Node*> InFlight() {
    std::vector<engine::Node*> out;
    engine::Node& root = h.scene()->root();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      engine::Node* child = root.GetChild(i);
      if (child->activeSelf() && child->GetBehaviour<BulletManager>()) out.push_back(child);
    }
    return out;
  }

  // The body's volume reports the object entering it; delivered after the next fixed step.
  void Hit(engine::Node& thrown) { Enter(*volume, thrown); }
  void Enter(engine::Node& entered, engine::Node& thrown) {
    const std::uint64_t step = h.game().fixedStepCount();
    h.game().ReportTriggerEnter(entered, thrown);
    while (h.game().fixedStepCount() == step) h.Step();
  }

  // A home tap once the gate allows it; the copy it threw, or null.
  engine::Node* Tap() {
    while (tap->fUserClickedCnt != 0.0f &&
           static_cast<float>(h.game().unscaledTime()) < tap->fUserClickedCnt) {
      h.Step();
    }
    const bool left = tap->isPunchSwitch;
    if (!h.Click("SkyBox")) return nullptr;
    if (tap->isPunchSwitch == left) return nullptr;  // refused: nothing flipped
    return left ? tap->bullet_Left : tap->bullet_Right;
  }

  // A home tap whose copy lands on the body at once.
  void TapAndHit() {
    engine::Node* thrown = Tap();
    ASSERT_NE(thrown, nullptr);
    Hit(*thrown);
  }

  void SetCritical(bool always) { store.SetString("CRC_UP", always ? "101" : "0"); }

  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter ranking;
  engine::testing::GameHarness h;
  core::PlayerPrefsManager* prefs = nullptr;
  TapToSpawnLimit* tap = nullptr;
  engine::Node* body = nullptr;
  engine::Node* volume = nullptr;
  engine::Image* flash = nullptr;
  engine::Node* hpBar = nullptr;
  engine::TextLabel* hpText = nullptr;
  engine::Node* mattGauge = nullptr;
  engine::Node* skillGauge = nullptr;
  engine::Node* defenceBar = nullptr;
  engine::Node* muganBar = nullptr;
  engine::Node* bossBar = nullptr;
  shell::CameraShaker* cameraShaker = nullptr;
  shell::CameraShaker* bodyShaker = nullptr;
};

}  // namespace training::testing
