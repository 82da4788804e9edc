/*
 * Tests the store against real files: what a reopen finds, what a failed flush leaves, which files
 * are refused, and who may hold a save. The tests build a file in a temporary folder through the
 * store, raw bytes or plain SQL, then open it and compare values, error texts and file bytes.
 * Closing matters throughout: it frees the lock and merges the "-wal" log into the main file, so a
 * save is closed before its bytes are damaged or it is opened again. Where a log itself is needed,
 * it is copied while the store is still open.
 */
#include "platform/SqliteKeyValueStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/SaveFiles.h"
#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::OpenOrFail;
using testing::ReadBytes;
using testing::RunSql;
using testing::TempFolder;
using testing::WriteBytes;

TEST(SqliteKeyValueStore, ReopenFindsFlushedValuesButNotLaterWrites) {
  TempFolder folder;
  const auto path = folder / "save.db";
  {
    // The block closes this store before the reopen below, which the lock would otherwise refuse.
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
  // The deletion was never flushed, so the key is back with its flushed value.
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
  // Holds the limit for the life of the object. It applies to the whole process, so keep the scope
  // as small as the one write that should fail.
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of killing the test
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Starting from a copy keeps the hard limit. Only the soft limit is lowered, because a process
    // without privileges may raise that one again but not a lowered hard limit.
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit goes back first and the signal handler second, so no write can meet the low limit
  // while SIGXFSZ would kill the process again.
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
    // 2 MiB, eight times the 256 KiB limit set below, so this flush cannot fit whatever else the
    // file holds.
    const std::string snapshot(2 << 20, 'S');
    {
      auto store = OpenOrFail(path);
      ASSERT_TRUE(store);
      store->SetString("gold", "100");
      store->SetInt("key", 20);
      ASSERT_TRUE(store->Flush());

      // The failing flush mixes a changed, a deleted and a new key, so a partly applied one would
      // show in the checks after the reopen.
      store->SetString("gold", "50");
      store->DeleteKey("key");
      store->SetString("GAME_DATA_MATT", snapshot);
      {
        // Ends with the inner block, so the retry below runs without the limit.
        FileSizeLimit diskFull(256 * 1024);
        base::Status flushed = store->Flush();
        ASSERT_FALSE(flushed);
        EXPECT_THAT(flushed.error().message, HasSubstr(path.string()));
        EXPECT_THAT(flushed.error().message, HasSubstr("could not be saved"));
      }
      EXPECT_TRUE(store->HasPendingWrites());
      // Reads still answer from the unsaved state: the failure neither rolls the game back nor
      // loses the deletion.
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
      // EXPECT_TRUE rather than EXPECT_EQ, so that a failure does not print two texts of 2 MiB.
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

  // Both stores belong to this one process, so the lock has to work between two opens in a process
  // as well as between two games.
  auto second = SqliteKeyValueStore::Open(path);
  ASSERT_FALSE(second);
  EXPECT_THAT(second.error().message, HasSubstr(path.string()));
  EXPECT_THAT(second.error().message, HasSubstr("in use by another running copy of the game"));

  // The refused open must not have disturbed the first store or its lock.
  ASSERT_TRUE(first->Flush());
  first.reset();
  auto third = OpenOrFail(path);  // free again once the first game has closed
  ASSERT_TRUE(third);
  EXPECT_EQ(third->GetInt("VIP"), 1);
}

TEST(SqliteKeyValueStore, AFileInAMissingFolderIsReported) {
  TempFolder folder;
  // Only the temporary folder exists, not the one inside it.
  const auto path = folder / "no-such-folder" / "save.db";
  auto store = SqliteKeyValueStore::Open(path);
  ASSERT_FALSE(store);
  EXPECT_THAT(store.error().message, HasSubstr(path.string()));
}

// A save made by the store itself, flushed and closed, for the cases that damage one.
void MakeSave(const std::filesystem::path& path) {
  // A failed ASSERT here returns from this helper only, not from the test that called it. Callers
  // that go on to damage the file check that it is not empty.
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  store->SetString("gold", "123");
  // 65536 bytes take at least 16 pages of 4096, so the file is large enough to be halved or to
  // lose one page in the middle.
  store->SetString("GAME_DATA_MATT", std::string(64 * 1024, 'x'));
  // With the two strings this makes 202 keys. Later cases change k1 and k5 by name and count the
  // rest.
  for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
  ASSERT_TRUE(store->Flush());
}

// The same size and seed give the same bytes on every run, so a failing case can be repeated. The
// cast keeps the low byte of each random number.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Every case must fail for its own reason, which is why part of the error text is checked and not
// just the refusal. The file must also be the same, byte for byte, after the attempt.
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
         // An SQLite header has 100 bytes, so 60 bytes cut it short, as do the 16 bytes of the
         // text file above. The random file is long enough and fails on its content instead.
         WriteBytes(path, ReadBytes(path).substr(0, 60));
       },
       "too short"},
      {"half of a save",
       [](const auto& path) {
         MakeSave(path);
         std::string bytes = ReadBytes(path);
         // The header survives in the first half, so the file still looks like a save until its
         // pages are checked.
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
       },
       "is damaged"},
      {"a save with a page overwritten",
       [](const auto& path) {
         MakeSave(path);
         std::string bytes = ReadBytes(path);
         // Replaces exactly the second page, bytes 4096 to 8191. The first page with the header
         // stays good.
         bytes.replace(4096, 4096, RandomBytes(4096, 2));
         WriteBytes(path, bytes);
       },
       "is damaged"},
      {"a damaged save with a log of later flushes beside it",
       [](const auto& path) {
         // As a killed game leaves it: the last flush is still only in "-wal". Opening must
         // not copy that log into a file it refuses.
         const auto original = path.parent_path() / "original.db";
         // Built under another name in the same folder, so that the copies made at the tested path
         // have no open store behind them.
         MakeSave(original);
         auto store = OpenOrFail(original);
         ASSERT_TRUE(store);
         store->SetString("gold", "456");
         ASSERT_TRUE(store->Flush());
         // Read while the store is open: the main file holds what MakeSave closed, and gold "456"
         // is only in the log.
         std::string bytes = ReadBytes(original);
         // Rounds the middle of the file down to a page start. For 102400 bytes: 51200 / 4096 is
         // 12, and 12 * 4096 is 49152.
         bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, RandomBytes(4096, 3));
         WriteBytes(path, bytes);
         // Copied before the store goes out of scope, because closing merges the log and would
         // leave nothing to copy.
         WriteBytes(path.string() + "-wal", ReadBytes(original.string() + "-wal"));
       },
       "is damaged"},
      {"another program's database",
       [](const auto& path) {
         // A sound database, but without the application id that marks a save.
         RunSql(path,
                "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users VALUES (1, 'kim');");
       },
       "another program"},
      {"our id with another table layout",
       [](const auto& path) {
         // The id and version are right, so only a look at the columns can tell that this table is
         // not the expected one.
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
         // Runs after MakeSave has closed its store. Only the version number changes; the contents
         // stay valid.
         RunSql(path, "PRAGMA user_version = 2;");
       },
       "newer version of the game"},
      {"a value that does not match its type",
       [](const auto& path) {
         MakeSave(path);
         // The row keeps its key but pairs type 1 with a text. Unlike an unknown type code, which
         // costs one row, this refuses the whole file.
         RunSql(path, "UPDATE kv SET type = 1, value = 'x' WHERE key = 'gold';");
       },
       "does not match its type"},
      {"an int out of range",
       [](const auto& path) {
         MakeSave(path);
         // 4294967296 is 2^32. Cut to 32 bits it would be 0, so a store that did not check the
         // range would load a wrong number without a word.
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
    // An empty file would count as a new save, and a case that failed to build its file would go
    // unnoticed.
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

// The offset of `text` within page `page` (1-based) of a closed save.
std::size_t FindInPage(const std::string& bytes, int page, int pageSize, const std::string& text) {
  // Page 2 with 4096 bytes a page starts at 1 * 4096. The search runs on to the end of the file,
  // so a hit at 8192 or later is rejected as lying on another page.
  const std::size_t at = bytes.find(text, static_cast<std::size_t>(page - 1) * pageSize);
  if (at == std::string::npos || at >= static_cast<std::size_t>(page) * pageSize) {
    ADD_FAILURE() << "\"" << text << "\" is not on page " << page;
    return std::string::npos;
  }
  return at;
}

// Asks SQLite's own schema table where a table or index begins. It returns 0 when the name is not
// found, and FindInPage then reports a failure, since no page has that number.
int RootPage(const std::filesystem::path& path, const char* name) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &statement,
                     nullptr);
  // SQLITE_STATIC makes no copy of the name, which is fine here because it outlives the statement.
  sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
  const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  // Must come before the close: sqlite3_close refuses a connection that still has an open
  // statement.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return page;
}

