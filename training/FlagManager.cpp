/*
 * Sells the four flag levels for rice and keeps their panel current. kFlags ties each button
 * number to its saved level, bonus and price, so one path serves them all: FixedUpdate calls Buy
 * for held buttons, Buy asks Cheak, spends what FlagPrice says, raises the level and lets
 * InitFlags rewrite bonuses and texts. A purse listener refreshes the grey covers when the rice
 * balance changes; refreshing_ keeps it quiet while InitFlags runs.
 */
#include "training/FlagManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "training/HomeField.h"

namespace training {
namespace {

using core::PlayerPrefsManager;
using P = core::SavedPrefs;
using engine::SetShown;
using engine::SetText;

struct Flag {
  std::int32_t (P::*level)() const;
  void (P::*setLevel)(std::int32_t);
  void (P::*setBonus)(float);
  std::string_view panelText;
  // A row of the price table, which is not in button order: flag 1 uses row 3, flag 3 uses row 0.
  int priceIndex;
  // The HP flag is charged its exact price; the others what their unit letters show.
  bool cutPrice;
};

// By button number.
const Flag kFlags[FlagManager::kFlagCount] = {
    {&P::is1Recov, &P::set_is1Recov, &P::set_Stat_is1Recov, "체력 회복 ", 3, true},
    {&P::is2Stamina, &P::set_is2Stamina, &P::set_Stat_is2Stamina, "체력 ", 1, false},
    {&P::is3ATK, &P::set_is3ATK, &P::set_Stat_is3ATK, "공격력 ", 0, true},
    {&P::is4Mattzip, &P::set_is4Mattzip, &P::set_Stat_is4Mattzip, "맷집 ", 2, true},
};

// The held buttons buy in this order every fixed step.
constexpr int kHoldOrder[] = {2, 3, 4, 1};

const Flag* FlagOf(int flag) {
  if (flag < 1 || flag > FlagManager::kFlagCount) return nullptr;
  return &kFlags[flag - 1];
}

// A stored level can lie outside the range; the clamp keeps prices and texts within 0 to kMaxLevel
// without writing anything back.
std::int32_t LevelOf(const Flag& flag, const PlayerPrefsManager& prefs) {
  return std::clamp((prefs.*flag.level)(), 0, FlagManager::kMaxLevel);
}

}  // namespace

double FlagManager::GetPerUpPrice(int index, std::int32_t level) {
  struct Steps {
    double base;
    double step;
    double growth;  // added to the step every 20 levels
  };
  constexpr Steps kSteps[] = {{5, 3, 1}, {13, 6, 3}, {25, 13, 6}, {6, 3, 2}};
  if (index < 0 || index >= static_cast<int>(std::size(kSteps))) return 0.0;
  // The sum of step + growth × floor(i / 20) over i = 0 ... level - 1, in closed form: q whole
  // groups of 20 levels and r levels of the next group.
  const double n = std::max(level, 0);
  // Index 0 at level 45: q = 2 and r = 5, so the growth part is 10 × 2 × 1 + 2 × 5 = 30, the same
  // as twenty 0s, twenty 1s and five 2s. The price is 5 + 3 × 45 + 30 = 170.
  const double q = std::floor(n / 20.0);
  const double r = n - 20.0 * q;
  const Steps& s = kSteps[index];
  return std::nearbyint(s.base + s.step * n + s.growth * (10.0 * q * (q - 1.0) + q * r));
}

// Cheak and Buy both price through here, so the cover and the charge agree. If the shortened text
// cannot be made, the exact price is used.
std::string FlagManager::FlagPrice(int flag, std::int32_t level) {
  const Flag* found = FlagOf(flag);
  if (!found) return "0";
  const std::string whole = core::FormatF0(GetPerUpPrice(found->priceIndex, level));
  if (!found->cutPrice) return whole;
  return core::DoubleToStringNum{}.fDoubleToStringNumber(whole).value_or(whole);
}

void FlagManager::Awake() {
  if (!field_.prefs) return;
  field_.prefs->purse().Listen(alive_, [this](core::Currency currency, double) {
    if (refreshing_ || currency != core::Currency::Ssalbap || !PanelShown()) return;
    for (int flag = 1; flag <= kFlagCount; ++flag) (void)Cheak(flag);
  });
}

bool FlagManager::PanelShown() const {
  // Looks at the parent of each grey cover, because the cover itself is switched off whenever its
  // flag is affordable.
  for (const FlagNodes& nodes : flags) {
    if (nodes.Gray && nodes.Gray->parent() && nodes.Gray->parent()->activeInHierarchy()) {
      return true;
    }
  }
  return false;
}

void FlagManager::InitFlags() {
  PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) {
    engine::LogError("FlagManager.InitFlags: no PlayerPrefsManager");
    return;
  }
  refreshing_ = true;
  for (int flag = 1; flag <= kFlagCount; ++flag) {
    const Flag& d = kFlags[flag - 1];
    if ((prefs->*d.level)() > kMaxLevel) (prefs->*d.setLevel)(kMaxLevel);
    const std::int32_t level = LevelOf(d, *prefs);
    SetShown(BuffFlags[flag - 1], level > 0);
    const FlagNodes& nodes = flags[flag - 1];
    SetText(nodes.Lv, "Lv. " + std::to_string(level));
    const float bonus = static_cast<float>(level) + 1.0f;
    (prefs->*d.setBonus)(bonus);
    SetText(nodes.Desc, std::string(d.panelText) + core::FormatFloatFixed(bonus, 1) + "% 증가");
    const double price = GetPerUpPrice(d.priceIndex, level);
    SetText(nodes.Price,
            field_.wallet ? field_.wallet->SeetheNatural(price) : dts.fDoubleToStringNumber(price));
  }
  // Runs after the loop above, when levels past the cap have been written back.
  for (int flag = 1; flag <= kFlagCount; ++flag) (void)Cheak(flag);
  // The bonuses move the attack, the HP, the recovery and the toughness in the header.
  if (field_.wallet) (void)field_.wallet->ShowAllMoney();
  refreshing_ = false;
}

