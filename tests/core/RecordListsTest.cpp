/*
 * Checks how the saved record lists are described, written and read back, and how the list of
 * weapons bought with diamonds is split. The class descriptions are compared with names spelled
 * out by rule, then used to generate distinct records that travel through save, commit and a fresh
 * manager's load. One stream is also walked byte by byte, so that the writer is checked without
 * relying on the reader that goes with it. Further tests cover the change counter, absent or empty
 * texts, and commits that fail. A save only changes the store's working entries; Commit makes them
 * durable.
 */
#include "core/RecordLists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "core/nrbf/Base64.h"
#include "core/nrbf/RecordMap.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// Satisfies the manager's constructor; neither ranking matters to these tests.
struct SilentReporter final : BestResultReporter {
  void RankingRecordMuganTop(int) override {}
  void RankingRecordMinini(int) override {}
};

// At least two digits, with no upper limit: 1 gives 01, 50 stays 50 and 100 stays 100.
std::string Padded(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }
void AddPun(std::vector<std::string>& names, int first, int last, const char* suffix) {
  // Both ends are included: 9 to 10 with the suffix _Cnt adds Pun_09_Cnt and Pun_10_Cnt.
  for (int n = first; n <= last; ++n) names.push_back("Pun_" + Padded(n) + suffix);
}

// The member names of each saved class, written out from the game's naming rules rather
// than from the structs.
std::vector<std::string> ExpectedNames(std::string_view kind) {
  // The order of the names counts as much as their spelling, because they are compared by index. A
  // kind without a branch here gives an empty list.
  std::vector<std::string> names;
  if (kind == "WeaponEntry") return {"weaponLevel", "weaponCost", "weaponEffect", "isUnlock"};
  if (kind == "UniformEntry") return {"Uniform_LV", "Uniform_Price", "Skill_LV", "Skill_Price"};
  if (kind == "QuestEntry") {
    for (const char* daily : {"Abs", "Atk", "HP", "Punch", "MiniCombo", "ArtiGatcha", "LMITABS"}) {
      names.push_back(std::string("daily_") + daily);
    }
    const std::vector<std::string> all = {"Mattzip",  "Atk",    "HP", "Punch",
                                          "MiniGame", "Gatcha", "Abs"};
    // All seven flags come first and then their seven counters, not in pairs; the numbered names
    // below follow the same pattern. With the daily ones that makes 7 + 7 + 7 + 50 + 50 = 121
    // names.
    for (const auto& a : all) names.push_back("All_" + a);
    for (const auto& a : all) names.push_back("All_" + a + "_Cnt");
    AddPun(names, 1, 50, "");
    AddPun(names, 1, 50, "_Cnt");
  } else if (kind == "QuestEntry2") {
    AddPun(names, 51, 70, "");
    AddPun(names, 51, 70, "_Cnt");
    // In this class the All_ pair comes after the numbered names, while in QuestEntry it comes
    // before them.
    names.insert(names.end(), {"All_Mugan", "All_Mugan_Cnt"});
  } else if (kind == "QuestEntry3") {
    AddPun(names, 71, 80, "");
    AddPun(names, 71, 80, "_Cnt");
    names.insert(names.end(), {"daily_MiniGameCombo", "All_MiniGame", "All_MiniGame_Cnt"});
  } else if (kind == "QuestEntry4") {
    AddPun(names, 81, 90, "");
    AddPun(names, 81, 90, "_Cnt");
    names.insert(names.end(),
                 {"All_Per_Atk", "All_Per_HP", "All_Dia_Atk", "All_Dia_HP", "All_Per_Atk_Cnt",
                  "All_Per_HP_Cnt", "All_Dia_Atk_Cnt", "All_Dia_HP_Cnt"});
  } else if (kind == "QuestEntry5") {
    AddPun(names, 91, 100, "");
    AddPun(names, 91, 100, "_Cnt");
  } else if (kind == "QuestEntry6") {
    names = {"All_PVPGame", "All_PVPGame_Cnt"};
  }
  return names;
}

