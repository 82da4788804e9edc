/*
 * Judges an address by its form alone, its length, bytes and scheme, without contacting anything.
 */
#include "platform/HttpClient.h"

#include <cctype>

namespace platform {

bool IsFetchableAddress(std::string_view url) {
  if (url.size() > 4096) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  const auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace platform
