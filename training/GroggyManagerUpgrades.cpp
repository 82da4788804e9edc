// The stat-upgrade half of GroggyManager: the fourteen lines, their prices and caps, the
// panel that shows them and the hold that repeats a purchase.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"

namespace training {
namespace {

using core::Currency;
using core::PlayerPrefsManager;
using engine::SetShown;
using engine::SetText;

// Share of a gold price taken off per Arti_GoldUpgrade level: 100 levels leave 90% of it, 200
// leave 80%. Diamond prices are not discounted.
constexpr double kGoldDiscountPerLevel = 0.001;
// CountPurchase stops adding to the All_ counters here. SetMissionCounters writes the stored
// levels into those same counters and does not apply this limit.
constexpr std::int64_t kAllCounterMax = 1000;

const core::DoubleToStringNum kNumbers;

// A whole value cut to what its unit letters show, as the stored base values are.
std::string Cut(double value) {
  // The value is first written as whole digits and then shortened. If the shortening fails, the
  // plain digits are kept, so a caller still gets a number it can store.
  const std::string whole = core::FormatF0(value);
  return kNumbers.fDoubleToStringNumber(whole).value_or(whole);
}

// Level 0 is a special case worth 1 instead of 0; from level 1 the value is 5 per level, so level
// 10 gives 50.
std::string AttackValue(std::int32_t level) { return Cut(level == 0 ? 1.0 : level * 5.0); }
// The 100 is what an untrained body has: level 0 gives 100, level 10 gives 600.
std::string MaxHpValue(std::int32_t level) { return Cut(level * 50.0 + 100.0); }
std::string RecoveryValue(std::int32_t level) { return Cut(level == 0 ? 1.0 : level * 25.0); }
std::string ToughnessValue(std::int32_t level) { return Cut(level * 10.0); }
std::string HalfPercent(std::int32_t level) { return core::FormatGeneral(level * 0.5); }
std::string TenPercent(std::int32_t level) { return core::FormatF0(level * 10.0); }
// Three fixed decimals keep the smallest step visible: level 1 gives 0.001, and the cap of 10000
// gives 10.
std::string CriticalChance(std::int32_t level) { return core::FormatFixed(level * 0.001, 3); }
std::string CriticalDamage(std::int32_t level) {
  return core::FormatFloatGeneral(static_cast<float>(level) * 0.5f);
}
// Computed in single precision and handed to the float formatter. Level 1 gives 0.05 and the cap
// of 500 gives 25.
std::string DiamondCriticalChance(std::int32_t level) {
  return core::FormatFloatGeneral(static_cast<float>(level) * 0.05f);
}

using P = core::SavedPrefs;

// One row describes one upgrade line. The member pointers and the value function let the same
// draw, check and buy code serve all fourteen lines, so a changed formula, cap or key is a table
// edit.
struct Line {
  std::string_view name;     // its scene objects are name + "_TEXT", "_Price", ...
  std::string_view maxName;  // its maximum marker
  std::int32_t (P::*level)() const;
  void (P::*setLevel)(std::int32_t);
  // The last purchase happens at cap - 1; from cap on, Cheak refuses.
  std::int32_t cap;
  Currency currency;
  // Diamond rows hold -1 here; UpgradePrice returns their price before it would read the index.
  int priceIndex;  // gold lines: normal 0-3, percentage 4-8
  // With base 100 and step 50, level 0 costs 100 diamonds and level 3 costs 3 × 50 + 100 = 250.
  double diamondBase;
  double diamondStep;  // diamond lines: level × step + base
  std::string_view panelText;
  bool percent;  // shown with "%"; else in unit letters
  std::string (*value)(std::int32_t level);
  // Where the value of the level is stored: a text key's setter, or a rule of its own; the
  // recovery percents have neither, the recovery formula reads their levels.
  void (P::*setText)(std::string_view) = nullptr;
  // For values whose storing can fail or needs a conversion; DrawLine reports the returned status.
  // A row sets setText, write or neither.
  base::Status (*write)(PlayerPrefsManager& prefs, const std::string& value) = nullptr;
};

base::Status WriteMaxHp(PlayerPrefsManager& prefs, const std::string& value) {
  return prefs.set_Stat_MaxHP(value);
}
base::Status WriteRecovery(PlayerPrefsManager& prefs, const std::string& value) {
  prefs.Store().SetString("Stat_Recov", value);
  return base::Ok();
}
// Toughness is stored as a float, not as text. It is parsed back from the cut text, so the stored
// number matches what the unit letters show. A text that does not parse leaves the old toughness
// in place and returns the error.
base::Status WriteToughness(PlayerPrefsManager& prefs, const std::string& value) {
  const base::Expected<double> toughness = kNumbers.PanByulGi(value);
  if (!toughness) return toughness.error();
  prefs.set_MattzipStat(static_cast<float>(*toughness));
  return base::Ok();
}

// The order is fixed: line n is row n - 1. The Cheak and buy wrappers in the header and the line
// numbers in CountPurchase rely on it, so moving a row would sell or count the wrong stat.
// Trailing fields left out of a row are null.
const Line kLines[GroggyManager::kUpgradeLineCount] = {
    {"POWER_UP", "POWER_UP_Max", &P::ATK_Lv, &P::set_ATK_Lv, 50000, Currency::Gold, 0, 0, 0,
     "공격력 ", false, AttackValue, &P::set_RawAttackDamage},
    {"HP_UP", "HP_UP_Max", &P::Mat_HP_Lv, &P::set_Mat_HP_Lv, 50000, Currency::Gold, 1, 0, 0,
     "체력 ", false, MaxHpValue, nullptr, WriteMaxHp},
    {"Recov_UP", "Recov_UP_Max", &P::Recov_Lv, &P::set_Recov_Lv, 50000, Currency::Gold, 2, 0, 0,
     "체력 회복력 ", false, RecoveryValue, nullptr, WriteRecovery},
    {"Mat_HP_UP", "Mat_HP_UP_May", &P::Mattzip_Lv, &P::set_Mattzip_Lv, 50000, Currency::Gold, 3, 0,
     0, "맷집 ", false, ToughnessValue, nullptr, WriteToughness},
    {"ATK_PER_UP", "ATK_PER_UP_Max", &P::ATK_PER_UP_Lv, &P::set_ATK_PER_UP_Lv, 10000,
     Currency::Gold, 4, 0, 0, "공격력 ", true, HalfPercent, &P::set_ATK_PER_UP},
    {"HP_PER_UP", "HP_PER_UP_Max", &P::HP_PER_UP_Lv, &P::set_HP_PER_UP_Lv, 10000, Currency::Gold, 5,
     0, 0, "체력 ", true, HalfPercent, &P::set_HP_PER_UP},
    {"Dia_ATK_PER_UP", "Dia_ATK_PER_UP_Max", &P::Dia_ATK_PER_UP_Lv, &P::set_Dia_ATK_PER_UP_Lv, 999,
     Currency::Diamond, -1, 100, 50, "공격력 ", true, TenPercent, &P::set_Dia_ATK_PER_UP},
    {"Dia_HP_PER_UP", "Dia_HP_PER_UP_Max", &P::Dia_HP_PER_UP_Lv, &P::set_Dia_HP_PER_UP_Lv, 999,
     Currency::Diamond, -1, 200, 100, "체력 ", true, TenPercent, &P::set_Dia_HP_PER_UP},
    {"CRC_UP", "CRC_UP_Max", &P::CRC_UP_Lv, &P::set_CRC_UP_Lv, 10000, Currency::Gold, 6, 0, 0,
     "치명타 확률 ", true, CriticalChance, &P::set_CRC_UP},
    {"CRD_UP", "CRD_UP_Max", &P::CRD_UP_Lv, &P::set_CRD_UP_Lv, 10000, Currency::Gold, 7, 0, 0,
     "치명타 대미지 ", true, CriticalDamage, &P::set_CRD_UP},
    {"Dia_CRC_UP", "Dia_CRC_UP_Max", &P::Dia_CRC_UP_Lv, &P::set_Dia_CRC_UP_Lv, 500,
     Currency::Diamond, -1, 100, 100, "치명타 확률 ", true, DiamondCriticalChance,
     &P::set_Dia_CRC_UP},
    {"Dia_CRD_UP", "Dia_CRD_UP_Max", &P::Dia_CRD_UP_Lv, &P::set_Dia_CRD_UP_Lv, 500,
     Currency::Diamond, -1, 50, 50, "치명타 대미지 ", true, TenPercent, &P::set_Dia_CRD_UP},
    {"Gold_Recov_Per_UP", "Gold_Recov_Per_UP_Max", &P::Gold_RECOV_UP_Lv, &P::set_Gold_RECOV_UP_Lv,
     9999, Currency::Gold, 8, 0, 0, "체력 회복력 ", true, TenPercent},
    {"Dia_Recov_Per_UP", "Dia_Recov_Per_UP_Max", &P::Dia_RECOV_UP_Lv, &P::set_Dia_RECOV_UP_Lv, 9999,
     Currency::Diamond, -1, 75, 75, "체력 회복력 ", true, TenPercent},
};

// The range check for line numbers coming from outside: 1 gives row 0, 14 gives row 13, anything
// else null. Code that indexes kLines directly must already hold a valid number.
const Line* LineOf(int line) {
  if (line < 1 || line > GroggyManager::kUpgradeLineCount) return nullptr;
  return &kLines[line - 1];
}

// The level a line is shown, priced and sold at: a stored level past the cap (an old save)
// counts as the cap.
std::int32_t ShownLevel(const Line& line, const PlayerPrefsManager& prefs) {
  return std::clamp((prefs.*line.level)(), 0, line.cap);
}

// Compares the raw stored level, so a level above the cap also counts as capped.
bool AtCap(const Line& line, const PlayerPrefsManager& prefs) {
  return (prefs.*line.level)() >= line.cap;
}

}  // namespace

// The price grows 1% per level, compounded, and is rounded to whole gold only at the end. Index 0
// costs 100 at level 0, 101 at level 1 and 102 (from 102.01) at level 2.
std::string GroggyManager::GetNormalUpPrice(int index, std::int32_t level) {
  constexpr double kBases[] = {100.0, 250.0, 63.0, 500.0};
  if (index < 0 || index >= static_cast<int>(std::size(kBases))) return {};
  return core::FormatF0(kBases[index] * std::pow(1.01, level));
}

// Grows 7% per level, compounded: index 6 costs 10000 at level 0 and 10700 at level 1. The growth
// is steep enough to matter for the range of a double: the 2.5e13 base at its cap of 10000 is
// about 1.7e307, still finite, so a noticeably higher cap would overflow to infinity.
double GroggyManager::GetPerUpPrice(int index, std::int32_t level) {
  constexpr double kBases[] = {1e13, 2.5e13, 10000.0, 5000.0, 1.25e13};
  constexpr int kFirst = 4;
  if (index < kFirst || index >= kFirst + static_cast<int>(std::size(kBases))) return 0.0;
  // Rounded to the nearest whole number, a tie to the even one.
  return std::nearbyint(kBases[index - kFirst] * std::pow(1.07, level));
}

std::int32_t GroggyManager::UpgradeCap(int line) {
  const Line* found = LineOf(line);
  return found ? found->cap : 0;
}

// Depends only on its arguments, so the drawn price, the check and the payment agree when given
// the same level and discount. It does not compare the level with the cap; callers pass a level
// already limited by ShownLevel.
GroggyManager::LinePrice GroggyManager::UpgradePrice(int line, std::int32_t level,
                                                     std::int32_t artiGoldUpgrade) {
  const Line* found = LineOf(line);
  if (!found) return {};
  // Diamond lines leave here, before the artifact discount is applied.
  if (found->currency == Currency::Diamond) {
    return {Currency::Diamond, level * found->diamondStep + found->diamondBase};
  }
  double price = 0.0;
  // Indexes 0-3 come as rounded text and are parsed back; the rest are already numbers.
  if (found->priceIndex < 4) {
    price = kNumbers.PanByulGi(GetNormalUpPrice(found->priceIndex, level)).value_or(0.0);
  } else {
    price = GetPerUpPrice(found->priceIndex, level);
  }
  return {Currency::Gold, price * (1.0 - artiGoldUpgrade * kGoldDiscountPerLevel)};
}

void GroggyManager::Awake() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return;
  // The purse forgets the listener once the token is gone.
  prefs->purse().Listen(alive_, [this](Currency currency, double) {
    // A refresh runs Cheak over the lines itself, so balance news arriving in the middle of one is
    // ignored.
    if (refreshing_) return;
    if (currency == Currency::Gold || currency == Currency::Diamond) CheckShownLines();
  });
}