TEST(RecordKinds, DescribeEveryClassWithItsMembersInDeclaredOrder) {
  struct Case {
    const char* kind;
    const char* storeKey;
    std::vector<std::string_view> types;  // empty: first 7 Int32 (daily), then Int64
  };
  const std::vector<Case> cases = {
      {"WeaponEntry", "weaponInfo", {"Int32", "String", "Single", "Boolean"}},
      {"UniformEntry", "uniformInfo", {"Int32", "Double", "Int32", "Double"}},
      {"QuestEntry", "questInfo", {}},
      {"QuestEntry2", "questInfo2", {}},
      {"QuestEntry3", "questInfo3", {}},
      {"QuestEntry4", "questInfo4", {}},
      {"QuestEntry5", "questInfo5", {}},
      {"QuestEntry6", "questInfo6", {}},
  };
  // Together with the lookup of each case, the equal count makes a newly added kind fail here
  // until it gets a case of its own.
  ASSERT_EQ(RecordKinds().size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const RecordKind* kind = FindRecordKind(c.kind);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->className, "PlayerPrefsManager+" + std::string(c.kind));
    EXPECT_EQ(kind->storeKey, c.storeKey);
    const std::vector<std::string> names = ExpectedNames(c.kind);
    // Must stop the test on a mismatch, since the loop below indexes the fields by the number of
    // expected names.
    ASSERT_EQ(kind->fields.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(kind->fields[i].name, names[i]) << "member " << i;
      // Explicit types win. Without them only members 0 to 6 of QuestEntry are Int32; its member 7
      // and every member of the other quest classes are Int64.
      const std::string_view type =
          !c.types.empty()
              ? c.types[i]
              : (std::string_view(c.kind) == "QuestEntry" && i < 7 ? "Int32" : "Int64");
      EXPECT_EQ(kind->fields[i].typeName, type) << names[i];
    }
  }
  EXPECT_EQ(FindRecordKind("GPGSsavedPrefList"), nullptr);
  // The lookup is exact, so a name that differs only in case finds nothing.
  EXPECT_EQ(FindRecordKind("weaponentry"), nullptr);
}

// A record of the kind in which every member holds a value of its own, beyond what a
// narrower type could carry, so that two names sharing one field or a field of the wrong
// width cannot go unseen.
nrbf::Record DistinctRecord(const RecordKind& kind, int seed) {
  nrbf::Record record;
  for (std::size_t i = 0; i < kind.fields.size(); ++i) {
    const std::string_view type = kind.fields[i].typeName;
    // The seed sets the thousands and the member index the rest: seed 1 gives 1001, 1002 and so
    // on, seed 2 starts at 2001. Numbers stay distinct across records as long as a class has fewer
    // than 1000 members.
    const int n = seed * 1000 + static_cast<int>(i) + 1;
    nrbf::Value value;
    if (type == "Int32") value = std::int32_t{n};
    // For n = 1001 this is 10010000000007, far outside 32 bits, so a field that is too narrow
    // would lose part of it.
    if (type == "Int64") value = std::int64_t{n} * 10000000000LL + 7;
    // Halves, and the quarters used for Double, are exact in binary at this size, so the values
    // can be compared for equality after the round trip.
    if (type == "Single") value = static_cast<float>(n) + 0.5f;
    if (type == "Double") value = n + 0.25;
    // A Boolean cannot be unique, so it alternates: false, true, false for seeds 1 to 3.
    if (type == "Boolean") value = seed % 2 == 0;
    if (type == "String") value = std::optional<std::string>("text " + std::to_string(n));
    record.members.push_back({kind.fields[i].name, value});
  }
  return record;
}

class RecordListsStore : public ::testing::Test {
 protected:
  platform::MemoryKeyValueStore store;
  SilentReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
};

