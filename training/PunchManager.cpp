/*
 * Runs the weapon list: it computes prices and bonuses from index and level, draws the rows, and
 * handles equipping, upgrading and unlocking. A button press is traced to its row's number,
 * checked against the weapon's record, paid from the purse and only then written to the saved
 * list, after which the row is redrawn. The records and the equipped index live in the
 * preferences, while the diamond flags are mirrored here. PunchInit has to load those flags before
 * rows are drawn or a diamond purchase is tried.
 */
#include "training/PunchManager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/ButtonSoundListner.h"
#include "shell/PopUpObjectManager.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"

namespace training {
namespace {

using engine::SetShown;
using engine::SetText;

constexpr std::int64_t kAllCounterMax = 1000;
constexpr std::string_view kLockedName = "???";
constexpr std::string_view kMaxText = "MAX";

// The parts of a row, as the class comment lays them out.
engine::Node* Child(engine::Node* node, std::size_t index) {
  // Null in gives null out, so the chained lookups below need no test of their own when a row is
  // missing.
  return node ? node->GetChild(index) : nullptr;
}
engine::Node* Buttons(engine::Node* row) { return Child(row, 4); }
engine::Node* EquipButton(engine::Node* row) { return Child(Buttons(row), 0); }
engine::Node* EquippedMarker(engine::Node* row) { return Child(EquipButton(row), 1); }
engine::Node* UpgradeButton(engine::Node* row) { return Child(Buttons(row), 1); }
engine::Node* GrayCover(engine::Node* row) { return Child(UpgradeButton(row), 1); }
engine::Node* PriceIcon(engine::Node* row) {
  return Child(Child(Child(UpgradeButton(row), 2), 0), 0);
}
engine::Node* Picture(engine::Node* row) { return Child(Child(row, 0), 0); }

void SetInteractable(engine::Node* node, bool on) {
  if (auto* button = node ? node->GetComponent<engine::Button>() : nullptr) {
    button->interactable = on;
  }
}

void SetSprite(engine::Node* node, const std::string& sprite) {
  if (auto* image = node ? node->GetComponent<engine::Image>() : nullptr) image->sprite = sprite;
}

}  // namespace

const std::array<std::string_view, 100> PunchManager::PunchNames = {
    "맨주먹",       "물주먹",     "돌주먹",      "불주먹",       "막대사탕",   "당근",
    "양송이버섯",   "수박바",     "소시지",      "축구공",       "농구공",     "당구공",
    "럭비공",       "셔틀콕",     "숟가락",      "뒤집개",       "호두",       "밀대",
    "도마",         "프라이팬",   "장미꽃",      "안전꼬깔",     "볼트",       "너트",
    "전구",         "벽돌",       "책",          "대나무",       "뿅망치",     "양동이",
    "망치",         "몽키스패너", "전동드릴",    "확성기",       "캐리어",     "서류가방",
    "연료통",       "맥주잔",     "보드카",      "꼬냑",         "술통",       "안전모",
    "드럼통",       "텔레비전",   "하이힐",      "워커",         "핸들",       "타이어",
    "헬멧",         "참치",       "할로윈 호박", "마이크",       "파레트",     "통기타",
    "일렉기타",     "책상",       "피아노",      "경고표지판",   "의자",       "삽",
    "리어카",       "곡괭이",     "돈",          "활",           "권총",       "기관단총",
    "샷건",         "저격소총",   "바주카포",    "폭탄",         "탄알집",     "개머리판",
    "홀로스코프",   "보통탄",     "산탄총알",    "연막탄",       "수류탄",     "화염병",
    "다이너마이트", "폭격탄",     "킥보드",      "스케이트보드", "외발자전거", "자전거",
    "스쿠터",       "오토바이",   "택시",        "트럭",         "고속열차",   "포크레인",
    "돛단배",       "요트",       "크루즈",      "군함",         "잠수함",     "열기구",
    "여객기",       "헬리콥터",   "전투기",      "스텔스",
};

// Weapon 0 costs 10, 11, 12 and so on. The others rise by 5 x index per level: weapon 1 at level 0
// costs 5 x 1 x 2 + 10 = 20, weapon 3 at level 4 costs 15 x 6 + 10 = 100.
double PunchManager::NextLevelPrice(std::int32_t weapon, std::int32_t level) {
  if (weapon == 0) return level + 10.0;
  return 5.0 * weapon * (level + 2.0) + 10.0;
}

// Half a percent per level, times the weapon's number from 1: weapon 0 at level 1 gives 0.5,
// weapon 9 at level 100 gives 10 x 0.5 x 100 = 500.
float PunchManager::WeaponEffect(std::int32_t weapon, std::int32_t level) {
  return static_cast<float>((weapon + 1) * 0.5 * level);
}

double PunchManager::DiamondMaxPrice(std::int32_t weapon) { return 500.0 * weapon + 500.0; }

// The bound is the number of weapons, not the length of the saved list, so an index accepted here
// may still have no record.
bool PunchManager::InRange(std::int32_t index) const {
  const core::PlayerPrefsManager* prefs = field_.prefs;
  return prefs && index >= 0 && index < prefs->punchAmont;
}

core::WeaponEntry PunchManager::GetThisWeaponInfo(std::int32_t index) const {
  const core::PlayerPrefsManager* prefs = field_.prefs;
  if (prefs && index >= 0 && static_cast<std::size_t>(index) < prefs->weaponInfo.size()) {
    return prefs->weaponInfo[static_cast<std::size_t>(index)];
  }
  return {0, core::FormatF0(NextLevelPrice(index, 0)), 0.0f, false};
}

bool PunchManager::IsDiamondMaxed(std::int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < thisDiaBuyWeapArray.size() &&
         thisDiaBuyWeapArray[static_cast<std::size_t>(index)] == "1";
}

engine::Node* PunchManager::Row(std::int32_t index) const {
  if (!PunchGrid || index < 0 || static_cast<std::size_t>(index) >= PunchGrid->childCount()) {
    return nullptr;
  }
  return PunchGrid->GetChild(static_cast<std::size_t>(index));
}

double PunchManager::Gupbap() const {
  const base::Expected<double> balance = field_.prefs->purse().Balance(core::Currency::Gupbap);
  // A balance that is no number buys nothing; the purse names it when a purchase is tried.
  return balance ? *balance : -1.0;
}

bool PunchManager::ListShown() const { return PunchGrid && PunchGrid->activeInHierarchy(); }

// Only gupbap moves the covers of weapons below the last level. A hidden list is skipped, so its
// covers can be out of date until PunchInit or PunchTapClicked runs.
void PunchManager::Awake() {
  if (!field_.prefs) return;
  field_.prefs->purse().Listen(alive_, [this](core::Currency currency, double) {
    if (currency == core::Currency::Gupbap && ListShown()) PunchTapClicked();
  });
}

// --- drawing -----------------------------------------------------------------------------------

void PunchManager::DrawRow(std::int32_t index, double gupbap) {
  // The balance comes in as an argument, so a caller drawing the whole list reads it once. An
  // unlocked weapon's index must be below 100, the size of PunchNames.
  engine::Node* row = Row(index);
  if (!row) return;
  const core::WeaponEntry weapon = GetThisWeaponInfo(index);
  const bool unlocked = weapon.isUnlock;
  SetText(Child(row, 1), unlocked ? std::string(PunchNames[static_cast<std::size_t>(index)])
                                  : std::string(kLockedName));
  SetText(Child(row, 2), "Lv. " + std::to_string(weapon.weaponLevel));
  SetText(Child(row, 3), "맷집 " + core::FormatFloatGeneral(weapon.weaponEffect) + "% 증가");
  SetShown(Child(row, 5), !unlocked);
  SetInteractable(EquipButton(row), unlocked);
  SetInteractable(UpgradeButton(row), unlocked);
  if (auto* picture = Picture(row) ? Picture(row)->GetComponent<engine::Image>() : nullptr) {
    picture->colour = {1.0f, 1.0f, 1.0f, 1.0f};
  }

  // Without a wallet the price is still written, through the manager's own converter.
  const auto natural = [this](double value) {
    return field_.wallet ? field_.wallet->SeetheNatural(value) : dts.fDoubleToStringNumber(value);
  };
  // At the last level the grey cover means that the diamond maximum is already bought. It says
  // nothing about the diamond balance, which is tested only when the button is pressed.
  if (weapon.weaponLevel >= kMaxLevel) {
    SetSprite(PriceIcon(row), DiaImg);
    const bool maxed = IsDiamondMaxed(index);
    SetShown(GrayCover(row), maxed);
    SetText(UpgradeButton(row), maxed ? std::string(kMaxText) : natural(DiamondMaxPrice(index)));
    return;
  }
  const double price = NextLevelPrice(index, weapon.weaponLevel);
  SetSprite(PriceIcon(row), GookBapImg);
  SetText(UpgradeButton(row), natural(price));
  // A balance equal to the price leaves the button uncovered.
  SetShown(GrayCover(row), !unlocked || gupbap < price);
}

void PunchManager::PunchInit() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) {
    engine::LogError("PunchManager.PunchInit: no PlayerPrefsManager");
    return;
  }
  thisDiaBuyWeapArray = prefs->DiaBuyWeaponListLoad();
  // Only a weapon at its last level can carry the maximum; the text is written back whole.
  for (std::int32_t i = 0; i < prefs->punchAmont; ++i) {
    const bool maxed = GetThisWeaponInfo(i).weaponLevel >= kMaxLevel && IsDiamondMaxed(i);
    // A saved list that is too short reads as not bought in the test above, and is then lengthened
    // to take this entry.
    if (static_cast<std::size_t>(i) >= thisDiaBuyWeapArray.size()) {
      thisDiaBuyWeapArray.resize(static_cast<std::size_t>(i) + 1);
    }
    thisDiaBuyWeapArray[static_cast<std::size_t>(i)] = maxed ? "1" : "0";
  }
  // No weapon has index -1, so this writes the flags as they stand without adding a purchase.
  SaveDiamondFlags(-1);

  // The equipped index is settled before the drawing loop, because that loop places the marker by
  // it.
  const std::int32_t equipped = prefs->PunchIndex();
  if (!InRange(equipped) || !GetThisWeaponInfo(equipped).isUnlock) {
    engine::LogWarning("PunchManager: the equipped weapon " + std::to_string(equipped) +
                       " is no unlocked weapon; weapon 1 is equipped instead");
    prefs->set_PunchIndex(0);
  }
  const double gupbap = Gupbap();
  for (std::int32_t i = 0; i < prefs->punchAmont; ++i) {
    DrawRow(i, gupbap);
    SetShown(EquippedMarker(Row(i)), i == prefs->PunchIndex());
  }
}

