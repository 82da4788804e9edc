#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <unordered_map>

#include "server/SqlConnection.h"

namespace server {
namespace {

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override {
    // SQLite refuses to close a handle that still has prepared statements, so they are finalized
    // first.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  base::Expected<SqlResult> run(const std::string& sql,
                                std::initializer_list<SqlParam> params) override {
    return runSpan(sql, params.begin(), params.size());
  }
  base::Expected<SqlResult> run(const std::string& sql,
                                const std::vector<SqlParam>& params) override {
    return runSpan(sql, params.data(), params.size());
  }

  base::Status script(const std::string& sql) override {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      std::string text = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      retryable_ = isBusy(rc);
      return base::Error{"sqlite: " + text};
    }
    return base::Ok();
  }

  bool lastFailureRetryable() const override { return retryable_; }
  Dialect dialect() const override { return Dialect::Sqlite; }

 private:
  static bool isBusy(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, SQLITE_BUSY.
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }

  base::Expected<SqlResult> fail(int rc) {
    retryable_ = isBusy(rc);
    return base::Error{std::string("sqlite: ") + sqlite3_errmsg(db_)};
  }

  base::Expected<SqlResult> runSpan(const std::string& sql, const SqlParam* params,
                                    std::size_t count) {
    sqlite3_stmt* stmt = nullptr;
    auto found = cache_.find(sql);
    if (found != cache_.end()) {
      stmt = found->second;
    } else {
      int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
      if (rc != SQLITE_OK) return fail(rc);
      cache_.emplace(sql, stmt);
    }
    // A cached statement may have stopped midway last time, and binding needs it reset. Reset
    // keeps old values, hence the separate clearing: a parameter not supplied now reads as NULL.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < count; ++i) {
      int index = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      if (auto* n = std::get_if<std::int64_t>(&params[i])) {
        rc = sqlite3_bind_int64(stmt, index, *n);
      } else if (auto* s = std::get_if<std::string>(&params[i])) {
        // SQLITE_TRANSIENT makes SQLite copy the text, since the cached statement outlives the
        // caller's string.
        rc = sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else {
        rc = sqlite3_bind_null(stmt, index);
      }
      if (rc != SQLITE_OK) return fail(rc);
    }
    SqlResult result;
    const int columns = sqlite3_column_count(stmt);
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // The message is taken before the reset, which could replace it.
        auto error = fail(rc);
        sqlite3_reset(stmt);
        return error;
      }
      auto& row = result.rows.emplace_back();
      row.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          // Fetch the text first: it converts a number in place (42 becomes "42"), and the byte
          // count then measures that text.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
        }
      }
    }
    result.changes = sqlite3_changes(db_);
    // Without this, an idle cached statement could keep its read lock.
    sqlite3_reset(stmt);
    retryable_ = false;
    return result;
  }

  sqlite3* db_;
  // Keyed by exact SQL text and kept until destruction, so values belong in parameters, not in the
  // text.
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
  bool retryable_ = false;
};

// Another process (a second instance, the admin command) holds the lock: look again every
// millisecond for ten seconds. SQLite's own timeout backs off to 100 ms naps, which leaves a
// waiter asleep long after the lock is free.
int waitWhileBusy(void*, int attempts) {
  // Ten naps of 0.1 ms, then 9990 of 1 ms; returning 0 makes SQLite give up with SQLITE_BUSY.
  if (attempts >= 10000) return 0;
  std::this_thread::sleep_for(attempts < 10 ? std::chrono::microseconds(100)
                                            : std::chrono::microseconds(1000));
  return 1;
}

}  // namespace

base::Expected<std::unique_ptr<SqlConnection>> openSqlite(const std::string& file) {
  sqlite3* db = nullptr;
  // NOMUTEX drops SQLite's own locking, so two threads must not use this connection at once.
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still yield a handle, which holds the message and must be closed.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return base::Error{"cannot open SQLite file '" + file + "': " + message};
  }
  auto connection = std::make_unique<SqliteConnection>(db);
  sqlite3_busy_handler(db, waitWhileBusy, nullptr);
  // WAL lets readers run beside the one writer; FULL makes every commit reach the disk
  // before the answer goes out.
  auto pragmas = connection->script(
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  if (!pragmas)
    return base::Error{"cannot set up SQLite file '" + file + "': " + pragmas.error().message};
  return std::unique_ptr<SqlConnection>(std::move(connection));
}

}  // namespace server
