// `tugra-save backups` and `tugra-save restore`, on the rolling backups the game makes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/SaveBackups.h"
#include "platform/SqliteKeyValueStore.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/tugra-save/Command.h"
#include "tools/tugra-save/SaveFolder.h"

namespace tugra_save {
namespace {

using platform::SqliteKeyValueStore;
using testing::ReadBytes;
using testing::RunProgram;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteBytes;

// Backup i is made i days after this time, so the first is dated 2025-01-02 and the second
// 2025-01-03, which gives the file names the tests expect.
constexpr std::int64_t kStart = 1735689600;  // 2025-01-01 00:00:00 UTC

// An absent key gives "(none)" and a save that does not open gives its error message, so a failed
// comparison shows the reason. The store is closed again on return, which leaves the save free for
// the tool.
std::string GoldIn(const std::filesystem::path& folder) {
  auto store = SqliteKeyValueStore::Open(SaveFileIn(folder));
  return store ? (*store)->GetString("gold", "(none)") : store.error().message;
}

class BackupsTest : public ::testing::Test {
 protected:
  // Backups with gold "1" and "2" a day apart (the second one then damaged when asked), and
  // the save at gold "3".
  void MakeSaveWithBackups(bool damageNewest) {
    auto store = SqliteKeyValueStore::Open(SaveFileIn(folder_.Path()));
    ASSERT_TRUE(store) << store.error().message;
    for (int i = 1; i <= 3; ++i) {
      (*store)->SetString("gold", std::to_string(i));
      // The value is flushed before the backup is made, so that backup i holds gold i. The third
      // round writes gold "3" and makes no backup, leaving the save newer than both.
      ASSERT_TRUE((*store)->Flush());
      if (i < 3) {
        ASSERT_TRUE(platform::BackUp(**store, kStart + i * 86400));
      }
    }
    if (damageNewest) {
      const auto newest = folder_ / "save.db.backup-20250103-000000";
      std::string bytes = ReadBytes(newest);
      // Overwrites 64 bytes in place, so the file keeps its length, and its start with the SQLite
      // header stays whole. The damage is thus found only by checking the contents. The file must
      // be at least 4096 bytes long, or replace throws.
      bytes.replace(4096, 64, std::string(64, '#'));
      WriteBytes(newest, bytes);
    }
  }

  TempFolder folder_;
};

TEST_F(BackupsTest, BackupsListsEachWithItsNumberDateAndCheck) {
  MakeSaveWithBackups(/*damageNewest=*/true);
  const testing::Outcome listed = RunTool({"backups", folder_.Path().string()});
  // A damaged backup is reported on its own line and does not make the listing fail.
  ASSERT_EQ(listed.status, 0) << listed.err;
  // Numbers count from the newest backup, so the older, undamaged one of January 2 is number 2.
  const std::string sound = "2\t2025-01-02 00:00:00 UTC\tsave.db.backup-20250102-000000\t1 keys\n";
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\n') + 1), "# n\tmade\tfile\tcheck\n");
  EXPECT_NE(listed.out.find("1\t2025-01-03 00:00:00 UTC\tsave.db.backup-20250103-000000\t"
                            "damaged: save file"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find(sound), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("# 2 backups; the game keeps the newest 7, one a day\n"),
            std::string::npos)
      << listed.out;

  // A folder with no save and no backups is an ordinary case that lists nothing and still exits
  // with 0.
  TempFolder empty;
  const testing::Outcome none = RunTool({"backups", empty.Path().string()});
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("# 0 backups"), std::string::npos) << none.out;
}

TEST_F(BackupsTest, RestoreBacksTheSaveUpFirstAndRefusesADamagedBackup) {
  MakeSaveWithBackups(/*damageNewest=*/true);
  const std::string before = ReadBytes(SaveFileIn(folder_.Path()));
  const testing::Outcome refused = RunTool({"restore", folder_.Path().string(), "1"});
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_NE(refused.err.find("backup 1 cannot be restored"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("nothing was changed"), std::string::npos) << refused.err;
  // The comparison is wrapped in EXPECT_TRUE so that a failure does not print two whole database
  // files.
  EXPECT_TRUE(ReadBytes(SaveFileIn(folder_.Path())) == before);

  TempFolder scratch;
  const testing::Outcome restored = RunProgram(scratch, {"restore", folder_.Path().string(), "2"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  // Number 2 is the older backup, made while gold was "1".
  EXPECT_EQ(GoldIn(folder_.Path()), "1");
  EXPECT_NE(restored.err.find("the save it replaced is kept as the backup"), std::string::npos)
      << restored.err;
  const auto backups = platform::ListBackups(SaveFileIn(folder_.Path()));
  // The two earlier backups are joined by one of the save that was replaced. It is the most
  // recent, so it comes first in the list.
  ASSERT_EQ(backups.size(), 3u);
  auto previous = SqliteKeyValueStore::Check(backups[0].file);
  ASSERT_TRUE(previous) << previous.error().message;
  TempFolder look;
  // GoldIn expects the save's usual file name, so the backup is copied under that name into a
  // folder of its own, and the backup itself is not opened.
  std::filesystem::copy_file(backups[0].file, SaveFileIn(look.Path()));
  EXPECT_EQ(GoldIn(look.Path()), "3") << "the save before the restore";
}

TEST_F(BackupsTest, RestoreWaitsUntilTheGameHasQuit) {
  MakeSaveWithBackups(/*damageNewest=*/false);
  auto opened = SqliteKeyValueStore::Open(SaveFileIn(folder_.Path()));
  ASSERT_TRUE(opened);
  // Holding the store open plays the part of the running game, whose hold on the save makes the
  // restore refuse.
  std::unique_ptr<SqliteKeyValueStore> running = std::move(opened).value();
  const testing::Outcome refused = RunTool({"restore", folder_.Path().string(), "1"});
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_NE(refused.err.find("in use by another running copy of the game"), std::string::npos)
      << refused.err;
  // The count is still 2, so the refusal came before any backup of the current save was added.
  EXPECT_EQ(platform::ListBackups(SaveFileIn(folder_.Path())).size(), 2u);
  running.reset();
  ASSERT_EQ(RunTool({"restore", folder_.Path().string(), "1"}).status, 0);
  // Number 1 means the newest backup as listed before the command ran, with gold "2", and not the
  // backup of gold "3" that the restore itself adds.
  EXPECT_EQ(GoldIn(folder_.Path()), "2");
}

}  // namespace
}  // namespace tugra_save
