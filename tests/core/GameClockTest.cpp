/*
 * Checks that the game's clock does not run backwards when the device clock is set back, and that
 * its latest moment outlives a session through the saved key LatestMoment. A test that needs an
 * earlier session writes that key into the ClockScene's store first; Load then builds the save and
 * the clock over it in a harness scene. After that, device time and game time are moved
 * separately, and the test reads either the clock or the stored text.
 */
#include "core/GameClock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/BestResultReporter.h"
#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kHour = 3600 * kSecond;
constexpr std::int64_t kStart = 1'740'787'200 * kSecond;  // 2025-03-01 00:00 UTC

// The game's clock over a device clock the test moves, on a save in memory.
struct ClockScene {
  // The harness is declared after the store, the ranking and the device, so it is destroyed first,
  // while the objects handed to its nodes still exist.
  platform::MemoryKeyValueStore store;
  NoBestResultReporter ranking;
  platform::ManualClock device{kStart, 9 * 3600};
  engine::testing::GameHarness harness;
  GameClock* clock = nullptr;

  void Load() {
    harness.AddScene("S", [this](engine::Scene& scene) -> base::Status {
      auto& prefs =
          scene.AddNode("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>(store, ranking);
      clock = &scene.AddNode("GameClock").AddBehaviour<GameClock>(device, prefs);
      return base::Ok();
    });
    ASSERT_TRUE(harness.Load("S"));
  }
  // An absent key falls back to "0", which reads as not set and comes out as 0. The stored text
  // must be readable, since value() is called without a check.
  std::int64_t Kept() {
    return ReadMomentText(store.GetString("LatestMoment", "0"), 0).value().value_or(0);
  }
};

TEST(GameClock, NeverEarlierThanTheMomentKeptWithTheSave) {
  ClockScene s;
  // The last session ended an hour after what the device says now: its clock was set back.
  s.store.SetString("LatestMoment", MomentText(kStart + kHour));
  s.Load();
  EXPECT_EQ(s.clock->NowUnixMicros(), kStart + kHour);
  // The device is now at +0.5 h, still short of the kept +1 h, so the clock stands still; the next
  // hour takes it to +1.5 h and past that moment.
  s.device.Advance(kHour / 2);
  EXPECT_EQ(s.clock->NowUnixMicros(), kStart + kHour);
  s.device.Advance(kHour);
  EXPECT_EQ(s.clock->NowUnixMicros(), kStart + kHour + kHour / 2);
  // Nor earlier than a moment it handed out.
  s.device.Set(kStart);
  EXPECT_EQ(s.clock->NowUnixMicros(), kStart + kHour + kHour / 2);
}

TEST(GameClock, KeepsTheLatestMomentEveryHalfMinuteAndAtPause) {
  ClockScene s;
  s.Load();
  EXPECT_FALSE(s.store.HasKey("LatestMoment")) << "nothing kept before the first half minute";
  s.device.Advance(10 * kSecond);
  // This advances game time only. The device clock stays at +10 s, and that is the moment kept.
  s.harness.Advance(GameClock::kKeepSeconds + 0.1);
  EXPECT_EQ(s.Kept(), kStart + 10 * kSecond);
  s.device.Advance(5 * kSecond);
  // The pause writes at once, without waiting for another half minute.
  s.harness.game().Pause(true);
  EXPECT_EQ(s.Kept(), kStart + 15 * kSecond);
  EXPECT_EQ(s.clock->LocalNow().hour, 9);
}

TEST(GameClock, AnUnreadableKeptMomentCountsAsNotSetAndIsLoggedOnce) {
  ClockScene s;
  s.store.SetString("LatestMoment", "yesterday");
  s.Load();
  EXPECT_EQ(s.clock->NowUnixMicros(), kStart);
  int lines = 0;
  for (const auto& line : s.harness.logs()) {
    if (line.text.find("\"LatestMoment\"") != std::string::npos) ++lines;
  }
  // Counted after both Load and a read of the clock, so that read did not log the bad text again.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(s.clock->ReadMoment("Booster_AUTO", "0"), std::nullopt);
  EXPECT_EQ(s.clock->ReadMoment("Booster_AUTO", MomentText(kStart)), kStart);
}

}  // namespace
}  // namespace core