bool FlagManager::Cheak(int flag) {
  const Flag* d = FlagOf(flag);
  PlayerPrefsManager* prefs = field_.prefs;
  if (!d || !prefs) {
    (void)engine::Refused("FlagManager.Cheak", "no flag " + std::to_string(flag));
    return false;
  }
  const FlagNodes& nodes = flags[flag - 1];
  const bool atMax = (prefs->*d->level)() >= kMaxLevel;
  SetShown(nodes.Max, atMax);
  if (atMax) {
    SetShown(nodes.Gray, false);
    return false;
  }
  const base::Expected<double> price = dts.PanByulGi(FlagPrice(flag, LevelOf(*d, *prefs)));
  const base::Expected<double> balance = prefs->purse().Balance(core::Currency::Ssalbap);
  // A price or balance that cannot be read counts as not affordable, so the cover stays on.
  const bool affordable = price && balance && *balance >= *price;
  SetShown(nodes.Gray, !affordable);
  return affordable;
}

bool FlagManager::Buy(int flag) {
  // A true result also proves that the flag number is valid and prefs is set, which the lines
  // below rely on.
  if (!Cheak(flag)) return false;
  PlayerPrefsManager& prefs = *field_.prefs;
  const Flag& d = kFlags[flag - 1];
  const std::int32_t level = LevelOf(d, prefs);
  const base::Expected<double> price = dts.PanByulGi(FlagPrice(flag, level));
  if (!price) return false;
  // Two ways to fail: an error is reported, while a plain false means too little rice and ends the
  // purchase quietly.
  const base::Expected<bool> paid = prefs.purse().Spend(core::Currency::Ssalbap, *price);
  if (!paid) {
    (void)engine::Reported("FlagManager.Buy", paid.error());
    return false;
  }
  if (!*paid) return false;
  // The level and its bonus are written in the tick the rice was taken.
  (prefs.*d.setLevel)(level + 1);
  InitFlags();
  return true;
}

void FlagManager::FixedUpdate() {
  // The flags draw on one rice balance, and each Buy checks it afresh. When it covers only one of
  // two held flags, the earlier in kHoldOrder gets it: flag 2 goes before flag 1.
  for (int flag : kHoldOrder) {
    if (held.IsHeld(flag)) (void)Buy(flag);
  }
}

}  // namespace training