// Each list written through the store and read back by a fresh manager holds the same
// records, field for field, and both ready flags say so.
template <class T>
void CheckRoundTrip(platform::MemoryKeyValueStore& store, SilentReporter& reporter,
                    PlayerPrefsManager& prefs, std::string_view kindName,
                    std::vector<T> SavedLists::*list, base::Status (SavedLists::*save)(),
                    base::Status (SavedLists::*load)(), bool SavedLists::*ready) {
  // The ASSERT checks below return from this helper only, so after one list fails the caller still
  // goes on to the next; the trace names the list.
  SCOPED_TRACE(std::string(kindName));
  // Dereferenced without a check, so the name must be one that FindRecordKind knows; for others it
  // returns null.
  const RecordKind& kind = *FindRecordKind(kindName);
  std::vector<T> records;
  for (int seed = 1; seed <= 3; ++seed) {
    // Turns the generic record into the typed struct, which puts the distinct values into the real
    // fields before anything is saved.
    base::Expected<T> record = RecordMapOf<T>().FromRecord(DistinctRecord(kind, seed));
    ASSERT_TRUE(record) << record.error().message;
    records.push_back(*record);
  }
  prefs.*list = records;
  const base::Status saved = (prefs.*save)();
  ASSERT_TRUE(saved) << saved.error().message;
  // The uniform list is passed with a null flag pointer and skips this check.
  if (ready) {
    EXPECT_TRUE(prefs.*ready);
  }
  ASSERT_TRUE(prefs.Commit());
  // Reads the flushed copy rather than the working one, so a save that never reached the disk is
  // noticed.
  ASSERT_TRUE(store.FlushedEntry(kind.storeKey).has_value()) << "saved but not committed";

  // A new manager has no lists of its own in memory, so whatever it holds afterwards came from the
  // stored text.
  PlayerPrefsManager reloaded{store, reporter};
  const base::Status loaded = (reloaded.*load)();
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_TRUE(reloaded.*list == records);
  if (ready) {
    EXPECT_TRUE(reloaded.*ready);
  }
  // And the generic view of the same text agrees with the typed one, member for member.
  base::Expected<nrbf::ListValue> generic =
      DecodeRecordListValue(kind, store.GetString(kind.storeKey, ""));
  ASSERT_TRUE(generic) << generic.error().message;
  ASSERT_EQ(generic->items.size(), records.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    // Records were made from seeds 1 to 3, so the record at index r belongs to seed r + 1.
    const nrbf::Record expected = DistinctRecord(kind, static_cast<int>(r) + 1);
    ASSERT_EQ(generic->items[r].members.size(), expected.members.size());
    for (std::size_t m = 0; m < expected.members.size(); ++m) {
      EXPECT_EQ(generic->items[r].members[m].name, expected.members[m].name);
      // A typed round trip alone would pass if writing and reading swapped the same two fields;
      // comparing by name and value with the source record rules that out.
      EXPECT_TRUE(generic->items[r].members[m].value == expected.members[m].value)
          << expected.members[m].name;
    }
  }
}

// All eight lists go through one store and one manager, so they also have to coexist under their
// separate keys.
TEST_F(RecordListsStore, EveryListRoundTripsFieldForField) {
  using P = PlayerPrefsManager;
  CheckRoundTrip(store, reporter, prefs, "WeaponEntry", &P::weaponInfo, &P::SaveWeaponInfo,
                 &P::LoadWeaponInfo, &P::isReadyWeapon);
  CheckRoundTrip(store, reporter, prefs, "UniformEntry", &P::uniformInfo, &P::SaveuniformData,
                 &P::LoaduniformData, nullptr);
  CheckRoundTrip(store, reporter, prefs, "QuestEntry", &P::questInfo, &P::SavequestInfo,
                 &P::LoadquestInfo, &P::isReadyQuest);
  CheckRoundTrip(store, reporter, prefs, "QuestEntry2", &P::questInfo2, &P::SavequestInfo2,
                 &P::LoadquestInfo2, &P::isReadyQuest2);
  CheckRoundTrip(store, reporter, prefs, "QuestEntry3", &P::questInfo3, &P::SavequestInfo3,
                 &P::LoadquestInfo3, &P::isReadyQuest3);
  CheckRoundTrip(store, reporter, prefs, "QuestEntry4", &P::questInfo4, &P::SavequestInfo4,
                 &P::LoadquestInfo4, &P::isReadyQuest4);
  CheckRoundTrip(store, reporter, prefs, "QuestEntry5", &P::questInfo5, &P::SavequestInfo5,
                 &P::LoadquestInfo5, &P::isReadyQuest5);
  CheckRoundTrip(store, reporter, prefs, "QuestEntry6", &P::questInfo6, &P::SavequestInfo6,
                 &P::LoadquestInfo6, &P::isReadyQuest6);
}

