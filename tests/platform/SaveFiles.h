#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/SqliteKeyValueStore.h"

namespace platform::testing {

// The store at `path`, or nullptr with the reason as a test failure.
inline std::unique_ptr<SqliteKeyValueStore> OpenOrFail(const std::filesystem::path& path) {
  auto store = SqliteKeyValueStore::Open(path);
  if (!store) {
    ADD_FAILURE() << store.error().message;
    return nullptr;
  }
  return std::move(store).value();
}

// Runs SQL on a file with a plain connection, as another program would.
inline void RunSql(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace platform::testing
