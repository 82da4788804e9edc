/*
 * Turns the time between a saved moment and now into a waiting reward, then pays it out on a
 * button press. OfflineInit is the hub: it reads the old moment, overwrites it, and passes the
 * capped minutes to AddReward, whose totals ShowReward puts on the pop-up. Both buttons end in
 * Pay, which empties the totals through Settled. timeBae is the shared switch: above zero a reward
 * waits, at zero Pay refuses.
 */
#include "progression/OfflineManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/GameClock.h"
#include "core/MomentText.h"
#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"

namespace progression {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::size_t kSkillUniform = 4;  // the uniform whose skill raises the earnings

}  // namespace

// isPaused stops the repeating write below, so the moment saved here marks the start of the
// absence.
void OfflineManager::OnApplicationPause(bool paused) {
  if (paused) {
    SaveDateTime(clock_.LocalNow());
    isPaused = true;
    return;
  }
  // A resume without a pause before it is ignored, so it cannot run OfflineInit a second time.
  if (!isPaused) return;
  isPaused = false;
  OfflineInit();
}

void OfflineManager::OnApplicationQuit() { SaveDateTime(clock_.LocalNow()); }

void OfflineManager::OfflineInit() {
  // OfflineInit runs again on each return; keeping_ stops it from stacking another timer.
  if (!keeping_) {
    keeping_ = true;
    // In the background the game is away: the moment the pause wrote stays.
    InvokeRepeating(
        [this] {
          if (!isPaused) SaveDateTime(clock_.LocalNow());
        },
        kKeepSeconds, kKeepSeconds, "SaveDateTime");
  }
  const platform::CivilTime now = clock_.LocalNow();
  // Right after a cloud restore the restored moment is not this phone's absence.
  if (prefs_.isDataLoaded()) {
    // Cleared at once, so the next absence is paid normally.
    prefs_.set_isDataLoaded(false);
    SaveDateTime(now);
    return;
  }
  // Must come before the write below, which would otherwise replace the old moment and leave no
  // absence to measure.
  dateTime = LoadDateTime();
  // The absence is decided now: written at once, it is never paid again.
  SaveDateTime(now);
  // Negative when the clock was set back; the next test then ends the call without a reward.
  const std::int64_t away = core::CivilSeconds(now) - core::CivilSeconds(dateTime);
  if (away <= kLeastSeconds) return;
  // Whole minutes, rounded down: 3725 seconds give 62, and 30000 seconds give 500, cut to 360.
  const std::int64_t minutes = std::min<std::int64_t>(away / kSecondsPerMinute, kMostMinutes);
  // With 300 minutes already waiting, an absence of 120 adds just the 60 that still fit.
  const std::int32_t room = kMostMinutes - timeBae;
  if (room <= 0) return;
  if (base::Status added =
          AddReward(static_cast<std::int32_t>(std::min<std::int64_t>(minutes, room)));
      !added) {
    return;
  }
  ShowReward();
}

// Each fallback returns the present moment, which makes the absence about zero and so below the
// paying limit.
platform::CivilTime OfflineManager::LoadDateTime() {
  const platform::CivilTime now = clock_.LocalNow();
  if (!prefs_.isFristGameStart()) return now;
  // A save from before the earnings holds no moment: it has no absence to pay.
  if (!prefs_.Store().HasKey("DateTime")) return now;
  const std::string text = prefs_.DateTime();
  base::Expected<platform::CivilTime> saved = core::ReadCivilText(text);
  if (!saved) {
    engine::LogError("OfflineManager: \"DateTime\" " + text + ": " + saved.error().message +
                     "; it counts as now");
    return now;
  }
  return *saved;
}

// With 12:00 saved and the clock set back to 11:50, the write is skipped until the clock reaches
// 12:00 again. A saved text that cannot be read does not block the write.
void OfflineManager::SaveDateTime(const platform::CivilTime& moment) {
  if (prefs_.Store().HasKey("DateTime")) {
    const base::Expected<platform::CivilTime> saved = core::ReadCivilText(prefs_.DateTime());
    if (saved && core::CivilSeconds(*saved) > core::CivilSeconds(moment)) return;
  }
  prefs_.set_DateTime(core::CivilText(moment));
}

