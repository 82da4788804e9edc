#pragma once

#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "core/Expected.h"
#include "engine/Game.h"
#include "platform/KeyValueStore.h"
#include "platform/Services.h"

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the save could not be opened or flushed, a file failed
inline constexpr int kExitUsage = 2;    // bad options or a bad script line
inline constexpr int kExitScriptStep = 3;

// Headless runs start their wall clock here unless told otherwise (2025-01-01 00:00 UTC)
// and keep the player's calendar on Korean time.
inline constexpr std::int64_t kHeadlessClockStart = 1735689600;
inline constexpr int kKoreaUtcOffsetSeconds = 9 * 3600;

// DIR/save.db (DIR is created when missing), or the save in the player's data folder.
core::Expected<std::filesystem::path> SavePath(const Options& options);

// Registers the game's scenes.
core::Status RegisterGameScenes(engine::Game& game, platform::Services& services);

// What a player's quit does: the pause and quit events, then the save made durable.
core::Status QuitAsPlayer(engine::Game& game, platform::KeyValueStore& store);

// The whole program after the options are read; returns the exit code.
int Run(const Options& options);

}  // namespace app
