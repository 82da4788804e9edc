/*
 * Runs the Defence trial and the cool-down that follows it. A trial moves through four phases:
 * idle, a countdown, the running storm of punches, and an ending that waits before going home;
 * each entry point checks the phase, so late clicks and double endings do nothing. Success and
 * failure meet in one ending, which starts the cool-down and stores its end as a moment in the
 * save. FixedUpdate drives the taps, notices a lost trial and refreshes the clock texts. Paying
 * diamonds or watching an ad enters a trial during the cool-down without erasing the stored end.
 */
#include "modes/DenfenceMode.h"

#include <array>
#include <cmath>
#include <string>

#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "modes/AreaParts.h"
#include "modes/GotoMINIgame.h"
#include "shell/PopUpObjectManager.h"
#include "training/BoosterTime.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"
#include "training/PunchManager.h"
#include "training/TapToSpawnLimit.h"

namespace modes {

namespace {

constexpr std::string_view kWhere = "DenfenceMode";
constexpr std::string_view kGroggyClip = "Groggy";
// Asked once per run of the app: the mark sits among the objects that outlive a reload of
// the scene (a restored or reset save).
constexpr std::string_view kReviewMark = "StoreReviewAsked";
// One second each, so a trial's punches begin three seconds after its start.
constexpr std::array<std::string_view, 3> kCountdown{"3", "2", "1"};

// The node of a bar's text (a child of the bar).
engine::Node* ChildText(engine::Node* bar) {
  return bar ? bar->FindWithComponent<engine::TextLabel>() : nullptr;
}

}  // namespace

// `field.prefs` must already be set, since it is dereferenced here; `ads` may be null.
DenfenceMode::DenfenceMode(training::HomeField& field, core::GameClock& clock,
                           platform::AdsKit* ads)
    : field_(field), clock_(clock), ads_(ads), ad_(*this, {*field.prefs, ads, field.popUps}) {}

// --- the cool-down ----------------------------------------------------------------------------

std::int64_t DenfenceMode::ReadTimestamp(std::int64_t defaultMoment) {
  // No stored end comes back as `kNotSet` and is replaced by the caller's default. Callers pass
  // the present moment, which makes the remaining time zero, meaning no cool-down.
  const std::int64_t end = training::LoadEndWithin(
      clock_, *field_.prefs,
      {"DenfenceMode", &core::SavedPrefs::DenfenceMode, &core::SavedPrefs::set_DenfenceMode},
      kCoolDownSeconds);
  return end == training::kNotSet ? defaultMoment : end;
}

void DenfenceMode::WriteTimestamp(std::int64_t moment) {
  field_.prefs->set_DenfenceMode(core::MomentText(moment));
}

// Picks up a cool-down left in the save, so it goes on after a restart. Nothing is written here.
void DenfenceMode::Awake() {
  const std::int64_t now = clock_.NowUnixMicros();
  unbiasedTimerEndTimestamp = ReadTimestamp(now);
  unbiasedRemaining = training::SecondsBetween(now, unbiasedTimerEndTimestamp);
  if (unbiasedRemaining <= 0.0) return HideCoolDown();
  isCoolOn = true;
  engine::SetShown(CoolTimeCover, true);
  ShowCoolDown(unbiasedRemaining);
}

// Starts the cool-down anew from now; an earlier end is replaced, not extended.
void DenfenceMode::CoolDownStart(double addTime) {
  isCoolOn = true;
  // The door is covered for as long as the cool-down runs, whoever started it.
  engine::SetShown(CoolTimeCover, true);
  unbiasedTimerEndTimestamp = training::After(clock_.NowUnixMicros(), addTime);
  unbiasedRemaining = addTime;
  // Written once, with the result it follows: both reach the save in this tick's commit.
  WriteTimestamp(unbiasedTimerEndTimestamp);
  ShowCoolDown(unbiasedRemaining);
}

// Writes the same clock to the door and both pop-ups. Called from each FixedUpdate while the
// cool-down runs.
void DenfenceMode::ShowCoolDown(double remaining) {
  const std::string clock = training::MinutesSeconds(remaining);
  engine::SetShown(CoolTimeText, true);
  engine::SetText(CoolTimeText, clock);
  engine::SetText(popUpTime, std::string(kPopUpTimePrefix) + clock);
  engine::SetText(popUpTime2, std::string(kPopUpTimePrefix) + clock);
  engine::SetShown(popUpTime2, true);
}

// Changes only the display and the running flag. The end moment stays in the field and in the
// save, which lets EnterSkipping bring the cool-down back and DefenceStart resume it.
void DenfenceMode::HideCoolDown() {
  isCoolOn = false;
  unbiasedRemaining = 0.0;
  engine::SetShown(CoolTimeCover, false);
  engine::SetShown(CoolTimeText, false);
  engine::SetShown(popUpTime2, false);
}

void DenfenceMode::FixedUpdate() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  // Calls for a tap on every fixed step while the storm runs; PunchStorm sets the flag and
  // EndTrial clears it.
  if (isPunchStart && tapToSpawnLimit) tapToSpawnLimit->ClickedDefenceBody();
  if (prefs.DefendTrigger() == 1) {
    // Only a running trial can be lost this way; a mark left by an ended session is cleared.
    prefs.set_DefendTrigger(0);
    if (phase_ == Phase::Running) {
      // Stops the storm first, so it cannot reach its success after the trial is lost.
      stromking.Stop();
      DefenceFailed();
    }
  }
  if (!isCoolOn) return;
  // Measured afresh from the clock instead of counted down, so paused or slow frames do not
  // stretch the cool-down.
  unbiasedRemaining = training::SecondsBetween(clock_.NowUnixMicros(), unbiasedTimerEndTimestamp);
  if (unbiasedRemaining > 0.0) return ShowCoolDown(unbiasedRemaining);
  HideCoolDown();
}

