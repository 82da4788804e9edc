#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace tugra_save {

// The whole tool behind its command line (`args` without the program name): results on
// `out`, notes and errors on `err`, the exit status returned.
int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace tugra_save
