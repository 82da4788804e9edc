#include "platform/SqliteKeyValueStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::unique_ptr<SqliteKeyValueStore> OpenOrFail(const std::filesystem::path& path) {
  auto store = SqliteKeyValueStore::Open(path);
  if (!store) {
    ADD_FAILURE() << store.error().message;
    return nullptr;
  }
  return std::move(store).value();
}

// Runs SQL on a file with a plain connection, as another program would.
void RunSql(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(SqliteKeyValueStore, ReopenFindsFlushedValuesButNotLaterWrites) {
  TempFolder folder;
  const auto path = folder / "save.db";
  {
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    store->SetString("gold", "1000");
    store->SetInt("key", 20);
    store->SetFloat("dDiamond", 12.5f);
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingWrites());

    // A crash now would lose these: closing does not flush.
    store->SetString("gold", "999999");
    store->SetInt("ticket", 7);
    store->DeleteKey("key");
    EXPECT_TRUE(store->HasPendingWrites());
  }
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("gold"), "1000");
  EXPECT_EQ(store->GetInt("key"), 20);
  EXPECT_EQ(store->GetFloat("dDiamond"), 12.5f);
  EXPECT_FALSE(store->HasKey("ticket"));
  EXPECT_FALSE(store->HasPendingWrites());
}

TEST(SqliteKeyValueStore, AnEmptyFileIsANewSave) {
  // What a crash during the very first start can leave behind.
  TempFolder folder;
  const auto path = folder / "save.db";
  WriteBytes(path, "");
  {
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("Chara_Lv", 2);
    ASSERT_TRUE(store->Flush());
  }
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Chara_Lv"), 2);
}

// Makes every file this process writes stop growing past `bytes`, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of killing the test
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST(SqliteKeyValueStore, AFailedFlushReportsTheErrorAndKeepsThePendingWrites) {
  // After the failure, the game either saves again later or is closed without a save.
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "retried" : "closed after the failure");
    TempFolder folder;
    const auto path = folder / "save.db";
    const std::string snapshot(2 << 20, 'S');
    {
      auto store = OpenOrFail(path);
      ASSERT_TRUE(store);
      store->SetString("gold", "100");
      store->SetInt("key", 20);
      ASSERT_TRUE(store->Flush());

      store->SetString("gold", "50");
      store->DeleteKey("key");
      store->SetString("GAME_DATA_MATT", snapshot);
      {
        FileSizeLimit diskFull(256 * 1024);
        base::Status flushed = store->Flush();
        ASSERT_FALSE(flushed);
        EXPECT_THAT(flushed.error().message, HasSubstr(path.string()));
        EXPECT_THAT(flushed.error().message, HasSubstr("could not be saved"));
      }
      EXPECT_TRUE(store->HasPendingWrites());
      EXPECT_EQ(store->GetString("gold"), "50");
      EXPECT_FALSE(store->HasKey("key"));
      if (retry) {
        base::Status again = store->Flush();
        ASSERT_TRUE(again) << again.error().message;
        EXPECT_FALSE(store->HasPendingWrites());
      }
    }
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    if (retry) {
      EXPECT_EQ(store->GetString("gold"), "50");
      EXPECT_FALSE(store->HasKey("key"));
      EXPECT_TRUE(store->GetString("GAME_DATA_MATT") == snapshot);
    } else {  // exactly the last flushed state
      EXPECT_EQ(store->GetString("gold"), "100");
      EXPECT_EQ(store->GetInt("key"), 20);
      EXPECT_FALSE(store->HasKey("GAME_DATA_MATT"));
    }
  }
}

TEST(SqliteKeyValueStore, ASecondOpenerGetsALockErrorAndTheFirstKeepsWorking) {
  TempFolder folder;
  const auto path = folder / "save.db";
  auto first = OpenOrFail(path);
  ASSERT_TRUE(first);
  first->SetInt("VIP", 1);

  auto second = SqliteKeyValueStore::Open(path);
  ASSERT_FALSE(second);
  EXPECT_THAT(second.error().message, HasSubstr(path.string()));
  EXPECT_THAT(second.error().message, HasSubstr("in use by another running copy of the game"));

  ASSERT_TRUE(first->Flush());
  first.reset();
  auto third = OpenOrFail(path);  // free again once the first game has closed
  ASSERT_TRUE(third);
  EXPECT_EQ(third->GetInt("VIP"), 1);
}

