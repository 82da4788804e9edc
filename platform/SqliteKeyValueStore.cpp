#include "platform/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/PosixFile.h"
#include "platform/PrintableText.h"
#include "platform/SaveFileLock.h"

namespace platform {
namespace {

// Stored type codes; fixed on disk, independent of the enum's order.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;

// The smallest SQLite file is one page of 512 bytes; below the 100-byte header it cannot
// even name itself.
constexpr std::uintmax_t kHeaderSize = 100;

// A new file is built as "<name>.new-XXXXXX" and only then moved to its name.
constexpr std::string_view kNewFileInfix = ".new-";
// The files SQLite keeps beside a database.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Where a name's symlinks lead: SQLite keeps its logs beside the file itself, and a new or
// restored save must take the file's place, not the link's.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path file = path;
  std::error_code ec;
  for (int hop = 0; hop < 16 && std::filesystem::is_symlink(file, ec); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(file, ec);
    if (ec) break;
    file = target.is_absolute() ? target : FolderOf(file) / target;
  }
  return file;
}

base::Error FileError(const std::filesystem::path& path, std::string_view what) {
  return base::Error{"save file " + Quoted(path) + " " + std::string(what)};
}

// For every file that Open will not use: the player's progress may be in it.
base::Error Refuse(const std::filesystem::path& path, std::string_view what) {
  return FileError(path, std::string(what) + "; the file was left unchanged");
}

// One connection, with the code of its last failure kept, so that a refusal can tell a
// save that cannot be written from a damaged one.
class Connection {
 public:
  explicit Connection(sqlite3* db) : db_(db) {}

  sqlite3* db() const { return db_; }
  int lastCode() const { return lastCode_; }

  base::Error Failed() {
    lastCode_ = sqlite3_extended_errcode(db_);
    return base::Error{sqlite3_errmsg(db_)};
  }

  base::Status Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      base::Error error = Failed();
      if (message) error.message = message;
      sqlite3_free(message);
      return error;
    }
    return base::Ok();
  }

  base::Expected<Statement> Prepare(const char* sql, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, flags, &raw, nullptr) != SQLITE_OK) return Failed();
    return Statement(raw);
  }

  // First column of the first row as text ("" when there is no row).
  base::Expected<std::string> Text(const char* sql) {
    auto prepared = Prepare(sql);
    if (!prepared) return prepared.error();
    Statement statement = std::move(prepared).value();
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return std::string();
    if (rc != SQLITE_ROW) return Failed();
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
  }

 private:
  sqlite3* db_;
  int lastCode_ = SQLITE_OK;
};

// What a failed read of a save says: read-only, unopenable and busy saves are not damaged.
base::Error Unusable(const std::filesystem::path& path, const Connection& connection,
                     const base::Error& error) {
  switch (connection.lastCode() & 0xFF) {
    case SQLITE_READONLY:
      return ReadOnlySave(path, error.message);
    case SQLITE_CANTOPEN:
      return Refuse(path, "cannot be opened (" + error.message + ")");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Refuse(path, "is in use by another program (" + error.message + ")");
    default:
      return Refuse(path, "is damaged (" + error.message + ")");
  }
}

