/*
 * Takes the player from a grade button through the entry pop-up to an endurance run, or to the
 * reward of an earlier result, for one key either way. CallPopUp stores the grade in EnterIndex,
 * and both pop-up buttons read it from there later. RealInfiEnter sets up the shared flags in
 * prefs, and from then on FixedUpdate drives the run until it finds isInfinityEnd set. Finish then
 * resets those flags and sends the view home.
 */
#include "modes/InfinitiMode.h"

#include <string>

#include "core/InfinityRecord.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "modes/GotoMINIgame.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_KEY.h"
#include "training/HomeField.h"
#include "training/InfinityRunEnd.h"
#include "training/TapToSpawnLimit.h"

namespace modes {

namespace {

constexpr std::string_view kWhere = "InfinitiMode";
constexpr std::size_t kMarkers = 7;

engine::Node* LockOf(engine::Node* skip) { return skip ? skip->GetChild(1) : nullptr; }

}  // namespace

std::optional<std::size_t> InfinitiMode::Slot() const {
  std::optional<std::size_t> slot = core::InfinityGradeSlot(EnterIndex);
  if (!slot) (void)engine::Refused(kWhere, "\"" + EnterIndex + "\" is no grade of the run");
  return slot;
}

// Also vouches for prefs: callers that get true use field_.prefs without another null check.
bool InfinitiMode::HasKey() const { return field_.prefs && field_.prefs->key() >= 1; }

void InfinitiMode::ShowMarkers(bool shown) {
  // Stops at seven or at the last child, whichever comes first, and does not run at all without
  // Left; Blank is switched in each case.
  for (std::size_t i = 0; Left && i < kMarkers && i < Left->childCount(); ++i) {
    engine::SetShown(Left->GetChild(i)->GetChild(0), shown);
  }
  engine::SetShown(Blank, shown);
}

// Needs prefs to be present, which the callers have checked. If the maximum cannot be read, the HP
// and the bar stay as they were.
void InfinitiMode::RefillHp() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return (void)engine::Reported(kWhere, maxHp.error());
  prefs->set_Mat_currentHP(*maxHp);
  training::ShowInfinityHp(field_.wallet, fiilAmount, *maxHp, *maxHp);
}

void InfinitiMode::StartInfi(std::string_view index) {
  if (!HasKey()) {
    if (field_.popUps) field_.popUps->ShowWarnnigProcess(kNoKeyToEnter);
    return;
  }
  const std::optional<std::size_t> slot = core::InfinityGradeSlot(index);
  if (!slot) return (void)engine::Refused(kWhere, "\"" + std::string(index) + "\" is no grade");
  // The first grade is open to everyone, so only slots from 1 up are compared with the toughness.
  // A difference of "-1" is taken as toughness short of the grade.
  if (*slot > 0 && field_.wallet) {
    // The grade list shows such grades locked: a tap on one does nothing.
    const std::string toughness = field_.wallet->GetMattzipForCul(field_.prefs->Mat_Mattzip());
    base::Expected<std::string> left = dts.SubStringDouble(toughness, std::string(index));
    if (!left) return (void)engine::Reported(kWhere, left.error());
    if (*left == "-1") return;
  }
  CallPopUp(index);
}

void InfinitiMode::CallPopUp(std::string_view index) {
  EnterIndex = std::string(index);
  engine::SetShown(LockOf(SkipGameBtn), false);
  core::PlayerPrefsManager* prefs = field_.prefs;
  const std::string stored = prefs->InfiPersonalRecord();
  const core::InfinityRecord record = core::ReadInfinityRecord(stored);
  // The stored record is brought to its normal form, and saved only when that differs from what
  // was there, so opening the pop-up usually writes nothing.
  if (std::string normal = core::WriteInfinityRecord(record); normal != stored) {
    prefs->set_InfiPersonalRecord(normal);
  }
  if (const std::optional<std::size_t> slot = core::InfinityGradeSlot(EnterIndex)) {
    // The lock was lifted above and returns only for a result of 0. For slot 2 with a record of 37
    // the text names grade 3 and 37 combos, and the skip stays open.
    engine::SetShown(LockOf(SkipGameBtn), record[*slot] == 0);
    engine::SetText(EnterText, std::to_string(*slot + 1) +
                                   "단계\n최근 기록 : " + std::to_string(record[*slot]) + " 콤보");
  }
  engine::SetShown(EnterPop, true);
}

void InfinitiMode::HideEnterPop() { engine::SetShown(EnterPop, false); }

