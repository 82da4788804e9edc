/*
 * Feeds damaged, foreign or missing list texts to the preferences manager and checks what it does
 * with them. The first group calls the loaders directly: each must return an error naming the key
 * and the cause while the store, the ready flags and the lists in memory stay as they were. The
 * second group follows the recovery path, where the bad text moves to a backup key, the list is
 * emptied and its flag set, and a commit then makes the move durable. Helpers build the broken
 * texts, partly by writing records with the wrong shape and partly by cutting a good stream short.
 * Stored entries are compared as one dumped text before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "core/RecordLists.h"
#include "core/nrbf/Base64.h"
#include "core/nrbf/NrbfWriter.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// The manager must be given a reporter; this one ignores both rankings, since nothing here checks
// them.
struct SilentReporter final : BestResultReporter {
  void RankingRecordMuganTop(int) override {}
  void RankingRecordMinini(int) override {}
};

using Entries = std::vector<platform::KeyValueStore::Entry>;

// Entries have no comparison of their own; a text holds the whole of each.
std::string Dump(const Entries& entries) {
  std::string out;
  for (const auto& e : entries) {
    // Every value slot is printed whatever the type, so a change of type shows up as well as a
    // change of value.
    out += e.key + "|" + std::to_string(static_cast<int>(e.type)) + "|" +
           std::to_string(e.intValue) + "|" + std::to_string(e.floatValue) + "|" + e.textValue +
           "\n";
  }
  return out;
}

// Level and cost come in as generic values so that a caller can pass the wrong type or a null
// string. Without the effect the record has three members instead of four.
nrbf::Record WeaponRecord(nrbf::Value level, nrbf::Value cost, bool withEffect = true) {
  nrbf::Record record;
  record.members.push_back({"weaponLevel", std::move(level)});
  record.members.push_back({"weaponCost", std::move(cost)});
  if (withEffect) record.members.push_back({"weaponEffect", 1.5f});
  record.members.push_back({"isUnlock", true});
  return record;
}

// Writes generic records under the weapon class name, bypassing the typed encoder, which could not
// produce a wrong member type or a missing member. If the writer fails, its message becomes the
// text, and the case then fails on its expected error.
std::string WeaponListText(std::vector<nrbf::Record> records) {
  nrbf::ListValue list;
  list.className = "PlayerPrefsManager+WeaponEntry";
  list.items = std::move(records);
  base::Expected<std::string> text = nrbf::WriteListText(list);
  return text ? *text : "writer refused: " + text.error().message;
}

// One valid weapon. Under the weapon key it loads; under another list's key it is well formed but
// of the wrong class.
std::string GoodWeaponText() {
  base::Expected<std::string> text = EncodeRecordList<WeaponEntry>({{3, "30", 0.5f, true}}, 1);
  return text ? *text : "";
}

std::string TruncatedWeaponText() {
  base::Expected<std::vector<std::uint8_t>> bytes = nrbf::DecodeBase64(GoodWeaponText());
  if (!bytes) return "";
  // Everything up to the end record, which is lost with the zero fill after it.
  std::vector<std::uint8_t> cut = *bytes;
  while (!cut.empty() && cut.back() == 0) cut.pop_back();
  // The last byte that is not zero is the end record, so dropping it leaves the records whole but
  // the stream without its end. Encoding the rest again keeps the Base64 valid, so the error has
  // to come from the stream reader.
  if (!cut.empty()) cut.pop_back();
  return nrbf::EncodeBase64(cut);
}

class CorruptLists : public ::testing::Test {
 protected:
  platform::MemoryKeyValueStore store;
  SilentReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
};

// Each case goes wrong at a later stage than simple decoding where it can: bad Base64, no header,
// no end, another class, a wrong member type, a missing member, a null string. The expected text
// pins the stage, so a load that fails for some other reason does not pass.
TEST_F(CorruptLists, UnreadableTextIsAnErrorThatChangesNothing) {
  using P = PlayerPrefsManager;
  struct Case {
    const char* name;
    const char* key;
    std::string text;
    const char* says;  // part of the error that tells what was wrong
    base::Status (P::*load)();
    // Null for the uniform list, which is checked without a ready flag.
    bool P::*ready;
  };
  // Both texts are valid for their own class, so the cases that use them can fail on the class
  // name alone.
  base::Expected<std::string> uniforms = EncodeRecordList<UniformEntry>({{1, 2, 3, 4}}, 1);
  base::Expected<std::string> quest2 = EncodeRecordList<QuestEntry2>({QuestEntry2{}}, 1);
  ASSERT_TRUE(uniforms && quest2);
  const std::vector<Case> cases = {
      {"bad Base64", "weaponInfo", "not*base64", "Base64: invalid character", &P::LoadWeaponInfo,
       &P::isReadyWeapon},
      {"Base64 of one byte", "weaponInfo", "/w==", "SerializedStreamHeader", &P::LoadWeaponInfo,
       &P::isReadyWeapon},
      {"truncated stream", "weaponInfo", TruncatedWeaponText(), "stream ends", &P::LoadWeaponInfo,
       &P::isReadyWeapon},
      {"foreign class", "weaponInfo", *uniforms, "'PlayerPrefsManager+UniformEntry', expected",
       &P::LoadWeaponInfo, &P::isReadyWeapon},
      {"wrong member type", "weaponInfo",
       WeaponListText({WeaponRecord(std::int64_t{3}, std::optional<std::string>("30"))}),
       "member 'weaponLevel' is Int64, expected Int32", &P::LoadWeaponInfo, &P::isReadyWeapon},
      {"member missing", "weaponInfo",
       WeaponListText(
           {WeaponRecord(std::int32_t{3}, std::optional<std::string>("30"), /*withEffect=*/false)}),
       "3 members, expected 4", &P::LoadWeaponInfo, &P::isReadyWeapon},
      {"null price", "weaponInfo",
       WeaponListText({WeaponRecord(std::int32_t{3}, std::optional<std::string>())}),
       "'weaponCost' is a null string", &P::LoadWeaponInfo, &P::isReadyWeapon},
      {"another quest list", "questInfo3", *quest2, "'PlayerPrefsManager+QuestEntry2', expected",
       &P::LoadquestInfo3, &P::isReadyQuest3},
      {"weapons in the uniform list", "uniformInfo", GoodWeaponText(),
       "'PlayerPrefsManager+WeaponEntry', expected", &P::LoaduniformData, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    store.SetString(c.key, c.text);
    store.SetString("gold", "1234");
    // Flushing first leaves nothing pending, so any write made by the load shows up in the pending
    // check below.
    ASSERT_TRUE(store.Flush());
    // A new manager for each case starts with its ready flags unset, so a flag found set
    // afterwards was set by the failed load.
    PlayerPrefsManager fresh{store, reporter};
    fresh.AddWeaponData(7, "70", 2.0f, true);
    fresh.AdduniformData(1, 1, 1, 1);
    fresh.questInfo3.push_back(QuestEntry3{});
    // A value other than zero tells a kept record from one replaced by a default record, which the
    // size alone would not show.
    fresh.questInfo3[0].Pun_71 = 5;
    // Taken after the lists in memory are filled and right before the load, so only the load can
    // account for a difference.
    const std::string before = Dump(store.Entries());
    const int flushes = store.FlushCount();

    const base::Status loaded = (fresh.*c.load)();

    ASSERT_FALSE(loaded);
    // The key must appear in quotes, so the message tells which list could not be read.
    EXPECT_NE(loaded.error().message.find("\"" + std::string(c.key) + "\""), std::string::npos)
        << loaded.error().message;
    EXPECT_NE(loaded.error().message.find(c.says), std::string::npos) << loaded.error().message;
    EXPECT_EQ(Dump(store.Entries()), before);
    EXPECT_EQ(store.FlushCount(), flushes);
    EXPECT_FALSE(store.HasPendingWrites());
    if (c.ready) {
      EXPECT_FALSE(fresh.*c.ready);
    }
    // All three filled lists are checked in every case, so a failed load that disturbs a
    // neighbouring list is caught too.
    ASSERT_EQ(fresh.weaponInfo.size(), 1u);
    EXPECT_EQ(fresh.weaponInfo[0].weaponCost, "70");
    EXPECT_EQ(fresh.uniformInfo.size(), 1u);
    ASSERT_EQ(fresh.questInfo3.size(), 1u);
    EXPECT_EQ(fresh.questInfo3[0].Pun_71, 5);
  }
}

