#include "training/BoosterTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/GameClock.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Report.h"

namespace training {
namespace {

constexpr double kMicros = 1e6;

// Whole seconds left, at least 0.
std::int64_t WholeSeconds(double remaining) {
  if (!(remaining > 0.0)) return 0;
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
  return moment + static_cast<std::int64_t>(std::llround(seconds * kMicros));
}

std::int64_t NoLaterThan(std::int64_t end, std::int64_t now, double longest) {
  return std::min(end, After(now, longest));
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
