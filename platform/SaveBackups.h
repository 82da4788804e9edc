#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/Expected.h"
#include "platform/SqliteKeyValueStore.h"

namespace platform {

// Rolling backups beside the save: "save.db.backup-YYYYMMDD-HHMMSS" (UTC, "-2" ... when two
// fall in one second), each a consistent copy made through SQLite's backup and a save file
// in its own right.
struct SaveBackup {
  std::filesystem::path file;
  std::int64_t madeUnixSeconds = 0;
};

inline constexpr std::size_t kKeptBackups = 7;
inline constexpr std::int64_t kBackupIntervalSeconds = 24 * 60 * 60;

// The backups of the save file `save`, newest first.
std::vector<SaveBackup> ListBackups(const std::filesystem::path& save);

// A new backup of what the open store has committed, named after `nowUnixSeconds`.
base::Expected<std::filesystem::path> BackUp(const SqliteKeyValueStore& store,
                                             std::int64_t nowUnixSeconds);

// What the game does at a start: a backup when the newest one is older than a day (or dated
// more than a day ahead, after the clock was turned back), then only the newest seven are
// kept. A save with no keys yet is not backed up. The new backup's file, when one was made.
base::Expected<std::optional<std::filesystem::path>> KeepDailyBackup(
    const SqliteKeyValueStore& store, std::int64_t nowUnixSeconds);

struct RestoreResult {
  std::filesystem::path restored;                 // the backup that is now the save
  std::optional<std::filesystem::path> previous;  // the backup of the save it replaced
  // The replaced save when it did not pass its check: copied as it was, with its log.
  std::vector<std::filesystem::path> keptAsItWas;
};

// Makes backup `number` (1 is the newest) the save. The backup must pass the checks of a
// save and no game may hold the save; the current save is backed up first (or, when it is
// damaged, copied aside byte for byte). Whatever fails, the save stays as it was.
base::Expected<RestoreResult> RestoreBackup(const std::filesystem::path& save, std::size_t number,
                                            std::int64_t nowUnixSeconds);

}  // namespace platform
