/*
 * Runs the fighter's health: the full bar at start, regeneration, the knock-out, the healing boost
 * and the low-HP warning. BreadBtnTouch sets knockOut_ to Countdown, GroggyOff to Refilling and
 * HP_Refill back to None; CanSettle reads it, so the countdown, a diamond payment and a watched ad
 * cannot each start a refill for the same knock-out. HP is kept as text in the prefs and worked on
 * through dts, with the bar redrawn after each change here. RedSun stands apart and only watches
 * the bar's fill.
 */
#include "training/GroggyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "core/VipCode.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/AudioManager.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_AUTO.h"
#include "training/HomeField.h"

namespace training {
namespace {

using engine::FillOf;
using engine::SetFill;
using engine::SetShown;
using engine::SetText;

// The label below a bar or a ring: the first one among its children.
engine::TextLabel* ChildText(engine::Node* node) {
  if (!node) return nullptr;
  for (std::size_t i = 0; i < node->childCount(); ++i) {
    if (engine::Node* found = node->GetChild(i)->FindWithComponent<engine::TextLabel>()) {
      return found->GetComponent<engine::TextLabel>();
    }
  }
  return nullptr;
}

// "남은 시간 : 4.9"; a remainder that has run out never shows as "-0.0".
std::string TimerText(double remaining) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.1f", std::max(remaining, 0.0));
  return std::string(GroggyManager::kTimerPrefix) + digits;
}

using core::VipHasNoAds;

}  // namespace

// Dereferences field.prefs, so it must be set before this object is built, although the methods
// below still test it for null.
GroggyManager::GroggyManager(HomeField& field, platform::AdsKit* ads)
    : field_(field), ad_(*this, {*field.prefs, ads, field.popUps}) {}

std::string GroggyManager::UnitText(double value) const {
  return field_.wallet ? field_.wallet->SeetheNatural(value) : dts.fDoubleToStringNumber(value);
}

void GroggyManager::ShowMessage(std::string_view text) const {
  if (field_.popUps) {
    field_.popUps->ShowWarnnigProcess(text);
  } else {
    engine::LogWarning("GroggyManager: no message box for \"" + std::string(text) + "\"");
  }
}

void GroggyManager::HideWaitOverlay() const { SetShown(field_.IN_APP, false); }

void GroggyManager::HideSettlementPopUp() const {
  if (field_.popUps) field_.popUps->HIdeGoSoProcess();
}

void GroggyManager::PlayHealing() const {
  if (field_.audio) field_.audio->Btn_healing();
}

GroggyManager::~GroggyManager() = default;

core::PlayerPrefsManager* GroggyManager::Prefs() const { return field_.prefs; }

// --- start-up ---------------------------------------------------------------------------------

base::Status GroggyManager::HP_barInit() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return base::Error{"GroggyManager.HP_barInit: no PlayerPrefsManager"};
  // Both steps that can fail come before the first write, so an unreadable maximum leaves the
  // stored HP and the bar as they were.
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return base::Error{"GroggyManager.HP_barInit: " + maxHp.error().message};
  base::Expected<double> maxValue = dts.PanByulGi(*maxHp);
  if (!maxValue) return base::Error{"GroggyManager.HP_barInit: " + maxValue.error().message};

  // Every start begins with full health.
  prefs->set_Mat_currentHP(*maxHp);
  SetFill(HP_Bar, 1.0f);
  const std::string shown = UnitText(*maxValue);
  SetText(ChildText(HP_Bar), shown + "/" + shown);
  // A failed attack is only logged: _PlayerDPS keeps its old value and the rest of the start-up
  // goes on.
  if (base::Expected<std::string> attack = prefs->PlayerDPS(); attack) {
    _PlayerDPS = *attack;
  } else {
    engine::LogError("GroggyManager.HP_barInit: " + attack.error().message);
  }
  // The status is held until the end so that a gauge failure does not skip the Skill300 reset.
  base::Status gauge = Mat_100_Count();
  SetFill(Skill300, 0.0f);
  prefs->set_Mat_Skill_300(0);
  return gauge;
}

