/*
 * Supplies the current time as a value that does not run backwards: each reading can only raise
 * latest_, which is stored at intervals, on pause and on quit, and merged back in Awake after a
 * restart. Readings taken before Awake do not yet take the stored moment into account.
 */
#include "core/GameClock.h"

#include <algorithm>
#include <string>

#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Log.h"

namespace core {

GameClock::GameClock(platform::Clock& clock, PlayerPrefsManager& prefs)
    : clock_(clock), prefs_(prefs) {}

void GameClock::Awake() {
  if (const std::optional<std::int64_t> kept = ReadMoment("LatestMoment", prefs_.LatestMoment())) {
    // ReadMoment has already taken a clock reading, so latest_ may be ahead of the stored moment.
    latest_ = std::max(latest_, *kept);
    kept_ = *kept;
  }
  InvokeRepeating([this] { KeepLatest(); }, kKeepSeconds, kKeepSeconds, "KeepLatest");
}

void GameClock::OnApplicationPause(bool paused) {
  if (paused) KeepLatest();
}

void GameClock::OnApplicationQuit() { KeepLatest(); }

std::int64_t GameClock::NowUnixMicros() {
  latest_ = std::max(latest_, clock_.NowUnixMicros());
  return latest_;
}

platform::CivilTime GameClock::LocalTime(std::int64_t unixMicros) {
  return clock_.LocalTime(unixMicros);
}

int GameClock::UtcOffsetSeconds(std::int64_t unixMicros) {
  // Rounds down, where plain division rounds towards zero: -1 microsecond belongs to second -1,
  // not 0.
  const std::int64_t seconds = unixMicros / 1'000'000 - (unixMicros % 1'000'000 < 0 ? 1 : 0);
  return static_cast<int>(CivilSeconds(LocalTime(unixMicros)) - seconds);
}

std::optional<std::int64_t> GameClock::ReadMoment(std::string_view key, std::string_view text) {
  const base::Expected<std::optional<std::int64_t>> moment =
      ReadMomentText(text, UtcOffsetSeconds(NowUnixMicros()));
  if (moment) return *moment;
  engine::LogError("GameClock: \"" + std::string(key) + "\": " + moment.error().message +
                   "; it counts as not set");
  return std::nullopt;
}

void GameClock::KeepLatest() {
  const std::int64_t now = NowUnixMicros();
  // While the device clock is behind latest_, the moment stands still and is not written again.
  if (now == kept_) return;
  prefs_.set_LatestMoment(MomentText(now));
  kept_ = now;
}

}  // namespace core
