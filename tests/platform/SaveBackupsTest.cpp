/*
 * Checks the daily backups of a save and the restore from them. The tests pass the time in as Unix
 * seconds, so ten days go by at once and file names are predictable. Stores are opened, flushed
 * and backed up; then the listing, newest first, is compared with the expected gold and dates. A
 * restore takes a backup's place in that list, counted from 1, and needs the save closed by then,
 * because a running store holds it.
 */
#include "platform/SaveBackups.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/SqliteKeyValueStore.h"
#include "tests/platform/SaveFiles.h"
#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::OpenOrFail;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr std::int64_t kStart = 1735689600;  // 2025-01-01 00:00:00 UTC
constexpr std::int64_t kDay = kBackupIntervalSeconds;

// Opens the file as a store and closes it again on return, so it must not be called on a save that
// a test still holds open. The two fallback texts tell a missing key from a file that did not
// open.
std::string GoldIn(const std::filesystem::path& save) {
  auto store = OpenOrFail(save);
  return store ? store->GetString("gold", "(none)") : "(cannot open)";
}

// Ten days of starts, some twice a day, with the gold of each day flushed but the store left
// open, as a running game leaves it.
TEST(SaveBackups, OneBackupADayAtAStartAndOnlyTheNewestSevenKept) {
  TempFolder folder;
  const auto save = folder / "save.db";
  auto store = OpenOrFail(save);
  ASSERT_TRUE(store);
  // Success and "a backup was made" are separate answers: the outer result holds the error, the
  // inner optional is empty when no backup was due.
  auto none = KeepDailyBackup(*store, kStart);
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_FALSE(*none) << "a save without keys has nothing to keep";

  for (int day = 0; day < 10; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    store->SetString("gold", std::to_string(day * 100));
    ASSERT_TRUE(store->Flush());
    auto made = KeepDailyBackup(*store, kStart + day * kDay);
    ASSERT_TRUE(made) << made.error().message;
    ASSERT_TRUE(*made) << "the newest backup is a day old";
    EXPECT_FALSE(std::filesystem::exists((*made)->string() + "-wal")) << "a backup is one file";
    // Bytes 18 and 19 of an SQLite header are the write and read versions. 1 means a rollback
    // journal and 2 a write-ahead log, so two ones show a file that is complete without "-wal".
    const std::string header = ReadBytes(**made).substr(18, 2);
    EXPECT_EQ(header, std::string("\x01\x01", 2)) << "a backup needs no log beside it";

    // This later gold must not reach the day's backup: the loop below expects day * 100, not day *
    // 100 + 50.
    store->SetString("gold", std::to_string(day * 100 + 50));
    ASSERT_TRUE(store->Flush());
    // One second short of the interval since the last backup, the latest moment at which none is
    // due.
    auto again = KeepDailyBackup(*store, kStart + day * kDay + kDay - 1);
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again) << "the second start of a day makes none";
  }
  const std::vector<SaveBackup> backups = ListBackups(save);
  ASSERT_EQ(backups.size(), kKeptBackups);
  for (std::size_t i = 0; i < backups.size(); ++i) {
    // The newest comes first and days 0 to 2 are gone: i = 0 is day 9 with gold "900", i = 6 is
    // day 3 with gold "300".
    const int day = 9 - static_cast<int>(i);
    EXPECT_EQ(backups[i].madeUnixSeconds, kStart + day * kDay);
    auto keys = SqliteKeyValueStore::Check(backups[i].file);
    ASSERT_TRUE(keys) << keys.error().message;
    EXPECT_EQ(*keys, 1u);
    EXPECT_EQ(GoldIn(backups[i].file), std::to_string(day * 100)) << backups[i].file;
  }
  EXPECT_EQ(backups.front().file.filename(), "save.db.backup-20250110-000000");

  // A clock turned back by more than a day dates every backup ahead of it: one more is made.
  auto turnedBack = KeepDailyBackup(*store, kStart - 2 * kDay);
  ASSERT_TRUE(turnedBack);
  EXPECT_TRUE(*turnedBack);
  // The extra backup does not raise the count above the limit.
  EXPECT_EQ(ListBackups(save).size(), kKeptBackups);
}

TEST(SaveBackups, ListingKeepsToTheNamesOfBackupsInTheirOrder) {
  TempFolder folder;
  const auto save = folder / "save.db";
  // Three of these eight names count. The others have a trailing "-wal" or ".new-", no date,
  // another save's name, or a date of seven digits.
  for (const char* name : {"save.db.backup-20250102-000000", "save.db.backup-20250102-000000-2",
                           "save.db.backup-20250101-235959", "save.db.backup-20250103-000000-wal",
                           "save.db.backup-20250103-000000.new-AbC123", "save.db.backup-latest",
                           "other.db.backup-20250104-000000", "save.db.backup-2025010-000000"}) {
    WriteBytes(folder / name, "x");
  }
  std::vector<std::string> names;
  for (const SaveBackup& backup : ListBackups(save)) {
    names.push_back(backup.file.filename().string());
  }
  // Within the same second the name with "-2" is the later one, so it is listed before the plain
  // name.
  EXPECT_EQ(names, (std::vector<std::string>{"save.db.backup-20250102-000000-2",
                                             "save.db.backup-20250102-000000",
                                             "save.db.backup-20250101-235959"}));
}

