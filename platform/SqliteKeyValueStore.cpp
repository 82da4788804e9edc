#include "platform/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Stored type codes; fixed on disk, independent of the enum's order.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;

// The smallest SQLite file is one page of 512 bytes; below the 100-byte header it cannot
// even name itself.
constexpr std::uintmax_t kHeaderSize = 100;

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An flock() held on "<save>.lock" for the life of the store. A separate file, because
// closing any descriptor of the database file itself would drop SQLite's own POSIX locks.
class LockFile {
 public:
  LockFile() = default;
  explicit LockFile(int fd) : fd_(fd) {}
  LockFile(LockFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  LockFile& operator=(LockFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~LockFile() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_ = -1;
};

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

base::Error FileError(const std::filesystem::path& path, std::string_view what) {
  return base::Error{"save file " + Quoted(path) + " " + std::string(what)};
}

// For every file that Open will not use: the player's progress may be in it.
base::Error Refuse(const std::filesystem::path& path, std::string_view what) {
  return FileError(path, std::string(what) + "; the file was left unchanged");
}

base::Expected<LockFile> AcquireLock(const std::filesystem::path& path) {
  std::filesystem::path lockPath = path;
  lockPath += ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return FileError(path, "cannot be locked: creating " + Quoted(lockPath) +
                               " failed: " + std::strerror(errno));
  }
  LockFile lock(fd);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return FileError(path, "is in use by another running copy of the game (" + Quoted(lockPath) +
                                 " is locked)");
    }
    return FileError(path, "cannot be locked: " + std::string(std::strerror(errno)));
  }
  return lock;
}

// Looks at the raw header before SQLite opens anything, so that a file of another kind is
// refused without SQLite ever writing to it.
base::Status CheckHeader(const std::filesystem::path& path, std::uintmax_t size) {
  if (size < kHeaderSize) {
    return Refuse(path, "is not a save of this game: only " + std::to_string(size) +
                            (size == 1 ? " byte" : " bytes") +
                            ", too short for a database (truncated?)");
  }
  std::array<char, kHeaderSize> header{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(header.data(), header.size())) {
    return Refuse(path, "cannot be read");
  }
  static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    return Refuse(path,
                  "is not a save of this game: it is not an SQLite database (damaged, or "
                  "a file of another kind)");
  }
  auto byteAt = [&](size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i]));
  };
  std::uint32_t applicationId = byteAt(68) << 24 | byteAt(69) << 16 | byteAt(70) << 8 | byteAt(71);
  if (applicationId != SqliteKeyValueStore::kApplicationId) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", applicationId);
    return Refuse(path, std::string("is an SQLite database of another program (application id ") +
                            hex + "), not a save of this game");
  }
  return base::Ok();
}

std::string ErrorText(sqlite3* db) { return sqlite3_errmsg(db); }

base::Status Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : ErrorText(db);
    sqlite3_free(message);
    return base::Error{text};
  }
  return base::Ok();
}

base::Expected<Statement> Prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr) != SQLITE_OK) {
    return base::Error{ErrorText(db)};
  }
  return Statement(raw);
}

// First column of the first row as text ("" when there is no row).
base::Expected<std::string> QueryText(sqlite3* db, const char* sql) {
  auto prepared = Prepare(db, sql);
  if (!prepared) return prepared.error();
  Statement statement = std::move(prepared).value();
  int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE) return std::string();
  if (rc != SQLITE_ROW) return base::Error{ErrorText(db)};
  const unsigned char* text = sqlite3_column_text(statement.get(), 0);
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

base::Status CreateSchema(sqlite3* db) {
  // "value" has no declared type: SQLite then keeps each value exactly as bound, where a
  // declared type would turn texts such as "007" or "1E+15" into numbers. No CHECK on
  // "type": it makes every write keep a statement journal (flushes four times slower), and
  // the loader checks every row anyway.
  static constexpr char kSchema[] =
      "BEGIN;"
      "PRAGMA application_id = 1413960257;"  // kApplicationId
      "PRAGMA user_version = 1;"             // kSchemaVersion
      "CREATE TABLE kv ("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  type INTEGER NOT NULL,"
      "  value NOT NULL"
      ");"
      "COMMIT;";
  static_assert(SqliteKeyValueStore::kApplicationId == 1413960257);
  static_assert(SqliteKeyValueStore::kSchemaVersion == 1);
  return Exec(db, kSchema);
}

