#pragma once

#include <string>
#include <string_view>

namespace tugra_save {

// `text` in double quotes for a person to read, on one line: quotes, backslashes and control
// characters escaped, bytes that are not UTF-8 written as \xNN.
std::string QuoteForDisplay(std::string_view text);

}  // namespace tugra_save