base::Status GroggyManager::Mat_100_Count() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return base::Error{"GroggyManager.Mat_100_Count: no PlayerPrefsManager"};
  // Until this flag is set the gauge is left untouched, and that counts as success.
  if (!prefs->isFristGameStart()) return base::Ok();
  base::Expected<double> toughness = dts.PanByulGi(prefs->Mat_Mattzip());
  if (!toughness) return base::Error{"GroggyManager.Mat_100_Count: " + toughness.error().message};
  double m = *toughness * 1e-8;
  // The negated test also catches NaN, which m <= 0.0 would let through.
  if (!(m > 0.0)) m = 0.0;
  // A toughness of 5e8 gives m = 5; with 10 counted clicks the gauge needs 10 × 5 + 100 = 150, so
  // Mat_100() = 75 fills half of it. With m = 0 it needs 100.
  const double needed = std::floor(static_cast<double>(prefs->Cilcked_Cnt_MattZip()) * m) + 100.0;
  // A factor so large that the gauge can never fill shows it empty rather than NaN.
  const double fill = std::isfinite(needed) && needed > 0.0 ? prefs->Mat_100() / needed : 0.0;
  SetFill(Mattzip100, static_cast<float>(fill));
  return base::Ok();
}

// --- regeneration -------------------------------------------------------------------------------

base::Status GroggyManager::RecoveryTick(engine::Node* bar) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return base::Error{"no PlayerPrefsManager"};
  const std::string current = prefs->Mat_currentHP();
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return maxHp.error();
  base::Expected<std::string> recov = prefs->Mat_Recov();
  if (!recov) return recov.error();
  base::Expected<double> tenth = dts.DevideStringDouble(*recov, "10");
  if (!tenth) return tenth.error();
  // One tick restores a tenth of the recovery value and at least 1: a recovery of 50 gives 5, one
  // of 8 gives 0.8 and is raised to 1.
  const double a = *tenth < 1.1 || std::isnan(*tenth) ? 1.0 : *tenth;
  const std::string amount = dts.AddStringDouble(a, 0.0);

  base::Expected<std::string> room = dts.SubStringDouble(*maxHp, current);
  if (!room) return room.error();
  // The difference is read as text: "0" means HP equals the maximum, "-1" that it lies above it.
  // Above the maximum nothing is done. A knocked-out fighter does not heal, but a full bar passes
  // even then and is simply written and drawn again.
  const bool full = *room == "0";
  const bool below = *room != "-1" && !full;
  if (!((!prefs->isGroggy && below) || full)) return base::Ok();

  base::Expected<std::string> sum = dts.AddStringDouble(current, amount);
  if (!sum) return sum.error();
  base::Expected<std::string> over = dts.SubStringDouble(*sum, *maxHp);
  if (!over) return over.error();
  // "-1" here means the sum is still under the maximum. With a maximum of 100, HP 97 plus 5 makes
  // 102, so the maximum is stored instead.
  const std::string next = *over == "-1" ? *sum : *maxHp;
  prefs->set_Mat_currentHP(next);

  // The new HP is already stored at this point; an error from here on concerns only the drawing.
  base::Expected<double> fill = dts.DevideStringDouble(next, *maxHp);
  base::Expected<double> nextValue = dts.PanByulGi(next);
  base::Expected<double> maxValue = dts.PanByulGi(*maxHp);
  if (!fill || !nextValue || !maxValue) return base::Error{"the HP bar cannot show " + next};
  SetFill(bar, static_cast<float>(*fill));
  SetText(ChildText(bar), UnitText(*nextValue) + "/" + UnitText(*maxValue));
  return base::Ok();
}

void GroggyManager::LogTickProblem(const base::Status& status) {
  if (status) {
    // Forgetting the message after a good tick lets the same problem be logged again if it
    // returns.
    lastTickProblem_.clear();
    return;
  }
  // Ten ticks a second: say it once, not ten times a second.
  if (status.error().message == lastTickProblem_) return;
  lastTickProblem_ = status.error().message;
  engine::LogError("GroggyManager: HP regeneration paused: " + lastTickProblem_);
}

engine::Routine GroggyManager::HomeRecovery() {
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::Seconds{kTick};
    core::PlayerPrefsManager* prefs = Prefs();
    const bool towerShown = MuGanCavas && MuGanCavas->activeInHierarchy();
    // No healing here while the MuGanCavas canvas is active, before the first game has started, or
    // when the stored HP is "-1". The prefs are looked up again on every round because the routine
    // outlives many frames.
    if (prefs && prefs->isFristGameStart() && !towerShown && prefs->Mat_currentHP() != "-1") {
      LogTickProblem(RecoveryTick(HP_Bar));
    }
    co_await engine::Seconds{kTick};
  }
}

