// The save when the process dies at the worst moment: a first start killed at any step of
// its disk writes, a commit killed before it was synced, and what a commit syncs.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/SqliteKeyValueStore.h"
#include "tests/platform/FaultVfs.h"
#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using testing::DiskStep;
using testing::FaultVfs;
using ::testing::HasSubstr;
using testing::TempFolder;

// Runs `body` in a child process; true when the child was killed, false when it finished.
template <class Body>
bool RunChild(Body body) {
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return false;
}

// In the child: kill -9 ourselves at the `n`th disk step.
[[noreturn]] void DieAtStep(int n, const std::filesystem::path& save) {
  int steps = 0;
  FaultVfs vfs([&](DiskStep, std::string_view) {
    if (++steps == n) raise(SIGKILL);
  });
  auto store = SqliteKeyValueStore::Open(save);
  if (!store) _exit(3);
  (*store)->SetInt("Chara_Lv", 2);
  if (!(*store)->Flush()) _exit(4);
  _exit(0);
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    names.push_back(item.path().filename().string());
  }
  return names;
}

// Whatever the moment of the kill, the next start opens a whole save (empty, or with the
// first flush), and nothing half-built stays beside it.
TEST(SqliteKeyValueStoreFault, AFirstStartKilledAtAnyDiskStepStartsCleanlyNextTime) {
  int killedRuns = 0;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("killed at disk step " + std::to_string(step));
    TempFolder folder;
    const auto save = folder / "save.db";
    const bool killed = RunChild([&] { DieAtStep(step, save); });
    std::vector<std::string> logged;
    {
      auto store = SqliteKeyValueStore::Open(
          save, [&](std::string_view line) { logged.emplace_back(line); });
      ASSERT_TRUE(store) << store.error().message;
      const std::int32_t level = (*store)->GetInt("Chara_Lv");
      EXPECT_TRUE(level == 0 || level == 2) << level;
      if (!killed) {
        EXPECT_EQ(level, 2);
      }
      (*store)->SetInt("key", 20);
      ASSERT_TRUE((*store)->Flush());
    }
    for (const std::string& name : FilesIn(folder.Path())) {
      EXPECT_THAT(name, ::testing::Not(HasSubstr(".new-"))) << "left behind";
    }
    auto again = SqliteKeyValueStore::Open(save);
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ((*again)->GetInt("key"), 20);
    if (!killed) break;
    ++killedRuns;
    ASSERT_LT(step, 500) << "the first start never finished";
  }
  EXPECT_GT(killedRuns, 10) << "too few disk steps to prove anything";
}

// The moment of the fault report: the new file written and synced, its journal not yet
// deleted. An older version built the save in place, so SQLite rolls such a file back to
// empty; that must be a new save, said in the log.
TEST(SqliteKeyValueStoreFault, ASaveRolledBackToEmptyIsANewSave) {
  TempFolder folder;
  const auto save = folder / "save.db";
  const bool killed = RunChild([&] {
    FaultVfs vfs([](DiskStep step, std::string_view file) {
      if (step == DiskStep::Delete && file.ends_with("-journal")) raise(SIGKILL);
    });
    sqlite3* db = nullptr;
    sqlite3_open(save.c_str(), &db);
    sqlite3_exec(db,
                 "BEGIN; PRAGMA application_id = 1413960257; PRAGMA user_version = 1;"
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                 " value NOT NULL); COMMIT;",
                 nullptr, nullptr, nullptr);
  });
  ASSERT_TRUE(killed);
  ASSERT_GT(std::filesystem::file_size(save), 0u);
  ASSERT_TRUE(std::filesystem::exists(folder / "save.db-journal"));

  std::vector<std::string> logged;
  {
    auto store =
        SqliteKeyValueStore::Open(save, [&](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(store) << store.error().message;
    EXPECT_TRUE((*store)->Entries().empty());
    (*store)->SetString("gold", "5");
    ASSERT_TRUE((*store)->Flush());
  }
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], HasSubstr("rolled back to empty"));
  auto again = SqliteKeyValueStore::Open(save);
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ((*again)->GetString("gold"), "5");
}

// Flush() does not sync, yet a killed process loses none of it: the commit is in the log
// that the system holds, and the next open reads it from there.
TEST(SqliteKeyValueStoreFault, AFlushWithoutSyncSurvivesAKill) {
  TempFolder folder;
  const auto save = folder / "save.db";
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    auto store = SqliteKeyValueStore::Open(save);
    if (!store) _exit(3);
    (*store)->SetString("gold", "1234");
    (*store)->SetFloat("dDiamond", 5.5f);
    if (!(*store)->Flush()) _exit(4);
    const char done = 1;
    if (write(report[1], &done, 1) != 1) _exit(5);
    pause();  // until the kill
    _exit(6);
  }
  close(report[1]);
  char done = 0;
  ASSERT_EQ(read(report[0], &done, 1), 1);
  close(report[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(std::filesystem::file_size(folder / "save.db-wal"), 0u) << "the commit is in the log";

  auto store = SqliteKeyValueStore::Open(save);
  ASSERT_TRUE(store) << store.error().message;
  EXPECT_EQ((*store)->GetString("gold"), "1234");
  EXPECT_EQ((*store)->GetFloat("dDiamond"), 5.5f);
}

// The syncs of the log file, per kind of commit.
TEST(SqliteKeyValueStoreFault, OnlyADurableFlushSyncsAndItSyncsTheCommitsBefore) {
  TempFolder folder;
  const auto save = folder / "save.db";
  int logSyncs = 0;
  FaultVfs vfs([&](DiskStep step, std::string_view file) {
    if (step == DiskStep::Sync && file.ends_with("-wal")) ++logSyncs;
  });
  auto opened = SqliteKeyValueStore::Open(save);
  ASSERT_TRUE(opened) << opened.error().message;
  SqliteKeyValueStore& store = **opened;
  // The first commit into a new log syncs the log's header, once.
  store.SetString("gold", "0");
  ASSERT_TRUE(store.Flush());

  struct Case {
    const char* what;
    std::function<base::Status()> commit;
    bool synced;
  };
  const std::vector<Case> cases = {
      {"a flush",
       [&] {
         store.SetString("gold", "1");
         return store.Flush();
       },
       false},
      {"another flush",
       [&] {
         store.SetString("gold", "2");
         return store.Flush();
       },
       false},
      {"a durable flush with nothing new (the flushes before it)",
       [&] { return store.FlushDurable(); }, true},
      {"a durable flush with nothing unsynced", [&] { return store.FlushDurable(); }, false},
      {"a durable flush of a purchase",
       [&] {
         store.SetInt("VIP", 1);
         return store.FlushDurable();
       },
       true},
      {"a flush after it",
       [&] {
         store.SetString("gold", "3");
         return store.Flush();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logSyncs = 0;
    base::Status committed = c.commit();
    ASSERT_TRUE(committed) << committed.error().message;
    EXPECT_EQ(logSyncs > 0, c.synced) << logSyncs << " syncs";
  }
}

}  // namespace
}  // namespace platform
