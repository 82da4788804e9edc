#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Length of the well-formed UTF-8 sequence at `at` (1 for ASCII), 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// The escape of an ASCII character inside a JSON string (a backslash form such as \n or
// \u0001), or empty when it stands as it is.
std::string JsonEscapeAscii(unsigned char c);

// Appends `text` as a JSON string. False, with `out` partly written, when the text is not
// UTF-8: JSON has no way to carry such bytes unchanged.
bool AppendJsonString(std::string& out, std::string_view text);

}  // namespace core