engine::Routine GroggyManager::DefenceRecovery() {
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::Seconds{kTick};
    // Heals the same stored HP as HomeRecovery and differs in the bar it draws; none of
    // HomeRecovery's conditions apply here.
    LogTickProblem(RecoveryTick(HP_Ba_Def));
    co_await engine::Seconds{kTick};
  }
}

engine::Routine GroggyManager::PostCheck() {
  co_await engine::NextFrame{};
  for (;;) {
    if (postboxCheck) postboxCheck();
    // The delay is read on every round, so a new value takes effect after the wait in progress.
    co_await engine::Seconds{static_cast<double>(PostCheckDelay)};
  }
}

void GroggyManager::HP_AutoReco(bool on) {
  // Stopping first means that switching on twice still leaves one healing loop; two would restore
  // HP at double speed.
  HP_CD.Stop();
  PostCheckC.Stop();
  if (!on) return;
  HP_CD = StartRoutine(HomeRecovery());
  PostCheckC = StartRoutine(PostCheck());
}

void GroggyManager::HP_AutoRecoForDef(bool on) {
  HP_CDforDef.Stop();
  if (on) HP_CDforDef = StartRoutine(DefenceRecovery());
}

// --- knock-out
// ------------------------------------------------------------------------------------

void GroggyManager::GroggyModeImageLock(bool _switch) {
  for (engine::Node* shown : GroggyObjects) SetShown(shown, _switch);
  SetShown(PANEL, _switch);
  // The button sits on the parent of GroggyObject8 and is the reverse of the lock: it cannot be
  // pressed while the knock-out images show.
  engine::Node* holder = GroggyObject8 ? GroggyObject8->parent() : nullptr;
  if (auto* button = holder ? holder->GetComponent<engine::Button>() : nullptr) {
    button->interactable = !_switch;
  }
}

void GroggyManager::BreadBtnTouch() {
  // Another touch during the countdown drops the old timer and starts again from the full time.
  groggyTimer.Stop();
  knockOut_ = KnockOut::Countdown;
  groggyTimer = StartRoutine(GroggyCountdown());
  if (Auto) Auto->BuffImgOnOff(false);  // the auto attack rests until switched on again
}

engine::Routine GroggyManager::GroggyCountdown() {
  core::PlayerPrefsManager* prefs = Prefs();
  double total = prefs ? static_cast<double>(prefs->GroggyTouch()) : kDefaultGroggyTouch;
  if (!std::isfinite(total) || total < 0.0) {
    engine::LogError("GroggyManager: knock-out time " + std::to_string(total) +
                     " is no duration; using " + std::to_string(kDefaultGroggyTouch));
    total = kDefaultGroggyTouch;
  }
  engine::TextLabel* text = ChildText(timerImg);
  // Ring and text are set a frame before the ring is shown, so it never appears with the values of
  // the last knock-out.
  SetFill(timerImg, 1.0f);
  SetText(text, TimerText(total));
  co_await engine::NextFrame{};
  SetShown(timerImg ? timerImg->parent() : nullptr, true);

  // Counted in whole steps: a running float total can miss zero by a hair and take a step more.
  const long steps = std::lround(std::ceil(total / kTick - 1e-4));
  for (long step = 1; step <= steps; ++step) {
    co_await engine::Seconds{kTick};
    const double remaining = std::max(total - step * kTick, 0.0);
    SetFill(timerImg, total > 0.0 ? static_cast<float>(remaining / total) : 0.0f);
    SetText(text, TimerText(remaining));
  }
  // Has to stay the last statement, because GroggyOff stops groggyTimer, the routine running here.
  GroggyOff();
}

// Two situations can be settled: a running countdown, and a fighter who is down but whose
// countdown has not been started. During Refilling the answer is no.
bool GroggyManager::CanSettle() const {
  if (knockOut_ == KnockOut::Countdown) return true;
  const core::PlayerPrefsManager* prefs = Prefs();
  return knockOut_ == KnockOut::None && prefs && prefs->isGroggy;
}

