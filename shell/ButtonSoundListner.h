#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace shell {

class AudioManager;

// Sits on a button: plays the button's sound on release, and turns a held upgrade or
// mission button into one purchase or claim per fixed step, from 0.3 s after the press until
// the release.
class ButtonSoundListner : public engine::Behaviour {
 public:
  // What a held button repeats, by row. The scene builder binds them to the weapon panel and
  // the mission board.
  struct HoldActions {
    std::function<void(std::int32_t row)> upgrade;         // weapon upgrade of a row
    std::function<void(std::int32_t row)> dailyMission;    // "GRID_QUEST_1"
    std::function<void(std::int32_t row)> specialMission;  // "GRID_QUEST_2"
    std::function<void(std::int32_t row)> allMission;      // "GRID_QUEST_3"
  };

  static constexpr double kHoldDelaySeconds = 0.3;

  explicit ButtonSoundListner(HoldActions actions = {}) : actions_(std::move(actions)) {}

  void Awake() override;
  void FixedUpdate() override;

  void OnPointerDown();
  void OnPointerUp();

  AudioManager* audio = nullptr;  // the sound it plays on; null: silent
  std::int32_t p_index = 0;
  std::int32_t q_index = 0;
  bool isBtnDown = false;
  bool isBtnDownQuest = false;

 private:
  bool IsQuestButton() const;
  bool IsUpgradeButton() const;
  void QuestHold();
  void UpgradeHold();

  HoldActions actions_;
  engine::RoutineHandle questHold_;
  engine::RoutineHandle upgradeHold_;
};

// The number in a scene object's name ("Quest12" → 12); none when it holds no digit or is
// too large.
std::optional<std::int32_t> DigitsOfName(std::string_view name);

}  // namespace shell
