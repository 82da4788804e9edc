#pragma once

#include <cstdint>
#include <string_view>

#include "core/DoubleToStringNum.h"
#include "core/OncePerTick.h"
#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "platform/AdsKit.h"
#include "training/ModeCalls.h"

namespace core {
class GameClock;
}
namespace engine {
class Node;
}
namespace training {
class GroggyManager;
class HomeField;
class PunchManager;
class TapToSpawnLimit;
}  // namespace training

namespace modes {

class GotoMINIgame;

// Defence, the trial that wins the next weapon: after a 3-2-1 countdown the next, still locked
// weapon is thrown at the body fifteen times a second for 20 s (less with the artifact); a
// body still standing at the end unlocks it. Win or lose, a 300 s cool-down follows, kept in
// the save as its end ("DenfenceMode") on the game's clock, so it runs on across restarts and
// a clock set back gains nothing; 100 diamonds or a rewarded ad skip it and enter at once.
//
// The trial hurts only while it runs (a throw landing after it costs nothing), a give-up in the
// countdown ends it there, and every skip checks that Defence can be entered before it is paid
// for, once, however many taps arrive in one tick.
class DenfenceMode : public engine::Behaviour, public training::DefenceTrialCalls {
 public:
  static constexpr double kCoolDownSeconds = 300.0;
  static constexpr float kSkipPrice = 100.0f;
  static constexpr double kTick = 0.05;
  static constexpr double kFullTrialSeconds = 20.0;
  static constexpr double kSecondsPerArtifactLevel = 0.1;
  static constexpr double kReturnDelay = 1.5;
  // All unlocked: the defence pop-up's marker for "every training tool is owned".
  static constexpr int kEveryToolOwned = 646;
  // The third weapon won: the player has played long enough to be asked for a review.
  static constexpr std::size_t kReviewWeapon = 2;

  static constexpr std::string_view kFailed = "방어실패. 충분히 성장 후 도전해 주세요.";
  static constexpr std::string_view kNotEnoughDia = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kTimerPrefix = "남은 시간 : ";
  static constexpr std::string_view kPopUpTimePrefix = "남은 시간 ";

  // field and clock must outlive the mode. ads may be null: no ad skip and no review prompt.
  DenfenceMode(training::HomeField& field, core::GameClock& clock, platform::AdsKit* ads);

  // The scene's parts, wired by the builder; a display left unwired shows nothing.
  engine::Node* HitBody = nullptr;   // image, clip "Groggy"; child 0 the "Defence" volume
  engine::Node* FilledHp = nullptr;  // the HP bar; its child text shows the HP
  engine::Node* Timer = nullptr;     // the trial's bar; child text; its parent the timer panel
  engine::Node* CountText = nullptr;
  engine::Node* GiveUPBtn = nullptr;
  engine::Node* StartBtn = nullptr;
  engine::Node* PreparedPanel = nullptr;  // the countdown panel
  training::TapToSpawnLimit* tapToSpawnLimit = nullptr;
  engine::RoutineHandle stromking;  // the trial timer
  training::PunchManager* punchManager = nullptr;
  GotoMINIgame* gotoMINIgame = nullptr;
  bool isRating = false;  // the review was asked for since this scene was built
  training::GroggyManager* groggyManager = nullptr;
  engine::Node* CoolTimeText = nullptr;        // on the home screen's Defence button
  engine::Node* CoolTimeCover = nullptr;       // over that button while cooling down
  std::int64_t unbiasedTimerEndTimestamp = 0;  // the cool-down's end, microseconds since 1970
  double unbiasedRemaining = 0.0;              // seconds
  bool isPunchStart = false;                   // the barrage runs
  core::DoubleToStringNum dts;
  engine::Node* popUpTime = nullptr;   // the cool-down in the skip pop-up
  engine::Node* popUpTime2 = nullptr;  // and in the defence pop-up, shown while cooling
  bool isCoolOn = false;

  // A cool-down kept from an earlier session shows at once.
  void Awake() override;
  // The barrage, the fall reported by the hits, and the cool-down's clock.
  void FixedUpdate() override;

  // The defence pop-up with the weapon at stake (the first locked one), or the message that
  // every weapon is won.
  void ShowDefencePop();
  // Called by the view switch once Defence's view is up.
  void CameraOn();
  void DefenceStart();
  // The give-up: a failure, in the countdown too.
  void StopTheStorm();
  void TEST_ADS_SKIP_COOLTIME();
  void Test_Reset_CoolTime();
  bool DiaPass() const;
  // The cool-down's end kept in the save, or defaultMoment when none is kept. An end further
  // off than a cool-down lasts, which only a clock set back leaves, is brought back to 300 s.
  std::int64_t ReadTimestamp(std::int64_t defaultMoment);
  void WriteTimestamp(std::int64_t moment);
  void CoolDownStart(double addTime);

  // Whether a trial can be fought with the equipped weapon: its damage entry is there. Says
  // why not in the log.
  bool CanStart() const;
  // The trial's length: 20 s, a tenth of a second shorter per "Arti_DefenceTime" level.
  double TrialSeconds() const;
  bool TrialRunning() const override { return isPunchStart; }

 private:
  enum class Phase { Idle, Countdown, Running, Ending };

  // The body standing, shown, its clip stopped.
  void ShowBodyStill();
  void BodyRecovering();
  engine::Routine CountTimer();
  engine::Routine PunchStorm();
  void DefenceSuccess();
  void DefenceFailed();
  // What a win and a loss share: the cover, the cool-down, the recovery off, home later.
  void EndTrial();
  engine::Routine InvoReturnMainGame();
  bool YouGoSOAds();
  // Ends the cool-down for a skip and enters; false (the cool-down back) when the entry is
  // refused, with the refusal said.
  bool EnterSkipping();
  void ShowCoolDown(double remaining);
  void HideCoolDown();
  void ShowTrialTime(double remaining);
  int FirstLockedWeapon() const;

  training::HomeField& field_;
  core::GameClock& clock_;
  platform::AdsKit* ads_;
  core::RewardedAd ad_;
  core::OncePerTick skipOnce_;
  Phase phase_ = Phase::Idle;
  engine::RoutineHandle countdown_;
  engine::RoutineHandle returning_;
};

}  // namespace modes