TEST(SqliteKeyValueStore, AFileInAMissingFolderIsReported) {
  TempFolder folder;
  const auto path = folder / "no-such-folder" / "save.db";
  auto store = SqliteKeyValueStore::Open(path);
  ASSERT_FALSE(store);
  EXPECT_THAT(store.error().message, HasSubstr(path.string()));
}

// A save made by the store itself, flushed and closed, for the cases that damage one.
void MakeSave(const std::filesystem::path& path) {
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  store->SetString("gold", "123");
  store->SetString("GAME_DATA_MATT", std::string(64 * 1024, 'x'));
  for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
  ASSERT_TRUE(store->Flush());
}

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

TEST(SqliteKeyValueStore, AFileThatIsNotAGoodSaveIsRefusedAndLeftUnchanged) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;  // part of the error
  };
  const std::vector<Case> cases = {
      {"random bytes", [](const auto& path) { WriteBytes(path, RandomBytes(8192, 1)); },
       "not an SQLite database"},
      {"a text file", [](const auto& path) { WriteBytes(path, "gold=100\nkey=20\n"); },
       "too short"},
      {"the first bytes of a save",
       [](const auto& path) {
         MakeSave(path);
         WriteBytes(path, ReadBytes(path).substr(0, 60));
       },
       "too short"},
      {"half of a save",
       [](const auto& path) {
         MakeSave(path);
         std::string bytes = ReadBytes(path);
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
       },
       "is damaged"},
      {"a save with a page overwritten",
       [](const auto& path) {
         MakeSave(path);
         std::string bytes = ReadBytes(path);
         bytes.replace(4096, 4096, RandomBytes(4096, 2));
         WriteBytes(path, bytes);
       },
       "is damaged"},
      {"a damaged save with a log of later flushes beside it",
       [](const auto& path) {
         // As a killed game leaves it: the last flush is still only in "-wal". Opening must
         // not copy that log into a file it refuses.
         const auto original = path.parent_path() / "original.db";
         MakeSave(original);
         auto store = OpenOrFail(original);
         ASSERT_TRUE(store);
         store->SetString("gold", "456");
         ASSERT_TRUE(store->Flush());
         std::string bytes = ReadBytes(original);
         bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, RandomBytes(4096, 3));
         WriteBytes(path, bytes);
         WriteBytes(path.string() + "-wal", ReadBytes(original.string() + "-wal"));
       },
       "is damaged"},
      {"another program's database",
       [](const auto& path) {
         RunSql(path,
                "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users VALUES (1, 'kim');");
       },
       "another program"},
      {"our id with another table layout",
       [](const auto& path) {
         RunSql(path,
                "PRAGMA application_id = 1413960257; PRAGMA user_version = 1;"
                "CREATE TABLE kv (k TEXT, v TEXT);");
       },
       "table layout"},
      {"our id without the table",
       [](const auto& path) {
         RunSql(path,
                "PRAGMA application_id = 1413960257; PRAGMA user_version = 1;"
                "CREATE TABLE other (x);");
       },
       "table kv: missing"},
      {"a save of a newer version",
       [](const auto& path) {
         MakeSave(path);
         RunSql(path, "PRAGMA user_version = 2;");
       },
       "newer version of the game"},
      {"a value that does not match its type",
       [](const auto& path) {
         MakeSave(path);
         RunSql(path, "UPDATE kv SET type = 1, value = 'x' WHERE key = 'gold';");
       },
       "does not match its type"},
      {"an int out of range",
       [](const auto& path) {
         MakeSave(path);
         RunSql(path, "UPDATE kv SET value = 4294967296 WHERE key = 'k1';");
       },
       "does not match its type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto path = folder / "save.db";
    c.make(path);
    const std::string before = ReadBytes(path);
    ASSERT_FALSE(before.empty());

    auto store = SqliteKeyValueStore::Open(path);
    ASSERT_FALSE(store);
    EXPECT_THAT(store.error().message, HasSubstr(path.string()));
    EXPECT_THAT(store.error().message, HasSubstr(c.why));
    EXPECT_THAT(store.error().message, HasSubstr("left unchanged"));
    EXPECT_TRUE(ReadBytes(path) == before) << "the file was modified";
    // Refused again the same way: nothing was repaired or replaced behind the player's back.
    auto again = SqliteKeyValueStore::Open(path);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, store.error().message);
  }
}

}  // namespace
}  // namespace platform
