/*
 * Connects the shared x3 buff to gold by supplying its save key, its VIP test and the flag it
 * switches. The flag lives in the prefs, and Flag and SetFlag keep no copy of it here.
 */
#include "training/Booster_Power.h"

#include "core/PlayerPrefsManager.h"
#include "core/VipCode.h"
#include "training/HomeField.h"

namespace training {
namespace {

const TimedBuff::Kind kPower{
    {"Booster_Power", &core::SavedPrefs::Booster_Power, &core::SavedPrefs::set_Booster_Power},
    TripleBuff::kAdSeconds,
    TripleBuff::kAdSeconds - 10.0,
    1};

}  // namespace

Booster_Power::Booster_Power(HomeField& field, core::GameClock& clock, platform::AdsKit* ads)
    : TripleBuff(field, clock, ads, kPower, {"골드버프 ON", "골드버프 OFF"}) {}

bool Booster_Power::VipOwns(std::int32_t vip) const { return core::VipHasGoldBuff(vip); }

bool Booster_Power::Flag() const { return field_.prefs->isGoldTriple(); }

void Booster_Power::SetFlag(bool on) { field_.prefs->set_isGoldTriple(on); }

}  // namespace training