base::Expected<Database> Connect(const std::filesystem::path& path, int access) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                 access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) {
    return FileError(path, "cannot be opened: " +
                               std::string(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
  }
  return db;
}

// The folder must take new files: the log beside the save, a new save, the backups.
base::Status CheckFolderWritable(const std::filesystem::path& path) {
  const std::filesystem::path folder = FolderOf(path);
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return base::Ok();
  const int error = errno;
  if (error == EACCES || error == EROFS || error == EPERM) {
    return ReadOnlySave(
        path, "its folder " + Quoted(folder) + " cannot be written: " + std::strerror(error));
  }
  return FileError(path,
                   "cannot be opened: its folder " + Quoted(folder) + ": " + std::strerror(error));
}

// Looks at the raw header before SQLite opens anything, so that a file of another kind is
// refused without SQLite ever writing to it.
base::Status CheckHeader(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return FileError(path, "cannot be read: " + ec.message());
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
  // File format versions: 1 rollback journal, 2 WAL. A larger read version cannot be read;
  // a larger write version makes SQLite open the file for reading only.
  if (byteAt(19) > 2) {
    return Refuse(path, "is of a newer database format that this game cannot read (read version " +
                            std::to_string(byteAt(19)) + ")");
  }
  if (byteAt(18) > 2) {
    return ReadOnlySave(path, "its header lets this game only read it (write version " +
                                  std::to_string(byteAt(18)) + ")");
  }
  return base::Ok();
}

base::Status CreateSchema(Connection& db) {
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
  return db.Exec(kSchema);
}

base::Status CheckLayout(const std::filesystem::path& path, Connection& db) {
  {
    // integrity_check, not quick_check: only it compares the key index with the rows, and a
    // key damaged in one of them would otherwise read as a missing key (and be written again
    // beside the damaged one).
    auto verdict = db.Text("PRAGMA integrity_check(1)");
    if (!verdict) return Unusable(path, db, verdict.error());
    if (*verdict != "ok") {
      std::string why = *verdict;
      for (char& c : why) c = c == '\n' ? ' ' : c;
      return Refuse(path, "is damaged (" + Printable(why, 300) + ")");
    }
  }

  auto version = db.Text("PRAGMA user_version");
  if (!version) return Unusable(path, db, version.error());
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

  auto prepared = db.Prepare(
      "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') "
      "ORDER BY cid");
  if (!prepared) return Unusable(path, db, prepared.error());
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
  if (rc != SQLITE_DONE) return Unusable(path, db, db.Failed());
  if (layout != "key TEXT 1 1;type INTEGER 1 0;value  1 0;") {
    return Refuse(path, "has the game's id but not the table layout of a save (table kv: " +
                            (layout.empty() ? std::string("missing") : layout) + ")");
  }
  return base::Ok();
}

// One row as an entry; nullopt for a type code this version does not know (a row that costs
// only itself); an error for a row that contradicts itself.
base::Expected<std::optional<KeyValueStore::Entry>> ReadRow(sqlite3_stmt* row) {
  KeyValueStore::Entry entry;
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return base::Error{"a key that is not a text"};
  entry.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                   sqlite3_column_bytes(row, 0));
  int kind = sqlite3_column_type(row, 2);
  std::int64_t number = sqlite3_column_int64(row, 2);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::optional<KeyValueStore::Entry>();
  switch (sqlite3_column_int64(row, 1)) {
    case kTypeInt:
      if (kind != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        break;
      }
      entry.type = KeyValueStore::Type::Int;
      entry.intValue = static_cast<std::int32_t>(number);
      return std::optional(std::move(entry));
    case kTypeFloat:
      if (kind != SQLITE_INTEGER || number < 0 ||
          number > std::numeric_limits<std::uint32_t>::max()) {
        break;
      }
      entry.type = KeyValueStore::Type::Float;
      entry.floatValue = std::bit_cast<float>(static_cast<std::uint32_t>(number));
      return std::optional(std::move(entry));
    case kTypeText: {
      if (kind != SQLITE_TEXT) break;
      entry.type = KeyValueStore::Type::Text;
      const unsigned char* text = sqlite3_column_text(row, 2);
      entry.textValue.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(row, 2));
      return std::optional(std::move(entry));
    }
    default:
      return std::optional<KeyValueStore::Entry>();
  }
  return base::Error{"key '" + Printable(entry.key, 80) +
                     "' holds a value that does not match its type"};
}

base::Expected<KeyValueCache> LoadValues(const std::filesystem::path& path, Connection& db,
                                         const SqliteKeyValueStore::Log& log) {
  auto prepared = db.Prepare("SELECT key, type, value FROM kv");
  if (!prepared) return Unusable(path, db, prepared.error());
  Statement rows = std::move(prepared).value();
  KeyValueCache cache;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    auto entry = ReadRow(rows.get());
    if (!entry) return Refuse(path, "is damaged (" + entry.error().message + ")");
    if (*entry) {
      cache.Load(std::move(entry).value().value());
    } else if (log) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
      const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
      log("save file " + Quoted(path) + ": key '" +
          Printable(std::string_view(key, sqlite3_column_bytes(rows.get(), 0)), 80) +
          "' has the type code " + Printable(code ? code : "NULL", 40) +
          ", which this version does not know; the key reads as missing and its row is left "
          "as it is until the game writes the key");
    }
  }
  if (rc != SQLITE_DONE) return Unusable(path, db, db.Failed());
  return cache;
}

// WAL: a commit appends to the log and is whole or absent after a crash, since the frames
// of a commit cut short carry no valid commit record and are dropped when the file is opened
// again. With synchronous=NORMAL a commit is not synced: a killed process loses nothing (the
// system has the bytes), a power cut may lose the commits since the last sync, and the file
// stays sound either way (the log is synced before every checkpoint). FlushDurable() syncs.
// Where WAL is not available, a rollback journal with synchronous=FULL syncs every commit.
base::Expected<bool> UseWal(Connection& db) {
  auto mode = db.Text("PRAGMA journal_mode = WAL");
  if (!mode) return mode.error();
  if (*mode == "wal") {
    if (base::Status normal = db.Exec("PRAGMA synchronous = NORMAL"); !normal)
      return normal.error();
    return true;
  }
  auto fallback = db.Text("PRAGMA journal_mode = DELETE");
  if (!fallback) return fallback.error();
  if (base::Status full = db.Exec("PRAGMA synchronous = FULL"); !full) return full.error();
  return false;
}