// Looks at the cover's parent, because the cover itself is hidden whenever its line is affordable
// and so says nothing about the panel. One visible parent is enough; with no cover wired the panel
// counts as not shown.
bool GroggyManager::PanelShown() const {
  for (const UpgradeLineNodes& line : upgradeLines) {
    if (line.gray && line.gray->parent() && line.gray->parent()->activeInHierarchy()) return true;
  }
  return false;
}

void GroggyManager::CheckShownLines() {
  if (!PanelShown()) return;
  // The result is dropped; Cheak is called for the covers and markers it sets.
  for (int line = 1; line <= kUpgradeLineCount; ++line) (void)Cheak(line);
}

// --- refresh -----------------------------------------------------------------------------------

void GroggyManager::PowerUP_Init() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) {
    engine::LogError("GroggyManager.PowerUP_Init: no PlayerPrefsManager");
    return;
  }
  // Set only after the early return above, and cleared on the last line; any new exit in between
  // must clear it too, or the purse listener stays muted.
  refreshing_ = true;
  // This pass also stores each line's value, so it must finish before the character sheet and the
  // wallet header read the combined stats.
  for (int line = 1; line <= kUpgradeLineCount; ++line) {
    DrawLine(line, ShownLevel(kLines[line - 1], *prefs));
  }
  DrawCharacterSheet();
  SetMissionCounters();
  for (int line = 1; line <= kUpgradeLineCount; ++line) (void)Cheak(line);
  if (core::UserWallet* wallet = field_.wallet) {
    // The header's stats follow the values just written; each logs its own problem.
    (void)wallet->ShowUserATK();
    (void)wallet->ShowUserHP();
    (void)wallet->ShowUserMatZip();
    (void)wallet->ShowUserCritical_2_();
  }
  refreshing_ = false;
}

