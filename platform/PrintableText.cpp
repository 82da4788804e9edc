#include "platform/PrintableText.h"

#include <cstdio>

namespace platform {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes a UTF-8 sequence that starts with `lead` takes.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Drops a character that the cut left without its last bytes.
void TrimPartialCharacter(std::string& out) {
  const std::size_t from = out.size() > 4 ? out.size() - 4 : 0;
  for (std::size_t at = out.size(); at > from; --at) {
    const auto byte = static_cast<unsigned char>(out[at - 1]);
    if (IsContinuation(byte)) continue;
    if (byte >= 0xC0 && out.size() - (at - 1) < SequenceLength(byte)) out.erase(at - 1);
    return;
  }
}

// Bytes of the escape that stands for the character at `at` (and how many bytes it covers),
// or 0 when the character is shown as it is.
std::size_t EscapeAt(std::string_view text, std::size_t at, std::string& escape) {
  const auto byte = static_cast<unsigned char>(text[at]);
  char buffer[8];
  if (byte < 0x20 || byte == 0x7F) {
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    escape = buffer;
    return 1;
  }
  if (byte == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", next);
      escape = buffer;
      return 2;
    }
  }
  return 0;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
  std::string escape;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t covered = EscapeAt(text, i, escape);
    const std::size_t added = covered ? escape.size() : 1;
    if (out.size() + added > maxBytes) {
      TrimPartialCharacter(out);
      break;
    }
    if (covered) {
      out += escape;
      i += covered;
    } else {
      out += text[i++];
    }
  }
  if (i < text.size()) {
    out += "… (" + std::to_string(text.size()) + " bytes)";
  }
  return out;
}

}  // namespace platform