// Renames without replacing: false when `to` exists.
base::Expected<bool> RenameNoReplace(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) return base::Error{std::strerror(errno)};
  // A file system without it: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    return base::Error{std::strerror(errno)};
  }
  ::unlink(from.c_str());
  return true;
}

void RemoveFile(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// A log or journal beside a save that is gone would be replayed into the new save at that
// name; it is kept under a name of its own instead, in case it is wanted.
void KeepAside(const std::filesystem::path& file, const SqliteKeyValueStore::Log& log) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (std::filesystem::file_size(file, ec) == 0 && !ec) {
    RemoveFile(file);
    return;
  }
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path aside =
        WithSuffix(file, n == 1 ? ".orphan" : ".orphan-" + std::to_string(n));
    auto moved = RenameNoReplace(file, aside);
    if (moved && *moved) {
      if (log) {
        log(Quoted(file) + " was beside no save; it is kept as " + Quoted(aside) +
            " and a new save is started");
      }
      return;
    }
    if (!moved) break;
  }
  RemoveFile(file);
}

using Builder = std::function<base::Status(Connection&)>;

// Builds a database under a temporary name beside `path` and moves it there, so that `path`
// holds nothing or the whole file at every moment. With `replacing`, the file at `path` is
// replaced (the caller holds its lock and its logs go with it); otherwise an existing file
// wins and the result is nullopt. The new file is locked before it has its name.
base::Expected<std::optional<SaveFileLock>> BuildWhole(const std::filesystem::path& path,
                                                       const Builder& build, bool replacing,
                                                       const SqliteKeyValueStore::Log& log) {
  const std::filesystem::path folder = FolderOf(path);
  std::string pattern =
      (folder / (path.filename().string() + std::string(kNewFileInfix) + "XXXXXX")).string();
  FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == EACCES || error == EROFS || error == EPERM) {
      return ReadOnlySave(path, "its folder " + Quoted(folder) + " cannot be written");
    }
    return FileError(path, std::string("cannot be created: ") + std::strerror(error));
  }
  const std::filesystem::path temporary = pattern;
  auto lock = SaveFileLock::OfNewFile(std::move(fd), temporary);
  auto fail = [&](const std::string& why) -> base::Error {
    RemoveFile(temporary);
    RemoveFile(WithSuffix(temporary, "-journal"));
    return FileError(path, "cannot be created: " + why);
  };
  if (!lock) return fail(lock.error().message);
  {
    auto connected = Connect(temporary, SQLITE_OPEN_READWRITE);
    if (!connected) return fail(connected.error().message);
    Database db = std::move(connected).value();
    Connection connection(db.get());
    if (base::Status built = build(connection); !built) return fail(built.error().message);
    // Closed here, so that a failing close is seen before the file takes its name.
    if (sqlite3_close(db.get()) != SQLITE_OK) return fail(sqlite3_errmsg(db.get()));
    (void)db.release();
  }
  for (std::string_view companion : kCompanions) {
    const std::filesystem::path file = WithSuffix(path, companion);
    if (replacing || companion == "-shm") {
      RemoveFile(file);
    } else {
      KeepAside(file, log);
    }
  }
  if (replacing) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail(std::strerror(errno));
  } else {
    auto moved = RenameNoReplace(temporary, path);
    if (!moved) return fail(moved.error().message);
    if (!*moved) {
      RemoveFile(temporary);
      return std::optional<SaveFileLock>();
    }
  }
  SyncFolder(folder);
  return std::optional<SaveFileLock>(std::move(lock).value());
}

