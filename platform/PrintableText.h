#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` made safe to show in one line of a message, a terminal or a log: control characters
// (also the UTF-8 forms of U+0080..U+009F, which some terminals obey) written as \xNN or
// \u00NN, and anything longer than `maxBytes` cut at a character boundary with "…" and the
// full length. Other bytes stay as they are, so Korean text reads as written.
std::string Printable(std::string_view text, std::size_t maxBytes);

}  // namespace platform
