/*
 * Keeps two independent clocks: a roulette cool-down held in microseconds and a daily reset held
 * as local calendar time. Start loads both from the save and rejects moments that lie too far
 * ahead. FixedUpdate then advances the roulette display, works out the time to the reset and runs
 * ResetDailyQuest once that has passed and the data are loaded. TEST_Btn starts a new cool-down,
 * which the next fixed step shows.
 */
#include "training/Booster_Spin.h"

#include <cmath>
#include <string>

#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "training/BoosterTime.h"
#include "training/HomeField.h"

namespace training {
namespace {

constexpr std::string_view kNextResetKey = "Booster_SPIN";
constexpr std::int32_t kBoardDays = 25;

void ClearDailyMissions(core::PlayerPrefsManager& prefs) {
  // Entry 0 carries the daily counters, so an empty list must be caught before it is indexed.
  if (prefs.questInfo.empty()) {
    engine::LogError("Booster_Spin: mission list 1 is not loaded; its daily counters stay");
    return;
  }
  core::QuestEntry& day = prefs.questInfo[0];
  for (std::int32_t* counter : {&day.daily_Abs, &day.daily_Atk, &day.daily_HP, &day.daily_Punch,
                                &day.daily_MiniCombo, &day.daily_ArtiGatcha, &day.daily_LMITABS}) {
    *counter = 0;
  }
  engine::ReportIfFailed("Booster_Spin: the daily missions", prefs.SavequestInfo());
}

// A new day after the last of the 25 days was claimed starts the attendance board again.
void ResetDailyBoard(core::PlayerPrefsManager& prefs) {
  // The count goes back to 0 from 25 on; at 24 the board is left as it is.
  if (prefs.DailyCount_Cheak() > kBoardDays - 1) prefs.set_DailyCount_Cheak(0);
}

}  // namespace

void Booster_Spin::Start() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  const std::int64_t now = clock_.NowUnixMicros();
  dailyEndTimestamp = LoadEndWithin(
      clock_, prefs,
      {"Bosster_Daily", &core::SavedPrefs::Bosster_Daily, &core::SavedPrefs::set_Bosster_Daily},
      kCoolDownSeconds);

  // The next midnight, unless the save names an earlier reset that a clock set back cannot
  // have left.
  const platform::CivilTime tomorrow = core::NextMidnight(clock_.LocalTime(now));
  unbiasedTimerEndTimestamp = tomorrow;
  const std::string saved = prefs.Store().GetString(kNextResetKey, "");
  // A save without a reset moment waits for the next midnight, so a first start clears nothing.
  if (saved.empty()) return SaveNextReset();
  base::Expected<platform::CivilTime> next = core::ReadCivilText(saved);
  if (!next) {
    engine::LogError("Booster_Spin: \"Booster_SPIN\": " + next.error().message +
                     "; the next reset is the next midnight");
    return SaveNextReset();
  }
  // At 20:00 on the 5th the limit is the midnight that begins the 6th, so a saved 8th is replaced.
  if (core::CivilSeconds(*next) > core::CivilSeconds(tomorrow)) {
    engine::LogWarning("Booster_Spin: \"Booster_SPIN\" " + saved +
                       " lies beyond tomorrow; the next reset is the next midnight");
    return SaveNextReset();
  }
  // A moment already past is kept as it is, which makes the reset due as soon as the data are
  // loaded.
  unbiasedTimerEndTimestamp = *next;
}

void Booster_Spin::SaveNextReset() {
  field_.prefs->Store().SetString(kNextResetKey, core::CivilText(unbiasedTimerEndTimestamp));
}

void Booster_Spin::FixedUpdate() {
  const std::int64_t now = clock_.NowUnixMicros();
  Roulette(now);
  core::PlayerPrefsManager& prefs = *field_.prefs;
  const std::int64_t today = core::CivilSeconds(clock_.LocalTime(now));
  unbiasedRemaining = static_cast<double>(core::CivilSeconds(unbiasedTimerEndTimestamp) - today);
  // The reset writes the missions: it waits until they are loaded.
  if (unbiasedRemaining <= 0.0 && prefs.isReadyQuest && prefs.isReadyWeapon) {
    ResetDailyQuest();
    // Worked out again so that the label shows the time to the new midnight instead of 00:00:00.
    unbiasedRemaining = static_cast<double>(core::CivilSeconds(unbiasedTimerEndTimestamp) - today);
  }
  engine::SetText(cheackCountText, HoursMinutesSeconds(unbiasedRemaining));
}

void Booster_Spin::Roulette(std::int64_t now) {
  engine::Node* cover = view ? view->GetChild(0) : nullptr;
  engine::Node* text = view ? view->GetChild(1) : nullptr;
  dailydRemaining = SecondsBetween(now, dailyEndTimestamp);
  if (dailydRemaining > 0.0) {
    engine::SetShown(cover, true);
    const std::string left = HoursMinutesSeconds(dailydRemaining);
    engine::SetText(text, left);
    engine::SetText(SpinText, left);
    return;
  }
  core::PlayerPrefsManager& prefs = *field_.prefs;
  // This branch runs on each fixed step while a spin is open, so the value is written only when it
  // has to change.
  if (prefs.DailySpinReword() != 0) prefs.set_DailySpinReword(0);
  engine::SetText(text, std::string(kSpinNow));
  engine::SetText(SpinText, std::string(kSpinNow));
  engine::SetShown(cover, false);
}

void Booster_Spin::ResetDailyQuest() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  // The next reset moves before anything is cleared, so later fixed steps find time left and do
  // not reset again.
  unbiasedTimerEndTimestamp = core::NextMidnight(clock_.LocalNow());
  SaveNextReset();
  prefs.set_NewDailyCount(0);
  ClearDailyMissions(prefs);
  ResetDailyBoard(prefs);
  if (const std::int32_t tickets = prefs.ticket(); tickets < kTickets) {
    PayOrReport(prefs, core::Currency::Ticket, kTickets - tickets, "Booster_Spin");
  }
  engine::Log("Booster_Spin: a new day; the next reset is at " +
              core::CivilText(unbiasedTimerEndTimestamp));
}

void Booster_Spin::TEST_Btn() {
  const std::int64_t now = clock_.NowUnixMicros();
  // A press during the cool-down changes nothing, so it cannot push the end further away.
  if (SecondsBetween(now, dailyEndTimestamp) > 0.0) return;
  dailyEndTimestamp = After(now, kCoolDownSeconds);
  core::PlayerPrefsManager& prefs = *field_.prefs;
  prefs.set_Bosster_Daily(core::MomentText(dailyEndTimestamp));
  prefs.set_DailySpinReword(1);
  engine::SetShown(view ? view->GetChild(0) : nullptr, false);
}

}  // namespace training