// New files that a killed process left half-built beside the save; one still locked is
// being built right now and stays.
void RemoveAbandonedFiles(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string();
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(FolderOf(path), ec)) {
    const std::string name = item.path().filename().string();
    const std::size_t infix = name.rfind(kNewFileInfix);
    if (!name.starts_with(prefix) || infix == std::string::npos) continue;
    const std::string_view tail = std::string_view(name).substr(infix + kNewFileInfix.size());
    if (tail.size() == 6 + std::string_view("-journal").size() && tail.ends_with("-journal")) {
      if (!std::filesystem::exists(item.path().parent_path() / name.substr(0, name.size() - 8))) {
        RemoveFile(item.path());
      }
      continue;
    }
    const auto isRandom = [](char c) { return std::isalnum(static_cast<unsigned char>(c)); };
    if (tail.size() != 6 || !std::all_of(tail.begin(), tail.end(), isRandom)) continue;
    FileDescriptor fd(::open(item.path().c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    RemoveFile(WithSuffix(item.path(), "-journal"));
    RemoveFile(item.path());
  }
}

// SQLite's online backup of `from` into `to`: a consistent copy of what is committed. The
// copy then leaves WAL mode, so that it is one file that needs nothing beside it.
base::Status CopyDatabase(sqlite3* from, Connection& to) {
  sqlite3_backup* backup = sqlite3_backup_init(to.db(), "main", from, "main");
  if (!backup) return to.Failed();
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) return base::Error{sqlite3_errstr(stepped)};
  if (finished != SQLITE_OK) return to.Failed();
  auto mode = to.Text("PRAGMA journal_mode = DELETE");
  if (!mode) return mode.error();
  return base::Ok();
}

// A save file opened only to read it, after its header is checked.
base::Expected<Database> ConnectToRead(const std::filesystem::path& path) {
  if (base::Status header = CheckHeader(path); !header) return header.error();
  return Connect(path, SQLITE_OPEN_READONLY);
}

struct Step {
  int rc;
  std::string message;
};

Step Run(sqlite3* db, sqlite3_stmt* statement) {
  Step step{sqlite3_step(statement), {}};
  if (step.rc != SQLITE_DONE && step.rc != SQLITE_ROW) step.message = sqlite3_errmsg(db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return step;
}

}  // namespace

struct SqliteStoreHandles {
  std::optional<SaveFileLock> lock;  // declared first: released last, after the connection
  Database db;
  bool wal = false;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement erase;
  Statement syncFull;
  Statement syncNormal;
};

base::Expected<std::unique_ptr<SqliteKeyValueStore>> SqliteKeyValueStore::Open(
    const std::filesystem::path& path, const Log& log) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Refuse(path, "is a folder, not a file");
  const std::filesystem::path file = FollowLinks(path);
  if (base::Status folder = CheckFolderWritable(file); !folder) return folder.error();
  RemoveAbandonedFiles(file);
  auto handles = std::make_unique<SqliteStoreHandles>();
  std::optional<SaveFileLock>& lock = handles->lock;

  // A missing or empty file is a new save (an empty one is what an interrupted first start of
  // older versions left behind); anything else must prove to be one of ours.
  for (int attempt = 0; !lock; ++attempt) {
    if (attempt == 4) return FileError(path, "cannot be created: other games kept creating it");
    auto found = SaveFileLock::Acquire(path);
    if (!found) return found.error();
    if (*found) {
      lock = std::move(found).value();
      const std::uintmax_t size = std::filesystem::file_size(path, ec);
      if (ec) return FileError(path, "cannot be read: " + ec.message());
      if (size > 0) {
        if (base::Status header = CheckHeader(path); !header) return header.error();
        break;
      }
    }
    auto made = BuildWhole(file, CreateSchema, /*replacing=*/lock.has_value(), log);
    if (!made) return made.error();
    lock = std::move(made).value();  // nullopt: another game made it first; lock that one
  }

  for (int attempt = 0;; ++attempt) {
    auto connected = Connect(path, SQLITE_OPEN_READWRITE);
    if (!connected) return connected.error();
    handles->db = std::move(connected).value();
    // Until the file is known to be a save, closing must not checkpoint a log into it.
    sqlite3_db_config(handles->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Connection db(handles->db.get());
    auto pages = db.Text("PRAGMA page_count");
    if (!pages) return Unusable(path, db, pages.error());
    // Reading rolled back an unfinished first write: an interrupted first start of an older
    // version, which leaves the file empty. That is a new save.
    if (*pages != "0" || std::filesystem::file_size(path, ec) != 0 || attempt > 0) break;
    handles->db.reset();
    if (log) {
      log("save file " + Quoted(path) +
          " was rolled back to empty by SQLite (a first start was interrupted); a new save is "
          "started");
    }
    auto made = BuildWhole(file, CreateSchema, /*replacing=*/true, log);
    if (!made) return made.error();
    lock = std::move(made).value();
  }

  sqlite3* raw = handles->db.get();
  Connection db(raw);
  if (auto layout = CheckLayout(path, db); !layout) return layout.error();
  auto cache = LoadValues(path, db, log);
  if (!cache) return cache.error();

  auto wal = UseWal(db);
  if (!wal)
    return Unusable(path, db,
                    base::Error{"cannot be set up for safe saving: " + wal.error().message});
  handles->wal = *wal;
  sqlite3_busy_timeout(raw, 250);  // only outside readers such as an SQLite shell
  // Proves the game can write here before it plays: a write transaction that changes nothing.
  if (base::Status writable = db.Exec("BEGIN IMMEDIATE; COMMIT;"); !writable) {
    if (!sqlite3_get_autocommit(raw)) (void)db.Exec("ROLLBACK");
    if ((db.lastCode() & 0xFF) == SQLITE_READONLY) {
      return ReadOnlySave(path, writable.error().message);
    }
    return Refuse(path, "cannot be written (" + writable.error().message + ")");
  }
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
      {handles->syncFull, "PRAGMA synchronous = FULL"},
      {handles->syncNormal, "PRAGMA synchronous = NORMAL"},
  };
  for (auto& [statement, sql] : statements) {
    auto prepared = db.Prepare(sql, kKeep);
    if (!prepared) return FileError(path, "cannot be used: " + prepared.error().message);
    statement = std::move(prepared).value();
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (const unsigned long links = lock->Links(); links > 1 && log) {
    // SQLite names its log after the name it was opened by: a game killed while playing
    // through one name leaves its last commits where another name does not look.
    log("save file " + Quoted(path) + " has " + std::to_string(links) +
        " names (hard links); play it through one name only");
  }
  return std::unique_ptr<SqliteKeyValueStore>(
      new SqliteKeyValueStore(path, std::move(handles), std::move(cache).value()));
}

