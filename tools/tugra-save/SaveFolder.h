#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "platform/KeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"

// The save folder side of the tool: the store in DIR/save.db, its keys, and the snapshot
// that carries the progress from one save to another.
namespace tugra_save {

// No list text or snapshot comes near this; a larger input is refused before it is read whole.
inline constexpr std::size_t kMaxInputBytes = 64u << 20;

std::filesystem::path SaveFileIn(const std::filesystem::path& folder);

// Opens DIR/save.db, holding its lock until the store is gone. The folder must exist; a
// missing save is an error unless `mayCreate`. A save in use by a running game is an error.
base::Expected<std::unique_ptr<platform::SqliteKeyValueStore>> OpenSave(
    const std::filesystem::path& folder, bool mayCreate);

// One line per key, tab-separated: key, type, value (texts quoted) and a note for keys the
// game does not save or keeps with another type; then a summary line that starts with "#".
std::string KeysReport(const platform::KeyValueStore& store);

// The snapshot text of the store, as the game uploads it. A save whose list texts do not
// load is refused: its snapshot could never be imported.
base::Expected<std::string> ExportSnapshot(const platform::KeyValueStore& store);
// That snapshot text; an error when there is none or it does not read.
base::Expected<std::string> KeptSnapshot(const platform::KeyValueStore& store);

struct ImportResult {
  // The backup of the save made before it was changed; empty when the folder had no save
  // yet.
  std::vector<std::filesystem::path> backups;
};

// Applies a snapshot text to DIR/save.db: checks the whole text first, then backs the save
// up (one of its rolling backups, with every commit of its log), then writes and flushes.
// Whatever fails, the save stays as it was.
base::Expected<ImportResult> ImportSnapshot(const std::filesystem::path& folder,
                                            std::string_view text);

// Reads at most kMaxInputBytes; `what` names the input in errors.
base::Expected<std::string> ReadAll(std::istream& in, std::string_view what);
base::Expected<std::string> ReadFile(const std::filesystem::path& file);
// Replaces `file` as a whole: written beside it, made durable, then renamed over it.
base::Status WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tugra_save
