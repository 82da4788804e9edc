#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MomentText.h"
#include "engine/testing/GameHarness.h"
#include "tests/training/BoosterTestScene.h"

namespace progression::testing {

using training::testing::kFirstStart;
using training::testing::kHour;
using training::testing::kKorea;
using training::testing::kSecond;

// The real main scene of a player who finished the story, started, quit and killed as a
// player's phone does, on one save that outlives the runs (see BoosterRun), tapped as a player
// taps.
class ProgressionRun : public training::testing::BoosterRun {
 public:
  // One frame, time moving in the game and on the phone.
  void Frame() { Play(1.0 / 60.0); }
  // A tap as a player makes it, then the frame that follows it (and its commit).
  bool Tap(std::string_view name) {
    const base::Status tapped = harness().Tap(name);
    EXPECT_TRUE(tapped) << name << ": " << (tapped ? "" : tapped.error().message);
    Frame();
    return static_cast<bool>(tapped);
  }
  // The app goes to the background for `seconds`: the phone's clock and the monotonic clock
  // move on, and the game's first frame back covers the whole time, as the app's loop ticks.
  void Background(double seconds) {
    harness().game().Pause(true);
    Frame();
    Away(seconds);
    harness().game().Tick(static_cast<engine::Micros>(seconds * kSecond));
    harness().game().Pause(false);
    Frame();
  }

  // The game quits, `seconds` go by and it starts again; the offline earnings of the time away
  // are taken.
  void ComeBackAfter(double seconds) {
    Quit();
    Away(seconds);
    Start();
    if (IsActive("OfflinePopUp")) {
      ASSERT_TRUE(Tap("OfflineGoldBtn"));
    }
  }

  bool IsActive(std::string_view name) { return harness().IsActive(name); }
  float Diamonds() { return store.GetFloat("dDiamond", 0.0f); }
  // The phone's local time `seconds` from now, as "DateTime" keeps a moment.
  std::string LocalText(double seconds) {
    return core::CivilText(
        phone.LocalTime(phone.NowUnixMicros() + static_cast<std::int64_t>(seconds * kSecond)));
  }
  // What the save holds on disk for a key, or "<absent>".
  std::string Committed(std::string_view key) {
    const auto entry = store.FlushedEntry(key);
    if (!entry) return "<absent>";
    switch (entry->type) {
      case platform::KeyValueStore::Type::Int:
        return std::to_string(entry->intValue);
      case platform::KeyValueStore::Type::Float:
        return std::to_string(entry->floatValue);
      case platform::KeyValueStore::Type::Text:
        return entry->textValue;
    }
    return "<absent>";
  }
};

}  // namespace progression::testing
