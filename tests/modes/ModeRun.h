#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Components.h"
#include "engine/Node.h"
#include "platform/Clock.h"
#include "platform/ScriptedAdsKit.h"
#include "tests/flow/MainSceneTestRun.h"

namespace modes::testing {

// The main scene of a player past the story, after its start-up, with a clock and an ads kit
// the test answers: the tower and Defence are played in it by taps.
class ModeRun : public flow::testing::MainSceneRun {
 public:
  platform::ManualClock clock{1'740'790'800'000'000, 9 * 3600};
  platform::ScriptedAdsKit ads;

  ModeRun() {
    store.SetInt("isFristGameStart", 1);
    // Diamonds are kept as the float "dDiamond" since this migration.
    store.SetInt("is0517shock", 646);
    services.clock = &clock;
    services.ads = &ads;
  }
  bool Start() { return RunStartUp(30); }

  // A tap where a player aims at the named button; a failure says what stood in the way.
  void Tap(std::string_view name) {
    base::Status tapped = harness.Tap(name);
    EXPECT_TRUE(tapped) << name << ": " << (tapped ? "" : tapped.error().message);
  }
  // Game time in frames of the game's rate, the clock moving with it.
  void Play(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock.Advance(1'000'000 / 60);
      harness.Step();
    }
  }
  bool Shown(std::string_view name) { return harness.IsActive(name); }
  // The warning on screen, or empty.
  std::string Said() {
    return harness.IsActive("WarnningPopUP") ? harness.Text("WarnningText") : std::string();
  }
  void CloseWarning() {
    if (harness.IsActive("WarnningPopUP")) harness.Find("WarnningPopUP")->SetActive(false);
  }
  float Fill(std::string_view name) {
    const auto* image = harness.Component<engine::Image>(name);
    return image ? image->fillAmount : -1.0f;
  }
};

}  // namespace modes::testing