// Updates covers without redrawing texts or prices, which the balance does not change. Rows at the
// last level are left out because their cover stands for a finished purchase, and locked rows
// because they stay covered.
void PunchManager::PunchTapClicked() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return;
  const double gupbap = Gupbap();
  for (std::int32_t i = 0; i < prefs->punchAmont; ++i) {
    const core::WeaponEntry weapon = GetThisWeaponInfo(i);
    if (!weapon.isUnlock || weapon.weaponLevel >= kMaxLevel) continue;
    engine::Node* row = Row(i);
    SetShown(GrayCover(row), gupbap < NextLevelPrice(i, weapon.weaponLevel));
    if (auto* picture = Picture(row) ? Picture(row)->GetComponent<engine::Image>() : nullptr) {
      picture->colour = {1.0f, 1.0f, 1.0f, 1.0f};
    }
  }
}

void PunchManager::UnlockNewPunch(std::int32_t index) {
  if (!GetThisWeaponInfo(index).isUnlock) return;
  DrawRow(index, Gupbap());
}

// --- buttons -----------------------------------------------------------------------------------

std::int32_t PunchManager::IndexOfButton(const engine::Node& button, std::string_view what) const {
  // The button's parent is the group of buttons and the parent of that is the row. A row numbered
  // 7 gives index 6; a name without a usable number, or one outside the weapons, gives -1, which
  // both callers test for.
  const engine::Node* row = button.parent() ? button.parent()->parent() : nullptr;
  const std::optional<std::int32_t> number = row ? shell::DigitsOfName(row->name()) : std::nullopt;
  if (!number || !InRange(*number - 1)) {
    (void)engine::Refused("PunchManager." + std::string(what),
                          "\"" + button.Path() + "\" is on no weapon's row");
    return -1;
  }
  return *number - 1;
}

