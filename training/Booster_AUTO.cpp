/*
 * Runs the automatic punches from the fixed step. FixedUpdate waits for the data, then takes one
 * of two paths: a VIP owner punches until the off image is shown, while others punch as long as
 * bought time remains. Both go through ClickedAuto, which limits the pace, and the off image
 * serves as the pause switch that BuffImgOnOff flips.
 */
#include "training/Booster_AUTO.h"

#include "core/PlayerPrefsManager.h"
#include "core/VipCode.h"
#include "engine/Game.h"
#include "engine/NodeEdits.h"
#include "training/BoosterTime.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"

namespace training {
namespace {

const TimedBuff::Kind kAuto{
    {"Booster_AUTO", &core::SavedPrefs::Booster_AUTO, &core::SavedPrefs::set_Booster_AUTO},
    Booster_AUTO::kAdSeconds,
    Booster_AUTO::kAdSeconds - 1.0,
    0};

}  // namespace

Booster_AUTO::Booster_AUTO(HomeField& field, core::GameClock& clock, platform::AdsKit* ads)
    : TimedBuff(field, clock, ads, kAuto) {}

bool Booster_AUTO::VipOwns(std::int32_t vip) const { return core::VipHasAutoAttack(vip); }

bool Booster_AUTO::isRunning() const { return field_.prefs->isAutoAbsOn; }

bool Booster_AUTO::offerOpens() const { return TimedBuff::offerOpens() && !isRunning(); }

void Booster_AUTO::SetRunning(bool autoAtk, bool absOn) {
  field_.prefs->isAutoAtk = autoAtk;
  field_.prefs->isAutoAbsOn = absOn;
}

void Booster_AUTO::FixedUpdate() {
  if (!DataReady()) return;
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (VipOwns(prefs.VIP())) {
    if (OffShown()) {
      prefs.isAutoAtk = false;
      engine::SetText(Text(), std::string(kVipOff));
    } else {
      ClickedAuto();
      prefs.isAutoAtk = true;
      engine::SetText(Text(), std::string(kVipOn));
    }
    return;
  }
  const double remaining = Remaining();
  if (remaining > 0.0) {
    engine::SetText(Text(), HoursMinutesSeconds(remaining));
    if (!OffShown()) ClickedAuto();
    // The flags stay on while the off image pauses the punches, because the bought time keeps
    // running.
    SetRunning(true, true);
  } else {
    engine::SetText(Text(), HoursMinutesSeconds(0.0));
    engine::SetShown(OffImage(), true);
    SetRunning(false, false);
  }
}

void Booster_AUTO::ClickedAuto() {
  const auto now = static_cast<float>(game().unscaledTime());
  if (fUserClickedCnt != 0.0f && now < fUserClickedCnt) return;
  if (tapToSpawnLimit) tapToSpawnLimit->ClickedSomeThing();
  const float m = field_.prefs->isGupSpeed ? TapToSpawnLimit::kGupSpeedFactor : 1.0f;
  // At 8 a second, a throw at 10.0 s sets the next one to 10.125 s; a call before that returns at
  // once.
  fUserClickedCnt = now + 1.0f / (fInputActionsPerSecond * m);
}

void Booster_AUTO::BuffImgOnOff(bool _swith) { engine::SetShown(OffImage(), !_swith); }

}  // namespace training
