/*
 * Takes snapshots of one store, restores them into another and compares the two, key by key and
 * list by list. The fixture fills a source phone with distinct values, so a lost or misplaced one
 * shows up. Data runs from store to record to text and back, through SnapshotOfStore,
 * EncodeSnapshot or SaveAllPrefsData, and one of the restore calls. The tests without the fixture
 * look at single stages: values for absent keys, which member carries which key, the layout of the
 * encoded list, and which record of a longer list is restored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/GPGSsavedPrefList.h"
#include "core/PlayerPrefsManager.h"
#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/RecordMap.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

using Entry = platform::KeyValueStore::Entry;

// Keys whose text is an encoded record list. SetUp fills these through PlayerPrefsManager, because
// the filler text used for other string keys would not decode as a list. questInfo6 is absent
// because the snapshot does not carry it.
bool IsListKey(std::string_view key) {
  return key == "weaponInfo" || key == "questInfo" || key == "questInfo2" || key == "questInfo3" ||
         key == "questInfo4" || key == "questInfo5" || key == "uniformInfo";
}

std::map<std::string, Entry> EntriesByKey(const platform::KeyValueStore& store) {
  std::map<std::string, Entry> out;
  // A pair builds its first part before its second, so the key is copied before the entry is moved
  // from.
  for (Entry& entry : store.Entries()) out.emplace(entry.key, std::move(entry));
  return out;
}

// Includes the type, so an int 5 and a text "5" compare as different.
std::string Describe(const Entry& e) {
  switch (e.type) {
    case platform::KeyValueStore::Type::Int:
      return "int " + std::to_string(e.intValue);
    case platform::KeyValueStore::Type::Float:
      return "float " + std::to_string(e.floatValue);
    case platform::KeyValueStore::Type::Text:
      return "text \"" + e.textValue + "\"";
  }
  return "?";
}

// A phone that has played a while: every key of the snapshot holds a value of its own, the
// record lists hold records with values of their own, and a few keys outside the snapshot are
// set as well.
class SnapshotRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // n rises for list keys too, so a value follows the field's place in the table: a fifth field
    // of type int gets 1005, a fifth float 5.25.
    int n = 0;
    for (const SnapshotField& field : kSnapshotFields) {
      ++n;
      if (IsListKey(field.key)) continue;
      // The field holds a pointer to a record member in a variant; the member's type decides which
      // setter is called, so the stored type matches the one the snapshot carries.
      std::visit(
          [&](auto member) {
            using T = std::decay_t<decltype(GPGSsavedPrefList{}.*member)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
              sourceStore.SetInt(field.key, 1000 + n);
            } else if constexpr (std::is_same_v<T, float>) {
              sourceStore.SetFloat(field.key, 0.25f + static_cast<float>(n));
            } else {
              sourceStore.SetString(field.key, "text of " + std::string(field.key));
            }
          },
          field.member);
    }
    // These two keys lie outside the snapshot; the round trip test checks that they do not reach
    // the other phone.
    sourceStore.SetString("DateTime", "20200517130509");
    sourceStore.SetString("Booster_AUTO", "638000000000000000");

    source.AddWeaponData(5, "1200", 1.5f, true);
    source.AddWeaponData(0, "50", 0.0f, false);
    source.AddWeaponData(100, "9E+20", 3.25f, true);
    ASSERT_TRUE(source.AddQuestData());
    source.questInfo[0].daily_Abs = 7;
    // Needs more than 32 bits, so a value narrowed on the way would not compare equal.
    source.questInfo[0].Pun_37 = 37000000000;
    ASSERT_TRUE(source.AddQuestData2());
    source.questInfo2[0].All_Mugan = 52;
    ASSERT_TRUE(source.AddQuestData3());
    source.questInfo3[0].Pun_80_Cnt = 3;
    ASSERT_TRUE(source.AddQuestData4());
    source.questInfo4[0].All_Dia_HP = 44;
    ASSERT_TRUE(source.AddQuestData5());
    source.questInfo5[0].Pun_100 = 100;
    // Filled to show that list 6 stays behind on this phone.
    ASSERT_TRUE(source.AddQuestData6());
    source.questInfo6[0].All_PVPGame = 6;
    source.AdduniformData(3, 1500.5, 2, 99.25);
    source.AdduniformData(1, 10.0, 0, 20.0);
    ASSERT_TRUE(source.SaveuniformData());
  }

  platform::MemoryKeyValueStore sourceStore;
  NoBestResultReporter reporter;
  PlayerPrefsManager source{sourceStore, reporter};
};

TEST_F(SnapshotRoundTripTest, RestoreOnAnotherPhoneGivesEveryKeyAndListBack) {
  const base::Expected<std::string> text = source.SaveAllPrefsData();
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(sourceStore.GetString("GAME_DATA_MATT"), *text);

  // The other phone has progress of its own, partly outside the snapshot.
  platform::MemoryKeyValueStore store;
  // gold is a snapshot key and has to be replaced; DateTime is not and has to stay.
  store.SetString("gold", "5");
  store.SetString("DateTime", "20240101000000");
  PlayerPrefsManager other{store, reporter};
  other.AddQuestData6();
  // A different field from the one set on the source, so keeping the own list and taking the
  // source's can be told apart.
  other.questInfo6[0].All_PVPGame_Cnt = 99;
  ASSERT_TRUE(other.SavequestInfo6());
  const std::string ownQuest6 = store.GetString("questInfo6");

  const base::Status restored = other.LoadAllPrefsData(*text);
  ASSERT_TRUE(restored) << restored.error().message;

  const auto before = EntriesByKey(sourceStore);
  const auto after = EntriesByKey(store);
  for (const SnapshotField& field : kSnapshotFields) {
    SCOPED_TRACE(std::string(field.name) + " \"" + std::string(field.key) + "\"");
    // Checked first because map::at throws for a missing key.
    ASSERT_TRUE(before.count(std::string(field.key)));
    ASSERT_TRUE(after.count(std::string(field.key)));
    EXPECT_EQ(Describe(after.at(std::string(field.key))),
              Describe(before.at(std::string(field.key))));
  }
  // The lists in memory must be refreshed as well; a restore that wrote just the store would leave
  // other with its old ones.
  EXPECT_EQ(other.weaponInfo, source.weaponInfo);
  EXPECT_EQ(other.questInfo, source.questInfo);
  EXPECT_EQ(other.questInfo2, source.questInfo2);
  EXPECT_EQ(other.questInfo3, source.questInfo3);
  EXPECT_EQ(other.questInfo4, source.questInfo4);
  EXPECT_EQ(other.questInfo5, source.questInfo5);
  EXPECT_EQ(other.uniformInfo, source.uniformInfo);
  ASSERT_EQ(other.listGPGS.size(), 1u);
  EXPECT_EQ(other.listGPGS[0], source.listGPGS[0]);
  EXPECT_TRUE(other.isDataLoaded());

  // Not carried: the phone keeps its own sixth mission list and its time stamps.
  EXPECT_EQ(store.GetString("questInfo6"), ownQuest6);
  EXPECT_EQ(other.questInfo6[0].All_PVPGame_Cnt, 99);
  EXPECT_EQ(store.GetString("DateTime"), "20240101000000");
  EXPECT_FALSE(store.HasKey("Booster_AUTO"));
}

TEST_F(SnapshotRoundTripTest, TheToolRestoreWritesTheSameKeys) {
  const base::Expected<std::string> text = source.SaveAllPrefsData();
  ASSERT_TRUE(text) << text.error().message;

  platform::MemoryKeyValueStore store;
  // Works on the bare store with no PlayerPrefsManager, yet has to write the same snapshot keys as
  // LoadAllPrefsData.
  const base::Status applied = ApplySnapshotToStore(store, *text);
  ASSERT_TRUE(applied) << applied.error().message;

  const auto before = EntriesByKey(sourceStore);
  const auto after = EntriesByKey(store);
  for (const SnapshotField& field : kSnapshotFields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(Describe(after.at(std::string(field.key))),
              Describe(before.at(std::string(field.key))));
  }
  EXPECT_EQ(store.GetInt("isDataLoaded"), 1);
  // The tool decides when to flush.
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(store.FlushCount(), 0);
}

TEST(SnapshotFieldsTest, KeysNeverWrittenTakeTheSnapshotsOwnValues) {
  platform::MemoryKeyValueStore empty;
  const GPGSsavedPrefList r = SnapshotOfStore(empty);

  // The expected values sit in a parallel vector matched by index: entry 1 is key, and its value
  // when absent is 20. Both vectors have to keep the same length and order.
  const std::vector<std::pair<const char*, std::int32_t>> ints = {
      {"001 isFristGameStart", r.cloudTmpForGPGS_001}, {"005 key", r.cloudTmpForGPGS_005},
      {"104 MaxGet_MuganTop", r.cloudTmpForGPGS_104},  {"132 BG_Curent", r.cloudTmpForGPGS_132},
      {"160 MaxGet_MuganTop2", r.cloudTmpForGPGS_160}, {"164 Chara_Lv", r.cloudTmpForGPGS_164},
      {"170 ticket", r.cloudTmpForGPGS_170},           {"106 is0515shock", r.cloudTmpForGPGS_106},
  };
  const std::vector<std::int32_t> expectedInts = {1, 20, 1, 646, 1, 0, 5, 0};
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(ints[i].second, expectedInts[i]) << ints[i].first;
  }

  const std::vector<std::pair<const char*, float>> floats = {
      {"035 GroggyTouch", r.cloudTmpForGPGS_035},         {"036 LuckyProb", r.cloudTmpForGPGS_036},
      {"038 Cilcked_Cnt_MattZip", r.cloudTmpForGPGS_038}, {"108 dDiamond", r.cloudTmpForGPGS_108},
      {"130 BG_CoinStat", r.cloudTmpForGPGS_130},
  };
  // 0, 1 and 5 are exact as floats, so plain equality is enough.
  const std::vector<float> expectedFloats = {0.0f, 1.0f, 5.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(floats[i].second, expectedFloats[i]) << floats[i].first;
  }

  const std::vector<std::pair<const char*, std::string>> texts = {
      {"020 RawAttackDamage", r.cloudTmpForGPGS_020},
      {"024 Mat_MaxHP", r.cloudTmpForGPGS_024},
      {"029 weaponInfo", r.cloudTmpForGPGS_029},
      {"111 AllMoneyData", r.cloudTmpForGPGS_111},
      {"128 BG_Data", r.cloudTmpForGPGS_128},
      {"139 diaBuyWeaponList", r.cloudTmpForGPGS_139},
      {"158 InfiPersonalRecord", r.cloudTmpForGPGS_158},
      {"159 questInfo5", r.cloudTmpForGPGS_159},
      {"162 Uniform_Data", r.cloudTmpForGPGS_162},
  };
  // questInfo5 stands out: an absent key is carried as "1", which is no encoded list, and a
  // restore has to cope with that.
  const std::vector<std::string> expectedTexts = {
      "1", "100", "", "", "0+0+0+0+0", "646*", "0*0*0*0*0*0*0*0*0*0*", "1", "1+0+0+0+0+0+0"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].second, expectedTexts[i]) << texts[i].first;
  }
}

// A swap of two keys of the same type would survive any round trip, so these look at the
// members themselves.
TEST(SnapshotFieldsTest, MembersCarryTheirOwnKeys) {
  platform::MemoryKeyValueStore store;
  store.SetInt("isFristGameStart", 0);
  store.SetInt("is0515shock", 515);
  store.SetInt("is0517shock", 517);
  store.SetInt("is0707shock", 707);
  // Near twins get different numbers, so exchanging MaxGet_MuganTop with MaxGet_MuganTop2 fails
  // here.
  store.SetInt("MaxGet_MuganTop", 11);
  store.SetInt("MaxGet_MuganTop2", 22);
  store.SetFloat("dDiamond", 108.0f);
  store.SetString("diamond", "22");
  store.SetString("weaponInfo", "w");
  store.SetString("uniformInfo", "u");
  store.SetInt("Pet_PVP_Matt_Lv", 176);
  const GPGSsavedPrefList r = SnapshotOfStore(store);

  EXPECT_EQ(r.cloudTmpForGPGS_001, 0) << "the written value wins over the absent one";
  EXPECT_EQ(r.cloudTmpForGPGS_106, 515);
  EXPECT_EQ(r.cloudTmpForGPGS_110, 517);
  EXPECT_EQ(r.cloudTmpForGPGS_174, 707);
  EXPECT_EQ(r.cloudTmpForGPGS_104, 11);
  EXPECT_EQ(r.cloudTmpForGPGS_160, 22);
  EXPECT_EQ(r.cloudTmpForGPGS_108, 108.0f);
  EXPECT_EQ(r.cloudTmpForGPGS_022, "22");
  EXPECT_EQ(r.cloudTmpForGPGS_029, "w");
  EXPECT_EQ(r.cloudTmpForGPGS_161, "u");
  EXPECT_EQ(r.cloudTmpForGPGS_176, 176);
}

TEST(SnapshotFieldsTest, AFirstStartSnapshotMarksTheTutorialFinishedOnRestore) {
  platform::MemoryKeyValueStore fresh;
  NoBestResultReporter reporter;
  PlayerPrefsManager player{fresh, reporter};
  // isFristGameStart was never written here, so the snapshot carries 1 for it, and restoring turns
  // the second phone's false into true.
  const base::Expected<std::string> text = player.SaveAllPrefsData();
  ASSERT_TRUE(text) << text.error().message;
  const auto records = DecodeSnapshot(*text);
  ASSERT_TRUE(records) << records.error().message;
  EXPECT_EQ(records->front().cloudTmpForGPGS_001, 1);

  platform::MemoryKeyValueStore other;
  PlayerPrefsManager restored{other, reporter};
  // Without this, the last check could pass with no restore at all.
  ASSERT_FALSE(restored.isFristGameStart());
  const base::Status done = restored.RestoreSnapshot(*text);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_TRUE(restored.isFristGameStart());
}

TEST(SnapshotFieldsTest, AMissionList5ThatWasNeverSavedRestoresAsNoList) {
  platform::MemoryKeyValueStore store;  // questInfo5 absent: the snapshot carries "1"
  const base::Expected<std::string> text = EncodeSnapshot({SnapshotOfStore(store)});
  ASSERT_TRUE(text) << text.error().message;

  platform::MemoryKeyValueStore other;
  // Planted so that a restore which skipped the key would be noticed.
  other.SetString("questInfo5", "stale");
  const base::Status applied = ApplySnapshotToStore(other, *text);
  ASSERT_TRUE(applied) << applied.error().message;
  // The default "absent" would come back for a missing key, so the key must exist after the
  // restore.
  EXPECT_EQ(other.GetString("questInfo5", "absent"), "");
}

TEST(SnapshotStreamTest, TheTextIsAListOfOneRecordWithItsMembersInDeclaredOrder) {
  platform::MemoryKeyValueStore store;
  store.SetInt("key", 33);
  store.SetFloat("MattzipStat", 2.5f);
  const base::Expected<std::string> text = EncodeSnapshot({SnapshotOfStore(store)});
  ASSERT_TRUE(text) << text.error().message;

  const base::Expected<nrbf::ListValue> list = nrbf::ReadListText(*text);
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->className, "PlayerPrefsManager+GPGSsavedPrefList");
  ASSERT_EQ(list->items.size(), 1u);
  const auto& members = list->items[0].members;
  // 38 members from 001 to 038, 26 from 101 to 126 and 49 from 128 to 176 add up to 113.
  ASSERT_EQ(members.size(), 113u);

  // 001 ... 038, then 101 ... 126, then 128 ... 176: no 127.
  std::vector<std::string> expectedNames;
  const auto add = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      std::string number = std::to_string(i);
      // Pads to three digits: 5 becomes 005 and 38 becomes 038. The numbers must stay below 1000,
      // as 3 minus the size is unsigned and would wrap.
      expectedNames.push_back("cloudTmpForGPGS_" + std::string(3 - number.size(), '0') + number);
    }
  };
  add(1, 38);
  add(101, 126);
  add(128, 176);
  for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i].name, expectedNames[i]);

  // Indexes are places in the list, not member numbers: 37 is 038, and 112 is 176, because 64
  // members come before 128 and 176 is 48 further on.
  const std::vector<std::pair<std::size_t, std::string_view>> types = {
      {0, "Int32"}, {19, "String"}, {30, "Single"}, {36, "Int32"}, {37, "Single"}, {112, "Int32"}};
  for (const auto& [index, type] : types) {
    EXPECT_EQ(nrbf::TypeName(members[index].value), type) << members[index].name;
  }
  // std::get throws if the member came back with another type.
  EXPECT_EQ(std::get<std::int32_t>(*list->items[0].Find("cloudTmpForGPGS_005")), 33);
  EXPECT_EQ(std::get<float>(*list->items[0].Find("cloudTmpForGPGS_032")), 2.5f);
}

TEST(SnapshotStreamTest, SavingTwiceGivesOneRecordEachTime) {
  platform::MemoryKeyValueStore store;
  NoBestResultReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
  store.SetString("gold", "100");
  const base::Expected<std::string> first = prefs.SaveAllPrefsData();
  store.SetString("gold", "200");
  const base::Expected<std::string> second = prefs.SaveAllPrefsData();
  ASSERT_TRUE(first && second);

  const auto one = DecodeSnapshot(*first);
  const auto two = DecodeSnapshot(*second);
  ASSERT_TRUE(one && two);
  ASSERT_EQ(one->size(), 1u);
  ASSERT_EQ(two->size(), 1u);
  EXPECT_EQ(one->front().cloudTmpForGPGS_021, "100");
  EXPECT_EQ(two->front().cloudTmpForGPGS_021, "200");
  // The second save replaced the record in listGPGS; appending would give 2.
  EXPECT_EQ(prefs.listGPGS.size(), 1u);
  EXPECT_EQ(store.GetString("GAME_DATA_MATT"), *second);
}

TEST(SnapshotStreamTest, OnlyRecordZeroOfALongerListIsRestored) {
  std::vector<GPGSsavedPrefList> records(3);
  const std::vector<std::string> golds = {"111", "222", "333"};
  platform::MemoryKeyValueStore empty;
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i] = SnapshotOfStore(empty);
    records[i].cloudTmpForGPGS_021 = golds[i];
    // The records differ in both gold and key, here 40 to 42, so a restore from the wrong record
    // would show.
    records[i].cloudTmpForGPGS_005 = static_cast<std::int32_t>(i + 40);
  }
  // As a writer under another library name would leave it.
  nrbf::ListValue list = RecordMapOf<GPGSsavedPrefList>().ToList(records, 9);
  list.libraryName = "Assembly-CSharp, Version=1.4.2.0, Culture=neutral, PublicKeyToken=null";
  const base::Expected<std::string> text = nrbf::WriteListText(list);
  ASSERT_TRUE(text) << text.error().message;

  platform::MemoryKeyValueStore store;
  NoBestResultReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
  const base::Status done = prefs.RestoreSnapshot(*text);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(store.GetString("gold"), "111");
  EXPECT_EQ(store.GetInt("key"), 40);
  // The three records are kept in listGPGS although just the first reached the store.
  EXPECT_EQ(prefs.listGPGS.size(), 3u);
}

}  // namespace
}  // namespace core