base::Status OfflineManager::AddReward(std::int32_t minutes) {
  constexpr const char* kWhere = "OfflineManager.OfflineInit";
  // A uniform list too short to hold this entry counts as skill 0 instead of being read past its
  // end.
  const std::int32_t skill =
      prefs_.uniformInfo.size() > kSkillUniform ? prefs_.uniformInfo[kSkillUniform].Skill_LV : 0;
  // Arti_OffGold 2 and skill 100 give 1 + 1 + 0.5 = 2.5. Ten minutes then earn 500 times the
  // attack in gold, 50 gupbap and 25 ssalbap.
  const float x =
      1.0f + 0.5f * static_cast<float>(prefs_.Arti_OffGold()) + 0.005f * static_cast<float>(skill);
  const base::Expected<std::string> attack = prefs_.PlayerDPS();
  if (!attack) return engine::Reported(kWhere, attack.error());
  const base::Expected<std::string> gold =
      dts.multipleStringDouble(*attack, x * static_cast<float>(minutes * 20));
  if (!gold) return engine::Reported(kWhere, gold.error());
  const base::Expected<std::string> total = dts.AddStringDouble(gettingGold, *gold);
  if (!total) return engine::Reported(kWhere, total.error());
  // The members change after the last step that can fail, so an error leaves the earlier waiting
  // reward whole.
  gettingGold = *total;
  gettingGupBap += x * static_cast<float>(minutes * 2);
  gettingSSal += x * static_cast<float>(minutes);
  timeBae += minutes;
  return base::Ok();
}

// Shows the whole waiting total, including minutes added by earlier absences, not just the latest
// share.
void OfflineManager::ShowReward() {
  const base::Expected<double> gold = dts.PanByulGi(gettingGold);
  engine::SetText(rewordText, wallet_.SeetheNatural(gold ? *gold : 0.0));
  engine::SetText(GupBapText, wallet_.SeetheNatural(gettingGupBap));
  engine::SetText(SSalText, wallet_.SeetheNatural(gettingSSal));
  engine::SetShown(rewordPOPup, true);
}

base::Status OfflineManager::GetNormalGold() {
  base::Expected<double> paid = Pay(1.0, "OfflineManager.GetNormalGold");
  if (!paid) return paid.error();
  return base::Ok();
}

void OfflineManager::GoldBoxFantasy() {
  // Checked before the ad is offered, so nobody watches one for nothing. Pay checks again, because
  // the plain button may have taken the reward meanwhile.
  if (!isRewardWaiting()) {
    (void)engine::Refused("OfflineManager.GoldBoxFantasy", "no reward waits");
    return;
  }
  core::RewardedAd::Options options;
  options.overlay = IN_APP;
  ad_.Offer([this] { return static_cast<bool>(GetDoubleGold()); }, std::move(options));
}

base::Status OfflineManager::GetDoubleGold() {
  base::Expected<double> gold = Pay(kAdTimes, "OfflineManager.GetDoubleGold");
  if (!gold) return gold.error();
  const std::string text = wallet_.SeetheNatural(*gold) + std::string(kGoldEnding);
  if (messages_) {
    messages_->ShowWarnnigProcess(text);
  } else {
    engine::Log("OfflineManager: " + text);
  }
  return base::Ok();
}

base::Expected<double> OfflineManager::Pay(double times, std::string_view where) {
  if (!isRewardWaiting()) return engine::Refused(where, "no reward waits");
  // Both gold conversions come before the first payment, so a failure here leaves the reward
  // waiting and the purse untouched.
  const base::Expected<std::string> goldText = dts.multipleStringDouble(gettingGold, times);
  if (!goldText) return engine::Reported(where, goldText.error());
  const base::Expected<double> gold = dts.PanByulGi(*goldText);
  if (!gold) return engine::Reported(where, gold.error());
  core::Purse& purse = prefs_.purse();
  for (const auto& [currency, amount] :
       {std::pair{core::Currency::Gold, *gold},
        std::pair{core::Currency::Gupbap, static_cast<double>(gettingGupBap) * times},
        std::pair{core::Currency::Ssalbap, static_cast<double>(gettingSSal) * times}}) {
    // A balance the purse cannot read keeps its part; the others are paid all the same.
    if (const auto paid = purse.Pay(currency, amount); !paid) {
      (void)engine::Reported(where, paid.error());
    }
  }
  // Runs even after a refused part: a reward left waiting would pay the other currencies again on
  // the next press.
  Settled();
  return *gold;
}

void OfflineManager::Settled() {
  gettingGold = "0";
  gettingGupBap = 0.0f;
  gettingSSal = 0.0f;
  timeBae = 0;
  engine::SetShown(rewordPOPup, false);
}

}  // namespace progression
