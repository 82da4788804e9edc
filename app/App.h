#pragma once

#include "app/Options.h"
#include "base/Expected.h"
#include "engine/Game.h"
#include "platform/KeyValueStore.h"

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the save could not be opened or flushed, a file failed
inline constexpr int kExitUsage = 2;    // bad options or a bad script line
inline constexpr int kExitScriptStep = 3;

// What a player's quit does: the pause and quit events, then the save made durable.
base::Status QuitAsPlayer(engine::Game& game, platform::KeyValueStore& store);

// The whole program after the options are read; returns the exit code.
int Run(const Options& options);

}  // namespace app
