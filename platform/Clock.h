#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A date and time of day, as the player's calendar shows it.
struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Wall-clock time. The game asks it for the moments it stores (leaving time, booster ends,
// save summaries); a trusted implementation that the device clock cannot move forward
// comes with the online services.
class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t NowUnixMicros() = 0;
  // The player's local time at that moment.
  virtual CivilTime LocalTime(std::int64_t unixMicros) = 0;
};

// The machine's own clock and time zone.
class SystemClock final : public Clock {
 public:
  std::int64_t NowUnixMicros() override;
  CivilTime LocalTime(std::int64_t unixMicros) override;
};

// A clock that moves only when told to, in a fixed time zone, for tests and scripted runs.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startUnixMicros = 0, int utcOffsetSeconds = 0)
      : now_(startUnixMicros), offset_(utcOffsetSeconds) {}
  std::int64_t NowUnixMicros() override { return now_; }
  CivilTime LocalTime(std::int64_t unixMicros) override;
  void Set(std::int64_t unixMicros) { now_ = unixMicros; }
  void Advance(std::int64_t micros) { now_ += micros; }

 private:
  std::int64_t now_;
  int offset_;
};

// Calendar fields of a UTC moment shifted by an offset (no time-zone database involved).
CivilTime CivilFromUnix(std::int64_t unixMicros, int utcOffsetSeconds);

// A UTC moment as strftime's `format` writes it (for names and stamps of files).
std::string FormatUtc(std::int64_t unixSeconds, const char* format);

// The machine's clock in whole seconds.
std::int64_t UnixSecondsNow();

}  // namespace platform
