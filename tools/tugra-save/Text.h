#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tugra_save {

// Length of the well-formed UTF-8 sequence at `at` (1 for ASCII), 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// Appends `text` as a JSON string. False, with `out` partly written, when the text is not
// UTF-8: JSON has no way to carry such bytes unchanged.
bool AppendJsonString(std::string& out, std::string_view text);

// `text` in double quotes for a person to read, on one line: quotes, backslashes and control
// characters escaped, bytes that are not UTF-8 written as \xNN.
std::string QuoteForDisplay(std::string_view text);

}  // namespace tugra_save
