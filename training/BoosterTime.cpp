/*
 * Holds the time arithmetic the boosters share: a saved text becomes an end moment in
 * microseconds, that moment is compared with now, and the seconds left become a label.
 * LoadEndWithin builds on LoadEnd and After to keep a saved moment within reach, and writes a
 * corrected one back. PayOrReport stands apart from the clock and turns a refused payment into a
 * report.
 */
#include "training/BoosterTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Log.h"
#include "engine/Report.h"

namespace training {
namespace {

constexpr double kMicros = 1e6;

// Whole seconds left, at least 0.
std::int64_t WholeSeconds(double remaining) {
  // Written as a negation so that a NaN, which fails the comparison, also gives 0.
  if (!(remaining > 0.0)) return 0;
  // The cap keeps the conversion in range, since casting a double too large for 64 bits is
  // undefined.
  return static_cast<std::int64_t>(std::min(std::floor(remaining), 1e12));
}

}  // namespace

std::int64_t LoadEnd(core::GameClock& clock, std::string_view key, std::string_view text) {
  return clock.ReadMoment(key, text).value_or(kNotSet);
}

void PayOrReport(core::PlayerPrefsManager& prefs, core::Currency currency, double amount,
                 std::string_view where) {
  if (auto paid = prefs.purse().Pay(currency, amount); !paid) {
    (void)engine::Reported(where, paid.error());
  }
}

double SecondsBetween(std::int64_t from, std::int64_t to) {
  return static_cast<double>(to - from) / kMicros;
}

std::int64_t After(std::int64_t moment, double seconds) {
  // Rounds to the nearest microsecond; 0.5 s adds 500000.
  return moment + static_cast<std::int64_t>(std::llround(seconds * kMicros));
}

std::int64_t LoadEndWithin(core::GameClock& clock, core::PlayerPrefsManager& prefs,
                           const SavedMoment& moment, double longest) {
  const std::int64_t now = clock.NowUnixMicros();
  const std::int64_t saved = LoadEnd(clock, moment.key, (prefs.*moment.load)());
  const std::int64_t latest = After(now, longest);
  // An unset or past moment passes here unchanged; with `longest` at 300, one that lies 400 s
  // ahead is cut to 300 s and saved.
  if (saved <= latest) return saved;
  engine::LogWarning(std::string(moment.key) + ": the saved moment lay " +
                     std::to_string(std::lround(SecondsBetween(now, saved))) +
                     " s ahead, more than a clock can have run; it is " +
                     std::to_string(std::lround(longest)) + " s from now");
  (prefs.*moment.save)(core::MomentText(latest));
  return latest;
}

std::string HoursMinutesSeconds(double remaining) {
  const std::int64_t s = WholeSeconds(remaining);
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

std::string MinutesSeconds(double remaining) {
  const std::int64_t s = WholeSeconds(remaining);
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60),
                static_cast<long long>(s % 60));
  return text;
}

}  // namespace training
