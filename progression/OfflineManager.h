#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "platform/Clock.h"

namespace core {
class GameClock;
class PlayerMessages;
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace progression {

// Offline earnings: the character trains while the game is away. Coming back after more than
// 62 seconds, the minutes away (6 hours at most) pay gold, gupbap and ssalbap, growing with the
// attack power, the "Arti_OffGold" artifact and the skill of uniform 4; the pop-up takes them as
// they are or, after an ad, five times over.
//
// The leaving moment "DateTime" ("yyyyMMddHHmmss", local time of the game's clock) is written
// when a reward is decided, every minute while the game runs, at a pause and at quit, and never
// moved back: an absence is paid once, also when the game is killed afterwards, and a clock set
// back pays nothing. The reward waits in memory until a button pays it; a return from the
// background before then adds its own minutes to it, up to the same 6 hours.
class OfflineManager : public engine::Behaviour {
 public:
  static constexpr std::int64_t kLeastSeconds = 62;
  static constexpr std::int32_t kMostMinutes = 360;
  static constexpr double kKeepSeconds = 60.0;
  static constexpr double kAdTimes = 5.0;
  static constexpr std::string_view kGoldEnding = " 골드를 획득하셨습니다.";

  // Everything must outlive the manager; ads and messages may be null (no ad is then ready).
  OfflineManager(core::PlayerPrefsManager& prefs, core::GameClock& clock,
                 const core::UserWallet& wallet, core::RewardedAd::Neighbours ads)
      : prefs_(prefs), clock_(clock), wallet_(wallet), messages_(ads.messages), ad_(*this, ads) {}

  engine::TextLabel* rewordText = nullptr;  // gold
  engine::TextLabel* GupBapText = nullptr;
  engine::TextLabel* SSalText = nullptr;
  engine::Node* rewordPOPup = nullptr;
  engine::Node* IN_APP = nullptr;  // the wait overlay while the ad runs
  core::DoubleToStringNum dts;
  bool isPaused = false;
  // The reward waiting for a button, fixed when it was decided.
  std::string gettingGold = "0";
  float gettingGupBap = 0.0f;
  float gettingSSal = 0.0f;
  std::int32_t timeBae = 0;      // its minutes
  platform::CivilTime dateTime;  // the leaving moment read by the last OfflineInit

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Decides the reward of the time away, shows it and writes the moment; the start-up runs it
  // once, a return from the background again.
  void OfflineInit();
  // The pop-up's buttons: the reward as it is, or five times it after an ad. Each pays the
  // waiting reward once and hides the pop-up; refused when none waits.
  base::Status GetNormalGold();
  void GoldBoxFantasy();

  bool isRewardWaiting() const { return timeBae > 0; }

 private:
  base::Status GetDoubleGold();
  // Pays the waiting reward `times` over and hides the pop-up; the gold paid.
  base::Expected<double> Pay(double times, std::string_view where);
  platform::CivilTime LoadDateTime();
  // Writes the moment unless "DateTime" already holds a later one.
  void SaveDateTime(const platform::CivilTime& moment);
  base::Status AddReward(std::int32_t minutes);
  void ShowReward();
  void Settled();

  core::PlayerPrefsManager& prefs_;
  core::GameClock& clock_;
  const core::UserWallet& wallet_;
  core::PlayerMessages* messages_;
  core::RewardedAd ad_;
  bool keeping_ = false;  // the minute's writes run
};

}  // namespace progression
