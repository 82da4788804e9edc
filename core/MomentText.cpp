/*
 * Converts moments between microseconds since 1970 and the packed date text of the save, and
 * calendar times to and from fourteen-character text. Packed dates are handled as plain integers,
 * with the kind split from the ticks by masks and shifts. Calendar arithmetic goes through DateOf
 * and a count of days, so month lengths and leap years come from the standard library.
 */
#include "core/MomentText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace core {
namespace {

constexpr std::int64_t kTicksPerMicro = 10;
constexpr std::int64_t kTicksAt1970 = 621'355'968'000'000'000;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::uint64_t kUtcKind = std::uint64_t{1} << 62;

// The division drops the last tick digit, so a packed date read and written again can lose up to
// 0.9 microseconds.
std::int64_t MicrosFromTicks(std::int64_t ticks) { return (ticks - kTicksAt1970) / kTicksPerMicro; }

std::chrono::year_month_day DateOf(const platform::CivilTime& time) {
  return std::chrono::year_month_day{std::chrono::year{time.year},
                                     std::chrono::month{static_cast<unsigned>(time.month)},
                                     std::chrono::day{static_cast<unsigned>(time.day)}};
}

}  // namespace

std::string MomentText(std::int64_t unixMicros) {
  // Moments beyond the dates a packed date holds are written as its first or last.
  constexpr std::int64_t kFirst = -kTicksAt1970 / kTicksPerMicro;
  constexpr std::int64_t kLast = (kMaxTicks - kTicksAt1970) / kTicksPerMicro;
  // Clamping comes before the multiplication, which could otherwise overflow 64 bits. Moment 0
  // gives 621355968000000000 ticks and, with the UTC bit set, the text "5233041986427387904".
  const std::int64_t ticks = kTicksAt1970 + std::clamp(unixMicros, kFirst, kLast) * kTicksPerMicro;
  return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kUtcKind));
}

base::Expected<std::optional<std::int64_t>> ReadMomentText(std::string_view text,
                                                           int utcOffsetSeconds) {
  if (text.empty() || text == kMomentNotSet) return std::optional<std::int64_t>{};
  std::int64_t packed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), packed);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return base::Error{"\"" + std::string(text) + "\" is no packed date"};
  }
  // Kinds 2 and 3 set the sign bit, so their texts are negative numbers. The shift is done
  // unsigned to give 0 to 3 instead of copies of the sign.
  const auto kind = static_cast<std::uint64_t>(packed) >> 62;
  std::int64_t ticks = packed & kTicksMask;
  // A local date whose UTC ticks fall below zero is stored wrapped around 2^62. One hour before
  // year 1 is held as 2^62 - 36000000000, and the subtraction turns it back into -36000000000.
  // This has to precede the range check, which would refuse the wrapped value.
  if (kind >= 2 && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;  // before year 1
  if (ticks > kMaxTicks) {
    return base::Error{"\"" + std::string(text) + "\" lies past the year 9999"};
  }
  std::int64_t micros = MicrosFromTicks(ticks);
  // The unspecified kind counts the player's wall clock, the other kinds count UTC.
  if (kind == 0) micros -= std::int64_t{utcOffsetSeconds} * 1'000'000;
  return std::optional<std::int64_t>{micros};
}

std::string CivilText(const platform::CivilTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

base::Expected<platform::CivilTime> ReadCivilText(std::string_view text) {
  const auto fail = [&] {
    return base::Error{"\"" + std::string(text) + "\" is no yyyyMMddHHmmss time"};
  };
  if (text.size() != 14) return fail();
  int fields[6] = {};
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  std::size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const char* first = text.data() + at;
    // The end pointer holds each number to its own width; without it the year would swallow all
    // the digits that follow.
    const auto [end, error] = std::from_chars(first, first + widths[i], fields[i]);
    if (error != std::errc{} || end != first + widths[i]) return fail();
    at += static_cast<std::size_t>(widths[i]);
  }
  platform::CivilTime time{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
  // The single limits allow day 31 in every month; ok() settles the real length, so 20230229 fails
  // and 20240229 passes.
  if (time.year < 1 || time.month < 1 || time.month > 12 || time.day < 1 || time.hour > 23 ||
      time.minute > 59 || time.second > 59 || !DateOf(time).ok()) {
    return fail();
  }
  return time;
}

std::int64_t CivilSeconds(const platform::CivilTime& time) {
  // No offset from UTC is applied, so two times are comparable only when both come from the same
  // calendar. 1970-01-02 00:00:05 gives 86405.
  const std::chrono::sys_days days{DateOf(time)};
  return std::int64_t{days.time_since_epoch().count()} * 86'400 + time.hour * 3'600 +
         time.minute * 60 + time.second;
}

platform::CivilTime NextMidnight(const platform::CivilTime& time) {
  // Adding the day to a day count carries over month and year ends: 2023-12-31 18:30 gives
  // 2024-01-01 00:00. A time already at midnight still moves a full day on.
  const std::chrono::year_month_day next{std::chrono::sys_days{DateOf(time)} +
                                         std::chrono::days{1}};
  return {static_cast<int>(next.year()),
          static_cast<int>(static_cast<unsigned>(next.month())),
          static_cast<int>(static_cast<unsigned>(next.day())),
          0,
          0,
          0};
}

}  // namespace core
