#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/Expected.h"
#include "platform/KeyValueCache.h"
#include "platform/KeyValueStore.h"

namespace platform {

struct SqliteStoreHandles;  // the connection, its prepared statements and the lock file

// The player's save as one SQLite file. Every value is read into memory when the file is
// opened, so reads never wait for the disk; Flush() writes the changed and deleted keys in
// one transaction. While a store is open it holds an exclusive lock on "<file>.lock", so a
// second running game gets an error instead of writing over the first one's save.
class SqliteKeyValueStore final : public CachedKeyValueStore {
 public:
  // Layout of the file, kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;
  // PRAGMA application_id of our saves ("TGRA"): tells our file from any other database.
  static constexpr std::uint32_t kApplicationId = 0x54475241;

  // Opens the save at `path`, or starts a new one when the file is missing or empty.
  // A file that is not a save of this game, is damaged or comes from a newer version is
  // reported and left exactly as it was.
  static base::Expected<std::unique_ptr<SqliteKeyValueStore>> Open(
      const std::filesystem::path& path);

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  base::Status Flush() override;

  const std::filesystem::path& Path() const { return path_; }

 private:
  SqliteKeyValueStore(std::filesystem::path path, std::unique_ptr<SqliteStoreHandles> handles,
                      KeyValueCache cache);

  std::filesystem::path path_;
  std::unique_ptr<SqliteStoreHandles> handles_;
};

}  // namespace platform
