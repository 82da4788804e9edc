/*
 * Runs one attempt at a tower floor, from the entry pop-up to the return home. The phase goes
 * Home, Countdown, Fighting, Over and back to Home; Continue takes it once from a halted fight
 * back to Countdown. StartInfi pays the key and starts CountTimer, which starts PunchStorm, the
 * fight's clock. A fight ends through ClearMuGanTop or EndBtnClicked, and both leave the return to
 * a delayed InvoBackHome. The flag isMuGanTopEnd in the shared prefs halts the throwing and the
 * clock together.
 */
#include "modes/MuganMode.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "modes/AreaParts.h"
#include "modes/GotoMINIgame.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_KEY.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"

namespace modes {

namespace {

constexpr std::string_view kWhere = "MuganMode";
constexpr std::string_view kInvoWaiting = "InvoWaiting";
constexpr std::array<std::string_view, 3> kCountdown{"3", "2", "1"};
// The countdown's last digit stays a tenth of a second longer before the boss starts.
constexpr double kCountdownTail = 0.1;

// The tower reward pop-up's kinds.
constexpr int kKeyPrize = 0;
constexpr int kDiamondPrize = 1;
constexpr int kGupbapPrize = 2;

}  // namespace

// The prefs are dereferenced here and throughout, so the field must have them before this is made.
// The pop-ups may be null and are tested at each use.
MuganMode::MuganMode(training::HomeField& field, platform::AdsKit* ads)
    : field_(field), ad_(*this, {*field.prefs, ads, field.popUps}) {}

void MuganMode::Say(std::string_view text) const {
  if (field_.popUps) field_.popUps->ShowWarnnigProcess(text);
}

double MuganMode::FullTime() const {
  return kBaseTime + kSecondsPerArtifactLevel * static_cast<double>(field_.prefs->Arti_MuganTime());
}

// A halted fight keeps isStart and the Fighting phase, so the halt flag is what tells an offer
// from a running fight. Once the second chance is taken this stays false until the next entry.
bool MuganMode::isOffering() const {
  const core::PlayerPrefsManager& prefs = *field_.prefs;
  return phase_ == Phase::Fighting && isStart && prefs.isMuGanTopEnd && !prefs.isSecondChan;
}

// After a continue isStart is still true, so it is isMuGanTopEnd that holds the throwing back
// until the new countdown has run.
void MuganMode::FixedUpdate() {
  if (isStart && !field_.prefs->isMuGanTopEnd && tapToSpawnLimit) {
    tapToSpawnLimit->ClickedMuGanTop();
  }
}

// --- entering -----------------------------------------------------------------------------------

void MuganMode::popupStart() {
  // The stored number is the floor to fight next, not the last one won. Beating the last floor
  // stores kFloors + 1, which is read here as all won.
  const std::int32_t n = field_.prefs->MaxGet_MuganTop();
  const bool allWon = n > kFloors;
  engine::SetText(popupMuganName, allWon ? std::string(kCleared) : std::to_string(n) + "층 입장 >");
  if (auto* button = popupMuganName ? popupMuganName->GetComponent<engine::Button>() : nullptr) {
    button->interactable = !allWon;
  }
  if (auto* face = popupMuganName ? popupMuganName->GetComponent<engine::Image>() : nullptr) {
    face->sprite = allWon ? "btn_disabled" : "btn_normal";
  }
  engine::SetShown(popupMugan, true);
}

void MuganMode::StartInfi() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (phase_ != Phase::Home) return (void)engine::Refused(kWhere, "an attempt is under way");
  const std::int32_t n = prefs.MaxGet_MuganTop();
  if (n < 1 || n > kFloors) {
    return (void)engine::Refused(kWhere, "floor " + std::to_string(n) + " is no floor to fight");
  }
  if (prefs.key() <= 0) return Say(kNoKeyToEnter);
  // Floors count from 1 and the table's columns from 0, so floor 1 reads column 0. Row 1 holds the
  // boss's HP as text.
  const auto column = static_cast<std::size_t>(n - 1);
  const std::string bossHp = prefs.muganTopColl[1][column];
  if (bossHp.empty() || prefs.muganTopColl[0][column].empty()) {
    return (void)engine::Reported(kWhere, "the tower table has no floor " + std::to_string(n));
  }
  // The view first: an entry it refuses (away from home, a knock-out) costs nothing.
  if (!gotoMINIgame || !gotoMINIgame->ChangeCamMUGANTOP()) return;
  // Spend can fail with an error or answer false when the key is not there. Either way the view
  // goes back home, and as the phase is still Home a new entry can be tried.
  base::Expected<bool> paid = prefs.purse().Spend(core::Currency::Key, 1.0);
  if (!paid || !*paid) {
    (void)engine::Reported(
        kWhere, paid ? base::Error{"the key went before the entry was paid"} : paid.error());
    return gotoMINIgame->ChangeCamToHomeMuGan();
  }
  if (booster_KEY) booster_KEY->KeyTimerStart();