// --- entering ---------------------------------------------------------------------------------

int DenfenceMode::FirstLockedWeapon() const {
  // A weapon with no entry in `weaponInfo` counts as locked: with `punchAmont` 5 and three
  // entries, all unlocked, the result is 3. The result -1 means every weapon is owned.
  const core::PlayerPrefsManager& prefs = *field_.prefs;
  for (int i = 0; i < prefs.punchAmont; ++i) {
    if (static_cast<std::size_t>(i) >= prefs.weaponInfo.size()) return i;
    if (!prefs.weaponInfo[static_cast<std::size_t>(i)].isUnlock) return i;
  }
  return -1;
}

void DenfenceMode::ShowDefencePop() {
  shell::PopUpObjectManager* popUps = field_.popUps;
  if (!popUps) return;
  const int next = FirstLockedWeapon();
  popUps->ShowOldPunch(next < 0 ? kEveryToolOwned : next);
  engine::SetShown(popUpTime2, isCoolOn);
}

// Checks that the selected weapon has a damage text that reads as a number. It reports the reason
// for a refusal but changes nothing.
bool DenfenceMode::CanStart() const {
  const core::PlayerPrefsManager& prefs = *field_.prefs;
  const std::int32_t index = prefs.PunchIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= prefs.megaDamColl.size() ||
      prefs.megaDamColl[static_cast<std::size_t>(index)].empty()) {
    (void)engine::Refused(kWhere, "the damage table has no entry for weapon " +
                                      std::to_string(index) + ": no trial starts");
    return false;
  }
  if (base::Expected<double> damage =
          dts.PanByulGi(prefs.megaDamColl[static_cast<std::size_t>(index)]);
      !damage) {
    (void)engine::Refused(kWhere, "the damage of weapon " + std::to_string(index) +
                                      " is no number: " + damage.error().message);
    return false;
  }
  return true;
}

// Each artifact level shortens the trial, so the player has less time to hold out.
double DenfenceMode::TrialSeconds() const {
  return kFullTrialSeconds -
         kSecondsPerArtifactLevel * static_cast<double>(field_.prefs->Arti_DefenceTime());
}

// Resets what the previous trial left behind: the countdown text, the panel, the body's pose and
// the two fall effects. It then starts the trial itself, without waiting for the start button.
void DenfenceMode::CameraOn() {
  isPunchStart = false;
  engine::SetText(CountText, "");
  engine::SetShown(StartBtn, true);
  engine::SetShown(PreparedPanel, true);
  ShowBodyStill();
  if (HitBody) {
    engine::SetShown(HitBody->GetChild(1), false);
    engine::SetShown(HitBody->GetChild(2), false);
  }
  if (field_.popUps) field_.popUps->HIdeOldPunch();
  DefenceStart();
}

