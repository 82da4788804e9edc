/*
 * Loads two resource tables as rows, then turns those rows into fixed arrays of text.
 * ReadResourceTables has to run first, because both Init methods work only on the rows it stored
 * and report missing rows as a problem. One failure does not stop the rest: what can be read is
 * kept, and the returned status carries the first problem met.
 */
#include "core/GameTables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/CSVReader.h"
#include "engine/Log.h"

namespace core {
namespace {

constexpr std::size_t kDamageEntries = 99;  // the last weapon has no next one to fight
constexpr std::size_t kFloors = 200;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Collects what a table lacks, to report the first problem and how many there were.
class TableProblems {
 public:
  explicit TableProblems(std::string_view table) : table_(table) {}
  void Add(std::string problem) {
    if (count_++ == 0) first_ = std::move(problem);
  }
  base::Status Result() const {
    if (count_ == 0) return base::Ok();
    std::string message = Quoted(table_) + ": " + first_;
    if (count_ > 1) message += " (" + std::to_string(count_) + " problems in all)";
    return base::Error{message};
  }

 private:
  // A view, not a copy, so the name passed in must outlive this object; both uses here pass a
  // constant.
  std::string_view table_;
  std::string first_;
  int count_ = 0;
};

}  // namespace

base::Status GameTables::ReadResourceTables(const platform::TextResources* resources) {
  if (!resources) {
    const base::Error none{"no text resources: the tables " + Quoted(kDamageTable) + " and " +
                           Quoted(kTowerTable) + " stay empty"};
    engine::LogError(none.message);
    return none;
  }
  // Remembered instead of returned at once, so a failed damage table does not keep the tower table
  // from being read. Each failure is logged, but only the first is returned.
  std::optional<base::Error> first;
  const auto read = [&](std::string_view name, std::vector<CsvRow>& rows) {
    base::Expected<std::vector<CsvRow>> table = CSVReader::Read(*resources, name);
    if (table) {
      rows = std::move(table).value();
      return;
    }
    engine::LogError(table.error().message);
    if (!first) first = table.error();
  };
  read(kDamageTable, magaDamageData);
  read(kTowerTable, muganTopCollData);
  if (first) return *first;
  return base::Ok();
}

base::Status GameTables::InitMegaDamData() {
  TableProblems problems(kDamageTable);
  for (std::size_t i = 0; i < kDamageEntries; ++i) {
    // Slot i takes row i + 1, so row 0 is never used and slot 99 is never written. With 60 rows,
    // slots 0 to 58 are filled and i = 59 ends the loop, since every later row would be missing
    // too.
    if (i + 1 >= magaDamageData.size()) {
      problems.Add("has " + std::to_string(magaDamageData.size()) + " data rows, " +
                   std::to_string(kDamageEntries + 1) + " needed");
      break;
    }
    const CsvRow& row = magaDamageData[i + 1];
    const auto damage = row.find("Damage");
    if (damage == row.end()) {
      problems.Add("data row " + std::to_string(i + 1) + " has no \"Damage\" column");
      continue;
    }
    megaDamColl[i] = CsvValueText(damage->second);
  }
  return problems.Result();
}

base::Status GameTables::InitMuganData() {
  TableProblems problems(kTowerTable);
  // A column's position here is also the first index into muganTopColl, so this order must match
  // the array's.
  constexpr std::array<std::string_view, 2> kColumns = {"PhaseDamage", "BossHp"};
  for (std::size_t floor = 0; floor < kFloors; ++floor) {
    // Floors map to rows without a shift, unlike the damage table: floor 0 is row 0.
    if (floor >= muganTopCollData.size()) {
      problems.Add("has " + std::to_string(muganTopCollData.size()) + " data rows, " +
                   std::to_string(kFloors) + " needed");
      break;
    }
    const CsvRow& row = muganTopCollData[floor];
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      const auto cell = row.find(std::string(kColumns[column]));
      if (cell == row.end()) {
        problems.Add("data row " + std::to_string(floor) + " has no " + Quoted(kColumns[column]) +
                     " column");
        continue;
      }
      const std::string text = CsvValueText(cell->second);
      // The converted text is what gets stored. A cell that fails conversion is skipped alone, and
      // the floor's other column is still tried.
      const base::Expected<std::string> cut = dts_.fDoubleToStringNumber(text);
      if (!cut) {
        problems.Add("data row " + std::to_string(floor) + ", " + Quoted(kColumns[column]) +
                     " holds " + Quoted(text) + ": " + cut.error().message);
        continue;
      }
      muganTopColl[column][floor] = *cut;
    }
  }
  return problems.Result();
}

}  // namespace core
