#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {
class GameClock;
class PlayerPrefsManager;
class SavedPrefs;
enum class Currency;
}  // namespace core

namespace training {

// The boosters keep their end moments as microseconds since 1970 UTC. A moment that is not
// set is 0: long past, so it leaves no time.
inline constexpr std::int64_t kNotSet = 0;

// The end moment the text of a saved key holds; kNotSet when it is not set, or when it is no
// moment (the clock logs that once, naming the key).
std::int64_t LoadEnd(core::GameClock& clock, std::string_view key, std::string_view text);

// A saved moment of a booster: its key, with the key's getter and setter.
struct SavedMoment {
  std::string_view key;
  std::string (core::SavedPrefs::*load)() const;
  void (core::SavedPrefs::*save)(std::string_view);
};
// The end moment the key holds, as LoadEnd reads it; one that lies more than `longest` seconds
// ahead, which only a clock set back leaves, is brought back to `longest` seconds from now,
// saved so and logged.
std::int64_t LoadEndWithin(core::GameClock& clock, core::PlayerPrefsManager& prefs,
                           const SavedMoment& moment, double longest);

// Pays keys or tickets through the purse; a payment the purse refuses is logged for `where`.
void PayOrReport(core::PlayerPrefsManager& prefs, core::Currency currency, double amount,
                 std::string_view where);

// Seconds from one moment to the next (negative when `to` lies before `from`).
double SecondsBetween(std::int64_t from, std::int64_t to);
std::int64_t After(std::int64_t moment, double seconds);

// "01:02:03" (hours, not wrapped at a day) and "04:05" of a remaining time in seconds, its
// fraction dropped; nothing left reads as zeros.
std::string HoursMinutesSeconds(double remaining);
std::string MinutesSeconds(double remaining);

}  // namespace training
