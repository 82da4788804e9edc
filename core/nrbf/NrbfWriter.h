#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "core/nrbf/ListValue.h"

namespace core::nrbf {

// Writes `list` exactly as the game's serializer wrote its lists: header, the records' library,
// the list object, its item array of `capacity` slots, the first record with its full class
// description and the others referring to it, fresh object ids for every string, the unused
// slots as null runs, the end record. Every record must have the members of the first, by name
// and type (a null string counts as a string); anything else is an error.
base::Expected<std::vector<uint8_t>> WriteList(const ListValue& list);

// The stored text of `list`: the stream above, zero-filled to the size of the writer's growing
// buffer (256 bytes, doubled as needed) as the game's texts are, in Base64.
base::Expected<std::string> WriteListText(const ListValue& list);

}  // namespace core::nrbf