// Reads the start of a serialization stream by hand, straight from the format's layout.
class StreamCursor {
 public:
  // Keeps a reference and copies nothing, so the byte vector must outlive the cursor.
  explicit StreamCursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  // Past the end it returns 0xEE without moving on, so a stream that is too short makes the
  // comparisons fail instead of reading outside the vector.
  std::uint8_t Byte() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0xEE; }
  std::int32_t Int32() {
    std::uint32_t v = 0;
    // The lowest byte comes first: 80 00 00 00 in hex is 128. Going through an unsigned value
    // keeps the shift into the top bit well defined.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{Byte()} << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  std::string String() {
    std::size_t length = 0;
    // The length is stored in groups of seven bits, lowest first, and a set high bit says another
    // group follows. The bytes C8 01 give 72 + 128 = 200.
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = Byte();
      length |= std::size_t{b & 0x7Fu} << shift;
      // The bound on the shift ends the loop at the end of the data, where Byte keeps returning
      // 0xEE with its high bit set.
      if (!(b & 0x80) || shift > 28) break;
    }
    std::string s;
    // Also stops where the bytes end, so a misread length cannot make the string longer than the
    // data.
    for (std::size_t i = 0; i < length && pos_ < bytes_.size(); ++i) s.push_back(char(Byte()));
    return s;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// The cursor has no way to go back, so each read below must stay in stream order, including reads
// whose value is not compared. Dropping one shifts all that follow.
TEST_F(RecordListsStore, HundredWeaponsStoreSize100In128SlotsAndLoadBack) {
  for (int i = 0; i < 100; ++i) {
    // The last record, i = 99, gets the cost 1000 and the effect 24.75, which are checked again
    // after the reload.
    prefs.AddWeaponData(i % 7, std::to_string((i + 1) * 10), i * 0.25f, i == 0);
  }
  ASSERT_TRUE(prefs.SaveWeaponInfo());

  const std::string text = store.GetString("weaponInfo", "");
  base::Expected<std::vector<std::uint8_t>> decoded = nrbf::DecodeBase64(text);
  ASSERT_TRUE(decoded) << decoded.error().message;
  const std::vector<std::uint8_t>& bytes = *decoded;
  StreamCursor in(bytes);
  ASSERT_EQ(in.Byte(), 0x00);  // SerializedStreamHeader
  // Kept because the list record further down must carry this same id to be the root of the
  // stream.
  const std::int32_t rootId = in.Int32();
  EXPECT_EQ(in.Int32(), -1);
  EXPECT_EQ(in.Int32(), 1);  // format version 1.0
  EXPECT_EQ(in.Int32(), 0);
  ASSERT_EQ(in.Byte(), 0x0C);  // BinaryLibrary of the game's records
  const std::int32_t libraryId = in.Int32();
  // The library's name is read only to move past it.
  in.String();
  ASSERT_EQ(in.Byte(), 0x04);  // SystemClassWithMembersAndTypes: the generic list
  EXPECT_EQ(in.Int32(), rootId);
  EXPECT_TRUE(in.String().starts_with(
      "System.Collections.Generic.List`1[[PlayerPrefsManager+WeaponEntry, "));
  ASSERT_EQ(in.Int32(), 3);
  EXPECT_EQ(in.String(), "_items");
  EXPECT_EQ(in.String(), "_size");
  EXPECT_EQ(in.String(), "_version");
  // The three type codes stand together, and their details follow in the same order: class name
  // and library id for _items, then one primitive code for each of the two integers.
  EXPECT_EQ(in.Byte(), 4);  // _items: an array of a class of the game's library
  EXPECT_EQ(in.Byte(), 0);  // _size, _version: primitives
  EXPECT_EQ(in.Byte(), 0);
  EXPECT_EQ(in.String(), "PlayerPrefsManager+WeaponEntry[]");
  EXPECT_EQ(in.Int32(), libraryId);
  EXPECT_EQ(in.Byte(), 8);  // Int32
  EXPECT_EQ(in.Byte(), 8);
  ASSERT_EQ(in.Byte(), 0x09);  // _items refers to the array
  // The list holds only a reference to its array; the array comes as a record of its own and must
  // repeat this id.
  const std::int32_t itemsId = in.Int32();
  EXPECT_EQ(in.Int32(), 100) << "_size";
  EXPECT_EQ(in.Int32(), 100) << "_version: one change per record added";
  ASSERT_EQ(in.Byte(), 0x07);  // BinaryArray
  EXPECT_EQ(in.Int32(), itemsId);
  EXPECT_EQ(in.Byte(), 0);   // single-dimensional
  EXPECT_EQ(in.Int32(), 1);  // rank
  // A capacity that starts at 4 and doubles passes 64 and reaches 128 for 100 items, so the array
  // has more slots than _size counts.
  EXPECT_EQ(in.Int32(), 128) << "item slots";

  // The writer's buffer: 256 bytes doubled as needed, zeros after the end record.
  ASSERT_GE(bytes.size(), 256u);
  // A power of two shares no bit with the number just below it, as with 256 and 255, so the result
  // is 0 only for a size reached by doubling.
  EXPECT_EQ(bytes.size() & (bytes.size() - 1), 0u) << bytes.size();
  // Walks back over the zero fill. The end record is not zero, so the walk stops right on it.
  std::size_t last = bytes.size();
  while (last > 0 && bytes[last - 1] == 0) --last;
  ASSERT_GT(last, 0u);
  EXPECT_EQ(bytes[last - 1], 0x0B) << "MessageEnd, then only fill";

  PlayerPrefsManager reloaded{store, reporter};
  ASSERT_TRUE(reloaded.LoadWeaponInfo());
  ASSERT_EQ(reloaded.weaponInfo.size(), 100u);
  EXPECT_TRUE(reloaded.weaponInfo == prefs.weaponInfo);
  EXPECT_EQ(reloaded.weaponInfo[99].weaponCost, "1000");
  EXPECT_FLOAT_EQ(reloaded.weaponInfo[99].weaponEffect, 24.75f);
}