// Needs a line from 1 to 14 and an existing PlayerPrefsManager; neither is checked here. Besides
// drawing, it stores the value the level makes, even when the line has no nodes wired.
void GroggyManager::DrawLine(int line, std::int32_t level) {
  const Line& d = kLines[line - 1];
  core::PlayerPrefsManager& prefs = *Prefs();
  const std::string value = d.value(level);
  // The value functions know no cap, so at the cap this is still the value one level higher.
  const std::string next = d.value(level + 1);
  if (d.setText) (prefs.*d.setText)(value);
  if (d.write) {
    engine::ReportIfFailed("GroggyManager.PowerUP_Init: " + std::string(d.name),
                           d.write(prefs, value));
  }
  const UpgradeLineNodes& nodes = upgradeLines[line - 1];
  if (d.percent) {
    SetText(nodes.text, std::string(d.panelText) + value + "% > " + next + "%");
  } else {
    // The base values are already in unit letters, so they are turned back into numbers before
    // UnitText formats them for the panel.
    SetText(nodes.text, std::string(d.panelText) + UnitText(kNumbers.PanByulGi(value).value_or(0)) +
                            " > " + UnitText(kNumbers.PanByulGi(next).value_or(0)));
  }
  SetText(nodes.level, "Lv. " + std::to_string(level));
  SetText(nodes.price, UnitText(UpgradePrice(line, level, prefs.Arti_GoldUpgrade()).amount));
}

