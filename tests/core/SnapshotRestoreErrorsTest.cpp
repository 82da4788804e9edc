/*
 * Feeds unusable snapshot texts to the restore paths and checks that each fails with a telling
 * error and leaves the saved game as it was. BadTexts supplies the texts, several of them made by
 * damaging a good record, and the fixture keeps a dump of the store and a copy of listGPGS from
 * before the attempts. ExpectNothingChanged compares against those, so one failed restore can
 * follow another on the same objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GPGSsavedPrefList.h"
#include "core/PlayerPrefsManager.h"
#include "core/RecordLists.h"
#include "core/nrbf/Base64.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/RecordMap.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// Puts key, type and the three value slots in one string per entry, so comparing two dumps also
// notices a changed type or entry order.
std::vector<std::string> Dump(const platform::KeyValueStore& store) {
  std::vector<std::string> out;
  for (const auto& e : store.Entries()) {
    out.push_back(e.key + "=" + std::to_string(static_cast<int>(e.type)) + ":" +
                  std::to_string(e.intValue) + ":" + std::to_string(e.floatValue) + ":" +
                  e.textValue);
  }
  return out;
}

GPGSsavedPrefList GoodRecord() {
  platform::MemoryKeyValueStore store;
  store.SetString("gold", "123456");
  store.SetInt("key", 99);
  return SnapshotOfStore(store);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; on failure the
// caller goes on with an empty string.
std::string Text(const base::Expected<std::string>& text) {
  EXPECT_TRUE(text) << text.error().message;
  return text ? *text : std::string();
}

std::string SnapshotWith(const std::function<void(GPGSsavedPrefList&)>& change) {
  GPGSsavedPrefList record = GoodRecord();
  change(record);
  return Text(EncodeSnapshot({record}));
}

// A good record written with one member replaced by another value.
std::string SnapshotWithMember(std::size_t index, nrbf::Value value) {
  // index counts from 0 while the names count from 001, so index 4 is cloudTmpForGPGS_005 and
  // index 20 is cloudTmpForGPGS_021.
  nrbf::ListValue list = RecordMapOf<GPGSsavedPrefList>().ToList({GoodRecord()}, 1);
  list.items[0].members[index].value = std::move(value);
  return Text(nrbf::WriteListText(list));
}

// Cuts the decoded bytes and encodes them again, so the result is still valid Base64 and the error
// has to come from the reader behind it. bytes should be below the decoded size, as resize would
// otherwise pad with zeros.
std::string Truncated(const std::string& text, std::size_t bytes) {
  base::Expected<std::vector<uint8_t>> raw = nrbf::DecodeBase64(text);
  EXPECT_TRUE(raw);
  raw.value().resize(bytes);
  return nrbf::EncodeBase64(raw.value());
}

struct BadText {
  const char* what;
  std::string text;
  std::string says;  // a piece of the error
};

std::vector<BadText> BadTexts() {
  const std::string good = Text(EncodeSnapshot({GoodRecord()}));
  // A well-formed list of another record type: in the questInfo member it must be refused although
  // its bytes are intact.
  const std::string uniforms = Text(EncodeRecordList<UniformEntry>({UniformEntry{1, 2, 3, 4}}, 1));
  return {
      {"empty", "", "empty"},
      {"not Base64", "@@not a snapshot@@", "Base64"},
      {"cut short", Truncated(good, 300), "snapshot: nrbf"},
      {"a list of no records", Text(EncodeSnapshot({})), "no record"},
      {"a weapon list", Text(EncodeRecordList<WeaponEntry>({WeaponEntry{1, "2", 3, true}}, 1)),
       "PlayerPrefsManager+WeaponEntry"},
      {"a key that is a text", SnapshotWithMember(4, std::optional<std::string>("20")),
       "cloudTmpForGPGS_005"},
      {"a null gold", SnapshotWithMember(20, std::optional<std::string>()), "cloudTmpForGPGS_021"},
      {"garbage for the weapons",
       SnapshotWith([](auto& r) { r.cloudTmpForGPGS_029 = "garbage!!"; }), "weaponInfo"},
      {"uniforms for mission list 1",
       SnapshotWith([&](auto& r) { r.cloudTmpForGPGS_030 = uniforms; }), "questInfo"},
      {"mission list 5 cut short",
       SnapshotWith([&](auto& r) { r.cloudTmpForGPGS_159 = Truncated(uniforms, 40); }),
       "questInfo5"},
      {"garbage for the uniforms", SnapshotWith([](auto& r) { r.cloudTmpForGPGS_161 = "AAAA"; }),
       "uniformInfo"},
  };
}

// A player's phone with a saved game, whose last snapshot is still in listGPGS.
class SnapshotRestoreErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.SetString("gold", "777");
    store.SetInt("isFristGameStart", 1);
    prefs.AddWeaponData(12, "3400", 2.0f, true);
    ASSERT_TRUE(prefs.AddQuestData());
    ASSERT_TRUE(prefs.SaveAllPrefsData());
    // Flushed so that HasPendingWrites starts out false and a write left behind by a failed
    // restore can be seen.
    ASSERT_TRUE(store.Flush());
    before = Dump(store);
    lastSnapshot = prefs.listGPGS;
  }

  void ExpectNothingChanged(const base::Status& result, const BadText& bad) {
    SCOPED_TRACE(bad.what);
    // ASSERT leaves just this helper, so the caller's loop goes on to the next text.
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find(bad.says), std::string::npos) << result.error().message;
    EXPECT_EQ(Dump(store), before);
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(prefs.listGPGS, lastSnapshot);
    ASSERT_EQ(prefs.weaponInfo.size(), 1u);
    EXPECT_EQ(prefs.weaponInfo[0].weaponLevel, 12);
  }

  platform::MemoryKeyValueStore store;
  NoBestResultReporter reporter;
  // Takes store and reporter, so it is declared after them.
  PlayerPrefsManager prefs{store, reporter};
  std::vector<std::string> before;
  std::vector<GPGSsavedPrefList> lastSnapshot;
};

TEST_F(SnapshotRestoreErrorsTest, ABadDownloadIsAnErrorAndChangesNothing) {
  engine::testing::GameHarness harness;
  for (const BadText& bad : BadTexts()) {
    harness.ClearLogs();
    base::Status result = base::Ok();
    {
      // The scope makes the harness game current during the restore, so the log lines reach the
      // harness.
      engine::GameScope running(harness.game());
      result = prefs.LoadAllPrefsData(bad.text);
    }
    ExpectNothingChanged(result, bad);
    EXPECT_TRUE(harness.Logged("LoadAllPrefsData :: Faill")) << bad.what;
    EXPECT_FALSE(harness.Logged("Success")) << bad.what;
  }
}

TEST_F(SnapshotRestoreErrorsTest, TheRestoreWithoutReloadRefusesTheSameTexts) {
  // The restore runs while the arguments are evaluated, so it is over before the comparison
  // starts.
  for (const BadText& bad : BadTexts()) ExpectNothingChanged(prefs.RestoreSnapshot(bad.text), bad);
}

TEST_F(SnapshotRestoreErrorsTest, TheToolRestoreRefusesTheSameTexts) {
  for (const BadText& bad : BadTexts()) {
    ExpectNothingChanged(ApplySnapshotToStore(store, bad.text), bad);
  }
}

TEST_F(SnapshotRestoreErrorsTest, InitAllGameDataWithoutARecordChangesNothing) {
  prefs.listGPGS.clear();
  // The expected list is emptied too, since ExpectNothingChanged compares it with listGPGS.
  lastSnapshot.clear();
  ExpectNothingChanged(prefs.InitAllGameData(), {"no record", "", "no snapshot"});
}

TEST_F(SnapshotRestoreErrorsTest, AnEmptyTextLogsTheFailureLine) {
  engine::testing::GameHarness harness;
  base::Status result = base::Ok();
  {
    engine::GameScope running(harness.game());
    result = prefs.LoadAllPrefsData("");
  }
  ASSERT_FALSE(result);
  ASSERT_EQ(harness.logs().size(), 1u);
  EXPECT_EQ(harness.logs()[0].text, "LoadAllPrefsData :: Faill");
}

}  // namespace
}  // namespace core