// Recovery writes to the game's log, so the harness and a scope on its game are set up first. The
// scope is built from the harness and must be declared after it.
class Quarantine : public ::testing::Test {
 protected:
  engine::testing::GameHarness harness;
  engine::GameScope scope{harness.game()};
  platform::MemoryKeyValueStore store;
  SilentReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
};

TEST_F(Quarantine, KeepsTheTextAsideAndStartsTheListAfresh) {
  store.SetString("weaponInfo", "broken one");
  ASSERT_TRUE(store.Flush());
  // This record in memory must be gone after the recovery, which starts the list empty rather than
  // keeping what was there.
  prefs.AddWeaponData(1, "10", 0, true);
  ASSERT_FALSE(prefs.LoadWeaponInfo());

  base::Expected<PlayerPrefsManager::ListRecovery> first = prefs.QuarantineListText("weaponInfo");
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(first->key, "weaponInfo");
  EXPECT_EQ(first->backupKey, "weaponInfo_unreadable");
  // The reason carries the load error along, here the one from the Base64 step.
  EXPECT_NE(first->reason.find("Base64"), std::string::npos) << first->reason;
  EXPECT_TRUE(prefs.weaponInfo.empty());
  EXPECT_TRUE(prefs.isReadyWeapon);
  EXPECT_FALSE(store.HasKey("weaponInfo"));
  // Putting the text aside changes only the store's working entries; the commit carries the backup
  // and the removal to disk together.
  ASSERT_TRUE(prefs.Commit());
  const auto kept = store.FlushedEntry("weaponInfo_unreadable");
  ASSERT_TRUE(kept.has_value()) << "the backup must be on disk";
  EXPECT_EQ(kept->textValue, "broken one");
  EXPECT_FALSE(store.FlushedEntry("weaponInfo").has_value());
  EXPECT_TRUE(harness.Logged("weaponInfo_unreadable"));

  // The list is created again and saved; the next broken text gets a backup of its own.
  prefs.AddWeaponData(0, "10", 0, true);
  ASSERT_TRUE(prefs.SaveWeaponInfo());
  store.SetString("weaponInfo", "broken two");
  // The first backup name is taken, so a 2 is appended and the earlier text is not overwritten. No
  // load has to come before the call, since it examines the stored text itself.
  base::Expected<PlayerPrefsManager::ListRecovery> second = prefs.QuarantineListText("weaponInfo");
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(second->backupKey, "weaponInfo_unreadable2");
  EXPECT_EQ(store.GetString("weaponInfo_unreadable", ""), "broken one");
  EXPECT_EQ(store.GetString("weaponInfo_unreadable2", ""), "broken two");
}