// The character sheet shows the stats once every line has written its part, so the attack
// already counts this refresh's percents.
void GroggyManager::DrawCharacterSheet() {
  core::PlayerPrefsManager& prefs = *Prefs();
  core::UserWallet* wallet = field_.wallet;
  if (!wallet || ChraterInfo.empty()) return;
  // A sheet wired with fewer than three texts simply shows fewer stats.
  const auto show = [this](std::size_t index, std::string text) {
    if (index < ChraterInfo.size()) SetText(ChraterInfo[index], std::move(text));
  };
  // Each stat stands alone: one that cannot be computed keeps its old text and the others are
  // still drawn.
  if (base::Expected<std::string> attack = prefs.PlayerDPS()) {
    show(0, wallet->SeetheTruth(std::string_view(*attack)));
  }
  if (base::Expected<std::string> maxHp = prefs.Mat_MaxHP()) {
    show(1, wallet->SeetheTruth(std::string_view(*maxHp)));
  }
  if (base::Expected<std::string> recovery = prefs.Mat_Recov()) {
    show(2, UnitText(kNumbers.PanByulGi(*recovery).value_or(0)) + " /s");
  }
}

void GroggyManager::SetMissionCounters() {
  core::PlayerPrefsManager& prefs = *Prefs();
  // Reports whether the counter moved, so a refresh that changes nothing does not save the mission
  // list.
  const auto set = [](std::int64_t& counter, std::int64_t level) {
    if (counter == level) return false;
    counter = level;
    return true;
  };
  if (prefs.questInfo.empty() || prefs.questInfo4.empty()) {
    // This runs on every refresh, so the warning is given once per manager.
    if (!missingListsLogged_) {
      engine::LogWarning("GroggyManager: a mission list is not loaded; its counters are skipped");
      missingListsLogged_ = true;
    }
  }
  if (!prefs.questInfo.empty()) {
    core::QuestEntry& all = prefs.questInfo[0];
    // Takes and clears the mark left by CountPurchase. The daily counters are not compared with
    // any level, so without the mark their change would go unsaved whenever the three totals
    // already match.
    bool changed = std::exchange(questCounted_, false);
    // set must stand left of the ||; the other way round, an earlier change would short-circuit it
    // and leave this counter stale.
    changed = set(all.All_Mattzip, prefs.Mattzip_Lv()) || changed;
    changed = set(all.All_Atk, prefs.ATK_Lv()) || changed;
    changed = set(all.All_HP, prefs.Mat_HP_Lv()) || changed;
    if (changed) engine::ReportIfFailed("GroggyManager: mission list 1", prefs.SavequestInfo());
  }
  if (!prefs.questInfo4.empty()) {
    core::QuestEntry4& percents = prefs.questInfo4[0];
    bool changed = set(percents.All_Per_Atk, prefs.ATK_PER_UP_Lv());
    changed = set(percents.All_Per_HP, prefs.HP_PER_UP_Lv()) || changed;
    changed = set(percents.All_Dia_Atk, prefs.Dia_ATK_PER_UP_Lv()) || changed;
    changed = set(percents.All_Dia_HP, prefs.Dia_HP_PER_UP_Lv()) || changed;
    if (changed) engine::ReportIfFailed("GroggyManager: mission list 4", prefs.SavequestInfo4());
  }
}

