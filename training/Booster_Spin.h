#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Behaviour.h"
#include "platform/Clock.h"

namespace core {
class GameClock;
}
namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace training {

class HomeField;

// The day's clock: the daily reset at the player's midnight, and the roulette's three-hour
// cool-down. The reset runs only once the next-reset moment kept in the save ("Booster_SPIN",
// "yyyyMMddHHmmss" local time) has passed, so restarting the game the same day never clears
// the day's missions (and their claimed marks) again; it clears the daily mission counters
// and the daily reward of the day, starts the attendance board again once its 25 days are
// claimed, and fills the tickets up to 5.
class Booster_Spin : public engine::Behaviour {
 public:
  static constexpr double kCoolDownSeconds = 10799.0;  // three hours less a second
  static constexpr std::int32_t kTickets = 5;
  static constexpr std::string_view kSpinNow = "Spin Now";

  // field and clock must outlive the behaviour.
  Booster_Spin(HomeField& field, core::GameClock& clock) : field_(field), clock_(clock) {}

  engine::Node* view = nullptr;  // child 0 shows while the roulette cools down, child 1 its text
  engine::TextLabel* cheackCountText = nullptr;   // time to the daily reset
  engine::TextLabel* SpinText = nullptr;          // the roulette's cool-down
  platform::CivilTime unbiasedTimerEndTimestamp;  // the next daily reset, local time
  std::int64_t dailyEndTimestamp = 0;             // end of the cool-down, microseconds since 1970
  double unbiasedRemaining = 0.0;                 // seconds to the daily reset
  double dailydRemaining = 0.0;                   // seconds of cool-down left

  // Reads the saved moments; a next reset that is missing, unreadable or further off than a
  // day (a clock set back) becomes the next midnight.
  void Start() override;
  void FixedUpdate() override;

  // The roulette was spun: the cool-down starts, unless it runs.
  void TEST_Btn();
  // The new day: mission counters and the day's reward cleared, a complete attendance board
  // started again, tickets filled up.
  void ResetDailyQuest();

 private:
  void Roulette(std::int64_t now);
  void SaveNextReset();

  HomeField& field_;
  core::GameClock& clock_;
};

}  // namespace training
