/*
 * Writes store entries as JSON text, one key to a line, in the order the caller passes them.
 * StoreToJson formats the values by type and sends keys and texts through JsonString.
 */
#include "app/StoreDump.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/JsonText.h"

namespace app {

namespace {

std::string FloatText(float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // to_chars gives the shortest text that reads back as the same float, so 3.0 comes out as "3"
  // and needs the ".0", while "1e+20" is left alone.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = core::Utf8SequenceAt(text, i);
    if (length == 0) {
      out += "\\ufffd";  // a byte that is not UTF-8
      ++i;
    } else if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // An empty escape means the character stands for itself.
      const std::string escape = core::JsonEscapeAscii(static_cast<unsigned char>(text[i]));
      out += escape.empty() ? std::string(1, text[i]) : escape;
      ++i;
    }
  }
  out += '"';
  return out;
}

std::string StoreToJson(const std::vector<platform::KeyValueStore::Entry>& entries) {
  using Type = platform::KeyValueStore::Type;
  std::string out = "{";
  bool first = true;
  for (const auto& entry : entries) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += JsonString(entry.key);
    out += ": ";
    switch (entry.type) {
      case Type::Int:
        out += std::to_string(entry.intValue);
        break;
      case Type::Float:
        out += FloatText(entry.floatValue);
        break;
      case Type::Text:
        out += JsonString(entry.textValue);
        break;
    }
  }
  // If first is still true there were no entries, and the output is "{}" on one line.
  out += first ? "}\n" : "\n}\n";
  return out;
}

}  // namespace app
