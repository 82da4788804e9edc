/*
 * Follows table text from a resource source through the CSV reader into the columns that the
 * preferences manager keeps. The manager tests run in a fixed order: read the resource tables,
 * then fill the damage and tower columns, and they check that a faulty table yields an error while
 * its usable cells still arrive. Some use the shipped files, others small tables held in memory.
 * The remaining tests build a temporary folder tree to check how the data folder is found and
 * which resource names may be loaded from it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CSVReader.h"
#include "core/PlayerPrefsManager.h"
#include "engine/GameContext.h"
#include "engine/testing/GameHarness.h"
#include "platform/FolderTextResources.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/MemoryTextResources.h"

namespace core {
namespace {

namespace fs = std::filesystem;

// The manager's constructor needs a reporter. These tests look only at tables, so both callbacks
// do nothing.
struct SilentReporter final : BestResultReporter {
  void RankingRecordMuganTop(int) override {}
  void RankingRecordMinini(int) override {}
};

// TUGRA_SOURCE_DIR must be defined by the build. The same folder is the expected fallback in
// LocatesTheDataFolder.
const fs::path kSourceData = fs::path(TUGRA_SOURCE_DIR) / "data";

// The cells of one column of a shipped table, read with nothing but line and comma splits:
// the shipped tables hold no quotes.
std::vector<std::string> Column(const fs::path& file, const std::string& name) {
  // Independent of CSVReader on purpose: expected cells read through the code under test would
  // share its mistakes. The name must occur in the header line, and quoted cells must not occur at
  // all.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  std::stringstream names(line);
  for (std::string cell; std::getline(names, cell, ',');) header.push_back(cell);
  std::size_t index = 0;
  while (index < header.size() && header[index] != name) ++index;
  std::vector<std::string> cells;
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string cell;
    // Reads index + 1 cells into the same string, so the last one read is the wanted column. For
    // index 2 in "1,10,50" the string holds "1", then "10", then "50".
    for (std::size_t i = 0; i <= index; ++i) std::getline(row, cell, ',');
    cells.push_back(cell);
  }
  return cells;
}

// A tower table of `floors` rows whose first floor has the given cells.
std::string TowerTable(int floors, const std::string& firstPhase = "10",
                       const std::string& firstBoss = "50") {
  // Floor f holds f * 10 and f * 50, so floor 200 holds 2000 and 10000. The default first cells,
  // 10 and 50, are just what that formula gives for floor 1; a test passes others to put one
  // special value into an otherwise regular table.
  std::string text = "Floor,PhaseDamage,BossHp\n";
  for (int f = 1; f <= floors; ++f) {
    text += std::to_string(f) + "," + (f == 1 ? firstPhase : std::to_string(f * 10)) + "," +
            (f == 1 ? firstBoss : std::to_string(f * 50)) + "\n";
  }
  return text;
}

// The store and the reporter belong to the fixture and so outlive any manager created inside a
// test body.
class Tables : public ::testing::Test {
 protected:
  platform::MemoryKeyValueStore store;
  SilentReporter reporter;
};

TEST_F(Tables, ShippedTablesFillDefenceDamageAndTowerFloors) {
  platform::FolderTextResources resources(kSourceData);
  PlayerPrefsManager prefs{store, reporter, &resources};
  // The tables must be read before either Init call, since those take their cells from the rows
  // read here.
  const base::Status read = prefs.ReadResourceTables();
  ASSERT_TRUE(read) << read.error().message;
  const base::Status damage = prefs.InitMegaDamData();
  ASSERT_TRUE(damage) << damage.error().message;
  const base::Status tower = prefs.InitMuganData();
  ASSERT_TRUE(tower) << tower.error().message;

  const std::vector<std::string> damageCells = Column(kSourceData / "MainGameDam.csv", "Damage");
  ASSERT_GE(damageCells.size(), 100u);
  EXPECT_EQ(prefs.magaDamageData.size(), damageCells.size());
  // The damage column is shifted by one: slot i holds the cell of data row i + 1, so slot 0 comes
  // from the second data row. That is why 100 rows fill only 99 slots and the last slot stays
  // empty.
  for (std::size_t i = 0; i < 99; ++i) {
    EXPECT_EQ(prefs.megaDamColl[i], damageCells[i + 1]) << "weapon " << i;
  }
  EXPECT_EQ(prefs.megaDamColl[99], "") << "the last weapon has no next one to fight";

  const std::vector<std::string> phase = Column(kSourceData / "MuganTopCSV.csv", "PhaseDamage");
  const std::vector<std::string> boss = Column(kSourceData / "MuganTopCSV.csv", "BossHp");
  ASSERT_EQ(phase.size(), 200u);
  // The first index picks the column, 0 for PhaseDamage and 1 for BossHp. The second is the floor
  // number minus one.
  for (std::size_t f = 0; f < 200; ++f) {
    EXPECT_EQ(prefs.muganTopColl[0][f], phase[f]) << "floor " << f + 1;
    EXPECT_EQ(prefs.muganTopColl[1][f], boss[f]) << "floor " << f + 1;
  }
}

TEST_F(Tables, TowerCellsAreCutToDisplayPrecision) {
  platform::MemoryTextResources resources;
  resources.Set("MainGameDam", "Weapon,Damage\n0,1\n");
  // The two cells take different routes. 123456789012 does not fit a 32-bit integer, so the reader
  // makes it a float written as 1.234568E+11, and six rounded digits remain. 1234567 stays an
  // integer, and its digits after the fourth are cut to zeros.
  resources.Set("MuganTopCSV", TowerTable(200, "123456789012", "1234567"));
  PlayerPrefsManager prefs{store, reporter, &resources};
  ASSERT_TRUE(prefs.ReadResourceTables());
  const base::Status tower = prefs.InitMuganData();
  ASSERT_TRUE(tower) << tower.error().message;
  EXPECT_EQ(prefs.muganTopColl[0][0], "123457000000");
  EXPECT_EQ(prefs.muganTopColl[1][0], "1234000");
  // The last floor holds 200 * 10 = 2000, which four digits show in full.
  EXPECT_EQ(prefs.muganTopColl[0][199], "2000");
}

TEST_F(Tables, MissingRowsAndColumnsAreReportedAndTheRestIsFilled) {
  struct Case {
    const char* name;
    std::string damage;
    std::string tower;
    const char* damageSays;  // null: no error
    const char* towerSays;
  };
  std::string damage100 = "Weapon,Damage\n";
  // Row i holds i * 3, so the first slot, filled from row 1, becomes "3". The short table holds 2
  // in its row 1 and gives "2". The check at the end of the loop relies on this difference.
  for (int i = 0; i < 100; ++i) damage100 += std::to_string(i) + "," + std::to_string(i * 3) + "\n";
  std::string damageHole = damage100;
  // The line breaks on both sides tie the match to the whole of row 5. The 6 replaced characters
  // are the two breaks and "5,15".
  damageHole.replace(damageHole.find("\n5,15\n"), 6, "\n5\n");  // row 5 lacks its cell
  const std::vector<Case> cases = {
      {"complete", damage100, TowerTable(200), nullptr, nullptr},
      {"short tables", "Weapon,Damage\n0,1\n1,2\n2,3\n", TowerTable(3),
       "\"MainGameDam\": has 3 data rows, 100 needed",
       "\"MuganTopCSV\": has 3 data rows, 200 needed"},
      {"a cell missing", damageHole, "Floor,PhaseDamage\n" + std::string("1,5\n"),
       "data row 5 has no \"Damage\" column", "data row 0 has no \"BossHp\" column"},
      {"tower cell no number", damage100, TowerTable(200, "lots"), nullptr,
       "data row 0, \"PhaseDamage\" holds \"lots\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryTextResources resources;
    resources.Set("MainGameDam", c.damage);
    resources.Set("MuganTopCSV", c.tower);
    PlayerPrefsManager prefs{store, reporter, &resources};
    ASSERT_TRUE(prefs.ReadResourceTables());
    // Both calls run before either result is checked, so a failed damage table must not keep the
    // tower table from being handled. The "a cell missing" case expects an error from each.
    const base::Status damage = prefs.InitMegaDamData();
    const base::Status tower = prefs.InitMuganData();
    EXPECT_EQ(damage.has_value(), c.damageSays == nullptr);
    // The message is only looked at when there is an error and one was expected; a mismatch
    // between the two has already failed the check above.
    if (!damage && c.damageSays) {
      EXPECT_NE(damage.error().message.find(c.damageSays), std::string::npos)
          << damage.error().message;
    }
    EXPECT_EQ(tower.has_value(), c.towerSays == nullptr);
    if (!tower && c.towerSays) {
      EXPECT_NE(tower.error().message.find(c.towerSays), std::string::npos)
          << tower.error().message;
    }
    // What the table has is used all the same.
    EXPECT_EQ(prefs.megaDamColl[0], c.damage == damage100 || c.damage == damageHole ? "3" : "2");
  }
}

// No Init or Read method is called here: loading the scene alone must make the manager read its
// tables.
TEST_F(Tables, ReadOnCreationAndMissingTablesAreLogged) {
  struct Case {
    const char* name;
    bool withDamage;
    bool withTower;
  };
  for (const Case c : {Case{"both", true, true}, Case{"no tower table", true, false}}) {
    SCOPED_TRACE(c.name);
    platform::MemoryTextResources resources;
    if (c.withDamage) resources.Set("MainGameDam", "Weapon,Damage\n0,1\n1,2\n");
    if (c.withTower) resources.Set("MuganTopCSV", TowerTable(2));
    engine::testing::GameHarness harness;
    harness.AddScene("Main", [&](engine::Scene& scene) -> base::Status {
      scene.AddNode("PlayerPrefsManager")
          .AddBehaviour<PlayerPrefsManager>(store, reporter, &resources);
      return base::Ok();
    });
    // The scene callback captures the local resources by reference, so the load has to happen
    // while they are in scope.
    ASSERT_TRUE(harness.Load("Main"));
    auto* prefs = harness.Behaviour<PlayerPrefsManager>("PlayerPrefsManager");
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->magaDamageData.size(), 2u);
    EXPECT_EQ(prefs->muganTopCollData.size(), c.withTower ? 2u : 0u);
    // With both tables present the tower has only 2 of the 200 floors, yet nothing naming it may
    // be logged. Only a missing table is reported at this point, not a short one.
    EXPECT_EQ(harness.Logged("\"MuganTopCSV\""), !c.withTower);
  }
}

// The resources argument is optional. Without it reading fails with a message, and the damage
// column cannot be filled either because no rows were read.
TEST_F(Tables, ManagerWithoutResourcesSaysSo) {
  PlayerPrefsManager prefs{store, reporter};
  const base::Status read = prefs.ReadResourceTables();
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().message.find("no text resources"), std::string::npos);
  EXPECT_FALSE(prefs.InitMegaDamData());
}

// Gives each test an empty folder of its own. The process number and the test name in the path
// keep test processes running side by side from deleting each other's files.
class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tugra-resources-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left the same path behind, and old files would change what
    // Locate and Load find.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode writes line breaks and the byte-order mark unchanged. The stream is a temporary,
    // so the file is flushed and closed at the end of this statement and can be read right after
    // it.
    std::ofstream(file, std::ios::binary) << text;
  }
  static platform::EnvironmentLookup Env(std::map<std::string, std::string> values) {
    // The map is captured by value, so the lookup stays usable after the argument is gone. A name
    // that is not in the map counts as an unset variable.
    return [values](const std::string& name) -> std::optional<std::string> {
      auto found = values.find(name);
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
  }
  fs::path root;
};

TEST_F(TempTree, LocatesTheDataFolder) {
  Write(root / "game/data/MainGameDam.csv", "Weapon,Damage\n");
  fs::create_directories(root / "elsewhere");
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    fs::path executable;
    std::optional<fs::path> expected;  // empty: an error
  };
  // The cases show the order of precedence: the setting, then folders from the executable upwards,
  // then the source tree. A setting that points to no folder is an error and does not fall through
  // to the next choice. For game/build/app/tugra the data folder is found two levels above the
  // executable's own folder.
  const std::vector<Case> cases = {
      {"setting", {{"TUGRA_GAME_DATA", (root / "elsewhere").string()}}, "", root / "elsewhere"},
      {"setting to no folder",
       {{"TUGRA_GAME_DATA", (root / "missing").string()}},
       "",
       std::nullopt},
      {"beside the executable", {}, root / "game/tugra", root / "game/data"},
      {"above the executable", {}, root / "game/build/app/tugra", root / "game/data"},
      {"source tree as the last resort", {}, root / "elsewhere/tugra", kSourceData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = platform::FolderTextResources::Locate(Env(c.env), c.executable);
    ASSERT_EQ(found.has_value(), c.expected.has_value())
        << (found ? found->folder().string() : found.error().message);
    if (found) {
      // Both sides are normalised because the temporary folder may be reached through a symbolic
      // link, and the same folder can then be spelled in two ways.
      EXPECT_EQ(fs::weakly_canonical(found->folder()), fs::weakly_canonical(*c.expected));
    }
  }
}

TEST_F(TempTree, LoadsPlainNamesOnly) {
  Write(root / "data/MainGameDam.csv", "\xEF\xBB\xBFWeapon,Damage\n0,5\n");
  Write(root / "data/Notes.txt", "hello");
  // This file really exists next to the data folder. The refusal of "../secret" therefore has to
  // come from the check of the name, not from a file that cannot be found.
  Write(root / "secret.csv", "do not read");
  platform::FolderTextResources resources(root / "data");
  struct Case {
    const char* name;
    std::optional<std::string> text;  // empty: an error
    const char* says;
  };
  // Two kinds of failure are kept apart by their messages: a valid name without a file lists both
  // endings tried, while an empty name or one with a path in it is refused as a name.
  const std::vector<Case> cases = {
      {"MainGameDam", "Weapon,Damage\n0,5\n", ""},
      {"Notes", "hello", ""},
      {"MuganTopCSV", std::nullopt, "no MuganTopCSV.csv or MuganTopCSV.txt in"},
      {"../secret", std::nullopt, "not a resource name"},
      {"", std::nullopt, "not a resource name"},
      {"/etc/passwd", std::nullopt, "not a resource name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Expected<std::string> text = resources.Load(c.name);
    ASSERT_EQ(text.has_value(), c.text.has_value());
    if (text) {
      EXPECT_EQ(*text, *c.text);
    } else {
      EXPECT_NE(text.error().message.find(c.says), std::string::npos) << text.error().message;
    }
  }
  // Reads the same file through the table reader. If the mark at its start survived, the first
  // column name would begin with three extra bytes and looking up "Weapon" would find nothing.
  const auto rows = CSVReader::Read(resources, "MainGameDam");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().count("Weapon"), 1u) << "the byte-order mark is not part of the name";
}

}  // namespace
}  // namespace core
