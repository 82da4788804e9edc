/*
 * Converts between display units, their letters and their digit-count values by arithmetic on one
 * zero-based index, so no conversion has to search. The letter table is filled at compile time in
 * that same index order, and the asserts pin sample enum values the arithmetic relies on. Input
 * that matches no unit yields an empty view or nullopt.
 */
#include "core/EnumNumber.h"

#include <array>

namespace core {
namespace {

constexpr int kLetters = 26;
constexpr int kSingleLetterUnits = kLetters;  // A ... Z; then AA ... CZ

// Letters of every unit, NUL-terminated, built once at compile time.
using UnitName = std::array<char, 3>;
constexpr std::array<UnitName, kEnumNumberCount> MakeUnitNames() {
  std::array<UnitName, kEnumNumberCount> names{};
  for (int k = 0; k < kEnumNumberCount; ++k) {
    if (k < kSingleLetterUnits) {
      names[k] = {static_cast<char>('A' + k), '\0', '\0'};
    } else {
      const int two = k - kSingleLetterUnits;
      names[k] = {static_cast<char>('A' + two / kLetters), static_cast<char>('A' + two % kLetters),
                  '\0'};
    }
  }
  return names;
}
constexpr std::array<UnitName, kEnumNumberCount> kUnitNames = MakeUnitNames();

constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

static_assert(static_cast<int>(EnumNumber::num_A) == 4);
static_assert(static_cast<int>(EnumNumber::num_B) == 7);
static_assert(static_cast<int>(EnumNumber::num_Z) == 79);
static_assert(static_cast<int>(EnumNumber::num_AA) == 82);
static_assert(static_cast<int>(EnumNumber::num_CX) == 307);
static_assert(static_cast<int>(EnumNumber::num_CZ) == 313);
static_assert(EnumNumberAt(kEnumNumberCount - 1) == EnumNumber::num_CZ);

}  // namespace

std::string_view UnitLetters(EnumNumber unit) {
  const int index = EnumNumberIndex(unit);
  // The index division truncates, so a value of 5 lands on index 0 like num_A; turning the index
  // back gives 4, not 5, and the value is refused.
  if (index < 0 || index >= kEnumNumberCount ||
      static_cast<std::int32_t>(unit) != static_cast<std::int32_t>(EnumNumberAt(index))) {
    return {};
  }
  // The view ends at the NUL and points into the static table, so it outlives the call.
  return std::string_view(kUnitNames[index].data());
}

std::optional<EnumNumber> EnumNumberFromLetters(std::string_view letters) {
  if (letters.size() == 1 && IsUpper(letters[0])) {
    return EnumNumberAt(letters[0] - 'A');
  }
  if (letters.size() == 2 && letters[0] >= 'A' && letters[0] <= 'C' && IsUpper(letters[1])) {
    // "CX" gives 26 + 2 * 26 + 23 = 101, whose value is 4 + 3 * 101 = 307.
    return EnumNumberAt(kSingleLetterUnits + (letters[0] - 'A') * kLetters + (letters[1] - 'A'));
  }
  return std::nullopt;
}

std::optional<EnumNumber> EnumNumberFromValue(std::int32_t value) {
  // The lower bound is needed besides the remainder: 1 leaves remainder 0 and would become index
  // -1.
  if (value < kFirstUnitValue || (value - kFirstUnitValue) % kUnitValueStep != 0) {
    return std::nullopt;
  }
  const int index = (value - kFirstUnitValue) / kUnitValueStep;
  if (index >= kEnumNumberCount) return std::nullopt;
  return EnumNumberAt(index);
}

}  // namespace core