base::Status CheckLayout(const std::filesystem::path& path, sqlite3* db) {
  {
    auto verdict = QueryText(db, "PRAGMA quick_check");
    if (!verdict) return Refuse(path, "is damaged (" + verdict.error().message + ")");
    if (*verdict != "ok") return Refuse(path, "is damaged (" + *verdict + ")");
  }

  auto version = QueryText(db, "PRAGMA user_version");
  if (!version) return Refuse(path, "is damaged (" + version.error().message + ")");
  int schema = 0;
  std::from_chars(version->data(), version->data() + version->size(), schema);
  if (schema > SqliteKeyValueStore::kSchemaVersion) {
    return Refuse(path, "was written by a newer version of the game (save layout " + *version +
                            ", this version reads up to " +
                            std::to_string(SqliteKeyValueStore::kSchemaVersion) +
                            "); update the game");
  }
  // Layout 1 is the first; later layouts will upgrade older files here, in one transaction.
  if (schema < 1) return Refuse(path, "is damaged (unknown save layout " + *version + ")");

  auto prepared = Prepare(db,
                          "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') "
                          "ORDER BY cid");
  if (!prepared) return Refuse(path, "is damaged (" + prepared.error().message + ")");
  Statement columns = std::move(prepared).value();
  std::string layout;
  int rc;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    for (int i = 0; i < 4; ++i) {
      const unsigned char* text = sqlite3_column_text(columns.get(), i);
      layout += text ? reinterpret_cast<const char*>(text) : "";
      layout += i < 3 ? " " : ";";
    }
  }
  if (rc != SQLITE_DONE) return Refuse(path, "is damaged (" + ErrorText(db) + ")");
  if (layout != "key TEXT 1 1;type INTEGER 1 0;value  1 0;") {
    return Refuse(path, "has the game's id but not the table layout of a save (table kv: " +
                            (layout.empty() ? std::string("missing") : layout) + ")");
  }
  return base::Ok();
}

base::Expected<KeyValueStore::Entry> ReadRow(sqlite3_stmt* row) {
  KeyValueStore::Entry entry;
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return base::Error{"a key that is not a text"};
  entry.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                   sqlite3_column_bytes(row, 0));
  int kind = sqlite3_column_type(row, 2);
  std::int64_t number = sqlite3_column_int64(row, 2);
  switch (sqlite3_column_int(row, 1)) {
    case kTypeInt:
      if (kind != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        break;
      }
      entry.type = KeyValueStore::Type::Int;
      entry.intValue = static_cast<std::int32_t>(number);
      return entry;
    case kTypeFloat:
      if (kind != SQLITE_INTEGER || number < 0 ||
          number > std::numeric_limits<std::uint32_t>::max()) {
        break;
      }
      entry.type = KeyValueStore::Type::Float;
      entry.floatValue = std::bit_cast<float>(static_cast<std::uint32_t>(number));
      return entry;
    case kTypeText: {
      if (kind != SQLITE_TEXT) break;
      entry.type = KeyValueStore::Type::Text;
      const unsigned char* text = sqlite3_column_text(row, 2);
      entry.textValue.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(row, 2));
      return entry;
    }
    default:
      break;
  }
  return base::Error{"key '" + entry.key + "' holds a value that does not match its type"};
}

base::Expected<KeyValueCache> LoadValues(const std::filesystem::path& path, sqlite3* db) {
  auto prepared = Prepare(db, "SELECT key, type, value FROM kv");
  if (!prepared) return Refuse(path, "is damaged (" + prepared.error().message + ")");
  Statement rows = std::move(prepared).value();
  KeyValueCache cache;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    auto entry = ReadRow(rows.get());
    if (!entry) return Refuse(path, "is damaged (" + entry.error().message + ")");
    cache.Load(std::move(entry).value());
  }
  if (rc != SQLITE_DONE) return Refuse(path, "is damaged (" + ErrorText(db) + ")");
  return cache;
}

// A flush must survive a power cut once it has returned. In WAL mode with synchronous=FULL
// every commit appends to the log and fsyncs it before COMMIT returns; frames of a commit
// cut short carry no valid commit record and are ignored when the file is opened again, so
// a crash leaves exactly the last committed flush. (synchronous=NORMAL in WAL syncs only at
// checkpoints: the last flushes could roll back after a power cut.) Where WAL is not
// available, a rollback journal with synchronous=FULL gives the same guarantee.
base::Status MakeDurable(sqlite3* db) {
  auto mode = QueryText(db, "PRAGMA journal_mode = WAL");
  if (!mode) return mode.error();
  if (*mode != "wal") {
    auto fallback = QueryText(db, "PRAGMA journal_mode = DELETE");
    if (!fallback) return fallback.error();
  }
  return Exec(db, "PRAGMA synchronous = FULL");
}

struct Step {
  int rc;
  std::string message;
};

Step Run(sqlite3* db, sqlite3_stmt* statement) {
  Step step{sqlite3_step(statement), {}};
  if (step.rc != SQLITE_DONE && step.rc != SQLITE_ROW) step.message = ErrorText(db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return step;
}

}  // namespace

struct SqliteStoreHandles {
  LockFile lock;  // declared first: released last, after the connection is closed
  Database db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement erase;
};

