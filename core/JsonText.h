#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

namespace core {

using platform::Utf8SequenceAt;

// The escape of an ASCII character inside a JSON string (a backslash form such as \n or
// \u0001), or empty when it stands as it is.
std::string JsonEscapeAscii(unsigned char c);

// Appends `text` as a JSON string. False, with `out` partly written, when the text is not
// UTF-8: JSON has no way to carry such bytes unchanged.
bool AppendJsonString(std::string& out, std::string_view text);

}  // namespace core