void PunchManager::PunchUpgrade(const engine::Node& button) {
  const std::int32_t index = IndexOfButton(button, "PunchUpgrade");
  if (index >= 0) (void)ClickedPunchUPgra(index);
}

void PunchManager::EquipWeapon(const engine::Node& button) {
  const std::int32_t index = IndexOfButton(button, "EquipWeapon");
  if (index < 0) return;
  const core::WeaponEntry weapon = GetThisWeaponInfo(index);
  if (!weapon.isUnlock) {
    (void)engine::Refused("PunchManager.EquipWeapon",
                          "weapon " + std::to_string(index) + " is locked");
    return;
  }
  // Weapon 0 is the exception that may be worn at level 0, so there is a weapon to fall back on
  // before anything has been levelled.
  if (index != 0 && weapon.weaponLevel == 0) {
    if (field_.popUps) field_.popUps->ShowWarnnigProcess(kLevelZero);
    return;
  }
  // The old marker is cleared while PunchIndex still names the old weapon, so this must come
  // before ChangePunch. Clearing before setting also matters when the equipped weapon is chosen
  // again: the other order would leave it without a marker.
  SetShown(EquippedMarker(Row(field_.prefs->PunchIndex())), false);
  SetShown(EquippedMarker(Row(index)), true);
  ChangePunch(index);
}