base::Expected<std::size_t> SqliteKeyValueStore::Check(const std::filesystem::path& path) {
  auto connected = ConnectToRead(path);
  if (!connected) return connected.error();
  Connection db(connected->get());
  if (base::Status layout = CheckLayout(path, db); !layout) return layout.error();
  auto cache = LoadValues(path, db, {});
  if (!cache) return cache.error();
  return cache->Size();
}

base::Status SqliteKeyValueStore::CopyFile(const std::filesystem::path& from,
                                           const std::filesystem::path& to) {
  auto source = ConnectToRead(from);
  if (!source) return source.error();
  auto made = BuildWhole(to, [&](Connection& copy) { return CopyDatabase(source->get(), copy); },
                         false, {});
  if (!made) return made.error();
  if (!*made) return FileError(to, "already exists");
  return base::Ok();
}

base::Status SqliteKeyValueStore::ReplaceWith(const std::filesystem::path& path,
                                              const std::filesystem::path& from) {
  auto source = ConnectToRead(from);
  if (!source) return source.error();
  std::error_code ec;
  const std::filesystem::path file = FollowLinks(path);
  const bool replacing = std::filesystem::exists(file, ec);
  auto made = BuildWhole(file, [&](Connection& copy) { return CopyDatabase(source->get(), copy); },
                         replacing, {});
  if (!made) return made.error();
  if (!*made) return FileError(path, "appeared while it was being restored; nothing was changed");
  return base::Ok();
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
  base::Status committed = Commit();
  if (committed && handles_->wal) unsynced_ = true;
  return committed;
}

base::Status SqliteKeyValueStore::FlushDurable() {
  sqlite3* db = handles_->db.get();
  if (!handles_->wal) return Flush();  // every commit of a rollback journal is synced
  if (cache_.HasPendingChanges()) {
    // A synced commit syncs the whole log, and with it every commit before this one.
    Run(db, handles_->syncFull.get());
    base::Status committed = Commit();
    Run(db, handles_->syncNormal.get());
    if (committed) unsynced_ = false;
    return committed;
  }
  if (!unsynced_) return base::Ok();
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
      log->pMethods) {
    if (const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL); rc != SQLITE_OK) {
      return FileError(path_, std::string("could not be made durable (") + sqlite3_errstr(rc) +
                                  "); the changes are saved but may not survive a power cut");
    }
  }
  unsynced_ = false;
  return base::Ok();
}

base::Status SqliteKeyValueStore::Commit() {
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
      return fail("writing key '" + Printable(key, 80) + "'", step.message);
    }
  }
  if (Step step = Run(db, handles_->commit.get()); step.rc != SQLITE_DONE) {
    return fail("committing", step.message);
  }
  cache_.MarkFlushed();
  return base::Ok();
}

base::Status SqliteKeyValueStore::WriteCopy(const std::filesystem::path& file) const {
  auto made = BuildWhole(
      file, [&](Connection& copy) { return CopyDatabase(handles_->db.get(), copy); }, false, {});
  if (!made) return made.error();
  if (!*made) return FileError(file, "already exists");
  return base::Ok();
}

}  // namespace platform
