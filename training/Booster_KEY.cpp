/*
 * Gives keys back over time by comparing a saved end moment with the clock on each fixed step. The
 * first step with loaded data calls Begin once, which resumes the countdown or fills the keys;
 * later steps show the time left and hand over to Regenerate when it runs out. isTimerOn gates the
 * countdown, and KeyTimerStart sets it again after a stop.
 */
#include "training/Booster_KEY.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "training/BoosterTime.h"
#include "training/HomeField.h"

namespace training {

engine::TextLabel* Booster_KEY::Timer() const {
  engine::Node* text = view ? view->GetChild(1) : nullptr;
  return text ? text->GetComponent<engine::TextLabel>() : nullptr;
}

void Booster_KEY::ShowTimer() const { engine::SetShown(view ? view->GetChild(1) : nullptr, true); }

void Booster_KEY::Begin() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  const std::int64_t now = clock_.NowUnixMicros();
  unbiasedTimerEndTimestamp = LoadEndWithin(
      clock_, prefs,
      {"Booster_KEY", &core::SavedPrefs::Booster_KEY, &core::SavedPrefs::set_Booster_KEY},
      kSecondsPerKey);
  unbiasedRemaining = SecondsBetween(now, unbiasedTimerEndTimestamp);
  if (unbiasedRemaining > 0.0) {
    ShowTimer();
    isTimerOn = true;
    return;
  }
  engine::SetText(Timer(), MinutesSeconds(0.0));
  // An unset moment is 0 and lands here too, so a save without one starts with full keys.
  if (const std::int32_t keys = prefs.key(); keys < kFull) {
    PayOrReport(prefs, core::Currency::Key, kFull - keys, "Booster_KEY");
  }
}

void Booster_KEY::FixedUpdate() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (!(prefs.isReadyQuest || prefs.isReadyWeapon)) return;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  if (!isTimerOn) return;
  // Keys filled up some other way (a prize, the mail) need no regeneration.
  if (prefs.key() >= kFull) return Stop();
  ShowTimer();
  const std::int64_t now = clock_.NowUnixMicros();
  unbiasedRemaining = SecondsBetween(now, unbiasedTimerEndTimestamp);
  if (unbiasedRemaining > 0.0) {
    engine::SetText(Timer(), MinutesSeconds(unbiasedRemaining));
    return;
  }
  Regenerate(now);
}

// Example: 650 s past the end gives 1 + floor(2.17) = 3 keys due, the end moves on 900 s and 250 s
// remain. The caller has made sure that the time is up and that fewer than 20 keys are held.
void Booster_KEY::Regenerate(std::int64_t now) {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  // Every key whose moment has passed comes back (a long stall of the game loses none), and
  // the next one keeps the 300 s beat.
  const auto due = static_cast<std::int32_t>(
      std::min(1.0 + std::floor(-unbiasedRemaining / kSecondsPerKey), double{kFull}));
  const std::int32_t keys = prefs.key();
  // With 19 keys and 3 due only 1 is paid, so regeneration cannot exceed 20.
  const std::int32_t given = std::min(due, kFull - keys);
  PayOrReport(prefs, core::Currency::Key, given, "Booster_KEY");
  engine::SetText(Timer(), MinutesSeconds(kSecondsPerKey));
  if (keys + given >= kFull) return Stop();
  // Counted from the old end, not from now, so the time already waited towards the next key is
  // kept.
  unbiasedTimerEndTimestamp = After(unbiasedTimerEndTimestamp, due * kSecondsPerKey);
  unbiasedRemaining = SecondsBetween(now, unbiasedTimerEndTimestamp);
  prefs.set_Booster_KEY(core::MomentText(unbiasedTimerEndTimestamp));
}

void Booster_KEY::Stop() {
  engine::SetText(Timer(), MinutesSeconds(0.0));
  isTimerOn = false;
}

void Booster_KEY::KeyTimerStart() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (isTimerOn || prefs.key() >= kFull) return;
  ShowTimer();
  unbiasedTimerEndTimestamp = After(clock_.NowUnixMicros(), kSecondsPerKey);
  prefs.set_Booster_KEY(core::MomentText(unbiasedTimerEndTimestamp));
  isTimerOn = true;
}

}  // namespace training
