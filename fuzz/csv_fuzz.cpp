// Feeds arbitrary text to the table reader. Besides crashes and hangs it checks, and aborts
// when one fails:
//  - lines hold no line breaks and cover the text; cells joined by commas give the line back;
//  - no row has more cells than the header has names;
//  - every number cell written as text reads back as the same number and the same text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/CSVReader.h"

namespace {

[[noreturn]] void Broken(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "property broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

void CheckSplits(std::string_view text) {
  const auto lines = core::CSVReader::SplitLines(text);
  std::size_t covered = 0;
  for (std::string_view line : lines) {
    if (line.find_first_of("\r\n") != std::string_view::npos) Broken("a line holds a break");
    covered += line.size();
    const auto fields = core::CSVReader::SplitFields(line);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) joined += ',';
      joined += fields[i];
    }
    if (joined != line) Broken("cells do not give the line back", line);
  }
  // Each break between two lines is one or two characters.
  const std::size_t breaks = lines.size() - 1;
  if (covered + breaks > text.size() || covered + 2 * breaks < text.size()) {
    Broken("lines do not cover the text");
  }
}

void CheckNumber(const core::CsvValue& cell) {
  if (const auto* whole = std::get_if<std::int32_t>(&cell)) {
    const std::string text = core::CsvValueText(cell);
    const auto again = core::ParseInt32(text);
    if (!again || *again != *whole) Broken("an integer does not read back", text);
  } else if (const auto* real = std::get_if<float>(&cell)) {
    const std::string text = core::SingleGeneralText(*real);
    const auto again = core::ParseSingle(text);
    if (!again) Broken("a float's text does not read", text);
    if (std::isnan(*real) != std::isnan(*again)) Broken("NaN does not read back", text);
    if (core::SingleGeneralText(*again) != text) Broken("a float's text changes when read", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckSplits(text);

  const auto rows = core::CSVReader::Read(text);
  const auto lines = core::CSVReader::SplitLines(text);
  if (!rows.empty() && rows.size() + 1 > lines.size()) Broken("more rows than lines");
  const std::size_t columns = lines.empty() ? 0 : core::CSVReader::SplitFields(lines[0]).size();
  for (const core::CsvRow& row : rows) {
    if (row.empty() || row.size() > columns) Broken("a row's size is off");
    for (const auto& [name, cell] : row) CheckNumber(cell);
  }
  // The cell reader on the raw input too: short texts reach the number parsers unsplit.
  CheckNumber(core::CSVReader::ParseCell(text.substr(0, 64)));
  return 0;
}
