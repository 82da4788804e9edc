/*
 * Works out on each fixed step whether a tripling buff is on, and mirrors that into its label and
 * its saved flag. With the VIP package the off image decides; otherwise the time left does, and
 * the off image merely follows it.
 */
#include "training/TripleBuff.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/NodeEdits.h"
#include "training/BoosterTime.h"
#include "training/HomeField.h"

namespace training {

TripleBuff::TripleBuff(HomeField& field, core::GameClock& clock, platform::AdsKit* ads,
                       const Kind& kind, Texts texts)
    : TimedBuff(field, clock, ads, kind), texts_(texts) {}

void TripleBuff::Turn(bool on) {
  // The flag is saved: written only when it changes, so an idle step writes nothing.
  if (Flag() != on) SetFlag(on);
}

void TripleBuff::FixedUpdate() {
  if (!DataReady()) return;
  if (VipOwns(field_.prefs->VIP())) {
    const bool on = !OffShown();
    Turn(on);
    engine::SetText(Text(), std::string(on ? texts_.on : texts_.off));
    return;
  }
  const double remaining = Remaining();
  if (remaining > 0.0) {
    // Hidden again on every running step, so a toggle by VIP_BUFF does not last here.
    engine::SetShown(OffImage(), false);
    engine::SetText(Text(), HoursMinutesSeconds(remaining));
    Turn(true);
  } else {
    engine::SetText(Text(), HoursMinutesSeconds(0.0));
    engine::SetShown(OffImage(), true);
    Turn(false);
  }
}

void TripleBuff::BuyShop() { Grant(kShopSeconds, kShopSeconds - 1.0); }

}  // namespace training
