#include "flow/Scenes.h"

#include <string>

#include "engine/Game.h"
#include "flow/LoadingScene.h"
#include "flow/MainScene.h"
#include "platform/Services.h"

namespace flow {

base::Status RegisterScenes(engine::Game& game, platform::Services& services) {
  if (!services.store) return base::Error{"the game needs the save store"};
  // Each builder keeps its own copy of the references, so only the services themselves have
  // to outlive the game, not the struct that listed them.
  game.RegisterScene(std::string(kFirstScene), [services](engine::Scene& scene) mutable {
    return BuildLoadingScene(scene, services);
  });
  game.RegisterScene(std::string(kMainScene), [services](engine::Scene& scene) mutable {
    return BuildMainScene(scene, services);
  });
  return base::Ok();
}

}  // namespace flow
