#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/Clock.h"

namespace core {

// The save keeps a moment (a booster's end, the next key, the roulette's cool-down) as the
// decimal text of a packed 64-bit date: 100 ns ticks since 0001-01-01 in the low 62 bits and
// the kind in the top two (0 unspecified, 1 UTC, 2 or 3 local). "0" is "not set". The game
// writes the UTC kind; older saves hold the local kind, whose ticks are UTC too.
inline constexpr std::string_view kMomentNotSet = "0";

// The UTC-kind text of a moment (microseconds since 1970 UTC).
std::string MomentText(std::int64_t unixMicros);

// The moment a text holds, or nullopt for "not set" ("0" or empty). Unspecified-kind ticks
// are a local time: utcOffsetSeconds is the player's offset from UTC. An error for a text that
// is no packed date (not a whole number, or a date past the year 9999).
base::Expected<std::optional<std::int64_t>> ReadMomentText(std::string_view text,
                                                           int utcOffsetSeconds);

// The calendar texts "yyyyMMddHHmmss" (the next daily reset) -----------------------------------
std::string CivilText(const platform::CivilTime& time);
// An error for anything but fourteen digits of a real date and time.
base::Expected<platform::CivilTime> ReadCivilText(std::string_view text);
// The fields read as a UTC time, in seconds since 1970: for differences of calendar times.
std::int64_t CivilSeconds(const platform::CivilTime& time);
// Midnight at the start of the day after.
platform::CivilTime NextMidnight(const platform::CivilTime& time);

}  // namespace core