// One letter of a key damaged where it is stored: in its row, or in the key index. Either
// way a start would read the key as missing and write it again beside the damaged one.
TEST(SqliteKeyValueStore, AKeyDamagedByOneByteInItsRowOrItsIndexIsRefused) {
  // The second name is the index SQLite creates by itself for the primary key. It stores its own
  // copy of each key, so row and index can disagree.
  for (const char* where : {"kv", "sqlite_autoindex_kv_1"}) {
    SCOPED_TRACE(where);
    TempFolder folder;
    const auto path = folder / "save.db";
    {
      auto store = OpenOrFail(path);
      ASSERT_TRUE(store);
      store->SetString("gold", "156");
      store->SetInt("key", 20);
      store->SetString("NamePickUserName", "투그라");
      ASSERT_TRUE(store->Flush());
    }
    // If the rows were still in the log, the page edited below would not be the one that counts.
    ASSERT_FALSE(std::filesystem::exists(folder / "save.db-wal")) << "closing merges the log";
    std::string bytes = ReadBytes(path);
    // Three short entries fit on one page, so the root page of the table or index holds the key
    // itself.
    const std::size_t at = FindInPage(bytes, RootPage(path, where), 4096, "gold");
    ASSERT_NE(at, std::string::npos);
    // The length stays the same, so the page is still well formed. Only comparing the row with its
    // index entry reveals the change.
    bytes[at] = 'h';  // "gold" becomes "hold"
    WriteBytes(path, bytes);

    auto store = SqliteKeyValueStore::Open(path);
    ASSERT_FALSE(store) << "the damaged save was accepted";
    EXPECT_THAT(store.error().message, HasSubstr("is damaged"));
    EXPECT_THAT(store.error().message, HasSubstr("left unchanged"));
    EXPECT_TRUE(ReadBytes(path) == bytes);
  }
}

