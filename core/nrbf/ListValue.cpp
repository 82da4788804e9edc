#include "core/nrbf/ListValue.h"

namespace core::nrbf {

std::string_view TypeName(const Value& value) {
  static constexpr std::string_view kNames[] = {"Boolean", "Int32",  "Int64",
                                                "Single",  "Double", "String"};
  return kNames[value.index()];
}

const Value* Record::Find(std::string_view name) const {
  for (const Member& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

int32_t GrownCapacity(size_t size) {
  if (size == 0) return 0;
  int64_t capacity = 4;
  while (capacity < static_cast<int64_t>(size)) capacity *= 2;
  // Past 2^30 the list would grow to the largest array length instead; no saved list gets near.
  return capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
}

}  // namespace core::nrbf