TEST_F(Quarantine, EveryListCanBeStartedAfresh) {
  using P = PlayerPrefsManager;
  struct Case {
    const char* key;
    // The lists have different element types, so one pointer-to-member type cannot name them all;
    // a predicate hides the difference.
    std::function<bool(const P&)> emptied;
    bool P::*ready;
  };
  const std::vector<Case> cases = {
      {"questInfo", [](const P& p) { return p.questInfo.empty(); }, &P::isReadyQuest},
      {"questInfo2", [](const P& p) { return p.questInfo2.empty(); }, &P::isReadyQuest2},
      {"questInfo3", [](const P& p) { return p.questInfo3.empty(); }, &P::isReadyQuest3},
      {"questInfo4", [](const P& p) { return p.questInfo4.empty(); }, &P::isReadyQuest4},
      {"questInfo5", [](const P& p) { return p.questInfo5.empty(); }, &P::isReadyQuest5},
      {"questInfo6", [](const P& p) { return p.questInfo6.empty(); }, &P::isReadyQuest6},
      {"uniformInfo", [](const P& p) { return p.uniformInfo.empty(); }, nullptr},
  };
  // The store is not cleared between cases. Each case has its own key, so its backup gets the
  // plain suffix without a number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PlayerPrefsManager fresh{store, reporter};
    // One default record in each of these lists makes an emptied list distinguishable from one
    // that was never filled. The weapon list is left empty.
    fresh.questInfo.emplace_back();
    fresh.questInfo2.emplace_back();
    fresh.questInfo3.emplace_back();
    fresh.questInfo4.emplace_back();
    fresh.questInfo5.emplace_back();
    fresh.questInfo6.emplace_back();
    fresh.uniformInfo.emplace_back();
    store.SetString(c.key, GoodWeaponText());  // a readable text of the wrong class
    ASSERT_TRUE(fresh.QuarantineListText(c.key));
    EXPECT_TRUE(c.emptied(fresh));
    if (c.ready) {
      EXPECT_TRUE(fresh.*c.ready);
    }
    EXPECT_EQ(fresh.weaponInfo.size(), 0u);
    // The uniform list may be empty only in its own case; in the others its one record must
    // survive, which shows that just the named list is reset.
    EXPECT_EQ(fresh.uniformInfo.size(), std::string_view(c.key) == "uniformInfo" ? 0u : 1u);
    EXPECT_EQ(store.GetString(std::string(c.key) + "_unreadable", ""), GoodWeaponText());
  }
}

