#pragma once

#include <string>

#include "base/Expected.h"
#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/AdsKit.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedAdsKit.h"
#include "shell/PopUpObjectManager.h"

namespace core::testing {

// A small main scene: the save gateway with its wait overlay and a loaded mission list 1 (as
// the start-up leaves it), the pop-up manager, the wallet, and a reset button "ResetBtn".
// The store and the ads kit outlive the scene, as they do in the game.
class WalletScene {
 public:
  platform::MemoryKeyValueStore store;
  NoBestResultReporter reporter;
  platform::ScriptedAdsKit scriptedAds;
  platform::AdsKit* ads = &scriptedAds;
  engine::testing::GameHarness harness;
  engine::GameScope scope{harness.game()};
  int builds = 0;

  WalletScene() {
    harness.AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      ++builds;
      auto& prefs =
          scene.AddNode("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>(store, reporter);
      prefs.questInfo.emplace_back();
      engine::Node& overlay = scene.AddNode("IN_APP");
      overlay.SetActive(false);
      engine::Node& canvas = scene.AddNode("Canvas");
      auto popUps = shell::BuildPopUpObjectManager(canvas, prefs);
      if (!popUps) return popUps.error();
      auto wallet = BuildUserWallet(canvas, prefs, ads, *popUps);
      if (!wallet) return wallet.error();
      (*wallet)->IN_APP = &overlay;
      (*popUps)->IN_APP = &overlay;
      canvas.AddChild("ResetBtn").AddComponent<engine::Button>().onClick.AddListener([] {
        if (UserWallet* w = UserWallet::GetInstance()) (void)w->RestartGame();
      });
      return base::Ok();
    });
  }

  base::Status Load() { return harness.Load("SampleScene"); }
  UserWallet& wallet() { return *UserWallet::GetInstance(); }
  PlayerPrefsManager& prefs() { return *PlayerPrefsManager::GetInstance(); }
  QuestEntry& quest() { return prefs().questInfo.at(0); }

  std::string Text(std::string_view name) { return harness.Text(name); }
  // The message box's text while it is shown, else "".
  std::string Message() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }
  std::string Stored(std::string_view key) { return store.GetString(key, "<absent>"); }
  std::string Flushed(std::string_view key) {
    const auto entry = store.FlushedEntry(key);
    return entry ? entry->textValue : std::string("<not flushed>");
  }
};

}  // namespace core::testing
