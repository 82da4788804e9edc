#include "flow/MainScene.h"

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "flow/GameStart.h"
#include "online/GPGS_Linker.h"
#include "platform/Services.h"
#include "shell/PopUpObjectManager.h"

namespace flow {

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

}  // namespace

core::Status BuildMainScene(engine::Scene& scene, platform::Services& services,
                            core::BestResultReporter& ranking) {
  if (!services.store) return core::Error{"the main scene needs the save store"};

  // First in the tree: the engine wakes objects in tree order, and every other manager
  // reaches the save through this one from its own creation on.
  engine::Node& prefsNode = scene.AddNode("PlayerPrefsManager");
  core::PlayerPrefsManager& prefs =
      services.resources
          ? prefsNode.AddBehaviour<core::PlayerPrefsManager>(*services.store, ranking,
                                                             *services.resources)
          : prefsNode.AddBehaviour<core::PlayerPrefsManager>(*services.store, ranking);

  engine::Node& startNode = scene.AddNode(std::string(GameStart::kObjectName));
  GameStart& start = startNode.AddBehaviour<GameStart>();
  start.isDebugMode = kDebugBuild;
  startNode.AddBehaviour<online::GPGS_Linker>();

  engine::Node& canvas = scene.AddNode("Canvas");
  if (auto popUps = shell::BuildPopUpObjectManager(canvas); !popUps) return popUps.error();
  if (auto wallet = core::BuildUserWallet(canvas, services.ads); !wallet) return wallet.error();
  // Covers the screen while an ad, a purchase or an online request runs; on top of the rest.
  engine::Node& overlay = canvas.AddChild("IN_APP");
  overlay.AddComponent<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.5f};
  overlay.AddComponent<engine::Button>();  // swallows taps meant for what lies below
  overlay.transform.localPosition.z = 100.0f;
  overlay.SetActive(false);
  prefs.IN_APP = &overlay;

  // The managers of the other subsystems join the scene here as they are built, and the
  // builder wires them into GameStart's fields.
  return core::Ok();
}

core::Status BuildMainScene(engine::Scene& scene, platform::Services& services) {
  // Keeps no state, so one serves every game of the process.
  static core::NoBestResultReporter noRanking;
  return BuildMainScene(scene, services, noRanking);
}

}  // namespace flow
