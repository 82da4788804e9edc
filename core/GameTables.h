#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/SavedRecords.h"
#include "platform/TextResources.h"

namespace core {

// The tables that come with the build: the Defence damage of every weapon ("MainGameDam") and
// the tower's floors ("MuganTopCSV"), as read and as the game uses them.
class GameTables {
 public:
  static constexpr const char* kDamageTable = "MainGameDam";
  static constexpr const char* kTowerTable = "MuganTopCSV";

  // Reads both tables into magaDamageData and muganTopCollData. A table the build lacks (or
  // no resources at all) is logged and returned as the error; its rows stay empty.
  base::Status ReadResourceTables(const platform::TextResources* resources);
  // Fill megaDamColl and muganTopColl from the rows read. A table that lacks a row or a
  // column is returned as the error; the entries it could not fill stay empty.
  base::Status InitMegaDamData();
  base::Status InitMuganData();

  std::vector<CsvRow> magaDamageData;                        // rows of "MainGameDam"
  std::vector<CsvRow> muganTopCollData;                      // rows of "MuganTopCSV"
  std::array<std::string, 100> megaDamColl;                  // Defence damage per weapon
  std::array<std::array<std::string, 200>, 2> muganTopColl;  // per floor: phase damage, boss HP

 private:
  DoubleToStringNum dts_;
};

}  // namespace core