// --- purchase ----------------------------------------------------------------------------------

bool GroggyManager::Cheak(int line) {
  const Line* d = LineOf(line);
  core::PlayerPrefsManager* prefs = Prefs();
  if (!d || !prefs) {
    (void)engine::Refused("GroggyManager.Cheak", "no upgrade line " + std::to_string(line));
    return false;
  }
  const UpgradeLineNodes& nodes = upgradeLines[line - 1];
  // The cap is tested before the price, so a finished line shows its maximum marker and no grey
  // cover, whatever the balance.
  const bool atCap = AtCap(*d, *prefs);
  SetShown(nodes.max, atCap);
  if (atCap) {
    SetShown(nodes.gray, false);
    return false;
  }
  const LinePrice price = UpgradePrice(line, ShownLevel(*d, *prefs), prefs->Arti_GoldUpgrade());
  const base::Expected<double> balance = prefs->purse().Balance(price.currency);
  // An unreadable balance or a price that is infinite or not a number counts as unaffordable, so
  // the line is greyed and not sold.
  const bool affordable = balance && std::isfinite(price.amount) && *balance >= price.amount;
  SetShown(nodes.gray, !affordable);
  return affordable;
}

bool GroggyManager::BuyLine(int line) {
  // Beyond affordability, this proves that the line exists and the PlayerPrefsManager is present,
  // which the unchecked accesses below rely on.
  if (!Cheak(line)) return false;
  core::PlayerPrefsManager& prefs = *Prefs();
  const Line& d = kLines[line - 1];
  const std::int32_t level = ShownLevel(d, prefs);
  const LinePrice price = UpgradePrice(line, level, prefs.Arti_GoldUpgrade());
  const base::Expected<bool> paid = prefs.purse().Spend(price.currency, price.amount);
  // Two ways to fail: an error is reported, while a plain false from the purse ends quietly. In
  // both cases the level stays as it was.
  if (!paid) {
    (void)engine::Reported("GroggyManager.BuyLine", paid.error());
    return false;
  }
  if (!*paid) return false;
  // The level is written in the tick the price was taken, so both reach the save together.
  (prefs.*d.setLevel)(level + 1);
  // Must come before the refresh, whose SetMissionCounters saves the counts; in the other order
  // they would wait for a later refresh.
  CountPurchase(line);
  PowerUP_Init();
  return true;
}

