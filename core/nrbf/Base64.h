#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"

namespace core::nrbf {

// Standard alphabet, "=" fill to a multiple of four characters.
std::string EncodeBase64(std::span<const uint8_t> bytes);

// Reads what the game's stored texts hold. Like the decoder that wrote them it ignores
// spaces, tabs and line breaks anywhere; anything else outside the alphabet, a length that is
// not a multiple of four, or "=" fill before the end is an error.
base::Expected<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace core::nrbf
