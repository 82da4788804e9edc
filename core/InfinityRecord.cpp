/*
 * Maps a punch strength to its slot in the grade table, converts the combos of all grades to and
 * from star-separated text, and works out the reward factor. A slot is a position in both the
 * table and the record, so reordering the table would give saved combos to other grades.
 */
#include "core/InfinityRecord.h"

#include <charconv>
#include <system_error>

namespace core {

namespace {

std::int32_t Level(const std::vector<UniformEntry>& uniforms, std::size_t record, bool skill) {
  if (record >= uniforms.size()) return 0;
  return skill ? uniforms[record].Skill_LV : uniforms[record].Uniform_LV;
}

}  // namespace

std::optional<std::size_t> InfinityGradeSlot(std::int64_t strength) {
  for (std::size_t i = 0; i < kInfinityGradeTable.size(); ++i) {
    if (kInfinityGradeTable[i].strength == strength) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> InfinityGradeSlot(std::string_view strength) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(strength.data(), strength.data() + strength.size(), value);
  // The number must take up the whole text: "100x" and an empty text give no slot.
  if (ec != std::errc{} || end != strength.data() + strength.size()) return std::nullopt;
  return InfinityGradeSlot(value);
}

InfinityRecord ReadInfinityRecord(std::string_view text) {
  InfinityRecord record{};
  std::size_t field = 0;
  while (field < record.size() && !text.empty()) {
    const std::size_t star = text.find('*');
    const std::string_view piece = text.substr(0, star);
    std::int32_t combo = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), combo);
    const bool whole = ec == std::errc{} && end == piece.data() + piece.size();
    // A number too large for 32 bits sets ec and so becomes 0, as 601 does. "600*x*12" reads as
    // 600, 0, 12 and then zeros.
    record[field] = whole && combo >= 0 && combo <= kInfinityMaxCombo ? combo : 0;
    ++field;
    if (star == std::string_view::npos) break;
    text.remove_prefix(star + 1);
  }
  return record;
}

std::string WriteInfinityRecord(const InfinityRecord& record) {
  std::string text;
  for (const std::int32_t combo : record) text += std::to_string(combo) + "*";
  return text;
}

double InfinityRewardFactor(std::int32_t artifactLevel, const std::vector<UniformEntry>& uniforms) {
  const double u3 = Level(uniforms, 3, false);
  const double u4 = Level(uniforms, 4, false);
  const double s5 = Level(uniforms, 5, true);
  // Artifact level 10 with u3 = 5, u4 = 20 and s5 = 4 gives 1.1 * ((1 + 5 + 2) * 0.01 + 1) =
  // 1.188.
  return (static_cast<double>(artifactLevel) * 0.01 + 1.0) *
         ((u4 * 0.05 + u3 + s5 * 0.5) * 0.01 + 1.0);
}

}  // namespace core
