/*
 * Keeps a buff's time as one absolute end moment and works out the time left from it. Awake loads
 * that moment from the save, Remaining measures it against the clock, and Grant moves it on and
 * saves it. An ad request enters at BuffAds, whose reward calls BuffAdsInvo and from there
 * TEST_Btn and Grant. The off image is the second piece of state: VIP_BUFF toggles it, and
 * OffShown reads it back.
 */
#include "training/TimedBuff.h"

#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "shell/PopUpObjectManager.h"
#include "training/BoosterTime.h"
#include "training/HomeField.h"

namespace training {

TimedBuff::TimedBuff(HomeField& field, core::GameClock& clock, platform::AdsKit* ads,
                     const Kind& kind)
    : addTime(kind.addTime),
      field_(field),
      clock_(clock),
      kind_(kind),
      ad_(*this, {*field.prefs, ads, field.popUps}) {}

TimedBuff::~TimedBuff() = default;

void TimedBuff::Awake() {
  const core::SavedPrefs& saved = *field_.prefs;
  unbiasedTimerEndTimestamp = LoadEnd(clock_, kind_.end.key, (saved.*kind_.end.load)());
}

bool TimedBuff::DataReady() const {
  return field_.prefs->isReadyQuest || field_.prefs->isReadyWeapon;
}

double TimedBuff::Remaining() {
  unbiasedRemaining = SecondsBetween(clock_.NowUnixMicros(), unbiasedTimerEndTimestamp);
  return unbiasedRemaining;
}

void TimedBuff::Grant(double running, double expired) {
  const std::int64_t now = clock_.NowUnixMicros();
  // With 120 s left, a grant of 300 puts the end 420 s from now. At zero or below the old end is
  // dropped and counting starts at now, so time that has already passed is not taken off the
  // grant.
  unbiasedTimerEndTimestamp = SecondsBetween(now, unbiasedTimerEndTimestamp) > 0.0
                                  ? After(unbiasedTimerEndTimestamp, running)
                                  : After(now, expired);
  const std::string end = core::MomentText(unbiasedTimerEndTimestamp);
  core::SavedPrefs& saved = *field_.prefs;
  (saved.*kind_.end.save)(end);
  engine::SetShown(OffImage(), false);
}

void TimedBuff::TEST_Btn() { Grant(addTime, kind_.expiredAdGrant); }

bool TimedBuff::isOwnedForGood() const { return VipOwns(field_.prefs->VIP()); }

bool TimedBuff::isSwitchable() const { return isOwnedForGood() || isRunning(); }

bool TimedBuff::offerOpens() const { return !isOwnedForGood() && !isAdInFlight(); }

void TimedBuff::VIP_BUFF() {
  if (!isSwitchable()) return;
  engine::SetShown(OffImage(), !OffShown());
}

void TimedBuff::BuffAds() {
  core::RewardedAd::Options options;
  options.overlay = field_.IN_APP;
  ad_.Offer([this] { return BuffAdsInvo(); }, options);
}

bool TimedBuff::BuffAdsInvo() {
  engine::SetShown(field_.IN_APP, false);
  if (field_.popUps) field_.popUps->HIdeBuffProcess();
  TEST_Btn();
  return true;
}

engine::Node* TimedBuff::OffImage() const { return view ? view->GetChild(0) : nullptr; }

engine::TextLabel* TimedBuff::Text() const {
  engine::Node* text = view ? view->GetChild(1) : nullptr;
  return text ? text->GetComponent<engine::TextLabel>() : nullptr;
}

// Without a view this is false, so an unseen buff counts as not switched off.
bool TimedBuff::OffShown() const {
  const engine::Node* off = OffImage();
  return off && off->activeSelf();
}

}  // namespace training
