/*
 * Connects the shared x3 buff to toughness by supplying its save key, its VIP test and the flag it
 * switches. The flag lives in the prefs, and no copy is kept here.
 */
#include "training/Booster_Body.h"

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "core/VipCode.h"
#include "engine/Report.h"
#include "training/HomeField.h"

namespace training {
namespace {

const TimedBuff::Kind kBody{
    {"Booster_Body", &core::SavedPrefs::Booster_Body, &core::SavedPrefs::set_Booster_Body},
    TripleBuff::kAdSeconds,
    TripleBuff::kAdSeconds - 10.0,
    2};

}  // namespace

Booster_Body::Booster_Body(HomeField& field, core::GameClock& clock, platform::AdsKit* ads)
    : TripleBuff(field, clock, ads, kBody, {"맷집버프 ON", "맷집버프 OFF"}) {}

bool Booster_Body::VipOwns(std::int32_t vip) const { return core::VipHasToughnessBuff(vip); }

bool Booster_Body::Flag() const { return field_.prefs->isBoosterMattzip(); }

void Booster_Body::SetFlag(bool on) {
  field_.prefs->set_isBoosterMattzip(on);
  // The header is redrawn after the flag has changed, since it shows the toughness the flag
  // affects.
  if (field_.wallet) engine::ReportIfFailed("Booster_Body", field_.wallet->ShowUserMatZip());
}

}  // namespace training