void DenfenceMode::DefenceStart() {
  // During a cool-down the start leads to the pop-up with the skips instead. A skip gets past this
  // because EnterSkipping clears the flag first.
  if (isCoolOn) {
    if (field_.popUps) field_.popUps->ShowNewDefencePop();
    return;
  }
  // One trial at a time: the start button of a running one starts nothing.
  if (phase_ != Phase::Idle) return;
  // A skip leaves the kept end as it was: its clock goes on during the trial.
  const std::int64_t now = clock_.NowUnixMicros();
  unbiasedTimerEndTimestamp = ReadTimestamp(now);
  // Turns the clock on again after a skip. When the stored end has passed or was never set, the
  // difference is not positive and nothing is shown.
  if (training::SecondsBetween(now, unbiasedTimerEndTimestamp) > 0.0) {
    isCoolOn = true;
    engine::SetShown(CoolTimeText, true);
  }
  BodyRecovering();
  engine::SetShown(StartBtn, false);
  engine::SetShown(Timer ? Timer->parent() : nullptr, true);
  // The full time is shown before the countdown begins; it starts to fall only in PunchStorm.
  ShowTrialTime(TrialSeconds());
  phase_ = Phase::Countdown;
  countdown_ = StartRoutine(CountTimer());
}

void DenfenceMode::ShowBodyStill() {
  if (!HitBody) return;
  HitBody->SetActive(true);
  if (auto* image = HitBody->GetComponent<engine::Image>()) image->enabled = true;
  if (auto* animator = HitBody->GetComponent<engine::Animator>()) animator->Stop();
}

void DenfenceMode::BodyRecovering() {
  ShowBodyStill();
  if (base::Status restored = RestoreFullHp(field_, dts, FilledHp, ChildText(FilledHp));
      !restored) {
    (void)engine::Reported(kWhere, restored.error());
  }
}

// The bar shows the share of the full time: with 5 of 20 seconds left the fill is 0.25 and the
// text ends in 5.0. A full time of zero or less gives an empty bar instead of a division by zero.
void DenfenceMode::ShowTrialTime(double remaining) {
  const double full = TrialSeconds();
  engine::SetFill(Timer, full > 0.0 ? static_cast<float>(remaining / full) : 0.0f);
  engine::SetText(ChildText(Timer), std::string(kTimerPrefix) + core::FormatFixed(remaining, 1));
}

engine::Routine DenfenceMode::CountTimer() {
  for (std::string_view digit : kCountdown) {
    engine::SetText(CountText, std::string(digit));
    co_await engine::Seconds{1.0};
  }
  engine::SetShown(PreparedPanel, false);
  // The phase must change before the storm starts, as DefenceSuccess accepts only a running trial.
  phase_ = Phase::Running;
  stromking = StartRoutine(PunchStorm());
}

engine::Routine DenfenceMode::PunchStorm() {
  if (groggyManager) groggyManager->HP_AutoRecoForDef(true);
  isPunchStart = true;
  // Whole ticks, so 20 s is 400 of them and no rounding leaves a last sliver.
  long ticks = std::lround(TrialSeconds() / kTick);
  // Counts ticks and derives the time from them. After the first of 400 ticks, 399 are left, which
  // is 19.95 s. A trial of no ticks succeeds at once.
  while (ticks > 0) {
    co_await engine::Seconds{kTick};
    --ticks;
    ShowTrialTime(static_cast<double>(ticks) * kTick);
  }
  DefenceSuccess();
}

// --- the end of a trial ------------------------------------------------------------------------

void DenfenceMode::EndTrial() {
  // Shared by success and failure, which set the phase to Ending beforehand so that it runs once
  // per trial. Stopping the countdown matters when the player gives up early: otherwise it would
  // go on to start the storm.
  isPunchStart = false;
  countdown_.Stop();
  engine::SetShown(PreparedPanel, false);
  engine::SetShown(Timer ? Timer->parent() : nullptr, false);
  CoolDownStart(kCoolDownSeconds);
  if (groggyManager) groggyManager->HP_AutoRecoForDef(false);
  stromking.Stop();
  returning_ = StartRoutine(InvoReturnMainGame());
}

void DenfenceMode::DefenceSuccess() {
  if (phase_ != Phase::Running) return;
  phase_ = Phase::Ending;
  // The weapon won is the one at stake: the first locked one.
  const int won = FirstLockedWeapon();
  if (field_.popUps && won >= 0) field_.popUps->ShowNewPunch(won);
  if (punchManager) punchManager->UnlockNextPunch();
  EndTrial();
}

void DenfenceMode::DefenceFailed() {
  // The countdown counts as well, so giving up before the first punch is a loss and starts the
  // cool-down.
  if (phase_ != Phase::Countdown && phase_ != Phase::Running) return;
  phase_ = Phase::Ending;
  if (field_.popUps) field_.popUps->ShowWarnnigProcess(kFailed);
  EndTrial();
}

