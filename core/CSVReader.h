#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/SavedRecords.h"

namespace platform {
class TextResources;
}

namespace core {

// Reads the comma-separated tables that come with the build ("MainGameDam", "MuganTopCSV").
// The first line names the columns; every later line becomes a row mapping column name to
// cell. Any text is some table, so reading never fails; only a missing resource does.
//
// Lines end at "\r\n", "\n\r", "\n" or "\r" (the two-character forms first). A comma splits
// two cells unless it sits inside a quoted cell, that is unless an odd number of double
// quotes follows it on the line. A line whose first cell is empty is skipped. A cell loses
// its leading and trailing double quotes and every backslash, then is kept as a 32-bit
// integer if it reads as one, else as a 32-bit float, else as its text. Column names are
// kept as split, quotes and all. Every step is linear in the line, so long lines are cheap.
class CSVReader {
 public:
  static std::vector<CsvRow> Read(std::string_view text);
  // The rows of a text resource of the build; an error when the build has no such resource.
  static base::Expected<std::vector<CsvRow>> Read(const platform::TextResources& resources,
                                                  std::string_view name);

  // The steps of Read, for the tools and the tests.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  static std::vector<std::string_view> SplitFields(std::string_view line);
  static CsvValue ParseCell(std::string_view field);
};

// The number readers of the tables: what int.TryParse and float.TryParse of the game's
// runtime accept in the invariant culture. Integers: optional white space, one optional sign,
// decimal digits, optional white space, within the 32-bit range. Floats: the same around
// digits with an optional point and an optional exponent (no thousands separators, so "1,2"
// stays text), or the words "Infinity", "-Infinity", "NaN". A float beyond the 32-bit range
// does not read; one too small to hold reads as 0.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<float> ParseSingle(std::string_view text);

// A cell written as text the way the game's runtime writes its type: an integer in decimal, a
// float as its general text with 7 significant digits (123456789012 -> "1.234568E+11",
// 0.5 -> "0.5"), a text as itself.
std::string CsvValueText(const CsvValue& value);
std::string SingleGeneralText(float value);

}  // namespace core
