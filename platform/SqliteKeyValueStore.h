#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "base/Expected.h"
#include "platform/KeyValueCache.h"
#include "platform/KeyValueStore.h"

namespace platform {

struct SqliteStoreHandles;  // the connection, its prepared statements and the save's lock

// The player's save as one SQLite file in WAL mode. Every value is read into memory when the
// file is opened, so reads never wait for the disk; Flush() writes the changed and deleted
// keys in one transaction. While a store is open it holds the save's lock (SaveFileLock), so
// a second running game gets an error instead of writing over the first one's save, however
// it names the file.
class SqliteKeyValueStore final : public CachedKeyValueStore {
 public:
  // Layout of the file, kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;
  // PRAGMA application_id of our saves ("TGRA"): tells our file from any other database.
  static constexpr std::uint32_t kApplicationId = 0x54475241;

  // Where the store reports what it did on its own (a new save in place of one that an
  // interrupted first start left empty, a row it could not read). Never told anything the
  // returned error already says.
  using Log = std::function<void(std::string_view)>;

  // Opens the save at `path`, or starts a new one when there is none. A new save is built
  // whole under a temporary name and moved into place, so a kill at any moment leaves no
  // save or a complete one. Before it returns, the open has checked every page, row and index
  // and proved that it can write: a file that is not a save of this game, is damaged, comes
  // from a newer version or cannot be written is refused, says which, and is left exactly as
  // it was.
  static base::Expected<std::unique_ptr<SqliteKeyValueStore>> Open(
      const std::filesystem::path& path, const Log& log = {});

  // The checks of Open on a save file that no game holds, without changing it; the number of
  // keys it holds.
  static base::Expected<std::size_t> Check(const std::filesystem::path& path);
  // A consistent copy of the save file `from` (which no game may hold) as the new file `to`.
  static base::Status CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Makes the save at `path` a copy of the save file `from`, whole or not at all. The caller
  // holds the lock of the file at `path` (or there is none) and has kept what it holds:
  // the old file's logs are removed.
  static base::Status ReplaceWith(const std::filesystem::path& path,
                                  const std::filesystem::path& from);

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  // A WAL commit that is not synced: a killed process loses nothing, a power cut may lose
  // the commits since the last durable one (never tear one).
  base::Status Flush() override;
  // The same commit synced to the disk, with every commit before it.
  base::Status FlushDurable() override;

  // A consistent copy of what is committed, as a save file of its own at `file` (which must
  // not exist yet), made whole under a temporary name and moved into place.
  base::Status WriteCopy(const std::filesystem::path& file) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  SqliteKeyValueStore(std::filesystem::path path, std::unique_ptr<SqliteStoreHandles> handles,
                      KeyValueCache cache);

  base::Status Commit();

  std::filesystem::path path_;
  std::unique_ptr<SqliteStoreHandles> handles_;
  bool unsynced_ = false;  // some commit since the last durable one is not on the disk yet
};

}  // namespace platform
