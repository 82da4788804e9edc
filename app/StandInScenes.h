#pragma once

#include "core/Expected.h"
#include "engine/Game.h"

namespace app {

// A title screen the program opens with while the game's own scenes are not yet part of
// the build, so the window, the input and the screenshots have something to show.
core::Status RegisterStandInScenes(engine::Game& game);

}  // namespace app