void DenfenceMode::StopTheStorm() { DefenceFailed(); }

engine::Routine DenfenceMode::InvoReturnMainGame() {
  co_await engine::Seconds{kReturnDelay};
  core::PlayerPrefsManager& prefs = *field_.prefs;
  engine::Node& kept = game().persistentRoot();
  // The size is tested first, so a short weapon list counts as not won.
  const bool thirdWon =
      prefs.weaponInfo.size() > kReviewWeapon && prefs.weaponInfo[kReviewWeapon].isUnlock;
  if (thirdWon && !kept.Find(kReviewMark) && ads_) {
    ads_->RequestStoreReview();
    // Set only when the request was made; without an ads kit a later run may still ask.
    kept.AddChild(std::string(kReviewMark));
    isRating = true;
  }
  // The HP is filled before leaving, so the character comes home healthy after a lost trial.
  if (base::Expected<std::string> maxHp = prefs.Mat_MaxHP(); maxHp) {
    prefs.set_Mat_currentHP(*maxHp);
  } else {
    (void)engine::Reported(kWhere, maxHp.error());
  }
  if (gotoMINIgame) gotoMINIgame->DefenceModeOff();
  if (tapToSpawnLimit) tapToSpawnLimit->PunchIndexUpdate(prefs.PunchIndex());
  // Last on purpose: until the return is finished, neither the start button nor a skip can begin
  // another trial.
  phase_ = Phase::Idle;
}

// --- the skips ----------------------------------------------------------------------------------

bool DenfenceMode::DiaPass() const {
  // A balance that cannot be read counts as not enough. Exactly the price is enough.
  const base::Expected<double> diamonds = field_.prefs->purse().Balance(core::Currency::Diamond);
  return diamonds && *diamonds - kSkipPrice >= 0.0;
}

// Hides the cool-down before entering, since DefenceStart would otherwise show the skip pop-up
// again. A refused entry restores the display from the end moment, which was not touched, and
// returns false so that nothing is charged.
bool DenfenceMode::EnterSkipping() {
  HideCoolDown();
  if (field_.popUps) field_.popUps->HideNewDefencePop();
  if (gotoMINIgame && gotoMINIgame->DefenceModeOn()) return true;
  // Refused, and told why: the cool-down goes on as it was.
  isCoolOn = true;
  engine::SetShown(CoolTimeCover, true);
  unbiasedRemaining = training::SecondsBetween(clock_.NowUnixMicros(), unbiasedTimerEndTimestamp);
  ShowCoolDown(unbiasedRemaining);
  return false;
}

void DenfenceMode::Test_Reset_CoolTime() {
  // A skip acts from home only: one that arrives after another has entered does nothing.
  if (phase_ != Phase::Idle || !skipOnce_.Pass(game())) return;
  if (!isCoolOn) {
    // The cool-down ran out while the pop-up was open: nothing left to pay for.
    if (field_.popUps) field_.popUps->HideNewDefencePop();
    if (gotoMINIgame) (void)gotoMINIgame->DefenceModeOn();
    return;
  }
  if (!DiaPass()) {
    if (field_.popUps) field_.popUps->ShowWarnnigProcess(kNotEnoughDia);
    return;
  }
  // Enter first, pay second: a refused entry costs no diamonds.
  if (!EnterSkipping()) return;
  base::Expected<bool> paid = field_.prefs->purse().Spend(core::Currency::Diamond, kSkipPrice);
  if (!paid || !*paid) {
    (void)engine::Reported(
        kWhere, paid ? base::Error{"the diamonds went before the skip was paid"} : paid.error());
  }
}

void DenfenceMode::TEST_ADS_SKIP_COOLTIME() {
  if (phase_ != Phase::Idle || !skipOnce_.Pass(game())) return;
  core::RewardedAd::Options options;
  options.overlay = field_.IN_APP;
  // The entry is handed over as a callback and its result returned, so the ad code learns whether
  // the reward was really used.
  ad_.Offer([this] { return YouGoSOAds(); }, options);
}

bool DenfenceMode::YouGoSOAds() {
  // Checked again because the phase may have changed between the offer and the reward.
  if (phase_ != Phase::Idle) return false;
  // If the cool-down ran out in the meantime there is nothing to skip, and the trial is entered
  // the ordinary way.
  if (isCoolOn) return EnterSkipping();
  if (field_.popUps) field_.popUps->HideNewDefencePop();
  return gotoMINIgame && gotoMINIgame->DefenceModeOn();
}

}  // namespace modes