base::Expected<std::unique_ptr<SqliteKeyValueStore>> SqliteKeyValueStore::Open(
    const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Refuse(path, "is a folder, not a file");
  auto handles = std::make_unique<SqliteStoreHandles>();
  auto lock = AcquireLock(path);
  if (!lock) return lock.error();
  handles->lock = std::move(lock).value();

  // A missing or empty file is a new save (an empty one is what a crash during the very
  // first start leaves behind); anything else must prove to be one of ours.
  bool fresh = true;
  auto status = std::filesystem::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    return FileError(path, "cannot be read: " + ec.message());
  }
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(status)) return Refuse(path, "is not a regular file");
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return FileError(path, "cannot be read: " + ec.message());
    if (size > 0) {
      fresh = false;
      if (auto header = CheckHeader(path, size); !header) return header.error();
    }
  }

  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  if (fresh) flags |= SQLITE_OPEN_CREATE;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  handles->db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) {
    return FileError(path,
                     "cannot be opened: " + (db ? ErrorText(db) : std::string(sqlite3_errstr(rc))));
  }
  // Until the file is known to be a save, closing must not checkpoint a log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (fresh) {
    if (auto created = CreateSchema(db); !created) {
      return FileError(path, "cannot be created: " + created.error().message);
    }
  }
  if (auto layout = CheckLayout(path, db); !layout) return layout.error();
  auto cache = LoadValues(path, db);
  if (!cache) return cache.error();

  if (auto durable = MakeDurable(db); !durable) {
    return FileError(path, "cannot be set up for safe saving: " + durable.error().message);
  }
  sqlite3_busy_timeout(db, 250);  // only outside readers such as a save inspector
  constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
  struct {
    Statement& statement;
    const char* sql;
  } statements[] = {
      {handles->begin, "BEGIN IMMEDIATE"},
      {handles->commit, "COMMIT"},
      {handles->rollback, "ROLLBACK"},
      {handles->upsert,
       "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {handles->erase, "DELETE FROM kv WHERE key = ?1"},
  };
  for (auto& [statement, sql] : statements) {
    auto prepared = Prepare(db, sql, kKeep);
    if (!prepared) return FileError(path, "cannot be used: " + prepared.error().message);
    statement = std::move(prepared).value();
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::unique_ptr<SqliteKeyValueStore>(
      new SqliteKeyValueStore(path, std::move(handles), std::move(cache).value()));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path,
                                         std::unique_ptr<SqliteStoreHandles> handles,
                                         KeyValueCache cache)
    : CachedKeyValueStore(std::move(cache)), path_(std::move(path)), handles_(std::move(handles)) {}

// Closing does not flush: what was not flushed is lost, as after a crash. The game flushes
// when it quits.
SqliteKeyValueStore::~SqliteKeyValueStore() = default;

base::Status SqliteKeyValueStore::Flush() {
  if (!cache_.HasPendingChanges()) return base::Ok();
  sqlite3* db = handles_->db.get();
  auto fail = [&](const std::string& doing, const std::string& message) -> base::Status {
    if (!sqlite3_get_autocommit(db)) Run(db, handles_->rollback.get());
    return FileError(path_, "could not be saved (" + doing + ": " + message +
                                "); the changes are kept for the next save");
  };

  if (Step step = Run(db, handles_->begin.get()); step.rc != SQLITE_DONE) {
    return fail("starting", step.message);
  }
  for (const KeyValueCache::Change& change : cache_.PendingChanges()) {
    const std::string& key = *change.key;
    sqlite3_stmt* statement = change.entry ? handles_->upsert.get() : handles_->erase.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const KeyValueStore::Entry* entry = change.entry) {
      switch (entry->type) {
        case Type::Int:
          sqlite3_bind_int(statement, 2, kTypeInt);
          sqlite3_bind_int64(statement, 3, entry->intValue);
          break;
        case Type::Float:
          // The bit pattern, so that every float (also -0, infinities and NaN, which SQLite
          // would store as NULL) comes back exactly.
          sqlite3_bind_int(statement, 2, kTypeFloat);
          sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(entry->floatValue));
          break;
        case Type::Text:
          sqlite3_bind_int(statement, 2, kTypeText);
          sqlite3_bind_text64(statement, 3, entry->textValue.data(), entry->textValue.size(),
                              SQLITE_STATIC, SQLITE_UTF8);
          break;
      }
    }
    if (Step step = Run(db, statement); step.rc != SQLITE_DONE) {
      return fail("writing key '" + key + "'", step.message);
    }
  }
  if (Step step = Run(db, handles_->commit.get()); step.rc != SQLITE_DONE) {
    return fail("committing", step.message);
  }
  cache_.MarkFlushed();
  return base::Ok();
}

}  // namespace platform
