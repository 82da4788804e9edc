#pragma once

#include "base/Expected.h"

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

namespace flow {

// Builds the loading scene: the background, the two bars, the start button ("ClikMe"), the
// sign-in prompt ("SignME"), the sign-in notice ("loginPlease"), the update pop-up
// ("updatePop") and the behaviours "LoadingM" and, on the first start of a game,
// "GPGSManager", which then outlives the scene. Needs the save store; the other services
// may be missing.
base::Status BuildLoadingScene(engine::Scene& scene, platform::Services& services);

}  // namespace flow