  isWaiting = false;
  // Each paid entry gets one continue of its own.
  prefs.isSecondChan = false;
  engine::SetShown(popupMugan, false);
  HideShields();
  engine::SetText(stageName, "무한의 탑 " + std::to_string(n) + "층");
  // Set on entry and not in Continue, so a second chance does not refill the boss from the table.
  prefs.bossHP = bossHp;
  RestoreHP();
  engine::SetFill(boss_fiilAmount, 1.0f);
  phase_ = Phase::Countdown;
  engine::SetShown(PreparedPanel, true);
  countdown_ = StartRoutine(CountTimer());
}

void MuganMode::RestoreHP() {
  if (base::Status restored = RestoreFullHp(field_, dts, fiilAmount, hp_text); !restored) {
    (void)engine::Reported(kWhere, restored.error());
  }
}

// --- the fight ----------------------------------------------------------------------------------

void MuganMode::TimerStart() { ShowTime(FullTime()); }

// The bar shows the share of the full time that is left; the test keeps a full time of zero from
// dividing.
void MuganMode::ShowTime(double remaining) {
  const double full = FullTime();
  engine::SetFill(boss_Time, full > 0.0 ? static_cast<float>(remaining / full) : 0.0f);
  engine::SetText(boss_time, std::string(kTimerPrefix) + core::FormatFixed(remaining, 1));
}

// The digits take a second each, so the fight starts 3.1 seconds after the first one shows. Until
// then the phase is Countdown, in which ClearMuGanTop is refused but EndBtnClicked works.
engine::Routine MuganMode::CountTimer() {
  co_await engine::NextFrame{};
  TimerStart();
  for (std::string_view digit : kCountdown) {
    engine::SetText(CountText, std::string(digit));
    co_await engine::Seconds{1.0};
  }
  co_await engine::Seconds{kCountdownTail};
  isStart = true;
  field_.prefs->isMuGanTopEnd = false;
  phase_ = Phase::Fighting;
  stromking = StartRoutine(PunchStorm());
  engine::SetShown(PreparedPanel, false);
}

engine::Routine MuganMode::PunchStorm() {
  // Whole ticks, so the clock reads exactly 0.0 at the end.
  long ticks = std::lround(FullTime() / kTick);
  while (ticks > 0) {
    co_await engine::Seconds{kTick};
    // Halted (a fall waiting on the offer): the time stands.
    if (field_.prefs->isMuGanTopEnd) continue;
    // The time is worked out anew from the tick count, so rounding errors do not add up as they
    // would with repeated subtraction.
    --ticks;
    ShowTime(static_cast<double>(ticks) * kTick);
  }
  // Keep this last: after a used second chance it leads to EndBtnClicked, which calls Stop on this
  // same routine.
  TimedOut();
}

void MuganMode::TimedOut() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  // The fight halts: no ball is thrown while the offer waits.
  prefs.isMuGanTopEnd = true;
  // One continue per attempt: the first time-out makes the offer, the next one ends the attempt.
  if (prefs.isSecondChan) return EndBtnClicked();
  if (field_.popUps) field_.popUps->ShowMuganCountinue();
}

void MuganMode::HideShields() {
  engine::SetShown(Left, false);
  engine::SetShown(Right, false);
}

// Switching sides costs the lock-out. With the right shield up, this lowers it, RightBtn_Up sets
// isWaiting, and the next test turns the left press away; the player has to press again once the
// lock-out is over.
void MuganMode::LeftBtn_Down() {
  if (isRightBtnClicked) RightBtn_Up();
  if (isWaiting) return;
  engine::SetShown(Left, true);
  isLeftBtnClicked = true;
}

void MuganMode::LeftBtn_Up() {
  // Only a raised shield is lowered, and only a lowered one locks both out.
  if (isRightBtnClicked || !isLeftBtnClicked) return;
  engine::SetShown(Left, false);
  isLeftBtnClicked = false;
  InvoWaiting();
}

void MuganMode::RightBtn_Down() {
  if (isLeftBtnClicked) LeftBtn_Up();
  if (isWaiting) return;
  engine::SetShown(Right, true);
  isRightBtnClicked = true;
}

void MuganMode::RightBtn_Up() {
  if (isLeftBtnClicked || !isRightBtnClicked) return;
  engine::SetShown(Right, false);
  isRightBtnClicked = false;
  InvoWaiting();
}

// The earlier timer is cancelled first, or it would end the new lock-out too soon.
void MuganMode::InvoWaiting() {
  isWaiting = true;
  CancelInvoke(kInvoWaiting);
  Invoke([this] { isWaiting = false; }, kShieldLockOut, std::string(kInvoWaiting));
}

// --- the continue -------------------------------------------------------------------------------

void MuganMode::Continue() {
  // Set before anything else, so isOffering turns false at once and a second tap can neither pay
  // nor continue again.
  field_.prefs->isSecondChan = true;
  // After a fall the old clock is still looping in its halted state. Left running, it would count
  // beside the new one that CountTimer starts with the full time.
  stromking.Stop();
  RestoreHP();
  phase_ = Phase::Countdown;
  engine::SetShown(PreparedPanel, true);
  countdown_ = StartRoutine(CountTimer());
}

