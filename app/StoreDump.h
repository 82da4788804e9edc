#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyValueStore.h"

namespace app {

// Every key of the store as one JSON object, in key order: ints as whole numbers, floats
// always with a point or an exponent (so 1.0 stays a float), texts as strings. Text that
// is not valid UTF-8 keeps its valid parts; each bad byte becomes U+FFFD. A float that is
// not finite has no JSON form and is written as null.
std::string StoreToJson(const std::vector<platform::KeyValueStore::Entry>& entries);

// A JSON string literal of the text, quotes included.
std::string JsonString(std::string_view text);

}  // namespace app
