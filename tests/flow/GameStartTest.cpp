/*
 * Runs the main scene's start-up on prepared saves and checks what it leaves in the store, in the
 * loaded records and in the engine. A test fills the store of a MainSceneRun, or sets its options,
 * before RunStartUp; afterwards it reads single keys, decodes stored lists or looks at prefs().
 * Store and memory are compared separately because some changes are made in memory without being
 * saved. The tables of cases build a new run for each row, so no row sees the keys or markers of
 * another. The last tests cover timing, scene objects and build settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/RecordLists.h"
#include "core/SavedRecords.h"
#include "core/nrbf/RecordMap.h"
#include "engine/Behaviour.h"
#include "engine/Game.h"
#include "flow/GameStart.h"
#include "tests/flow/MainSceneTestRun.h"

namespace core {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// WeaponEntry. Without it a failed comparison would not show the fields by name.
void PrintTo(const WeaponEntry& weapon, std::ostream* out) {
  *out << "{level " << weapon.weaponLevel << ", cost \"" << weapon.weaponCost << "\", effect "
       << weapon.weaponEffect << (weapon.isUnlock ? ", unlocked}" : ", locked}");
}
}  // namespace core

namespace flow {
namespace {

using core::QuestEntry;
using core::UniformEntry;
using core::WeaponEntry;
using testing::MainSceneRun;

// Makes a saved list whose entries can be told from newly added ones, which have level 0, effect 0
// and are locked. Entry 3, for example, is level 3, cost "40", effect 1.5 and locked. Levels wrap
// after 6, and costs rise by 10, so a list of 90 ends at "900" and the next new weapon should cost
// 910.
std::vector<WeaponEntry> Weapons(int count) {
  std::vector<WeaponEntry> weapons;
  for (int i = 0; i < count; ++i) {
    weapons.push_back(WeaponEntry{i % 7, std::to_string((i + 1) * 10), 0.5f * i, i < 3});
  }
  return weapons;
}

// The weapons' diamond-maximum flags of a save where no weapon has one.
std::string NoDiamondMaximum() {
  std::string flags;
  for (int i = 0; i < 100; ++i) flags += "0*";
  return flags;
}

// --- first start ------------------------------------------------------------------------------

TEST(GameStartFirstStart, LeavesTheStoreAsANewDeviceNeedsIt) {
  // Starts from an empty store and checks it in three passes: single keys against a table, the
  // record lists by decoding them, and finally whether the values were flushed and not merely set.
  MainSceneRun run;
  ASSERT_TRUE(run.RunStartUp());

  struct Key {
    std::string_view name;
    std::string expected;  // "type:value" as MainSceneRun::Dump writes it
  };
  // The migrations' placeholders ("646*", the percents "1") are replaced by the hand-offs
  // that follow: the weapons write every maximum flag, the stat panel the percents of level 0.
  const std::vector<Key> keys = {
      {"diaBuyWeaponList", "text:" + NoDiamondMaximum()},
      {"InfiPersonalRecord", "text:0*0*0*0*0*0*0*0*0*0*"},
      {"MaxGet_MuganTop2", "int:1"},
      {"gold", "text:0"},
      {"diamond", "text:0"},
      {"gupbap", "text:0"},
      {"ssalbap", "text:0"},
      {"is0515shock", "int:646"},
      {"is0517shock", "int:646"},
      {"is0707shock", "int:646"},
      {"isGoldTriple", "int:0"},
      {"isBoosterMattzip", "int:0"},
      {"HP_PER_UP", "text:0"},
      {"ATK_PER_UP", "text:0"},
      {"Dia_HP_PER_UP", "text:0"},
      {"Dia_ATK_PER_UP", "text:0"},
      {"CRC_UP", "text:0.000"},
      {"CRD_UP", "text:0"},
      {"Dia_CRC_UP", "text:0"},
      {"Dia_CRD_UP", "text:0"},
      {"Mat_MaxHP", "text:100"},
      // 100 raised by the HP flag's 1 %.
      {"Mat_currentHP", "text:101"},
      {"Mat_Recov", "text:1"},
      {"Stat_is1Recov", "float:1.000000"},
      {"Stat_is2Stamina", "float:1.000000"},
      {"Stat_is3ATK", "float:1.000000"},
      {"Stat_is4Mattzip", "float:1.000000"},
  };
  const std::map<std::string, std::string> dump = run.Dump();
  for (const Key& key : keys) {
    const auto found = dump.find(std::string(key.name));
    // Stops the test here when the key is missing, since the next line reads through the iterator.
    ASSERT_NE(found, dump.end()) << key.name << " was not written";
    EXPECT_EQ(found->second, key.expected) << key.name;
  }

  const std::vector<WeaponEntry> weapons = run.StoredList<WeaponEntry>("weaponInfo");
  ASSERT_EQ(weapons.size(), 100u);
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    // Costs run from "10" to "1000", and only the first weapon is unlocked.
    EXPECT_EQ(weapons[i], (WeaponEntry{0, std::to_string((i + 1) * 10), 0.0f, i == 0})) << i;
  }
  // The list in memory must match the stored one; after a first start nothing is left unsaved in
  // it.
  EXPECT_EQ(run.prefs().weaponInfo, weapons);
  EXPECT_EQ(run.StoredList<UniformEntry>("uniformInfo"), std::vector<UniformEntry>(7));
  // The one all-time counter the stat panel sets: the story's first attack level.
  QuestEntry firstMissions;
  firstMissions.All_Atk = 1;
  EXPECT_EQ(run.StoredList<QuestEntry>("questInfo"), std::vector<QuestEntry>{firstMissions});
  EXPECT_EQ(run.StoredList<core::QuestEntry2>("questInfo2"), std::vector<core::QuestEntry2>(1));
  EXPECT_EQ(run.StoredList<core::QuestEntry3>("questInfo3"), std::vector<core::QuestEntry3>(1));
  EXPECT_EQ(run.StoredList<core::QuestEntry4>("questInfo4"), std::vector<core::QuestEntry4>(1));
  EXPECT_EQ(run.StoredList<core::QuestEntry5>("questInfo5"), std::vector<core::QuestEntry5>(1));
  EXPECT_EQ(run.StoredList<core::QuestEntry6>("questInfo6"), std::vector<core::QuestEntry6>(1));
  // The wallet's refresh at the end makes all of it durable; only the body's bar set-up,
  // which comes after it and is redone at every start, may still be pending.
  for (const auto& entry : run.store.Entries()) {
    // These two keys may differ from their flushed copies or have none, so they are left out of
    // the comparison.
    if (entry.key == "Mat_currentHP" || entry.key == "Mat_Skill_300") continue;
    const auto flushed = run.store.FlushedEntry(entry.key);
    ASSERT_TRUE(flushed.has_value()) << entry.key;
    EXPECT_EQ(flushed->type, entry.type) << entry.key;
    EXPECT_EQ(flushed->intValue, entry.intValue) << entry.key;
    EXPECT_EQ(flushed->textValue, entry.textValue) << entry.key;
  }
  // The loop above would also pass if the store listed nothing, so one key is asked for by name.
  EXPECT_TRUE(run.store.FlushedEntry("weaponInfo").has_value());
}

// Starts twice on the same store, with a session's leftovers written in between. Keys that a start
// may rewrite are removed from both dumps, and a sample of them is checked by value; whatever
// remains has to be identical.
TEST(GameStartFirstStart, RunningItAgainChangesNothingButTheResets) {
  MainSceneRun run;
  ASSERT_TRUE(run.RunStartUp());
  // What a session could leave behind in the keys that every start resets or normalises.
  run.store.SetInt("isGoldTriple", 1);
  run.store.SetInt("isBoosterMattzip", 1);
  run.store.SetString("HP_PER_UP", "7");
  run.store.SetString("Dia_CRD_UP", "3");
  run.store.SetString("Mat_currentHP", "5");
  run.store.SetString("gold", "2.500A");
  // The first start has already set the "is0517shock" marker, so the float outranks the text and
  // "diamond" becomes "30". This key is not in resets, so the float itself has to survive.
  run.store.SetFloat("dDiamond", 30.0f);
  const std::set<std::string> resets = {
      "isGoldTriple",  "isBoosterMattzip", "HP_PER_UP",     "ATK_PER_UP",
      "Dia_HP_PER_UP", "Dia_ATK_PER_UP",   "CRC_UP",        "CRD_UP",
      "Dia_CRC_UP",    "Dia_CRD_UP",       "gold",          "diamond",
      "gupbap",        "Mat_MaxHP",        "Mat_currentHP", "Mat_Recov"};
  // Takes the dump by value, so the erasing works on a copy.
  const auto withoutResets = [&resets](std::map<std::string, std::string> dump) {
    for (const std::string& key : resets) dump.erase(key);
    return dump;
  };
  // Taken after the leftovers are written, so a difference later can only come from the second
  // start.
  const std::map<std::string, std::string> before = withoutResets(run.Dump());

  ASSERT_TRUE(run.RunStartUp());

  EXPECT_EQ(withoutResets(run.Dump()), before);
  EXPECT_EQ(run.store.GetInt("isGoldTriple", -1), 0);
  EXPECT_EQ(run.store.GetInt("isBoosterMattzip", -1), 0);
  EXPECT_EQ(run.Text("HP_PER_UP"), "0");
  EXPECT_EQ(run.Text("Dia_CRD_UP"), "0");
  EXPECT_EQ(run.Text("Mat_currentHP"), "101");
  EXPECT_EQ(run.Text("gold"), "2500");
  EXPECT_EQ(run.Text("diamond"), "30");
}

// --- record lists -------------------------------------------------------------------------------

TEST(GameStartWeapons, ExtendsOnlyTheCountsOfEarlierVersions) {
  // One saved length and what becomes of it. The length in memory and the stored length are
  // separate because a list can be extended without being saved: 65 grows to 85 in memory and
  // stays 65 in the store. firstNewCost is 0 where no weapon is added, and is then not used.
  struct Case {
    int stored;
    std::size_t after;
    std::size_t storedAfter;  // what the saved list holds once the start-up is done
    int firstNewCost;
  };
  const std::vector<Case> cases = {
      {90, 100, 100, 910},
      {100, 100, 100, 0},
      {50, 100, 100, 510},
      {70, 100, 100, 710},
      {80, 100, 100, 810},
      // A list of 65 gets the block after 50 and matches nothing after that; it is not saved.
      {65, 85, 65, 510},
      // No release had 51 or 120 weapons: such a list is left as it is.
      {51, 51, 51, 0},
      {120, 120, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("a saved list of " + std::to_string(c.stored));
    MainSceneRun run;
    run.StoreList("weaponInfo", Weapons(c.stored));
    // Kept to show later that a list whose stored length does not change is not rewritten in any
    // other way either.
    const std::string text = run.Text("weaponInfo");
    ASSERT_TRUE(run.RunStartUp());

    const std::vector<WeaponEntry>& weapons = run.prefs().weaponInfo;
    ASSERT_EQ(weapons.size(), c.after);
    // Weapons() gives the same entries for the same count, so this equals what was stored before
    // the start.
    const std::vector<WeaponEntry> old = Weapons(c.stored);
    for (std::size_t i = 0; i < weapons.size(); ++i) {
      if (i < old.size()) {
        EXPECT_EQ(weapons[i], old[i]) << "weapon " << i << " was changed";
      } else {
        // New costs follow the block that was added, not the length of the old list. From 50 they
        // run 510 to 1000; from 65 the 20 new weapons run 510 to 700, repeating costs the list
        // already has.
        const int cost = c.firstNewCost + 10 * static_cast<int>(i - old.size());
        EXPECT_EQ(weapons[i], (WeaponEntry{0, std::to_string(cost), 0.0f, false}))
            << "new weapon " << i;
      }
    }
    EXPECT_EQ(run.StoredList<WeaponEntry>("weaponInfo").size(), c.storedAfter);
    // Covers the lengths that need no extension and also 65, where memory has moved on but the
    // text must be the same to the last character.
    if (c.storedAfter == static_cast<std::size_t>(c.stored)) {
      EXPECT_EQ(run.Text("weaponInfo"), text);
    }
  }
}

// A damaged list must not stop the start-up or be lost: its text moves to a second key, the log
// names the list, and the key gets the same content as on a first start.
TEST(GameStartLists, AnUnreadableListIsKeptAsideAndStartsAfresh) {
  struct Case {
    std::string_view key;
    std::string text;
  };
  std::string truncated;
  {
    MainSceneRun source;
    source.StoreList("questInfo3", std::vector<core::QuestEntry3>(1));
    // The beginning of a readable list, cut after 40 characters, so the damage shows only when the
    // text ends too soon.
    truncated = source.Text("questInfo3").substr(0, 40);
  }
  const std::vector<Case> cases = {
      {"weaponInfo", "this is not base64 at all"},
      {"questInfo3", truncated},
      {"uniformInfo", "AAEAAAD/////AQAAAAAAAAAMAgAAAA=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    MainSceneRun run;
    run.store.SetString(c.key, c.text);
    ASSERT_TRUE(run.RunStartUp()) << "the start-up did not finish";

    EXPECT_EQ(run.Text(std::string(c.key) + "_unreadable"), c.text);
    // The copy has to be flushed as well, because the original key has been overwritten by now.
    EXPECT_TRUE(run.store.FlushedEntry(std::string(c.key) + "_unreadable").has_value());
    EXPECT_TRUE(run.harness.Logged(std::string(c.key)));
    // The sizes are those of a first start: 100 weapons, one mission record, seven uniforms.
    if (c.key == "weaponInfo") {
      EXPECT_EQ(run.StoredList<WeaponEntry>("weaponInfo").size(), 100u);
    } else if (c.key == "questInfo3") {
      EXPECT_EQ(run.StoredList<core::QuestEntry3>("questInfo3"), std::vector<core::QuestEntry3>(1));
    } else {
      EXPECT_EQ(run.StoredList<UniformEntry>("uniformInfo"), std::vector<UniformEntry>(7));
    }
  }
}

// Sets every member of the record whose name passes the test, by the names the stored texts
// carry, so that no weapon's counter can be missed.
template <class Entry, class Test>
Entry WithMembers(const Entry& entry, Test test, std::int64_t value) {
  // Goes through the name-based record form and back, because the struct itself offers no way to
  // loop over its members.
  const auto& map = core::RecordMapOf<Entry>();
  core::nrbf::Record record = map.ToRecord(entry);
  for (core::nrbf::Member& member : record.members) {
    // The test should choose integer members only: this assignment makes the value a 64-bit
    // integer whatever it held before.
    if (test(member.name)) member.value = value;
  }
  return map.FromRecord(record).value();
}

// Lists a record's 64-bit integer members by name. Members of other types are left out, so a
// caller cannot tell them from absent ones.
template <class Entry>
std::map<std::string, std::int64_t> Members(const Entry& entry) {
  std::map<std::string, std::int64_t> members;
  for (const core::nrbf::Member& member : core::RecordMapOf<Entry>().ToRecord(entry).members) {
    if (const auto* value = std::get_if<std::int64_t>(&member.value)) members[member.name] = *value;
  }
  return members;
}

// Needs both the prefix and the suffix: "Pun_05_Cnt" passes, while "All_Atk" fails on the prefix.
bool IsSpecialStep(std::string_view name) {
  return name.starts_with("Pun_") && name.ends_with("_Cnt");
}
// Defined as the rest of the "Pun_" names, so one of them is either a step or a use and never
// both.
bool IsWeaponUse(std::string_view name) { return name.starts_with("Pun_") && !IsSpecialStep(name); }

// Expects a record whose "Pun_" members were all stored as 25. In the loaded record the steps must
// have dropped to 19 and the uses must still be 25; in the store the steps must still be 25.
template <class Entry>
void ExpectStepsCapped(MainSceneRun& run, std::string_view key, const Entry& loaded) {
  SCOPED_TRACE(std::string(key));
  int steps = 0;
  for (const auto& [name, value] : Members(loaded)) {
    if (IsSpecialStep(name)) {
      EXPECT_EQ(value, 19) << name;
      ++steps;
    } else if (IsWeaponUse(name)) {
      EXPECT_EQ(value, 25) << name << " counts uses and has no cap";
    }
  }
  // Without this, a record type with no matching names would pass without a single step being
  // checked.
  EXPECT_GT(steps, 0);
  // Capped in memory only; the stored list keeps its counters until the missions save it.
  for (const auto& [name, value] : Members(run.StoredList<Entry>(key).at(0))) {
    if (IsSpecialStep(name)) {
      EXPECT_EQ(value, 25) << name;
    }
  }
}

// Fills five mission lists with counters above the cap and checks each record type by its member
// names, so a weapon left out of the capping shows up under its own name.
TEST(GameStartMissions, EveryWeaponsSpecialStepIsCappedAt19) {
  MainSceneRun run;
  const auto all = [](std::string_view name) { return name.starts_with("Pun_"); };
  // The stat panel's counters already match the levels (the story's first attack level), so
  // nothing but the missions would save the lists.
  QuestEntry first = WithMembers(QuestEntry{}, all, 25);
  // If this stayed 0, the stat panel would change the record and save the list, and the capped
  // steps would reach the store too.
  first.All_Atk = 1;
  run.StoreList("questInfo", std::vector{first});
  run.StoreList("questInfo2", std::vector{WithMembers(core::QuestEntry2{}, all, 25)});
  run.StoreList("questInfo3", std::vector{WithMembers(core::QuestEntry3{}, all, 25)});
  run.StoreList("questInfo4", std::vector{WithMembers(core::QuestEntry4{}, all, 25)});
  run.StoreList("questInfo5", std::vector{WithMembers(core::QuestEntry5{}, all, 25)});
  ASSERT_TRUE(run.RunStartUp());

  ExpectStepsCapped(run, "questInfo", run.prefs().questInfo.at(0));
  ExpectStepsCapped(run, "questInfo2", run.prefs().questInfo2.at(0));
  ExpectStepsCapped(run, "questInfo3", run.prefs().questInfo3.at(0));
  ExpectStepsCapped(run, "questInfo4", run.prefs().questInfo4.at(0));
  ExpectStepsCapped(run, "questInfo5", run.prefs().questInfo5.at(0));
}

// Tests the edge of the cap with one counter: 25 falls to 19, while 19, 18 and 0 stay. Only the
// loaded record is checked here.
TEST(GameStartMissions, AStepBelowTheCapStays) {
  struct Case {
    std::int64_t stored;
    std::int64_t after;
  };
  for (const Case& c : std::vector<Case>{{25, 19}, {19, 19}, {18, 18}, {0, 0}}) {
    SCOPED_TRACE(c.stored);
    MainSceneRun run;
    QuestEntry quest;
    quest.Pun_05_Cnt = c.stored;
    run.StoreList("questInfo", std::vector{quest});
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.prefs().questInfo.at(0).Pun_05_Cnt, c.after);
  }
}

// --- migrations -------------------------------------------------------------------------------

TEST(GameStartMigrations, UpgradeLevelsAreCutToTheCapOnce) {
  struct Case {
    std::string_view key;
    std::int32_t stored;
    bool migrated;  // "is0707shock" already holds its marker
    std::int32_t after;
  };
  const std::vector<Case> cases = {
      {"ATK_Lv", 12000, false, 9999},     {"ATK_Lv", 12000, true, 12000},
      {"Mat_HP_Lv", 10000, false, 9999},  {"Recov_Lv", 9999, false, 9999},
      {"Mattzip_Lv", 20000, false, 9999}, {"Mattzip_Lv", 500, false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) +
                 (c.migrated ? " migrated" : ""));
    MainSceneRun run;
    run.store.SetInt(c.key, c.stored);
    if (c.migrated) run.store.SetInt("is0707shock", 646);
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.store.GetInt(c.key, -1), c.after);
    // The marker is present afterwards in both cases, which is what keeps the next start from
    // cutting again.
    EXPECT_EQ(run.store.GetInt("is0707shock", -1), 646);
  }
}

// Amounts are held twice, as a float and as text, and this fixes which one wins. The float wins
// only if it is not 0 and the marker is set; otherwise the text is read into it. With 50 and
// "1234", a migrated save ends at 50 and an old one at 1234. Afterwards both keys agree.
TEST(GameStartMigrations, DiamondsComeFromTheTextUntilTheFloatHoldsThem) {
  struct Case {
    std::string name;
    float dDiamond;
    std::string diamond;
    bool migrated;  // "is0517shock" already holds its marker
    float dDiamondAfter;
    std::string diamondAfter;
  };
  const std::vector<Case> cases = {
      {"empty float, migrated", 0.0f, "1234", true, 1234.0f, "1234"},
      {"empty float, old save", 0.0f, "1234", false, 1234.0f, "1234"},
      {"old save: the text wins", 50.0f, "1234", false, 1234.0f, "1234"},
      {"migrated: the float wins", 50.0f, "1234", true, 50.0f, "50"},
      {"unit text", 0.0f, "1.500A", true, 1500.0f, "1500"},
      {"unreadable text", 0.0f, "twelve", true, 0.0f, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneRun run;
    run.store.SetFloat("dDiamond", c.dDiamond);
    run.store.SetString("diamond", c.diamond);
    if (c.migrated) run.store.SetInt("is0517shock", 646);
    ASSERT_TRUE(run.RunStartUp());
    // Exact comparison is fine here, since these whole numbers fit a float without rounding. The
    // fallback of -1 makes a missing key fail.
    EXPECT_EQ(run.store.GetFloat("dDiamond", -1.0f), c.dDiamondAfter);
    EXPECT_EQ(run.Text("diamond"), c.diamondAfter);
    EXPECT_EQ(run.store.GetInt("is0517shock", -1), 646);
  }
}

TEST(GameStartMigrations, AnUnreadableDiamondTextIsKeptBeforeItIsRewritten) {
  MainSceneRun run;
  run.store.SetString("diamond", "twelve");
  // The first name for the copy is already taken, so the new text must go to "diamond_unreadable2"
  // and leave the older copy alone.
  run.store.SetString("diamond_unreadable", "from an earlier start");
  ASSERT_TRUE(run.RunStartUp());
  EXPECT_EQ(run.Text("diamond_unreadable"), "from an earlier start");
  EXPECT_EQ(run.Text("diamond_unreadable2"), "twelve");
  EXPECT_TRUE(run.harness.Logged("twelve"));
}

// Amounts with a unit letter or an exponent are rewritten as plain digits: "1.500A" is 1500 and
// "1.500B" is 1500000. Text that is no number, a negative amount and one too large for a double
// ("1e999") are set aside, and the key falls back to its default.
TEST(GameStartMigrations, AmountsAreRewrittenInTheirPlainForm) {
  struct Case {
    std::string_view key;
    std::string stored;
    std::string after;
    bool setAside;  // kept under key + "_unreadable" for support, the key at its default
  };
  const std::vector<Case> cases = {
      {"gold", "1.500B", "1500000", false},
      {"gold", "2E+20", "200000000000000000000", false},
      {"gupbap", "2.500A", "2500", false},
      // The maximum HP's base is rewritten too, then replaced by the HP level's (100 at 0).
      {"Mat_MaxHP", "1.500A", "100", false},
      {"Mat_MaxHP", "2000000000000000000", "100", false},
      {"Mat_Recov", "3.000A", "3000", false},
      {"gold", "lots", "0", true},
      {"gupbap", "", "0", true},
      {"gold", "-5", "0", true},
      {"Mat_MaxHP", "max", "100", true},
      {"Mat_MaxHP", "1e999", "100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " \"" + c.stored + "\"");
    MainSceneRun run;
    run.store.SetString(c.key, c.stored);
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.Text(c.key), c.after);
    const std::string aside = std::string(c.key) + "_unreadable";
    // For "Mat_MaxHP" the final value is 100 in each row, so only the copy and the log line show
    // whether the stored text was accepted.
    if (c.setAside) {
      EXPECT_EQ(run.Text(aside), c.stored);
      EXPECT_TRUE(run.harness.Logged("\"" + std::string(c.key) + "\" held"));
    } else {
      EXPECT_FALSE(run.store.HasKey(aside));
    }
  }
}

// Current HP is worked out again at the start, whatever was saved. HP level 18 gives 100 + 18 * 50
// = 1000; flag level 0 adds 1 percent for 1010, and flag level 7 adds 8 percent for 1080.
TEST(GameStartMigrations, TheBodyStartsAtItsEffectiveMaximum) {
  struct Case {
    std::string maxHp;
    std::int32_t hpLevel;       // the HP upgrade: 50 a level over 100
    std::int32_t staminaLevel;  // the HP flag: its level + 1 percent more
    std::string currentAfter;
  };
  const std::vector<Case> cases = {
      {"1000", 18, 0, "1010"},
      {"1000", 18, 7, "1080"},
      {"max", 0, 0, "101"},  // an unreadable maximum is set aside; the level writes it again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxHp + " at HP level " + std::to_string(c.hpLevel));
    MainSceneRun run;
    run.store.SetString("Mat_MaxHP", c.maxHp);
    // Differs from every expected result, so a value that was merely kept would fail.
    run.store.SetString("Mat_currentHP", "77");
    run.store.SetInt("Mat_HP_Lv", c.hpLevel);
    run.store.SetInt("is2Stamina", c.staminaLevel);
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.Text("Mat_currentHP"), c.currentAfter);
  }
}

// Defaults fill gaps without touching usable values: a personal record of ten fields is kept,
// while a lone "0" is replaced by ten zeros. The diamond flags are the exception, being written
// anew from the weapons' levels even where a text exists.
TEST(GameStartMigrations, MissingOrEmptyDefaultsAreWrittenAndOthersKept) {
  struct Case {
    std::string_view key;
    std::string stored;  // empty: the key is absent
    std::string after;
  };
  const std::vector<Case> cases = {
      // The weapons then write a flag for each of them; only a weapon at level 100 keeps one.
      {"diaBuyWeaponList", "", NoDiamondMaximum()},
      {"diaBuyWeaponList", "0*1*0*", NoDiamondMaximum()},
      {"InfiPersonalRecord", "0", "0*0*0*0*0*0*0*0*0*0*"},
      {"InfiPersonalRecord", "3*0*0*0*0*0*0*0*0*0*", "3*0*0*0*0*0*0*0*0*0*"},
      {"ssalbap", "", "0"},
      {"ssalbap", "777", "777"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " \"" + c.stored + "\"");
    MainSceneRun run;
    if (!c.stored.empty()) run.store.SetString(c.key, c.stored);
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.Text(c.key), c.after);
  }
  // Floor 0 is raised to 1, and a floor already reached is kept.
  for (const auto& [stored, after] : std::vector<std::pair<int, int>>{{0, 1}, {37, 37}}) {
    MainSceneRun run;
    run.store.SetInt("MaxGet_MuganTop2", stored);
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.store.GetInt("MaxGet_MuganTop2", -1), after) << "tower floor " << stored;
  }
  // In the table above an empty text means that the key is absent, so keys that exist but hold an
  // empty text need a run of their own.
  MainSceneRun emptyText;
  emptyText.store.SetString("ssalbap", "");
  emptyText.store.SetString("diaBuyWeaponList", "");
  ASSERT_TRUE(emptyText.RunStartUp());
  EXPECT_EQ(emptyText.Text("ssalbap"), "0");
  EXPECT_EQ(emptyText.Text("diaBuyWeaponList"), NoDiamondMaximum());
}

// --- the start-up's own behaviour -------------------------------------------------------------

TEST(GameStartMissions, RefreshEveryHalfSecondOfScaledTime) {
  struct Case {
    double timeScale;
    int refreshes;  // in 3.25 s of real time
  };
  for (const Case& c : std::vector<Case>{{1.0, 6}, {2.0, 13}, {0.5, 3}, {0.0, 0}}) {
    SCOPED_TRACE(c.timeScale);
    MainSceneRun run;
    ASSERT_TRUE(run.RunStartUp());
    // Waits for the first refresh at normal speed, so the measured time begins at a refresh. The
    // limit of 120 frames keeps a start-up that never refreshes from hanging the test.
    for (int frame = 0; frame < 120 && run.start().missionRefreshCount() == 0; ++frame) {
      run.harness.Step();
    }
    ASSERT_EQ(run.start().missionRefreshCount(), 1);
    // Set only now, because at scale 0 the first refresh might never come.
    ASSERT_TRUE(run.harness.game().SetTimeScale(c.timeScale));
    run.harness.Advance(3.25);
    EXPECT_EQ(run.start().missionRefreshCount(), 1 + c.refreshes);
  }
}

// Counts its creation step; stands for a panel that prepares itself when first shown.
class CreationProbe : public engine::Behaviour {
 public:
  int awakes = 0;
  // Counts calls instead of setting a flag, so a second set-up would be noticed as well.
  void Awake() override { ++awakes; }
};

// Registers one hidden and one shown panel in AllObject. After the start-up both must have been
// created exactly once and both must be hidden, so the panel that began visible is switched off
// too.
TEST(GameStartObjects, HiddenObjectsAreSetUpAndStayHidden) {
  MainSceneRun run;
  // Has to be assigned before RunStartUp, so that the panels are in the scene and in AllObject
  // when the start-up goes through them.
  run.extend = [](engine::Scene& scene, GameStart& start) {
    for (const bool shown : {false, true}) {
      engine::Node& panel = scene.AddNode(shown ? "ShownPanel" : "HiddenPanel");
      panel.AddBehaviour<CreationProbe>();
      panel.SetActive(shown);
      start.AllObject.push_back(&panel);
    }
  };
  ASSERT_TRUE(run.RunStartUp());
  for (const std::string_view name : {"HiddenPanel", "ShownPanel"}) {
    SCOPED_TRACE(std::string(name));
    engine::Node* panel = run.harness.Find(name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetBehaviour<CreationProbe>()->awakes, 1);
    EXPECT_FALSE(panel->activeSelf());
  }
}

// Checks both build kinds: a debug run keeps the log on and leaves the sleep setting alone, a
// release run turns the log off and keeps the screen awake. Both end at 60 frames per second.
TEST(GameStartObjects, ReleaseBuildsSilenceTheLogAndKeepTheScreenOn) {
  struct Case {
    bool debug;
    bool logging;
    bool neverSleeps;
  };
  for (const Case& c : std::vector<Case>{{true, true, false}, {false, false, true}}) {
    SCOPED_TRACE(c.debug ? "debug" : "release");
    MainSceneRun run;
    run.debug = c.debug;
    // This and the frame rate of 30 differ from what a release start must leave, so the later
    // values can only come from the start-up.
    run.harness.game().screenNeverSleeps = false;
    ASSERT_TRUE(run.harness.game().SetTargetFrameRate(30));
    ASSERT_TRUE(run.RunStartUp());
    EXPECT_EQ(run.harness.game().log().enabled(), c.logging);
    EXPECT_EQ(run.harness.game().screenNeverSleeps, c.neverSleeps);
    EXPECT_EQ(run.harness.game().targetFrameRate(), 60);
  }
}

}  // namespace
}  // namespace flow