// The change counter is saved with the list: two adds store 2, and one more after loading makes it
// 3. A counter that restarted at each load would store 1 here.
TEST_F(RecordListsStore, LoadedListKeepsCountingChangesWhereItLeftOff) {
  prefs.AddWeaponData(1, "10", 0, true);
  prefs.AddWeaponData(2, "20", 0, false);
  ASSERT_TRUE(prefs.SaveWeaponInfo());
  PlayerPrefsManager reloaded{store, reporter};
  ASSERT_TRUE(reloaded.LoadWeaponInfo());
  reloaded.AddWeaponData(3, "30", 0, false);
  ASSERT_TRUE(reloaded.SaveWeaponInfo());
  base::Expected<StoredList<WeaponEntry>> stored =
      DecodeRecordList<WeaponEntry>(store.GetString("weaponInfo", ""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->version, 3);
  EXPECT_EQ(stored->items.size(), 3u);
}

// A missing key and an empty text both count as a successful load with nothing to read. The flag
// is set, and records already in memory stay instead of being cleared.
TEST_F(RecordListsStore, AbsentOrEmptyTextLeavesTheListAndSetsTheFlag) {
  struct Case {
    const char* name;
    bool present;
  };
  for (const Case c : {Case{"absent", false}, Case{"empty", true}}) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    if (c.present) store.SetString("weaponInfo", "");
    PlayerPrefsManager fresh{store, reporter};
    // Added before the load, so that a load which clears or replaces the list is noticed.
    fresh.AddWeaponData(5, "50", 1.5f, true);
    const base::Status loaded = fresh.LoadWeaponInfo();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(fresh.isReadyWeapon);
    ASSERT_EQ(fresh.weaponInfo.size(), 1u);
    EXPECT_EQ(fresh.weaponInfo[0].weaponCost, "50");
  }
}

