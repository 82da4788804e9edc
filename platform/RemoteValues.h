#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The longest name or message the game takes from a service, in bytes of UTF-8.
inline constexpr std::size_t kRemoteTextBytes = 48;

// A name or message from a service made fit to show: double quotes removed (the services'
// texts sometimes carry them), control characters and broken UTF-8 dropped, and the rest
// cut at a character boundary to maxBytes. keepLineBreaks keeps "\n" for a multi-line
// notice.
std::string RemoteText(std::string_view text, std::size_t maxBytes = kRemoteTextBytes,
                       bool keepLineBreaks = false);

// A whole number written in a service's text (quotes and surrounding spaces allowed), when it
// lies in [min, max]; otherwise fallback.
std::int64_t RemoteWhole(std::string_view text, std::int64_t min, std::int64_t max,
                         std::int64_t fallback);
// The same for a number as a service's JSON gave it.
std::int64_t RemoteWhole(double value, std::int64_t min, std::int64_t max, std::int64_t fallback);

// A finite real number in [min, max] written in a text (decimal or exponent form); otherwise
// fallback.
double RemoteReal(std::string_view text, double min, double max, double fallback);

}  // namespace platform
