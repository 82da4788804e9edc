#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "flow/GameStart.h"
#include "flow/MainScene.h"
#include "platform/Clock.h"
#include "platform/FolderTextResources.h"
#include "platform/LocalMobileKit.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedAdsKit.h"
#include "platform/Services.h"
#include "platform/TrustedClock.h"
#include "training/Booster_AUTO.h"
#include "training/Booster_Body.h"
#include "training/Booster_KEY.h"
#include "training/Booster_Power.h"
#include "training/Booster_Spin.h"

namespace training::testing {

inline constexpr std::int64_t kSecond = 1'000'000;
inline constexpr std::int64_t kHour = 3600 * kSecond;
// 2025-03-01 10:00 in Korea (01:00 UTC).
inline constexpr std::int64_t kFirstStart = 1'740'790'800 * kSecond;
inline constexpr int kKorea = 9 * 3600;

// The real main scene, started and quit as a player does, on one save that outlives the runs.
// Each start is a new process: its trusted clock reads the phone's clock then, with no server,
// and goes on by the monotonic clock, which follows game time. The phone's clock moves with
// game time too; a test sets it as a player would (time away, a clock set back).
class BoosterRun {
 public:
  platform::MemoryKeyValueStore store;
  platform::FolderTextResources resources{TUGRA_SOURCE_DIR "/data"};
  platform::ManualClock phone{kFirstStart, kKorea};
  platform::ScriptedAdsKit ads;
  platform::LocalMobileKit kit;

  BoosterRun() {
    store.SetInt("isFristGameStart", 1);
    store.SetString("Stat_Recov", "1");
  }
  ~BoosterRun() { Close(); }

  // Starts the game and runs it until its start-up is done and the boosters have stepped.
  void Start() {
    Close();
    harness_ = std::make_unique<engine::testing::GameHarness>();
    scope_.emplace(harness_->game());
    engine::Game* game = &harness_->game();
    clock_ = std::make_unique<platform::TrustedClock>(
        phone, [game] { return game->clocks().unscaledTime; });
    services_.store = &store;
    services_.resources = &resources;
    services_.clock = clock_.get();
    services_.ads = &ads;
    services_.mobileKit = &kit;
    harness_->AddScene("SampleScene", [this](engine::Scene& scene) -> base::Status {
      if (base::Status built = flow::BuildMainScene(scene, services_); !built) return built;
      scene.FindBehaviour<flow::GameStart>()->isDebugMode = true;  // keeps the log
      return base::Ok();
    });
    ASSERT_TRUE(harness_->Load("SampleScene"));
    for (int frame = 0; frame < 30 && !Started(); ++frame) Play(1.0 / 60.0);
    ASSERT_TRUE(Started()) << "the start-up never finished";
    Play(0.1);
  }
  // Quits as a player does: the game pauses and quits, and what it wrote is committed.
  void Quit() {
    if (!harness_) return;
    harness_->game().Pause(true);
    harness_->game().Quit();
    ASSERT_TRUE(store.Flush());
    Close();
  }
  // The process dies: the next start finds only what the last commit made durable.
  void Kill() {
    Close();
    const std::vector<platform::KeyValueStore::Entry> disk = store.FlushedEntries();
    store.DeleteAll();
    for (const platform::KeyValueStore::Entry& entry : disk) {
      switch (entry.type) {
        case platform::KeyValueStore::Type::Int:
          store.SetInt(entry.key, entry.intValue);
          break;
        case platform::KeyValueStore::Type::Float:
          store.SetFloat(entry.key, entry.floatValue);
          break;
        case platform::KeyValueStore::Type::Text:
          store.SetString(entry.key, entry.textValue);
          break;
      }
    }
    ASSERT_TRUE(store.Flush());
  }
  // Time goes by in the game and on the phone.
  void Play(double seconds) {
    const engine::Micros before = harness_->game().clocks().unscaledTime;
    harness_->Advance(seconds);
    phone.Advance(harness_->game().clocks().unscaledTime - before);
  }
  // Time away from the game: only the phone's clock moves.
  void Away(double seconds) { phone.Advance(static_cast<std::int64_t>(seconds * kSecond)); }

  engine::testing::GameHarness& harness() { return *harness_; }
  core::PlayerPrefsManager& prefs() { return *core::PlayerPrefsManager::GetInstance(); }
  template <class T>
  T& Booster(std::string_view name) {
    T* found = harness_->Behaviour<T>(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  Booster_AUTO& autoAttack() { return Booster<Booster_AUTO>("Boosters/Booster_AUTO"); }
  Booster_Power& gold() { return Booster<Booster_Power>("Boosters/Booster_Power"); }
  Booster_Body& toughness() { return Booster<Booster_Body>("Boosters/Booster_Body"); }
  Booster_KEY& keys() { return Booster<Booster_KEY>("Boosters/Booster_KEY"); }
  Booster_Spin& day() { return Booster<Booster_Spin>("Boosters/Booster_Spin"); }

  // The game's time now, as the boosters read it.
  std::int64_t Now() { return core::GameClock::GetInstance()->NowUnixMicros(); }
  std::string Text(std::string_view name) { return harness_->Text(name); }
  // A saved end moment, in seconds from now (0 when it is not set).
  double SecondsLeft(std::string_view key) {
    const auto end = core::ReadMomentText(store.GetString(key, "0"), kKorea);
    if (!end || !end->has_value()) return 0.0;
    return static_cast<double>(**end - Now()) / kSecond;
  }
  int LogLinesWith(std::string_view fragment) const {
    int lines = 0;
    for (const auto& line : harness_->logs()) {
      if (line.text.find(fragment) != std::string::npos) ++lines;
    }
    return lines;
  }

 private:
  bool Started() {
    auto* start = harness_->scene() ? harness_->scene()->FindBehaviour<flow::GameStart>() : nullptr;
    return start && start->isStartUpDone();
  }
  void Close() {
    scope_.reset();
    harness_.reset();
    clock_.reset();
  }

  std::unique_ptr<engine::testing::GameHarness> harness_;
  std::optional<engine::GameScope> scope_;
  std::unique_ptr<platform::TrustedClock> clock_;
  platform::Services services_;
};

}  // namespace training::testing