class RestoreTest : public ::testing::Test {
 protected:
  // Two backups (gold "1" then "2"), and the save at gold "3".
  void SetUp() override {
    // The store closes when SetUp ends, which frees the save for the restores in the tests.
    auto store = OpenOrFail(save_);
    ASSERT_TRUE(store);
    for (int i = 1; i <= 3; ++i) {
      store->SetString("gold", std::to_string(i));
      ASSERT_TRUE(store->Flush());
      if (i < 3) {
        ASSERT_TRUE(BackUp(*store, kStart + i * kDay));
      }
    }
  }

  TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  const std::filesystem::path save_ = folder_ / "save.db";
};

TEST_F(RestoreTest, RestoringABackupBacksTheSaveUpFirst) {
  // Number 2 is the older backup, with gold "1". The time lies after both backups, so the copy of
  // the replaced save becomes the newest.
  auto restored = RestoreBackup(save_, 2, kStart + 5 * kDay);
  ASSERT_TRUE(restored) << restored.error().message;
  EXPECT_EQ(GoldIn(save_), "1");
  ASSERT_TRUE(restored->previous);
  EXPECT_EQ(GoldIn(*restored->previous), "3");
  const std::vector<SaveBackup> backups = ListBackups(save_);
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(backups[0].file, *restored->previous);
  EXPECT_EQ(GoldIn(backups[2].file), "1") << "the restored backup stays";

  // The restored save is a save like any other: it plays and flushes.
  auto store = OpenOrFail(save_);
  ASSERT_TRUE(store);
  store->SetString("gold", "7");
  ASSERT_TRUE(store->Flush());
}

TEST_F(RestoreTest, NothingChangesWhenTheRestoreCannotBeDone) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::size_t number;
    const char* why;
  };
  // Lives outside the cases so that the first one can keep the save open during the restore. The
  // reset at the end of each round frees it again.
  std::unique_ptr<SqliteKeyValueStore> running;
  const std::vector<Case> cases = {
      {"a game holds the save", [&] { running = OpenOrFail(save_); }, 1,
       "in use by another running copy of the game"},
      {"the backup is damaged",
       [&] {
         const auto backup = ListBackups(save_)[0].file;
         std::string bytes = ReadBytes(backup);
         // Leaves the first 4096 bytes alone, so the header still looks right and only a check of
         // the contents can find the damage.
         bytes.replace(4096, 100, std::string(100, 'Z'));
         WriteBytes(backup, bytes);
       },
       1, "is damaged"},
      {"no such backup", [] {}, 3, "there is no backup 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    const std::string before = ReadBytes(save_);
    const std::size_t backupsBefore = ListBackups(save_).size();
    auto restored = RestoreBackup(save_, c.number, kStart + 5 * kDay);
    ASSERT_FALSE(restored);
    EXPECT_THAT(restored.error().message, HasSubstr(c.why));
    EXPECT_THAT(restored.error().message, HasSubstr("nothing was changed"));
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(ReadBytes(save_) == before);
    EXPECT_EQ(ListBackups(save_).size(), backupsBefore);
    running.reset();
  }
  EXPECT_EQ(GoldIn(save_), "3");
}

TEST_F(RestoreTest, ADamagedSaveIsKeptAsItWasAndTheBackupTakesItsPlace) {
  std::string damaged = ReadBytes(save_);
  damaged.replace(4096, 100, std::string(100, 'Z'));
  WriteBytes(save_, damaged);
  ASSERT_FALSE(SqliteKeyValueStore::Check(save_));

  auto restored = RestoreBackup(save_, 1, kStart + 5 * kDay);
  ASSERT_TRUE(restored) << restored.error().message;
  // A damaged save cannot become a backup, so previous stays empty and the old file is reported in
  // keptAsItWas, byte for byte.
  EXPECT_FALSE(restored->previous);
  ASSERT_EQ(restored->keptAsItWas.size(), 1u);
  EXPECT_TRUE(ReadBytes(restored->keptAsItWas[0]) == damaged);
  EXPECT_EQ(GoldIn(save_), "2");
  EXPECT_EQ(ListBackups(save_).size(), 2u) << "a damaged save is no backup";
}

}  // namespace
}  // namespace platform