void MuganMode::MuganCoutiForDia() {
  // Tested before the purse is touched, so a late tap costs no diamonds.
  if (!isOffering()) return;
  base::Expected<bool> paid = field_.prefs->purse().Spend(core::Currency::Diamond, kContinuePrice);
  if (!paid) return (void)engine::Reported(kWhere, paid.error());
  if (!*paid) return Say(kNotEnoughDia);
  if (field_.popUps) field_.popUps->HideMuganCountinue();
  Continue();
}

void MuganMode::YouGoSO() {
  if (!isOffering()) return;
  core::RewardedAd::Options options;
  options.overlay = field_.IN_APP;
  ad_.Offer([this] { return YouGoSOAds(); }, options);
}

bool MuganMode::YouGoSOAds() {
  // Tested again because the attempt may have ended or been continued between the offer of the ad
  // and this call.
  if (!isOffering()) return false;
  if (field_.popUps) field_.popUps->HideMuganCountinue();
  Continue();
  return true;
}

// --- the end of an attempt ----------------------------------------------------------------------

void MuganMode::CountAttempt() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (prefs.questInfo2.empty()) {
    return engine::LogError("MuganMode: mission list 2 is not loaded; the attempt is not counted");
  }
  std::int64_t& attempts = prefs.questInfo2[0].All_Mugan;
  // The count stops at the type's maximum, as going past it would be signed overflow.
  if (attempts < std::numeric_limits<std::int64_t>::max()) ++attempts;
  engine::ReportIfFailed("MuganMode: mission list 2", prefs.SavequestInfo2());
}

void MuganMode::EndBtnClicked() {
  // A second press during the delay finds Over and returns, so the attempt is counted once and one
  // return is scheduled.
  if (phase_ == Phase::Home || phase_ == Phase::Over) return;
  phase_ = Phase::Over;
  field_.prefs->isMuGanTopEnd = true;
  stromking.Stop();
  // A countdown left running would set the phase to Fighting after the attempt had ended.
  countdown_.Stop();
  engine::SetShown(PreparedPanel, false);
  HideShields();
  shell::PopUpObjectManager* popUps = field_.popUps;
  if (popUps && popUps->MuganCountinue && popUps->MuganCountinue->activeSelf()) {
    popUps->HideMuganCountinue();
  }
  Say(kFailed);
  CountAttempt();
  isStart = false;
  Invoke([this] { InvoBackHome(); }, kBackHomeDelay);
}

// The prize follows the floor's place in each group of five. Floors 4, 9 and 14 pay 500, 1000 and
// 1500 Gupbap, as n / 5 drops the remainder; floors 5 and 10 pay the fixed diamonds; the others
// pay one key. The pop-up shows only once the purse has taken the payment.
bool MuganMode::PayFloor(std::int32_t n) {
  core::Purse& purse = field_.prefs->purse();
  shell::PopUpObjectManager* popUps = field_.popUps;
  int kind = kKeyPrize;
  double amount = 1.0;
  base::Expected<core::Purse::Payment> paid = core::Purse::Payment{};
  switch (n % 5) {
    case 4:
      kind = kGupbapPrize;
      amount = 500.0 * (n / 5 + 1);
      paid = purse.Pay(core::Currency::Gupbap, amount);
      break;
    case 0:
      kind = kDiamondPrize;
      amount = kDiamondFloorReward;
      paid = purse.Pay(core::Currency::Diamond, amount);
      break;
    default:
      paid = purse.Pay(core::Currency::Key, amount);
      break;
  }
  if (!paid) {
    (void)engine::Reported(kWhere, paid.error());
    return false;
  }
  if (popUps) popUps->ShowMuganRewordpop(kind, static_cast<int>(amount));
  return true;
}

void MuganMode::ClearMuGanTop() {
  if (phase_ != Phase::Fighting) {
    return (void)engine::Refused(kWhere, "no floor is being fought: nothing to clear");
  }
  // Leaving Fighting first means a repeated call is refused, so a floor pays once.
  phase_ = Phase::Over;
  core::PlayerPrefsManager& prefs = *field_.prefs;
  isStart = false;
  isLeftBtnClicked = false;
  isRightBtnClicked = false;
  stromking.Stop();
  const std::int32_t n = prefs.MaxGet_MuganTop();
  (void)PayFloor(n);
  // The floor moves on even when the payment failed. PayFloor gets the number read before this
  // step, so the prize belongs to the floor just beaten.
  prefs.set_MaxGet_MuganTop(n >= kFloors ? kFloors + 1 : n + 1);
  CountAttempt();
  HideShields();
  Invoke([this] { InvoBackHome(); }, kBackHomeDelay);
}

void MuganMode::InvoBackHome() {
  isStart = false;
  // Home is set only here, after the delay, so StartInfi refuses a new attempt while the last one
  // is still closing.
  phase_ = Phase::Home;
  if (gotoMINIgame) gotoMINIgame->ChangeCamToHomeMuGan();
}

}  // namespace modes
