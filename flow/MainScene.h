#pragma once

#include "base/Expected.h"

namespace core {
class BestResultReporter;
}
namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

namespace flow {

// Builds the main scene ("SampleScene"): the save gateway "PlayerPrefsManager" first, so that
// it is created and awake before anything else of the scene starts, its wait overlay
// "IN_APP", the start-up "GameStartManager", and under "Canvas" the pop-up manager and the
// wallet with its header. Needs the save store; without text resources the two game tables
// stay empty (and the start-up logs it), without ads every ad button says none is ready.
// New best results go to `ranking`, which must outlive the scene.
base::Status BuildMainScene(engine::Scene& scene, platform::Services& services,
                            core::BestResultReporter& ranking);
// The same with best results sent to the running game's ranking service.
base::Status BuildMainScene(engine::Scene& scene, platform::Services& services);

}  // namespace flow
