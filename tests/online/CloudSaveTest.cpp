// The cloud copy of the save between two save folders of one player, against a real server:
// a save restored in another folder with the keys the snapshot lacks, the question when the
// device is further along, and the quit's upload that never overwrites another device's.
#include <gtest/gtest.h>

#include "core/GPGSsavedPrefList.h"
#include "online/CloudCopy.h"
#include "tests/online/OnlineFixture.h"

namespace online {
namespace {

using testing::OnlineGame;
using testing::OnlineServer;

// A save folder of its own on disk.
struct SaveFolder {
  server::testkit::TempDir dir;
  std::unique_ptr<platform::SqliteKeyValueStore> store;
  SaveFolder() {
    auto opened = platform::SqliteKeyValueStore::Open(dir.path() / "save.db");
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
    if (opened) store = std::move(opened).value();
  }
};

void Progress(platform::KeyValueStore& store, float hits, int floor) {
  store.SetString("gold", "12345");
  store.SetInt("key", 33);
  store.SetFloat("Mat_Mattzip_Hit", hits);
  store.SetInt("MaxGet_MuganTop2", floor);
  // Kept by the extra record, not by the snapshot.
  store.SetInt("Pet_PVP_Speed_Lv", 4);
  store.SetString("Booster_AUTO", "20250101123000");
}

bool Save(OnlineGame& game) {
  game.nanoo().OpenCloud();
  return game.Tap("StorageSaveBtn") && game.Says(PlayNANOOExample::kSaved);
}

std::int64_t CloudVersion(OnlineServer& server, const std::string& playFabId) {
  auto direct = server.Direct();
  auto value = direct->loadValue(playFabId, std::string(kCloudSaveKey), false);
  return value && *value ? (*value)->version : 0;
}

TEST(CloudSave, ASaveOfOneFolderIsRestoredInAnother) {
  OnlineServer server;
  const std::string player = testing::SecretId(10);
  SaveFolder first;
  Progress(*first.store, 3000.0f, 12);
  OnlineGame saving(server.baseUrl(), player, "구름", first.store.get());
  ASSERT_TRUE(saving.Start());
  ASSERT_TRUE(saving.Tap("OnlineBtn"));
  ASSERT_TRUE(saving.Tap("CloudBtn"));
  ASSERT_TRUE(saving.Tap("StorageSaveBtn"));
  ASSERT_TRUE(saving.Says(PlayNANOOExample::kSaved));
  EXPECT_EQ(saving.prefs().CloudSaveVersion(), 1);
  const std::string savedAt = saving.prefs().CloudSyncMs();
  EXPECT_NE(savedAt, "0");

  SaveFolder second;
  OnlineGame loading(server.baseUrl(), player, "구름", second.store.get());
  ASSERT_TRUE(loading.Start());
  loading.nanoo().OpenCloud();
  ASSERT_TRUE(loading.Tap("StorageLoadBtn"));
  // The restore reloads the scene on the cloud's save.
  ASSERT_TRUE(loading.RunUntil([&] { return loading.store().GetString("gold") == "12345"; }));
  platform::KeyValueStore& store = loading.store();
  EXPECT_EQ(store.GetInt("key"), 33);
  EXPECT_EQ(store.GetInt("MaxGet_MuganTop2"), 12);
  EXPECT_FLOAT_EQ(store.GetFloat("Mat_Mattzip_Hit"), 3000.0f);
  EXPECT_EQ(store.GetInt("Pet_PVP_Speed_Lv"), 4);
  EXPECT_EQ(store.GetString("Booster_AUTO"), "20250101123000");
  EXPECT_EQ(store.GetInt("CloudSaveVersion"), 1);
  EXPECT_EQ(store.GetString("CloudSyncMs"), savedAt);
  // What the folder held before is kept, whole, as a snapshot tugra-save can import.
  auto backup = core::DecodeSnapshot(store.GetString(core::kKeptSnapshotKey));
  ASSERT_TRUE(backup) << (backup ? "" : backup.error().message);
  EXPECT_EQ(backup->front().cloudTmpForGPGS_021, "0");
  ASSERT_TRUE(loading.RunUntil([&] { return !loading.OverlayShown(); }));
  // The reloaded scene's managers are the player's again.
  ASSERT_TRUE(loading.RunUntil([&] { return loading.nanoo().identified(); }));
}

TEST(CloudSave, TheDeviceFurtherAlongIsAskedFirstAndKeepsItsSaveOnCancel) {
  OnlineServer server;
  const std::string player = testing::SecretId(11);
  SaveFolder first;
  Progress(*first.store, 100.0f, 3);
  OnlineGame saving(server.baseUrl(), player, "앞선", first.store.get());
  ASSERT_TRUE(saving.Start());
  ASSERT_TRUE(Save(saving));

  struct Case {
    const char* name;
    float hits;
    int floor;
    bool newerSync;  // this device saved or loaded a newer copy than the cloud holds
  };
  for (const Case c :
       {Case{"tougher", 9000.0f, 1, false}, Case{"higher in the tower", 0.0f, 40, false},
        Case{"synced later", 0.0f, 1, true}}) {
    SCOPED_TRACE(c.name);
    SaveFolder other;
    other.store->SetFloat("Mat_Mattzip_Hit", c.hits);
    other.store->SetInt("MaxGet_MuganTop2", c.floor);
    other.store->SetString("gold", "7");
    if (c.newerSync) other.store->SetString("CloudSyncMs", "253402300000000");
    OnlineGame game(server.baseUrl(), player, "앞선", other.store.get());
    ASSERT_TRUE(game.Start());
    game.nanoo().OpenCloud();
    ASSERT_TRUE(game.Tap("StorageLoadBtn"));
    ASSERT_TRUE(game.RunUntil([&] { return game.run.harness.IsActive("CloudConflictPop"); }));
    const std::string question = game.run.harness.Text("ConflictText");
    EXPECT_NE(question.find("클라우드 데이터"), std::string::npos) << question;
    EXPECT_NE(question.find("이 기기의 데이터"), std::string::npos) << question;
    EXPECT_FALSE(game.OverlayShown());
    EXPECT_EQ(game.store().GetString("gold"), "7") << "nothing is written before the answer";
    ASSERT_TRUE(game.Tap("ConflictCancelBtn"));
    EXPECT_FALSE(game.run.harness.IsActive("CloudConflictPop"));
    for (int frame = 0; frame < 30; ++frame) game.run.harness.Step();
    EXPECT_EQ(game.store().GetString("gold"), "7");
    EXPECT_FALSE(game.store().HasKey(core::kKeptSnapshotKey));

    // Asked again, the player takes the cloud's save.
    ASSERT_TRUE(game.Tap("StorageLoadBtn"));
    ASSERT_TRUE(game.RunUntil([&] { return game.run.harness.IsActive("CloudConflictPop"); }));
    ASSERT_TRUE(game.Tap("ConflictLoadBtn"));
    ASSERT_TRUE(game.RunUntil([&] { return game.store().GetString("gold") == "12345"; }));
    EXPECT_TRUE(game.store().HasKey(core::kKeptSnapshotKey));
  }
}

TEST(CloudSave, TheQuitUploadNeverReplacesACopyAnotherDeviceSaved) {
  OnlineServer server;
  const std::string player = testing::SecretId(12);
  SaveFolder phone;
  SaveFolder tablet;
  OnlineGame a(server.baseUrl(), player, "둘", phone.store.get());
  OnlineGame b(server.baseUrl(), player, "둘", tablet.store.get());
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  const std::string playFabId = a.pvp().myPlayFabId;

  // Nothing in the cloud yet: the quit of a device that never saved puts its copy there.
  a.run.harness.game().Quit();
  ASSERT_TRUE(a.RunUntil([&] { return a.prefs().CloudSaveVersion() == 1; }));
  EXPECT_EQ(CloudVersion(server, playFabId), 1);

  // The tablet never saved or loaded that copy: its quit leaves it alone.
  b.run.harness.game().Quit();
  ASSERT_TRUE(b.RunUntil([&] { return b.run.harness.Logged("saved elsewhere; kept"); }));
  EXPECT_EQ(CloudVersion(server, playFabId), 1);
  EXPECT_EQ(b.prefs().CloudSaveVersion(), 0);

  // Saved by hand on the tablet, the copy is its own; then the phone's quit is refused and
  // the tablet's goes through.
  ASSERT_TRUE(Save(b));
  EXPECT_EQ(CloudVersion(server, playFabId), 2);
  a.run.harness.ClearLogs();
  a.run.harness.game().Quit();
  ASSERT_TRUE(a.RunUntil([&] { return a.run.harness.Logged("saved elsewhere; kept"); }));
  EXPECT_EQ(CloudVersion(server, playFabId), 2);
  b.run.harness.game().Quit();
  ASSERT_TRUE(b.RunUntil([&] { return b.prefs().CloudSaveVersion() == 3; }));
  EXPECT_EQ(CloudVersion(server, playFabId), 3);
}

}  // namespace
}  // namespace online