void GroggyManager::CountPurchase(int line) {
  core::PlayerPrefsManager& prefs = *Prefs();
  if (prefs.questInfo.empty()) return;  // the refresh says so
  core::QuestEntry& quest = prefs.questInfo[0];
  const auto daily = [](std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
  };
  const auto all = [](std::int64_t& counter) {
    if (counter < kAllCounterMax) ++counter;
  };
  // The flat, gold percent and diamond percent lines of attack share one daily counter, and those
  // of HP another. Toughness, recovery and critical lines have no daily count.
  if (line == 1 || line == 5 || line == 7) daily(quest.daily_Atk);
  if (line == 2 || line == 6 || line == 8) daily(quest.daily_HP);
  if (line == 1) all(quest.All_Atk);
  if (line == 2) all(quest.All_HP);
  if (line == 4) all(quest.All_Mattzip);
  // Set for every line, even one that moved no counter, so each purchase leads to a save of
  // mission list 1.
  questCounted_ = true;
}

// --- hold-to-repeat ----------------------------------------------------------------------------

void GroggyManager::FixedUpdate() {
  // Several held lines buy in line order, one level each per step, and each sees the balance the
  // previous one left. A refused purchase does not end the hold, so the line tries again on the
  // next step.
  for (int line = 1; line <= kUpgradeLineCount; ++line) {
    if (held.IsHeld(line)) (void)BuyLine(line);
  }
}

}  // namespace training
