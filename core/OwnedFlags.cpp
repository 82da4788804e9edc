/*
 * Splits and joins "+"-separated flag lists, keeping empty flags so that positions do not shift.
 */
#include "core/OwnedFlags.h"

#include <algorithm>

namespace core {

std::vector<std::string> SplitOwnedFlags(std::string_view text) {
  std::vector<std::string> flags;
  if (text.empty()) return flags;
  std::size_t start = 0;
  // Equality is let through so that a trailing "+" yields a last empty flag: "1+" gives "1" and
  // "". Without a further "+", end is the text's size and the next start ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('+', start), text.size());
    flags.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return flags;
}

bool IsOwned(std::string_view text, std::size_t index) {
  const std::vector<std::string> flags = SplitOwnedFlags(text);
  return index < flags.size() && flags[index] == "1";
}

std::string JoinOwnedFlags(const std::vector<std::string>& flags) {
  std::string joined;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i > 0) joined += '+';
    joined.append(flags[i]);
  }
  return joined;
}

}  // namespace core
