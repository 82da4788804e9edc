#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core::nrbf {

// The code library of the game's own record classes, as the stored texts name it.
inline constexpr std::string_view kGameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// One member value of a saved record. Strings are the only reference type our records hold,
// so a null member is a null string (an empty optional).
using Value = std::variant<bool, int32_t, int64_t, float, double, std::optional<std::string>>;

// The format's name of the type a value holds: "Boolean", "Int32", "Int64", "Single", "Double",
// "String".
std::string_view TypeName(const Value& value);

struct Member {
  std::string name;
  Value value;
};

// One saved record: its members by name, in declared order.
struct Record {
  std::vector<Member> members;
  // Where the record started in the stream it was read from (0 for records built in code);
  // errors about the record's shape point there.
  size_t offset = 0;

  const Value* Find(std::string_view name) const;
};

// A saved generic list of records of one class: the root object of a stored list text.
struct ListValue {
  // Library and class of the records ("PlayerPrefsManager+WeaponEntry").
  std::string libraryName{kGameLibraryName};
  std::string className;
  // The list's type argument as the list's class name carries it; empty: className and
  // libraryName joined by ", ".
  std::string elementTypeName;
  // Length of the list's item array. Empty: the capacity a list filled one by one has
  // (0, 4, 8, 16 …); a capacity below the number of items is treated as empty.
  std::optional<int32_t> capacity;
  // The list's change counter.
  int32_t version = 0;
  std::vector<Record> items;
};

// The capacity of a list that started empty and got `size` items one by one.
int32_t GrownCapacity(size_t size);

}  // namespace core::nrbf