// Recovery is only for a known list whose stored text fails to load. Any other key or text gets an
// error, and neither the store nor the manager changes.
TEST_F(Quarantine, RefusesWhatNeedsNoRecoveryAndChangesNothing) {
  struct Case {
    const char* name;
    const char* key;
    // No value leaves the key absent, while an empty text stores the key with nothing in it; both
    // are refused with the same message.
    std::optional<std::string> text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"not a list", "gold", "123", "is not a saved record list"},
      {"readable", "weaponInfo", GoodWeaponText(), "loads; nothing to put aside"},
      {"absent", "weaponInfo", std::nullopt, "holds no list text"},
      {"empty", "weaponInfo", "", "holds no list text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    if (c.text) store.SetString(c.key, *c.text);
    ASSERT_TRUE(store.Flush());
    PlayerPrefsManager fresh{store, reporter};
    fresh.AddWeaponData(1, "10", 0, true);
    const std::string before = Dump(store.Entries());
    base::Expected<PlayerPrefsManager::ListRecovery> result = fresh.QuarantineListText(c.key);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find(c.says), std::string::npos) << result.error().message;
    EXPECT_EQ(Dump(store.Entries()), before);
    EXPECT_EQ(fresh.weaponInfo.size(), 1u);
    // Holds for the readable text too: trying whether it loads neither fills the list nor marks it
    // ready.
    EXPECT_FALSE(fresh.isReadyWeapon);
  }
}

TEST_F(Quarantine, AFailedCommitKeepsTheOriginalOnDiskAndThePutAsideForTheNext) {
  store.SetString("questInfo", "###");
  ASSERT_TRUE(store.Flush());
  base::Expected<PlayerPrefsManager::ListRecovery> result = prefs.QuarantineListText("questInfo");
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_TRUE(prefs.isReadyQuest);
  // Only the next flush fails, so the second commit below goes through without any other
  // preparation.
  store.FailNextFlush("disk full");
  const base::Status failed = prefs.Commit();
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().message.find("disk full"), std::string::npos);
  // FlushedEntry shows what the last successful flush left, GetString the working state. After the
  // failure the disk still has the original under its own key, while the backup exists in the
  // working state only.
  const auto onDisk = store.FlushedEntry("questInfo");
  ASSERT_TRUE(onDisk.has_value());
  EXPECT_EQ(onDisk->textValue, "###");
  EXPECT_EQ(store.GetString("questInfo_unreadable", ""), "###");

  // Committing again is enough; the recovery is not repeated, since its changes were still
  // waiting.
  ASSERT_TRUE(prefs.Commit());
  EXPECT_FALSE(store.FlushedEntry("questInfo").has_value());
  ASSERT_TRUE(store.FlushedEntry("questInfo_unreadable").has_value());
}

}  // namespace
}  // namespace core
