#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"
#include "platform/AdsKit.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
}
namespace shell {
class AudioManager;
}

namespace training {

class Booster_AUTO;
class HomeField;

// The body between hits: HP regeneration at home and in Defence, the knock-out with its
// countdown and refill, the settlement that ends a knock-out for diamonds or an ad, the
// healing skill's speed-up and, started with home regeneration, the periodic mailbox check.
// One scene object named "GroggyManager"; the punches find it by that name.
class GroggyManager : public engine::SceneSingleton<GroggyManager> {
 public:
  static constexpr std::string_view kObjectName = "GroggyManager";
  // Diamonds one settlement costs; the check and the deduction use the same price.
  static constexpr float kSettlementPrice = 10.0f;
  static constexpr double kTick = 0.05;  // seconds per regeneration half-step and countdown step
  static constexpr float kRefillFill = 0.3f;
  static constexpr double kHealingPose = 1.5;
  static constexpr int kTutorialDone = 64646;
  static constexpr float kDefaultGroggyTouch = 5.0f;

  static constexpr std::string_view kNotEnoughDia = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kSettled = "원만하게 합의하였습니다.";
  static constexpr std::string_view kAdNotReady = "광고를 준비중입니다. 잠시 후에 시도해주세요.";
  static constexpr std::string_view kTimerPrefix = "남은 시간 : ";

  // Where a knock-out stands; the settlements and the refill check it so one knock-out ends
  // (and is paid for) once.
  enum class KnockOut { None, Countdown, Refilling };

  // The field must outlive the manager. ads may be null: the ad settlement then always
  // answers kAdNotReady.
  GroggyManager(HomeField& field, platform::AdsKit* ads);
  ~GroggyManager() override;

  float PostCheckDelay = 60.0f;
  // The mailbox check the home regeneration runs every PostCheckDelay seconds (the game
  // service's PostboxCheck, wired by the scene builder); empty in a game without it.
  std::function<void()> postboxCheck;
  Booster_AUTO* Auto = nullptr;
  engine::Node* BreadGauge = nullptr;     // not used
  engine::Node* TutorialGauge = nullptr;  // not used
  // Hidden while knocked out; animations "Groggy" and "Healling"; children 1-3 are effects.
  engine::Node* Body = nullptr;
  engine::Node* HP_Bar = nullptr;          // child text: current "/" maximum
  engine::Node* HP_Ba_Def = nullptr;       // Defence HP bar, same layout
  std::vector<engine::Node*> ChraterInfo;  // texts of the stat panel
  engine::Node* Mattzip100 = nullptr;      // toughness-growth gauge
  engine::Node* Skill300 = nullptr;        // healing-skill gauge
  // Shown during a knock-out.
  std::array<engine::Node*, 7> GroggyObjects{};
  // Its parent carries the button that is off during a knock-out.
  engine::Node* GroggyObject8 = nullptr;
  engine::Node* PANEL = nullptr;
  std::int32_t breadCnt = 0;  // not used
  std::string _Mattzip;
  std::string _PlayerDPS;
  engine::RoutineHandle HP_CD;
  engine::RoutineHandle PostCheckC;
  engine::Node* MuGanCavas = nullptr;  // while shown, home regeneration pauses
  engine::RoutineHandle HP_CDforDef;
  engine::RoutineHandle groggyTimer;
  engine::Node* BAP_POS = nullptr;    // not used
  engine::Node* BAPfrefab = nullptr;  // not used
  engine::RoutineHandle speedUPSkill;
  bool isCRrunning = false;
  engine::Node* GupSkillTimer = nullptr;  // text of the speed-up's remaining time
  engine::Node* timerImg = nullptr;  // countdown ring; child text; parent is the countdown panel
  core::DoubleToStringNum dts;

  // Full HP, bars and gauges drawn. A stored amount that is no number is returned and the
  // bars keep what they showed.
  base::Status HP_barInit();
  base::Status Mat_100_Count();
  void HP_AutoReco(bool on);
  void HP_AutoRecoForDef(bool on);
  void GroggyModeImageLock(bool _switch);
  // A home hit brought the HP to 0: start the countdown.
  void BreadBtnTouch();
  void GroggyOff();
  void BodyRecovering();
  void HeallingOff();
  void BodyRecoveringforHealing();
  void YouGOSOforDia();
  void YouGoSO();
  // The settlement the ad paid for (nothing when the knock-out has ended meanwhile).
  bool YouGoSOAds();

  KnockOut knockOut() const { return knockOut_; }
  // From the ad request until its grant or skip: further requests are ignored, so one ad
  // settles once.
  bool isAdInFlight() const { return ad_.inFlight(); }

 private:
  engine::Routine HomeRecovery();
  engine::Routine DefenceRecovery();
  engine::Routine PostCheck();
  engine::Routine GroggyCountdown();
  engine::Routine HP_Refill();
  engine::Routine SpeedUp();
  // One regeneration step on the bar; false with the problem logged when an amount is no
  // number.
  base::Status RecoveryTick(engine::Node* bar);
  void LogTickProblem(const base::Status& status);
  // A knock-out that has not started its refill yet (or a body left groggy by the save).
  bool CanSettle() const;
  void ShowIdleBody(bool withPanelAndTutorial);
  core::PlayerPrefsManager* Prefs() const;
  void ShowMessage(std::string_view text) const;
  void HideWaitOverlay() const;
  void HideSettlementPopUp() const;
  void PlayHealing() const;

  HomeField& field_;

  core::RewardedAd ad_;
  KnockOut knockOut_ = KnockOut::None;
  engine::RoutineHandle refill_;
  std::string lastTickProblem_;  // logged once until it changes
};

// Blinks a warning while the home HP bar is nearly empty.
class RedSun : public engine::Behaviour {
 public:
  static constexpr float kWarnFill = 0.1f;
  static constexpr double kBlink = 0.2;

  engine::Node* powerUP_TAP = nullptr;
  engine::Node* trainnig_TAP = nullptr;
  engine::Node* mini_TAP = nullptr;
  engine::Node* power_Rect = nullptr;
  engine::Node* train_Rect = nullptr;
  engine::Node* mini_Rect = nullptr;
  engine::Node* power_View = nullptr;  // not used
  engine::Node* HpBar = nullptr;
  engine::Node* HP_UNDER_IMG = nullptr;
  shell::AudioManager* audio = nullptr;  // the warning's sound; null: silent
  engine::RoutineHandle pikapika;
  bool isCoRunning = false;

  void FixedUpdate() override;

 private:
  engine::Routine Blink();
};

}  // namespace training