// Runs `open` in a child process as a user without the rights of the files' owner (root
// passes every permission check, so the test drops to "nobody" when it runs as root), and
// returns what the child's open said.
std::string OpenAsAnotherUser(const std::function<std::string()>& open) {
  // Carries the child's answer back, since a string made in another process cannot be returned.
  int channel[2];
  if (pipe(channel) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The group is dropped first, because after setuid the process no longer has the right to
    // change it. When not run as root the user stays the same, and the permissions set by the
    // cases bind the owner too.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const std::string said = open();
    if (write(channel[1], said.data(), said.size()) < 0) _exit(3);
    // _exit skips the destructors and exit handlers the child inherited, so it does not remove the
    // parent's temporary folder.
    _exit(0);
  }
  // The parent must close its copy of the write end, or the read loop would never see the end of
  // the data.
  close(channel[1]);
  std::string said;
  char buffer[512];
  ssize_t got;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) said.append(buffer, got);
  close(channel[0]);
  int status = 0;
  // Waits only after the pipe is drained, so a child with a long message cannot block on a full
  // pipe while the parent waits for it.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return said;
}

// Refused at the open, before any play, and said to be read-only rather than damaged.
TEST(SqliteKeyValueStore, ASaveThatCannotBeWrittenIsRefusedAtOnceAsReadOnly) {
  // Each case takes away one way of writing, and the error must name that one.
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> make;  // after the save is made
    const char* why;
  };
  const std::vector<Case> cases = {
      {"a read-only file",
       [](const TempFolder& folder) { ::chmod((folder / "save.db").c_str(), 0444); },
       "Permission denied"},
      {"a read-only folder, with the lock file of an older version in it",
       [](const TempFolder& folder) {
         // The folder loses its write permission but save.db keeps its own, so a check of the file
         // alone would pass.
         WriteBytes(folder / "save.db.lock", "");
         ::chmod(folder.Path().c_str(), 0555);
       },
       "its folder"},
      {"a header that lets SQLite only read the file",
       [](const TempFolder& folder) {
         std::string bytes = ReadBytes(folder / "save.db");
         // Only the write version is raised. Byte 19, the read version, stays as it was, so SQLite
         // can still read the file but not write it.
         bytes[18] = 3;  // file format write version
         WriteBytes(folder / "save.db", bytes);
       },
       "write version 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto path = folder / "save.db";
    {
      auto store = OpenOrFail(path);
      ASSERT_TRUE(store);
      store->SetString("gold", "100");
      ASSERT_TRUE(store->Flush());
    }
    ::chmod(folder.Path().c_str(), 0777);
    ::chmod(path.c_str(), 0666);
    // The permissions were opened to everyone just before, so whatever stops the other user comes
    // from this case.
    c.make(folder);
    const std::string before = ReadBytes(path);
    const std::string said = OpenAsAnotherUser([&] {
      // Runs in the child. The store opens and closes there, and only the text travels back.
      auto store = SqliteKeyValueStore::Open(path);
      return store ? std::string("opened") : store.error().message;
    });
    EXPECT_THAT(said, HasSubstr("is read-only"));
    EXPECT_THAT(said, HasSubstr(c.why));
    EXPECT_THAT(said, ::testing::Not(HasSubstr("damaged")));
    EXPECT_TRUE(ReadBytes(path) == before);
    ::chmod(folder.Path().c_str(), 0700);  // so the folder can be removed
  }
}

