#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The save's ownership lists ("BG_Data", "Uniform_Data"): one flag per thing, "1" for owned,
// joined with "+". A list shorter than its things owns none past its end.

// The flags as they stand; an empty text holds none.
std::vector<std::string> SplitOwnedFlags(std::string_view text);
// Flag `index` is "1".
bool IsOwned(std::string_view text, std::size_t index);
std::string JoinOwnedFlags(const std::vector<std::string>& flags);

}  // namespace core
