#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SavedRecords.h"

namespace core {

// The ten grades of the endurance run: the strength of the first punch (each further punch
// is stronger by as much), the field of "InfiPersonalRecord" that keeps its latest combo, and
// the multiplier of its reward.
struct InfinityGrade {
  std::int64_t strength = 0;
  std::int32_t multiplier = 0;
};
inline constexpr std::size_t kInfinityGrades = 10;
inline constexpr std::array<InfinityGrade, kInfinityGrades> kInfinityGradeTable{{
    {100, 5},
    {1'000, 30},
    {10'000, 60},
    {100'000, 120},
    {1'000'000, 240},
    {10'000'000, 480},
    {100'000'000, 960},
    {1'000'000'000, 1920},
    {10'000'000'000, 3840},
    {100'000'000'000, 19200},
}};
// A run ends after this many hits; a perfect run's record is never replaced.
inline constexpr std::int32_t kInfinityMaxCombo = 600;

// The record field of the grade given by its strength; none for a strength outside the table.
std::optional<std::size_t> InfinityGradeSlot(std::int64_t strength);
// The same for the grade's decimal text ("100" ... "100000000000").
std::optional<std::size_t> InfinityGradeSlot(std::string_view strength);

// The latest combo of every grade. "InfiPersonalRecord" holds ten decimal combos, each
// followed by "*". Read leniently, as the save may hold older or damaged forms: a missing
// key, "0" or "" is all zeros, missing fields are 0, a field that is no whole number from 0
// to 600 reads as 0, anything after the tenth field is dropped.
using InfinityRecord = std::array<std::int32_t, kInfinityGrades>;
InfinityRecord ReadInfinityRecord(std::string_view text);
// The stored form: ten fields, each followed by "*".
std::string WriteInfinityRecord(const InfinityRecord& record);
// The text rewritten in the stored form.
inline std::string NormalisedInfinityRecord(std::string_view text) {
  return WriteInfinityRecord(ReadInfinityRecord(text));
}

// The factor every endurance reward is raised by: the artifact level (1 % a level) times the
// uniforms (1 % a level of uniform 3, 0.05 % a level of uniform 4, 0.5 % a level of skill 5).
// Records the list does not hold count as level 0.
double InfinityRewardFactor(std::int32_t artifactLevel, const std::vector<UniformEntry>& uniforms);

}  // namespace core
