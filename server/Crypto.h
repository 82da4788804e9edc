#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// Lower-case hex of the SHA-256 of the text: how tickets and custom ids are stored.
std::string sha256Hex(std::string_view text);

// Upper-case hex of bytes from the kernel's random source (getrandom).
std::string randomHex(std::size_t bytes);

// Compares without leaking where the first difference is (admin key checks).
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace server
