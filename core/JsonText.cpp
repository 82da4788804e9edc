/*
 * Writes text as a quoted JSON string, one UTF-8 sequence at a time: single bytes go through the
 * escape lookup, longer sequences are copied unchanged.
 */
#include "core/JsonText.h"

#include <array>
#include <cstdio>

namespace core {
std::string JsonEscapeAscii(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "\\u%04x", c);
    return buffer.data();
  }
  return {};
}

bool AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, i);
    // The opening quote and everything before the bad sequence stay in out, so a caller that needs
    // the old text must cut it back itself.
    if (length == 0) return false;
    if (length == 1) {
      const std::string escape = JsonEscapeAscii(static_cast<unsigned char>(text[i]));
      if (escape.empty()) {
        out += text[i];
      } else {
        out += escape;
      }
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out += '"';
  return true;
}

}  // namespace core