// Saves the choice first, then passes it to the tap limit and refreshes the toughness display. The
// index is not tested here; EquipWeapon has done that.
void PunchManager::ChangePunch(std::int32_t index) {
  field_.prefs->set_PunchIndex(index);
  tapToSpawnLimit.PunchIndexUpdate(index);
  // Only the equipped weapon's bonus counts.
  if (field_.wallet) (void)field_.wallet->ShowUserMatZip();
}

// --- purchases ---------------------------------------------------------------------------------

bool PunchManager::ClickedPunchUPgra(std::int32_t p_index, bool held) {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return false;
  if (!InRange(p_index)) {
    (void)engine::Refused("PunchManager.ClickedPunchUPgra",
                          "there is no weapon " + std::to_string(p_index));
    return false;
  }
  // This is a working copy; the gupbap branch changes it and stores it only after payment.
  core::WeaponEntry weapon = GetThisWeaponInfo(p_index);
  if (!weapon.isUnlock) {
    (void)engine::Refused("PunchManager.ClickedPunchUPgra",
                          "weapon " + std::to_string(p_index) + " is locked");
    return false;
  }

  if (weapon.weaponLevel >= kMaxLevel) {
    // The diamond maximum is a decision of its own: a held button stops at level 100.
    if (IsDiamondMaxed(p_index) || held) return false;
    // The result has three cases: an error when the purse could not do the sum, false when the
    // balance is too small, and true when the price was taken.
    const base::Expected<bool> paid =
        prefs->purse().Spend(core::Currency::Diamond, DiamondMaxPrice(p_index));
    if (!paid) {
      (void)engine::Reported("PunchManager.ClickedPunchUPgra", paid.error());
      return false;
    }
    if (!*paid) {
      if (field_.popUps) field_.popUps->ShowWarnnigProcess(kNotEnoughDia);
      return false;
    }
    // In the tick the diamonds were taken: the flag and the bonus it buys.
    SaveDiamondFlags(p_index);
    // The bonus is added to a running total kept apart from the equipped weapon's. The flag set
    // just before makes later calls return early, so a weapon adds to it once.
    prefs->set_Mattzip_Dia_Weap(prefs->Mattzip_Dia_Weap() + weapon.weaponEffect);
    DrawRow(p_index, Gupbap());
    if (field_.wallet) (void)field_.wallet->ShowUserMatZip();
    return true;
  }

  // The price is taken from the level before the raise: going from level 4 to 5 costs the level 4
  // price.
  const base::Expected<bool> paid =
      prefs->purse().Spend(core::Currency::Gupbap, NextLevelPrice(p_index, weapon.weaponLevel));
  if (!paid) {
    (void)engine::Reported("PunchManager.ClickedPunchUPgra", paid.error());
    return false;
  }
  // Too little gupbap ends the purchase without a pop-up, unlike the diamond case.
  if (!*paid) return false;
  // The level, its next price and its bonus are written in the tick the gupbap was taken.
  const std::int32_t level = std::min(std::max(weapon.weaponLevel, 0) + 1, kMaxLevel);
  // The new level stays within 1 to 100: 99 becomes 100, and a saved level below 0 is counted as 0
  // and becomes 1.
  weapon.weaponLevel = level;
  weapon.weaponCost = core::FormatF0(NextLevelPrice(p_index, level));
  weapon.weaponEffect = WeaponEffect(p_index, level);
  // The index is within the list, because an absent record would have read as locked and been
  // refused above.
  prefs->weaponInfo[static_cast<std::size_t>(p_index)] = weapon;
  engine::ReportIfFailed("PunchManager: weapon list", prefs->SaveWeaponInfo());
  CountUpgrade();
  // DrawRow shows the new level and price, and switches to the diamond price on reaching level
  // 100. The pass after it is for the other rows, which the smaller balance may have put out of
  // reach.
  DrawRow(p_index, Gupbap());
  PunchTapClicked();
  if (field_.wallet) (void)field_.wallet->ShowUserMatZip();
  return true;
}