void InfinitiMode::RealInfiEnter() {
  // A second tap of the same tick finds the run started (or the pop-up closed).
  if (isStart || !EnterPop || !EnterPop->activeSelf()) return;
  core::PlayerPrefsManager* prefs = field_.prefs;
  shell::PopUpObjectManager* popUps = field_.popUps;
  if (!HasKey()) {
    if (popUps) popUps->ShowWarnnigProcess(kNoKeyToEnter);
    return;
  }
  const std::optional<std::size_t> slot = Slot();
  // Finish and FixedUpdate use both pointers unchecked, so a run must not start without them.
  if (!slot || !gotoMINIgame || !tapToSpawnLimit) return;
  // The key is spent only once the view has switched: a refused switch costs nothing.
  if (!gotoMINIgame->ChangeCamToMiniView()) return;
  // An error and a plain false are different failures, one of the purse and one of too few keys;
  // both take the view home before any run state is set.
  base::Expected<bool> spent = prefs->purse().Spend(core::Currency::Key, 1.0);
  if (!spent || !*spent) {
    (void)engine::Reported(kWhere, spent ? base::Error{"the key was gone"} : spent.error());
    return gotoMINIgame->ChangeCamToHomePage();
  }
  if (booster_KEY) booster_KEY->KeyTimerStart();
  if (popUps) {
    engine::SetShown(popUps->NewInfinityPopUp, false);
    popUps->HIdeInfiProcess();
    // The shared close guard may ignore that close; the grade list must not cover the run.
    engine::SetShown(popUps->Infiniti_PopUP, false);
  }
  // Closing the pop-up also makes the guard at the top refuse further taps.
  HideEnterPop();
  ShowMarkers(true);
  isStart = true;
  giveUpAt_.reset();
  RefillHp();
  const core::InfinityGrade& grade = core::kInfinityGradeTable[*slot];
  prefs->Infi_Index = grade.strength;
  prefs->InfiPunchDPS = static_cast<double>(grade.strength);
  // Has to be false before the next FixedUpdate: a flag left set from an earlier run would make
  // that step finish the new one at once.
  prefs->isInfinityEnd = false;
  prefs->isEndGame = false;
  if (popUps) popUps->ComboCnt = 0;
  prefs->isInfinity = true;
}

void InfinitiMode::RealInfiSkipEnter() {
  // One skip per opening of the entry pop-up, however many taps reach it.
  if (!EnterPop || !EnterPop->activeSelf()) return;
  engine::Node* lock = LockOf(SkipGameBtn);
  // The lock cover is the only sign here that the grade has no result, so it must be kept up to
  // date by CallPopUp.
  if (lock && lock->activeSelf()) return;
  core::PlayerPrefsManager* prefs = field_.prefs;
  shell::PopUpObjectManager* popUps = field_.popUps;
  if (!HasKey()) {
    if (popUps) popUps->ShowWarnnigProcess(kNoKeyToEnter);
    return;
  }
  base::Expected<bool> spent = prefs->purse().Spend(core::Currency::Key, 1.0);
  if (!spent) return (void)engine::Reported(kWhere, spent.error());
  if (!*spent) return;
  if (booster_KEY) booster_KEY->KeyTimerStart();
  double score = 0.0;
  if (const std::optional<std::size_t> slot = Slot()) {
    const core::InfinityRecord record = core::ReadInfinityRecord(prefs->InfiPersonalRecord());
    // The last result times the grade's multiplier: 40 combos at a multiplier of 2.5 would score
    // 100, which the reward factor below then scales.
    score = static_cast<double>(record[*slot]) * core::kInfinityGradeTable[*slot].multiplier;
  }
  const double reward =
      score * core::InfinityRewardFactor(prefs->Arti_InfiReword(), prefs->uniformInfo);
  // Closed before the payment, so a further tap fails the first check and neither spends a key nor
  // pays again.
  HideEnterPop();
  if (popUps) {
    popUps->ComboCnt = 0;
    if (base::Status paid = popUps->ShowInfinityPopUPSkip(reward); !paid) {
      (void)engine::Reported(kWhere, paid.error());
    }
  }
}

void InfinitiMode::EndBtnClicked() {
  if (!isStart || !field_.prefs) return;
  field_.prefs->set_Mat_currentHP("-1");
  // Only the first tap sets the deadline. Taps at 10.0 and 10.2 leave it at 10.3, so tapping on
  // cannot put off the end.
  if (!giveUpAt_) giveUpAt_ = game().time() + kGiveUpWait;
}

// Relies on prefs, tapToSpawnLimit and gotoMINIgame being there, as RealInfiEnter and FixedUpdate
// ensure. isStart drops first, so later steps do nothing.
void InfinitiMode::Finish() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  isStart = false;
  prefs->isInfinityEnd = false;
  giveUpAt_.reset();
  ShowMarkers(false);
  // The run throws random weapons, so the thrower is set back to the equipped one before the home
  // screen returns.
  tapToSpawnLimit->PunchIndexUpdate(prefs->PunchIndex());
  // Refills the run's own bar; the home body's bar is refilled by the switch home below.
  RefillHp();
  prefs->isInfinity = false;
  prefs->isEndGame = false;
  gotoMINIgame->ChangeCamToHomePage();
}

void InfinitiMode::FixedUpdate() {
  if (!isStart || !field_.prefs) return;
  // Checked before the give-up and the throw, so once the run has ended no further punch is asked
  // for and a pending give-up is dropped.
  if (field_.prefs->isInfinityEnd) return Finish();
  if (giveUpAt_ && game().time() >= *giveUpAt_) {
    // No punch came to end the run (the body was down, a throw failed): it ends here.
    base::Status ended = training::EndInfinityRun(field_, Body, fiilAmount);
    if (!ended) (void)engine::Reported(kWhere, ended.error());
    // Ended, the run is tidied up at the next step; a run that could not end is left now.
    if (!ended || !field_.prefs->isInfinityEnd) Finish();
    return;
  }
  // Reached also while a give-up waits, which lets the lethal punch come and end the run before
  // the deadline.
  tapToSpawnLimit->ClickedInfiniti();
}

}  // namespace modes