// Quest records are saved by the add itself, so the key exists without a separate save call. The
// stored record equals a default one.
TEST_F(RecordListsStore, QuestAddsAppendAZeroRecordAndSaveIt) {
  ASSERT_TRUE(prefs.AddQuestData4());
  EXPECT_TRUE(prefs.isReadyQuest4);
  ASSERT_TRUE(store.HasKey("questInfo4"));
  base::Expected<StoredList<QuestEntry4>> stored =
      DecodeRecordList<QuestEntry4>(store.GetString("questInfo4", ""));
  ASSERT_TRUE(stored) << stored.error().message;
  ASSERT_EQ(stored->items.size(), 1u);
  EXPECT_TRUE(stored->items[0] == QuestEntry4{});
  // Weapons and uniforms only append; nothing is written until their save.
  prefs.AdduniformData(1, 2.5, 3, 4.5);
  // Checked before any save: the new record is in the manager's list, but its key is not yet in
  // the store.
  EXPECT_FALSE(store.HasKey("uniformInfo"));
  ASSERT_EQ(prefs.uniformInfo.size(), 1u);
  EXPECT_TRUE((prefs.uniformInfo[0] == UniformEntry{1, 2.5, 3, 4.5}));
}

TEST_F(RecordListsStore, AFailedCommitKeepsTheSavedTextForTheNext) {
  prefs.AdduniformData(1, 1, 1, 1);
  ASSERT_TRUE(prefs.SaveuniformData());
  store.FailNextFlush("disk full");
  const base::Status committed = prefs.Commit();
  ASSERT_FALSE(committed);
  EXPECT_NE(committed.error().message.find("disk full"), std::string::npos);
  // HasKey sees the working entries, where the text still waits; FlushedEntry sees the disk, which
  // never received it.
  EXPECT_TRUE(store.HasKey("uniformInfo"));
  EXPECT_FALSE(store.FlushedEntry("uniformInfo").has_value());
  // No second save is needed before this commit.
  ASSERT_TRUE(prefs.Commit());
  PlayerPrefsManager reloaded{store, reporter};
  ASSERT_TRUE(reloaded.LoaduniformData());
  EXPECT_EQ(reloaded.uniformInfo.size(), 1u);
}

// The text is cut at each star, and what follows the last star counts as a piece too, so a text
// ending in a star yields an empty last element. An absent key and the text 646* both mean that
// nothing was bought yet.
TEST(DiaBuyWeaponList, LoadSplitsAtEveryStarAndReadsUnsetAsAllZero) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::vector<std::string> expected;
  };
  // In the unset list each of the hundred elements keeps its star, unlike the pieces of a split
  // text, which lose theirs.
  const std::vector<std::string> unset(100, "0*");
  const std::vector<Case> cases = {
      {"absent", std::nullopt, unset},
      {"never written", "646*", unset},
      {"written", "1*0*", {"1", "0", ""}},
      {"second weapon only", "0*1*0*", {"0", "1", "0", ""}},
      {"empty", "", {""}},
      {"no final star", "1*1", {"1", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The harness and its scope come before the manager, so that the line logged by the load can
    // be looked up at the end of the case.
    engine::testing::GameHarness harness;
    engine::GameScope scope(harness.game());
    platform::MemoryKeyValueStore store;
    SilentReporter reporter;
    PlayerPrefsManager prefs{store, reporter};
    if (c.stored) store.SetString("diaBuyWeaponList", *c.stored);
    EXPECT_EQ(prefs.DiaBuyWeaponListLoad(), c.expected);
    // The log shows the text that was read, so an absent key shows the default 646* and not an
    // empty text.
    EXPECT_TRUE(harness.Logged("로드 : " + c.stored.value_or("646*")));
  }
}

TEST(DiaBuyWeaponList, SaveWritesWhatTheNextCommitKeeps) {
  platform::MemoryKeyValueStore store;
  SilentReporter reporter;
  PlayerPrefsManager prefs{store, reporter};
  // Nothing is flushed by the save itself; the commit after it puts the text on disk unchanged.
  prefs.DiaBuyWeaponListSave("0*1*");
  ASSERT_TRUE(prefs.Commit());
  const auto flushed = store.FlushedEntry("diaBuyWeaponList");
  ASSERT_TRUE(flushed.has_value());
  EXPECT_EQ(flushed->textValue, "0*1*");
  // Reading the text back gives two flags and the empty piece after the final star.
  EXPECT_EQ(prefs.DiaBuyWeaponListLoad(), (std::vector<std::string>{"0", "1", ""}));
}

}  // namespace
}  // namespace core