// The lock follows the file: a symlink or a hard link from another folder is the same
// save, and only one game at a time plays it.
TEST(SqliteKeyValueStore, TwoPathsToOneFileCannotBothOpenIt) {
  // A symlink is a path that leads to the file, while a hard link is a second, equal name for it.
  // Comparing resolved paths would catch the first but not the second.
  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "hard link" : "symlink");
    TempFolder home;
    TempFolder other;
    const auto path = home / "save.db";
    const auto alias = other / "save.db";
    {
      auto store = OpenOrFail(path);
      ASSERT_TRUE(store);
      store->SetString("gold", "156");
      ASSERT_TRUE(store->Flush());
    }
    if (hardLink) {
      std::filesystem::create_hard_link(path, alias);
    } else {
      std::filesystem::create_symlink(path, alias);
    }
    // Tries both orders, so the lock cannot depend on which name was used first.
    for (const bool aliasFirst : {false, true}) {
      // Declared before the store, so it outlives the callback that refers to it.
      std::vector<std::string> logged;
      auto first = SqliteKeyValueStore::Open(
          aliasFirst ? alias : path, [&](std::string_view line) { logged.emplace_back(line); });
      ASSERT_TRUE(first) << first.error().message;
      auto second = SqliteKeyValueStore::Open(aliasFirst ? path : alias);
      ASSERT_FALSE(second) << "two games on one save";
      EXPECT_THAT(second.error().message, HasSubstr("in use by another running copy of the game"));
      EXPECT_EQ((*first)->GetString("gold"), "156");
      // SQLite names the log after the path it opens, so one file under two hard links can end up
      // with two logs. A symlink must stay silent.
      EXPECT_EQ(!logged.empty(), hardLink) << "a hard link is worth a warning";
    }
  }
}

// A save folder may link its save.db to a file elsewhere: the new save is made where the link
// leads, and the link stays.
TEST(SqliteKeyValueStore, ANewSaveBehindASymlinkIsMadeWhereTheLinkLeads) {
  // Both kinds of new save have to follow the link: a missing file and one of zero bytes.
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty file behind the link" : "nothing behind the link");
    TempFolder home;
    TempFolder elsewhere;
    const auto target = elsewhere / "real.db";
    if (empty) WriteBytes(target, "");
    // The link may point at nothing; creating it does not need the target.
    std::filesystem::create_symlink(target, home / "save.db");
    {
      auto store = OpenOrFail(home / "save.db");
      ASSERT_TRUE(store);
      store->SetString("gold", "3");
      ASSERT_TRUE(store->Flush());
    }
    // Putting a finished file in place of the link itself would fail here and leave the target
    // without the save.
    EXPECT_TRUE(std::filesystem::is_symlink(home / "save.db"));
    // Opened by its real path, without the link, to show where the data went.
    auto store = OpenOrFail(target);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("gold"), "3");
  }
}

