#include "training/TrainingScene.h"

#include <string>
#include <utility>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/FolderTextResources.h"
#include "platform/Services.h"
#include "training/GroggyManager.h"
#include "training/TapToSpawnLimit.h"
#include "training/ThrownItems.h"

namespace training {
namespace {

base::Error Problem(std::string what) {
  return base::Error{"the training loop cannot be built: " + std::move(what)};
}

// The pictures are only needed the first time: a reloaded main scene finds the templates
// already registered with the game.
base::Expected<std::vector<ItemArt>> ArtUnlessRegistered(engine::Game& game,
                                                         const platform::Services& services) {
  if (game.HasTemplate(WeaponTemplateName(0)) &&
      game.HasTemplate(WeaponTemplateName(kWeaponCount - 1)) &&
      game.HasTemplate(kTowerAttackTemplate)) {
    return std::vector<ItemArt>{};
  }
  base::Expected<std::filesystem::path> folder = ItemArtFolder(services);
  if (!folder) return folder.error();
  return LoadItemArt(*folder);
}

// Into the scene's own pool: while the scene is being built the game's active scene is still
// the one before it.
base::Status WarmDrops(engine::Scene& scene) {
  const std::pair<std::string_view, std::size_t> counts[] = {
      {kCoinTemplate, kLoopWarmCoins},
      {kLuckyBoxTemplate, kLoopWarmLuckyBoxes},
      {kBapTemplate, kWarmBaps},
  };
  for (const auto& [name, count] : counts) {
    if (base::Status warmed = scene.pool().Warm(name, count); !warmed) return warmed;
  }
  return base::Ok();
}

}  // namespace

base::Expected<std::filesystem::path> ItemArtFolder(const platform::Services& services) {
  if (!services.artFolder.empty()) return services.artFolder;
  base::Expected<platform::FolderTextResources> located = platform::FolderTextResources::Locate();
  if (!located) return located.error();
  return located->folder() / "art";
}

base::Expected<TrainingLoop> BuildTrainingLoop(engine::Scene& scene, engine::Node& home,
                                               platform::Services& services,
                                               const HomeField::Neighbours& neighbours) {
  if (home.scene() != &scene) return Problem("the home area is not a node of this scene");
  if (base::Status complete = neighbours.Check(); !complete) {
    return Problem(complete.error().message);
  }
  // Everything that can be missing is checked before the first node is added.
  base::Expected<std::vector<ItemArt>> art = ArtUnlessRegistered(scene.game(), services);
  if (!art) return Problem(art.error().message);

  TrainingLoop loop;
  loop.field = &home.AddChild("HomeField").AddBehaviour<HomeField>(neighbours);
  base::Expected<BodyScene> body = BuildBodyScene(home, services.ads, *loop.field);
  if (!body) return Problem(body.error().message);
  loop.body = *body;

  base::Expected<TapToSpawnLimit*> tap = BuildThrownItems(home, *art);
  if (!tap) return Problem(tap.error().message);
  loop.tap = *tap;
  // The modes' bars come with the modes; the home bars are the body's.
  if (base::Status wired =
          WireTapBars(*loop.tap, loop.body.hpBar, loop.body.mattzipGauge, loop.body.skillGauge,
                      loop.body.breadBtn, loop.body.defenceHpBar, nullptr, nullptr);
      !wired) {
    return Problem(wired.error().message);
  }

  if (neighbours.clock && neighbours.canvas) {
    base::Expected<Boosters> boosters =
        BuildBoosters({&scene, neighbours.canvas, loop.field, neighbours.clock, loop.tap,
                       services.ads, services.mobileKit});
    if (!boosters) return Problem(boosters.error().message);
    loop.boosters = *boosters;
    loop.body.groggy->Auto = boosters->autoAttack;
  } else {
    scene.game().log().Warning(
        "training loop: the boosters are left out: this build has no clock or canvas");
  }

  // A reloaded main scene gets a fresh world: the old one held bodies of the old scene.
  base::Expected<std::shared_ptr<engine::physics::PhysicsWorld>> world =
      engine::physics::PhysicsWorld::Install(scene.game());
  if (!world) return Problem("physics: " + world.error().message);
  loop.physics = *world;

  if (base::Status warmed = WarmDrops(scene); !warmed) {
    return Problem("warming the drops: " + warmed.error().message);
  }
  if (base::Status complete = loop.field->Check(); !complete) {
    return Problem(complete.error().message);
  }

  return loop;
}

}  // namespace training
