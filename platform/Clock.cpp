/*
 * Turns microsecond timestamps into calendar fields and text. Both clocks find an offset from UTC
 * and leave the calendar arithmetic to CivilFromUnix, which rounds down through FloorDiv so that
 * moments before 1970 work too.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // C++ division rounds toward zero; with a remainder and differing signs the quotient is lowered
  // by one, so -1 / 1000000 gives -1, not 0.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

CivilTime CivilFromUnix(std::int64_t unixMicros, int utcOffsetSeconds) {
  // For -1 microsecond and offset 0, seconds is -1, days is -1 and secondOfDay is 86399:
  // 1969-12-31 23:59:59. The offset is added before the split into days, so it can move the date.
  const std::int64_t seconds = FloorDiv(unixMicros, 1'000'000) + utcOffsetSeconds;
  const std::int64_t days = FloorDiv(seconds, 86400);
  const std::int64_t secondOfDay = seconds - days * 86400;
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  CivilTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  return t;
}

std::string FormatUtc(std::int64_t unixSeconds, const char* format) {
  const auto time = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[64];
  // strftime returns 0 when the result does not fit in 64 bytes, which gives an empty string.
  return std::string(text, std::strftime(text, sizeof text, format, &utc));
}

std::int64_t UnixSecondsNow() { return FloorDiv(SystemClock().NowUnixMicros(), 1'000'000); }

std::int64_t SystemClock::NowUnixMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

CivilTime SystemClock::LocalTime(std::int64_t unixMicros) {
  const std::time_t secs = static_cast<std::time_t>(FloorDiv(unixMicros, 1'000'000));
  std::tm local{};
  if (!localtime_r(&secs, &local)) return CivilFromUnix(unixMicros, 0);
  return CivilFromUnix(unixMicros, static_cast<int>(local.tm_gmtoff));
}

CivilTime ManualClock::LocalTime(std::int64_t unixMicros) {
  return CivilFromUnix(unixMicros, offset_);
}

}  // namespace platform