void GroggyManager::GroggyOff() {
  // A knock-out ends once: a settlement arriving after the countdown ran out, or a second
  // settlement, must not start another refill.
  if (!CanSettle()) return;
  groggyTimer.Stop();
  // Set before the refill starts, so a settlement arriving from now on is turned away by
  // CanSettle.
  knockOut_ = KnockOut::Refilling;
  if (field_.wallet) (void)field_.wallet->ShowUserMatZip();
  refill_ = StartRoutine(HP_Refill());
  SetShown(timerImg ? timerImg->parent() : nullptr, false);
}

engine::Routine GroggyManager::HP_Refill() {
  co_await engine::NextFrame{};
  PlayHealing();
  core::PlayerPrefsManager* prefs = Prefs();
  base::Expected<std::string> maxHp =
      prefs ? prefs->Mat_MaxHP()
            : base::Expected<std::string>(base::Error{"no PlayerPrefsManager"});
  base::Expected<double> full =
      maxHp ? dts.PanByulGi(*maxHp) : base::Expected<double>(maxHp.error());
  if (!full || !(*full > 0.0) || !std::isfinite(*full)) {
    // The body still comes back; its HP stays as stored.
    engine::LogError("GroggyManager: the HP refill has no maximum to fill to: " +
                     (full ? std::to_string(*full) : full.error().message));
  } else if (FillOf(HP_Bar) < kRefillFill) {
    // Counts up from zero by one hundredth of the maximum per fixed step until the fill reaches
    // kRefillFill. With a maximum of 2000 the step is 20, and a fill of 0.3 is reached at 600.
    const double step = *full / 100.0;
    double p = 0.0;
    engine::TextLabel* text = ChildText(HP_Bar);
    const std::string maxShown = UnitText(*full);
    for (;;) {
      co_await engine::NextFixedStep{};
      p += step;
      const float fill = static_cast<float>(p / *full);
      SetFill(HP_Bar, fill);
      SetText(text, UnitText(p) + "/" + maxShown);
      if (fill >= kRefillFill) break;
    }
    // HP is stored once, after the animation. The prefs are fetched again because the loop has
    // waited many steps since the first lookup.
    if ((prefs = Prefs())) prefs->set_Mat_currentHP(dts.fDoubleToStringNumber(p));
  }
  // A bar already at 30 % or more keeps the HP it has: finishing at once must not write 0.
  knockOut_ = KnockOut::None;
  // Must follow in the same tick: with knockOut_ at None, CanSettle would accept a settlement
  // again until isGroggy is cleared in here.
  BodyRecovering();
}

void GroggyManager::ShowIdleBody(bool withPanelAndTutorial) {
  if (Body) {
    if (auto* image = Body->GetComponent<engine::Image>()) image->enabled = true;
    if (auto* animator = Body->GetComponent<engine::Animator>()) {
      animator->Stop();
      animator->speed = 0.0f;  // the "Healling" clip waits for the next healing
    }
    // Children 1 to 3 are hidden; child 0 is left as it is.
    for (std::size_t i = 1; i <= 3; ++i) SetShown(Body->GetChild(i), false);
  }
  core::PlayerPrefsManager* prefs = Prefs();
  if (prefs) prefs->isGroggy = false;
  // The healing skill stops here. Only the recovery from a knock-out unlocks the panel and closes
  // the tutorial.
  if (!withPanelAndTutorial) return;
  GroggyModeImageLock(false);
  if (prefs && !prefs->isFristGameStart()) prefs->TurtorialCount = kTutorialDone;
}

void GroggyManager::BodyRecovering() { ShowIdleBody(true); }

void GroggyManager::BodyRecoveringforHealing() {
  // A hit that knocks out and fills the healing gauge at once: the knock-out wins, the body
  // stays down until its own recovery.
  if (knockOut_ != KnockOut::None) return;
  ShowIdleBody(false);
}

// --- healing skill
// ----------------------------------------------------------------------------------

void GroggyManager::HeallingOff() {
  // A second healing replaces the running boost. The stopped run cannot clear isGupSpeed or hide
  // the timer text, so the new run does both at its own end.
  if (isCRrunning) speedUPSkill.Stop();
  PlayHealing();
  speedUPSkill = StartRoutine(SpeedUp());
}

