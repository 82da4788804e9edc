#pragma once

#include <cstdint>
#include <string_view>

#include "core/DoubleToStringNum.h"
#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "platform/AdsKit.h"
#include "training/ModeCalls.h"

namespace engine {
class Node;
}
namespace training {
class Booster_KEY;
class HomeField;
class TapToSpawnLimit;
}  // namespace training

namespace modes {

class GotoMINIgame;

// The Infinite Tower, 200 floors of bosses. An attempt costs a key and fights the next
// unbeaten floor: after a 3-2-1 countdown the boss throws every 2 s from the left or the
// right, and the player holds the shield up on that side. A blocked ball hurts the boss, one
// let through hurts the character; the boss beaten before the floor's timer runs out wins the
// floor, which pays a key, gupbap or diamonds and raises the best floor (reported to the
// ranking). A fall or a time-out offers one continue per attempt, for 100 diamonds or an ad;
// a second one ends the attempt. Lowering a shield locks both out for 0.5 s.
//
// A floor ends once: its reward is paid once, a won floor never offers the continue, and an
// entry, a continue and a give-up each act once however many taps arrive in one tick. One
// scene object, "MUGANNOTOPManager"; the tower's hits report to it.
class MuganMode : public engine::Behaviour, public training::TowerFloorCalls {
 public:
  static constexpr std::string_view kObjectName = "MUGANNOTOPManager";
  static constexpr std::int32_t kFloors = 200;
  static constexpr float kContinuePrice = 100.0f;
  static constexpr double kTick = 0.05;
  static constexpr double kBaseTime = 30.0;
  static constexpr double kSecondsPerArtifactLevel = 0.1;
  static constexpr double kShieldLockOut = 0.5;
  static constexpr double kBackHomeDelay = 1.0;
  static constexpr double kDiamondFloorReward = 646.0;

  static constexpr std::string_view kCleared = "무한의 탑 클리어!";
  static constexpr std::string_view kFailed = "무한의 탑 도전실패.";
  static constexpr std::string_view kNotEnoughDia = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kTimerPrefix = "남은 시간 : ";

  // The field must outlive the mode. ads may be null: the ad continue is then never ready.
  MuganMode(training::HomeField& field, platform::AdsKit* ads);

  // The scene's parts, wired by the builder; a display left unwired shows nothing.
  training::Booster_KEY* booster_KEY = nullptr;
  training::TapToSpawnLimit* tapToSpawnLimit = nullptr;
  GotoMINIgame* gotoMINIgame = nullptr;
  engine::Node* popupMugan = nullptr;      // the entry pop-up
  engine::Node* popupMuganName = nullptr;  // its enter button, whose label names the floor
  engine::Node* Left = nullptr;            // the shields, shown while raised
  engine::Node* Right = nullptr;
  engine::Node* fiilAmount = nullptr;  // the character's HP bar
  engine::Node* hp_text = nullptr;
  engine::Node* boss_fiilAmount = nullptr;
  engine::Node* boss_Time = nullptr;  // the floor timer's bar
  engine::Node* boss_time = nullptr;  // and its text
  engine::Node* stageName = nullptr;
  bool isStart = false;  // the fight runs: the boss throws
  engine::Node* CountText = nullptr;
  engine::Node* PreparedPanel = nullptr;  // the countdown panel
  engine::RoutineHandle stromking;        // the floor timer
  core::DoubleToStringNum dts;
  bool isLeftBtnClicked = false;
  bool isRightBtnClicked = false;
  bool isWaiting = false;  // a shield was lowered less than 0.5 s ago

  // The boss throws while the fight runs.
  void FixedUpdate() override;

  // The entry pop-up, its button naming the floor to fight (disabled once all are won).
  void popupStart();
  // The enter button: an attempt at the next floor, for a key.
  void StartInfi();
  void LeftBtn_Down();
  void LeftBtn_Up();
  void RightBtn_Down();
  void RightBtn_Up();
  // The continue offer's buttons.
  void MuganCoutiForDia();
  void YouGoSO();
  // Give up (the tower's exit and the offer's give-up), or the attempt lost.
  void EndBtnClicked() override;
  // The floor's boss beaten: its reward, the next floor, home.
  void ClearMuGanTop() override;

  // The floor timer's full length: 30 s, a tenth longer per "Arti_MuganTime" level.
  double FullTime() const;
  // The continue offer stands: the character fell or the time ran out, and no continue was
  // used yet in this attempt.
  bool isOffering() const;

 private:
  enum class Phase { Home, Countdown, Fighting, Over };

  engine::Routine CountTimer();
  engine::Routine PunchStorm();
  void TimerStart();
  void ShowTime(double remaining);
  bool YouGoSOAds();
  // What both continues give: full HP, a fresh countdown and timer; the boss keeps its HP.
  void Continue();
  void RestoreHP();
  void HideShields();
  void InvoBackHome();
  void InvoWaiting();
  void TimedOut();
  void CountAttempt();
  void Say(std::string_view text) const;
  // The reward of floor n, paid; false when the purse refused it.
  bool PayFloor(std::int32_t n);

  training::HomeField& field_;
  core::RewardedAd ad_;
  Phase phase_ = Phase::Home;
  engine::RoutineHandle countdown_;
};

}  // namespace modes
