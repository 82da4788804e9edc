#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Length of the well-formed UTF-8 sequence at `at` (1 for ASCII), 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// True when every byte belongs to a well-formed sequence.
bool IsValidUtf8(std::string_view text);

}  // namespace platform