engine::Routine GroggyManager::SpeedUp() {
  isCRrunning = true;
  core::PlayerPrefsManager* prefs = Prefs();
  // Three seconds plus a hundredth per point of Arti_GAL(): 200 points give 5 seconds. The healing
  // pose is waited out first and is not part of this time.
  const double total = (prefs ? prefs->Arti_GAL() : 0) * 0.01 + 3.0;
  co_await engine::Seconds{kHealingPose};

  if ((prefs = Prefs())) prefs->isGupSpeed = true;
  // If a knock-out is under way this changes nothing, yet the speed boost still runs.
  BodyRecoveringforHealing();
  engine::TextLabel* text =
      GupSkillTimer ? GupSkillTimer->GetComponent<engine::TextLabel>() : nullptr;
  SetShown(GupSkillTimer, true);
  SetText(text, TimerText(total));
  co_await engine::NextFrame{};

  const long steps = std::lround(std::ceil(total / kTick - 1e-4));
  for (long step = 1; step <= steps; ++step) {
    co_await engine::Seconds{kTick};
    // The last step may pass the total when it is no whole number of ticks; TimerText then shows
    // 0.0.
    SetText(text, TimerText(total - step * kTick));
  }
  if ((prefs = Prefs())) prefs->isGupSpeed = false;
  SetShown(GupSkillTimer, false);
  isCRrunning = false;
}

// --- settlement
// -------------------------------------------------------------------------------------

void GroggyManager::YouGOSOforDia() {
  core::PlayerPrefsManager* prefs = Prefs();
  // Checked before the diamonds are taken, so nobody pays when there is nothing to settle or while
  // an ad for a settlement is already in flight.
  if (!prefs || !CanSettle() || ad_.inFlight()) return;
  const base::Expected<bool> paid = prefs->purse().Spend(core::Currency::Diamond, kSettlementPrice);
  if (!paid) {
    (void)engine::Reported("GroggyManager.YouGOSOforDia", paid.error());
    return;
  }
  // The purse worked but holds too few diamonds: the knock-out goes on and the countdown is not
  // disturbed.
  if (!*paid) {
    ShowMessage(kNotEnoughDia);
    return;
  }
  HideWaitOverlay();
  ShowMessage(kSettled);
  GroggyOff();
  HideSettlementPopUp();
}

void GroggyManager::YouGoSO() {
  if (!CanSettle()) return;
  core::RewardedAd::Options options;
  options.overlay = field_.IN_APP;
  // The callback runs later, when the state may have changed, which is why YouGoSOAds asks
  // CanSettle again.
  ad_.Offer([this] { return YouGoSOAds(); }, options);
}

bool GroggyManager::YouGoSOAds() {
  HideWaitOverlay();
  HideSettlementPopUp();
  // A knock-out that ran out while the ad played has nothing left to settle; the ad was
  // watched all the same and counts.
  if (CanSettle()) {
    ShowMessage(kSettled);
    GroggyOff();
  }
  return true;
}

// --- low-HP warning
// ---------------------------------------------------------------------------------

void RedSun::FixedUpdate() {
  const auto* image = HpBar ? HpBar->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  // The fill is polled on every fixed step, so the warning follows the bar whoever changes it.
  // isCoRunning lets one Blink start per drop to kWarnFill or below; without it a new one would
  // start on every step.
  if (image->fillAmount <= kWarnFill && !isCoRunning) {
    pikapika = StartRoutine(Blink());
    isCoRunning = true;
  } else if (image->fillAmount > kWarnFill && isCoRunning) {
    pikapika.Stop();
    // The routine may be stopped while the image is lit, so it has to be hidden here.
    SetShown(HP_UNDER_IMG, false);
    isCoRunning = false;
  }
}

engine::Routine RedSun::Blink() {
  // Placed outside the loop: the sound plays once per warning while the image goes on blinking
  // until FixedUpdate stops the routine.
  if (audio) audio->Btn_warnnig();
  co_await engine::NextFrame{};
  co_await engine::Seconds{kBlink};
  for (;;) {
    SetShown(HP_UNDER_IMG, true);
    co_await engine::Seconds{kBlink};
    SetShown(HP_UNDER_IMG, false);
    co_await engine::Seconds{kBlink};
  }
}

}  // namespace training
