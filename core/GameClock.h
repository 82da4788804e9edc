#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SceneSingleton.h"
#include "platform/Clock.h"

namespace core {

class PlayerPrefsManager;

// The one clock of the game's timers (the boosters, the keys, the daily reset): the trusted
// clock of the platform, never earlier than the latest moment kept with the save, so a device
// clock set back between two sessions gains nothing, and never earlier than a moment it has
// handed out. The latest moment is kept under "LatestMoment" every half minute and when the
// game pauses or quits. One scene object, "GameClock".
class GameClock : public engine::SceneSingleton<GameClock> {
 public:
  static constexpr std::string_view kObjectName = "GameClock";
  static constexpr double kKeepSeconds = 30.0;

  // Both must outlive the behaviour.
  GameClock(platform::Clock& clock, PlayerPrefsManager& prefs);

  // Reads the kept moment and starts keeping it.
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  std::int64_t NowUnixMicros();
  // The player's calendar at a moment, and now.
  platform::CivilTime LocalTime(std::int64_t unixMicros);
  platform::CivilTime LocalNow() { return LocalTime(NowUnixMicros()); }

  // The moment the text of a saved key holds; nullopt when it is not set. A text that is no
  // moment counts as not set and is logged, naming the key: the caller reads it once.
  std::optional<std::int64_t> ReadMoment(std::string_view key, std::string_view text);

  // Writes the latest moment into the save when it moved on since it was last kept.
  void KeepLatest();

 private:
  int UtcOffsetSeconds(std::int64_t unixMicros);

  platform::Clock& clock_;
  PlayerPrefsManager& prefs_;
  std::int64_t latest_ = 0;  // never handed out earlier than this
  std::int64_t kept_ = 0;    // what the save holds
};

}  // namespace core