TEST(SqliteKeyValueStore, AnUnknownTypeCodeCostsOnlyItsRow) {
  TempFolder folder;
  const auto path = folder / "save.db";
  MakeSave(path);
  // Neither 7 nor the text 'x' is a known type code. The values themselves are left as they were.
  RunSql(path,
         "UPDATE kv SET type = 7 WHERE key = 'gold';"
         "UPDATE kv SET type = 'x' WHERE key = 'k5';");
  std::vector<std::string> logged;
  {
    auto store =
        SqliteKeyValueStore::Open(path, [&](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(store) << store.error().message;
    EXPECT_FALSE((*store)->HasKey("gold"));
    EXPECT_FALSE((*store)->HasKey("k5"));
    EXPECT_EQ((*store)->GetInt("k6"), 6);
    // 202 keys less the two that could not be read.
    EXPECT_EQ((*store)->Entries().size(), 200u);  // of 202 keys
    ASSERT_EQ(logged.size(), 2u);
    // The two lines are joined before the search, so the test does not depend on the order in
    // which the rows are read.
    EXPECT_THAT(logged[0] + logged[1], HasSubstr("'gold' has the type code 7"));
    EXPECT_THAT(logged[0] + logged[1], HasSubstr("'k5' has the type code x"));
    // Writing the key replaces the row it could not read.
    (*store)->SetString("gold", "10");
    ASSERT_TRUE((*store)->Flush());
  }
  auto store = OpenOrFail(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("gold"), "10");
  // Nobody wrote k5 again, so it is still unreadable after a flush and a reopen.
  EXPECT_FALSE(store->HasKey("k5"));
}

// A log or journal beside a missing or empty save belongs to no file that is there: a new
// save at that name must not replay it.
TEST(SqliteKeyValueStore, TheLogsOfAMissingOrEmptySaveAreNotReplayedIntoTheNewOne) {
  // Supplies a genuine log with a committed value. Random bytes would prove little, as SQLite
  // ignores a log that is not valid.
  TempFolder donor;
  const auto donorPath = donor / "save.db";
  std::string wal;
  {
    auto store = OpenOrFail(donorPath);
    ASSERT_TRUE(store);
    store->SetString("gold", "999");
    ASSERT_TRUE(store->Flush());
    wal = ReadBytes(donor / "save.db-wal");  // copied while the store still has it open
  }
  ASSERT_FALSE(wal.empty());
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "empty save" : "no save");
    TempFolder folder;
    const auto path = folder / "save.db";
    if (emptyFile) WriteBytes(path, "");
    WriteBytes(folder / "save.db-wal", wal);
    // The journal is random, so it only stands for a leftover file; the log beside it is the one
    // with real data.
    WriteBytes(folder / "save.db-journal", RandomBytes(2048, 4));
    std::vector<std::string> logged;
    {
      auto store = SqliteKeyValueStore::Open(
          path, [&](std::string_view line) { logged.emplace_back(line); });
      ASSERT_TRUE(store) << store.error().message;
      // A replayed log would show up here as gold "999".
      EXPECT_TRUE((*store)->Entries().empty());
      (*store)->SetInt("key", 20);
      ASSERT_TRUE((*store)->Flush());
    }
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("key"), 20);
    // The log is set aside only when there is no save at all. Beside an empty save no ".orphan"
    // file appears.
    EXPECT_EQ(std::filesystem::exists(folder / "save.db-wal.orphan"), !emptyFile)
        << "a log beside no save is kept aside";
    if (!emptyFile) {
      // Kept byte for byte, so whatever it holds is not lost.
      EXPECT_TRUE(ReadBytes(folder / "save.db-wal.orphan") == wal);
      // Two files were left over, and two lines are logged.
      EXPECT_EQ(logged.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace platform
