/*
 * Turns any bytes into one quoted, printable line by walking the text one UTF-8 sequence at a
 * time.
 */
#include "tools/tugra-save/Text.h"

#include <array>
#include <cstdio>

#include "core/JsonText.h"

namespace tugra_save {

std::string QuoteForDisplay(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = core::Utf8SequenceAt(text, i);
    // A zero length marks a byte that starts no valid sequence. Only that byte is escaped, 0xFF
    // becoming \xFF, and decoding resumes at the next one.
    if (length == 0) {
      std::array<char, 8> buffer{};
      std::snprintf(buffer.data(), buffer.size(), "\\x%02X", static_cast<unsigned char>(text[i]));
      out += buffer.data();
      ++i;
      continue;
    }
    if (length == 1) {
      const std::string escape = core::JsonEscapeAscii(static_cast<unsigned char>(text[i]));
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
  return out;
}

}  // namespace tugra_save