// Builds one flag per weapon, each followed by a star: with three weapons, none bought before and
// bought = 1, the text is "0*1*0*". The list is then loaded again, so the copy in memory matches
// what was saved.
void PunchManager::SaveDiamondFlags(std::int32_t bought) {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  std::string text;
  for (std::int32_t i = 0; i < prefs.punchAmont; ++i) {
    text += i == bought || IsDiamondMaxed(i) ? "1*" : "0*";
  }
  prefs.DiaBuyWeaponListSave(text);
  thisDiaBuyWeapArray = prefs.DiaBuyWeaponListLoad();
}

void PunchManager::CountUpgrade() {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (prefs.questInfo.empty()) {
    // The warning is given once per manager, since a held button could otherwise repeat it with
    // every level bought.
    if (!missingListLogged_) {
      engine::LogWarning("PunchManager: mission list 1 is not loaded; upgrades are not counted");
      missingListLogged_ = true;
    }
    return;
  }
  core::QuestEntry& quest = prefs.questInfo[0];
  // The daily count stops at the largest 32-bit value instead of overflowing, and the overall
  // count stops at 1000. Each upgrade still saves the list.
  if (quest.daily_Punch < std::numeric_limits<std::int32_t>::max()) ++quest.daily_Punch;
  if (quest.All_Punch < kAllCounterMax) ++quest.All_Punch;
  engine::ReportIfFailed("PunchManager: mission list 1", prefs.SavequestInfo());
}

// Walks up from weapon 0 and unlocks the first one found locked, then stops, so one call opens at
// most one weapon. A weapon without a record counts as locked.
void PunchManager::UnlockNextPunch() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return;
  for (std::int32_t i = 0; i < prefs->punchAmont; ++i) {
    if (GetThisWeaponInfo(i).isUnlock) continue;
    // A list shorter than the weapons gets the missing records up to this one, locked.
    while (prefs->weaponInfo.size() <= static_cast<std::size_t>(i)) {
      // The next record's index equals the current size, which gives each added record its own
      // level 0 price. With 3 records and i = 3, one is added, and the write to index 3 below is
      // then valid.
      const std::int32_t next = static_cast<std::int32_t>(prefs->weaponInfo.size());
      prefs->AddWeaponData(0, core::FormatF0(NextLevelPrice(next, 0)), 0.0f, false);
    }
    prefs->weaponInfo[static_cast<std::size_t>(i)].isUnlock = true;
    engine::ReportIfFailed("PunchManager: weapon list", prefs->SaveWeaponInfo());
    UnlockNewPunch(i);
    return;
  }
  // Reached when no locked weapon was found: it only redraws the row of weapon 0.
  UnlockNewPunch(0);
}

}  // namespace training
