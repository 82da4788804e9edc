/*
 * Compares saved counters with mission targets, draws the result and pays claims in diamonds. Each
 * refresh recomputes its list's red flag from the counters, and ShowDots merges the three flags
 * into the home menu's dot. A claim repeats the checks itself instead of relying on what the
 * buttons show, then pays, marks the mission, saves, and redraws its own list. Two constant tables
 * tell the shared code where daily and cumulative missions keep their counters and which list to
 * save.
 */
#include "progression/QuestManager.h"

#include <string>

#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/RedDotManager.h"

namespace progression {
namespace {

using core::PlayerPrefsManager;
using core::SavedLists;

// The counter of the first record of a mission list; null while the list has no record.
template <auto List, auto Member>
auto* Field(PlayerPrefsManager& prefs) {
  // The pointer leads into the vector itself and dies when the list is reloaded or resized, so
  // callers fetch it anew for each use and do not store it.
  auto& list = prefs.*List;
  return list.empty() ? nullptr : &(list.front().*Member);
}

// Daily missions 0 to 5 count in mission list 1; mission 6 holds the latest mini game's combo,
// in list 3.
struct DailyRule {
  // Exactly one of small and large is set, matching the width of the counter: 32 bits for missions
  // 0 to 5, 64 bits for mission 6.
  std::int64_t target;
  std::int32_t* (*small)(PlayerPrefsManager&);
  std::int64_t* (*large)(PlayerPrefsManager&);
  base::Status (SavedLists::*save)();
};
using Q1 = core::QuestEntry;
// The position is the mission's number, its child in the list and its button index, so rows cannot
// be reordered alone. Raising kDailyCount without adding a row would leave an entry of null
// pointers.
constexpr std::array<DailyRule, QuestManager::kDailyCount> kDaily{{
    {1, &Field<&SavedLists::questInfo, &Q1::daily_Abs>, nullptr, &SavedLists::SavequestInfo},
    {5, &Field<&SavedLists::questInfo, &Q1::daily_Atk>, nullptr, &SavedLists::SavequestInfo},
    {5, &Field<&SavedLists::questInfo, &Q1::daily_HP>, nullptr, &SavedLists::SavequestInfo},
    {5, &Field<&SavedLists::questInfo, &Q1::daily_Punch>, nullptr, &SavedLists::SavequestInfo},
    {5, &Field<&SavedLists::questInfo, &Q1::daily_MiniCombo>, nullptr, &SavedLists::SavequestInfo},
    {1, &Field<&SavedLists::questInfo, &Q1::daily_ArtiGatcha>, nullptr, &SavedLists::SavequestInfo},
    {30, nullptr, &Field<&SavedLists::questInfo3, &core::QuestEntry3::daily_MiniGameCombo>,
     &SavedLists::SavequestInfo3},
}};

// An empty result means the list has no record, which callers must tell apart from a count of 0.
std::optional<std::int64_t> DailyCount(PlayerPrefsManager& prefs, const DailyRule& rule) {
  if (rule.small) {
    if (const std::int32_t* counter = rule.small(prefs)) return *counter;
    return std::nullopt;
  }
  if (const std::int64_t* counter = rule.large(prefs)) return *counter;
  return std::nullopt;
}

// Dereferences without a null test: call it only after DailyCount has returned a value for the
// same rule. The claimed marker 64646 fits the 32-bit counters.
void SetDailyCount(PlayerPrefsManager& prefs, const DailyRule& rule, std::int64_t value) {
  if (rule.small) {
    *rule.small(prefs) = static_cast<std::int32_t>(value);
  } else {
    *rule.large(prefs) = value;
  }
}

// A cumulative mission: its title around the next threshold, its counter and tier, the step
// between thresholds and the last tier that can be claimed.
struct AllRule {
  const char* prefix;
  const char* suffix;
  std::int64_t* (*counter)(PlayerPrefsManager&);
  std::int64_t* (*tier)(PlayerPrefsManager&);
  std::int64_t step;
  std::int64_t lastTier;
  base::Status (SavedLists::*save)();
};
using Q2 = core::QuestEntry2;
using Q3 = core::QuestEntry3;
using Q4 = core::QuestEntry4;
using Q6 = core::QuestEntry6;
// The tier field is the counter's name with _Cnt added, so All_Atk pairs with All_Atk_Cnt. Both
// come from the same list, which is why one save function covers a claim.
#define TUGRA_ALL_RULE(prefix, suffix, list, Entry, field, step, last, save)          \
  AllRule {                                                                           \
    prefix, suffix, &Field<&SavedLists::list, &Entry::field>,                         \
        &Field<&SavedLists::list, &Entry::field##_Cnt>, step, last, &SavedLists::save \
  }
// Step times (last tier + 1) is 1000 in each row, which the fixed text kAllComplete relies on.
// With step 50 and last tier 19, the final claim is at 950 and the mission reads as complete at
// 1000; with 10 and 99 the final claim is at 990.
constexpr std::array<AllRule, QuestManager::kAllCount> kAll{{
    TUGRA_ALL_RULE("맷집 ", "회 강화", questInfo, Q1, All_Mattzip, 50, 19, SavequestInfo),
    TUGRA_ALL_RULE("공격력 ", "회 강화", questInfo, Q1, All_Atk, 50, 19, SavequestInfo),
    TUGRA_ALL_RULE("체력 ", "회 강화", questInfo, Q1, All_HP, 50, 19, SavequestInfo),
    TUGRA_ALL_RULE("장비 ", "회 강화", questInfo, Q1, All_Punch, 50, 19, SavequestInfo),
    TUGRA_ALL_RULE("무한 버티기 ", " 회 하기", questInfo, Q1, All_MiniGame, 10, 99, SavequestInfo),
    TUGRA_ALL_RULE("유물 ", " 회 뽑기", questInfo, Q1, All_Gatcha, 10, 99, SavequestInfo),
    TUGRA_ALL_RULE("광고 ", " 회 보기", questInfo, Q1, All_Abs, 10, 99, SavequestInfo),
    TUGRA_ALL_RULE("무한의 탑 ", " 회 하기", questInfo2, Q2, All_Mugan, 10, 99, SavequestInfo2),
    TUGRA_ALL_RULE("미니 게임 ", " 회 하기", questInfo3, Q3, All_MiniGame, 10, 99, SavequestInfo3),
    TUGRA_ALL_RULE("공/퍼 ", "회 강화", questInfo4, Q4, All_Per_Atk, 50, 19, SavequestInfo4),
    TUGRA_ALL_RULE("체/퍼 ", "회 강화", questInfo4, Q4, All_Per_HP, 50, 19, SavequestInfo4),
    TUGRA_ALL_RULE("공/특 ", "회 강화", questInfo4, Q4, All_Dia_Atk, 50, 19, SavequestInfo4),
    TUGRA_ALL_RULE("체/특 ", "회 강화", questInfo4, Q4, All_Dia_HP, 50, 19, SavequestInfo4),
    TUGRA_ALL_RULE("PVP ", "회 하기", questInfo6, Q6, All_PVPGame, 50, 19, SavequestInfo6),
}};
#undef TUGRA_ALL_RULE

// A null parent gives a null child, so lookups can be nested without a test at each level.
engine::Node* Child(engine::Node* node, std::size_t index) {
  return node ? node->GetChild(index) : nullptr;
}
// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
engine::Node* At(const std::vector<engine::Node*>& nodes, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < nodes.size()
             ? nodes[static_cast<std::size_t>(index)]
             : nullptr;
}

// Entry children: 1 the title, 2 the progress. Button children: 1 the cover, 3 the mark.
constexpr std::size_t kTitle = 1;
constexpr std::size_t kProgress = 2;
constexpr std::size_t kCover = 1;
constexpr std::size_t kMark = 3;
// Counted on a special mission's entry, unlike the cover and mark above, which sit on the button.
constexpr std::size_t kLockCover = 4;

void ShowCover(engine::Node* button, bool shown) { engine::SetShown(Child(button, kCover), shown); }
void ShowMark(engine::Node* button, bool shown) { engine::SetShown(Child(button, kMark), shown); }

}  // namespace

std::string ProgressText(std::int64_t progress, std::int64_t target) {
  return "횟수 : ( " + std::to_string(progress) + " / " + std::to_string(target) + " )";
}

// The three updates must precede ShowDots, which reads the flags they set.
void QuestManager::MissionInit() {
  DailyMissionUpdate();
  SpecMissionUpdate();
  AllMissionUpdate();
  ShowDots();
  SaveChangedLists();
}

// For a target of 5, a count of 3 shows 3 / 5 under the cover, 7 shows 5 / 5 ready to claim, and
// 64646 shows 5 / 5 covered and marked.
void QuestManager::DailyMissionUpdate() {
  isDailyRed = false;
  for (int i = 0; i < kDailyCount; ++i) {
    const DailyRule& rule = kDaily[static_cast<std::size_t>(i)];
    const std::optional<std::int64_t> count = DailyCount(prefs_, rule);
    if (!count) continue;  // the list is not loaded yet
    engine::Node* entry = Child(DailyMiss, static_cast<std::size_t>(i));
    engine::Node* button = At(dailyBtn, i);
    // Below the target the cover stays: a claim must wait for the counter, not for the
    // next refresh.
    if (*count < rule.target) {
      engine::SetText(Child(entry, kProgress), ProgressText(*count, rule.target));
      ShowCover(button, true);
      continue;
    }
    // The target stands in for the count, so neither a surplus nor the claimed marker appears as
    // progress.
    engine::SetText(Child(entry, kProgress), ProgressText(rule.target, rule.target));
    const bool claimed = *count > kClaimedBelow;
    ShowCover(button, claimed);
    ShowMark(button, claimed);
    isDailyRed = isDailyRed || !claimed;
  }
  if (dots_) isDailyRed ? dots_->QuestDotOn0() : dots_->QuestDotOff0();
}

void QuestManager::SpecMissionUpdate() {
  isSpecRed = false;
  // The hundred rows are written only while their page is drawn (opening the page refreshes
  // them); the red dot follows every refresh.
  const bool drawn = SpecilMiss && SpecilMiss->activeInHierarchy();
  for (int i = 0; i < kSpecialCount; ++i) {
    const std::int64_t* uses = prefs_.WeaponUses(i);
    const std::int64_t* tier = prefs_.WeaponSpecialStep(i);
    if (!uses || !tier) continue;
    const bool unlocked = WeaponUnlocked(i);
    // The tier counts claims made, so the next goal lies one step above it: tier 2 waits for 1500
    // uses.
    const std::int64_t threshold = (*tier + 1) * kSpecialStep;
    const bool reached = *uses >= threshold;
    // At tier 19 nothing is left to claim; the row turns complete once the uses also reach 10000.
    const bool complete = reached && *tier + 1 > kSpecialLastTier;
    // Computed before the drawn test, so the dot stays right while the page is closed. A locked
    // weapon does not light it, as its claim would be refused.
    isSpecRed = isSpecRed || (reached && !complete && unlocked);
    if (!drawn) continue;
    engine::Node* entry = Child(SpecilMiss, static_cast<std::size_t>(i));
    engine::Node* button = At(specialBtn, i);
    // This refresh just lifts the lock cover after an unlock; putting it on is the work of
    // SpecialMissonImgInit.
    if (unlocked) engine::SetShown(Child(entry, kLockCover), false);
    engine::SetText(Child(entry, kTitle), std::to_string(threshold) + "대 훈련");
    engine::SetText(Child(entry, kProgress), ProgressText(*uses, threshold));
    // Covered for three separate reasons: too few uses, no tier left, or a locked weapon.
    ShowCover(button, !reached || complete || !unlocked);
    engine::SetShown(At(SpecMission, i), complete);
    if (auto* tap = button ? button->GetComponent<engine::Button>() : nullptr) {
      tap->interactable = unlocked;
    }
  }
  if (dots_) isSpecRed ? dots_->QuestDotOn2() : dots_->QuestDotOff2();
}

// Run it after the weapon records are loaded: a weapon without a record counts as locked.
void QuestManager::SpecialMissonImgInit() {
  // The first weapon is never locked.
  for (int i = 1; i < kSpecialCount; ++i) {
    engine::Node* entry = Child(SpecilMiss, static_cast<std::size_t>(i));
    const bool locked = !WeaponUnlocked(i);
    engine::SetShown(Child(entry, kLockCover), locked);
    if (locked) ShowCover(At(specialBtn, i), true);
  }
}

// The same tier arithmetic as the special missions, but with step and last tier taken from the
// row: tier 3 with step 50 waits for 200.
void QuestManager::AllMissionUpdate() {
  isAllRed = false;
  const bool drawn = AllMiss && AllMiss->activeInHierarchy();  // as the weapons' rows
  for (int i = 0; i < kAllCount; ++i) {
    const AllRule& rule = kAll[static_cast<std::size_t>(i)];
    const std::int64_t* counter = rule.counter(prefs_);
    const std::int64_t* tier = rule.tier(prefs_);
    if (!counter || !tier) continue;
    const std::int64_t threshold = (*tier + 1) * rule.step;
    const bool reached = *counter >= threshold;
    const bool complete = reached && *tier + 1 > rule.lastTier;
    isAllRed = isAllRed || (reached && !complete);
    if (!drawn) continue;
    engine::Node* entry = Child(AllMiss, static_cast<std::size_t>(i));
    engine::Node* button = At(allBtn, i);
    engine::SetText(Child(entry, kTitle),
                    rule.prefix + std::to_string(threshold) + std::string(rule.suffix));
    // A complete mission shows the fixed text, because its counter may run past 1000.
    engine::SetText(Child(entry, kProgress),
                    complete ? std::string(kAllComplete) : ProgressText(*counter, threshold));
    ShowCover(button, !reached || complete);
    ShowMark(button, complete);
  }
  if (dots_) isAllRed ? dots_->QuestDotOn1() : dots_->QuestDotOff1();
}

// Uses the flags as last computed, so a claim need refresh just its own list before calling this.
void QuestManager::ShowDots() const {
  engine::SetShown(QuestBtnDot, isDailyRed || isSpecRed || isAllRed);
}

base::Status QuestManager::DailyMission(int _index) {
  constexpr const char* kWhere = "QuestManager.DailyMission";
  if (_index < 0 || _index >= kDailyCount) {
    return engine::Reported(kWhere, "no daily mission " + std::to_string(_index));
  }
  const DailyRule& rule = kDaily[static_cast<std::size_t>(_index)];
  const std::optional<std::int64_t> count = DailyCount(prefs_, rule);
  if (!count) return engine::Reported(kWhere, "the mission lists are not loaded");
  // Must come before the target test: the marker 64646 is above every daily target and would pass
  // as reached, paying the mission again.
  if (*count > kClaimedBelow) return engine::Refused(kWhere, "claimed today already");
  if (*count < rule.target) return engine::Refused(kWhere, "the target is not reached");
  // Paid before the counter is marked, so a failed payment leaves the mission open for another
  // try.
  if (base::Status paid = GetDiamond(kDailyPrize); !paid) return paid;
  SetDailyCount(prefs_, rule, kClaimed);
  // A failed save is reported, but the claim stands in memory. The list then still differs from
  // the board's copy, so the next MissionInit tries to write it again.
  engine::ReportIfFailed(kWhere, (prefs_.*rule.save)());
  Say(kPaid10);
  DailyMissionUpdate();
  ShowDots();
  return base::Ok();
}

base::Status QuestManager::GetRewordSpecialMission(int _index) {
  constexpr const char* kWhere = "QuestManager.GetRewordSpecialMission";
  std::int64_t* uses = prefs_.WeaponUses(_index);
  std::int64_t* tier = prefs_.WeaponSpecialStep(_index);
  if (!uses || !tier) {
    return engine::Reported(kWhere, "no special mission " + std::to_string(_index));
  }
  if (!WeaponUnlocked(_index)) return engine::Refused(kWhere, "the weapon is locked");
  // The claim at tier 18 needs 9500 uses and raises the tier to 19; from there on claims are
  // refused.
  if (*tier + 1 > kSpecialLastTier) return engine::Refused(kWhere, "every tier is claimed");
  // Uses are compared, not spent, so a surplus carries over: 1600 uses at tier 0 allow three
  // claims in a row, at 500, 1000 and 1500.
  if (*uses < (*tier + 1) * kSpecialStep) {
    return engine::Refused(kWhere, "the target is not reached");
  }
  if (base::Status paid = GetDiamond(kSpecialPrize); !paid) return paid;
  ++*tier;
  // The tier was reached through a bare pointer that does not tell which list holds it, so all six
  // are written.
  SaveAllLists();
  Say(kPaid10);
  SpecMissionUpdate();
  ShowDots();
  return base::Ok();
}

base::Status QuestManager::GetRewordAllMission(int _index) {
  constexpr const char* kWhere = "QuestManager.GetRewordAllMission";
  if (_index < 0 || _index >= kAllCount) {
    return engine::Reported(kWhere, "no cumulative mission " + std::to_string(_index));
  }
  // The range check above must come first, since the table is indexed without one of its own.
  const AllRule& rule = kAll[static_cast<std::size_t>(_index)];
  std::int64_t* counter = rule.counter(prefs_);
  std::int64_t* tier = rule.tier(prefs_);
  if (!counter || !tier) return engine::Reported(kWhere, "the mission lists are not loaded");
  if (*tier + 1 > rule.lastTier) return engine::Refused(kWhere, "every tier is claimed");
  if (*counter < (*tier + 1) * rule.step) {
    return engine::Refused(kWhere, "the target is not reached");
  }
  if (base::Status paid = GetDiamond(kAllPrize); !paid) return paid;
  ++*tier;
  // One list is enough here, because the row's tier and counter live together in it.
  engine::ReportIfFailed(kWhere, (prefs_.*rule.save)());
  Say(kPaid20);
  AllMissionUpdate();
  ShowDots();
  return base::Ok();
}

// The claims depend on this result: they change a marker or tier only after it succeeds. A text
// that cannot be converted is reported before the purse is touched.
base::Status QuestManager::GetDiamond(std::string_view _Dia) {
  const base::Expected<double> amount = dts.PanByulGi(_Dia);
  if (!amount) return engine::Reported("QuestManager.GetDiamond", amount.error());
  const base::Expected<core::Purse::Payment> paid =
      prefs_.purse().Pay(core::Currency::Diamond, *amount);
  if (!paid) return engine::Reported("QuestManager.GetDiamond", paid.error());
  return base::Ok();
}

// Weapon 0 is open even while weaponInfo is empty. Negative numbers and those past the end count
// as locked, so a claim for them is refused.
bool QuestManager::WeaponUnlocked(int weapon) const {
  if (weapon == 0) return true;
  return weapon > 0 && static_cast<std::size_t>(weapon) < prefs_.weaponInfo.size() &&
         prefs_.weaponInfo[static_cast<std::size_t>(weapon)].isUnlock;
}

void QuestManager::Say(std::string_view text) const {
  if (messages_) {
    messages_->ShowWarnnigProcess(text);
  } else {
    engine::Log("QuestManager: " + std::string(text));
  }
}

// Each list is compared with the copy from the board's last successful save here. The copies start
// empty, so the first call writes each list that already has records.
void QuestManager::SaveChangedLists() {
  if (!saved_) saved_.emplace();
  ListCopies& copies = *saved_;
  const auto keep = [](auto& copy, const auto& list, base::Status (SavedLists::*save)(),
                       PlayerPrefsManager& prefs, const char* what) {
    if (copy == list) return;
    if (base::Status saved = (prefs.*save)(); !saved) {
      engine::ReportIfFailed(std::string("QuestManager: ") + what, saved);
      return;
    }
    // Updated only after a successful write, so a failed list still differs and is tried again on
    // the next call.
    copy = list;
  };
  // A list not loaded yet is empty, and stays unsaved: an empty copy matches it.
  keep(copies.list1, prefs_.questInfo, &SavedLists::SavequestInfo, prefs_, "mission list 1");
  keep(copies.list2, prefs_.questInfo2, &SavedLists::SavequestInfo2, prefs_, "mission list 2");
  keep(copies.list3, prefs_.questInfo3, &SavedLists::SavequestInfo3, prefs_, "mission list 3");
  keep(copies.list4, prefs_.questInfo4, &SavedLists::SavequestInfo4, prefs_, "mission list 4");
  keep(copies.list5, prefs_.questInfo5, &SavedLists::SavequestInfo5, prefs_, "mission list 5");
  keep(copies.list6, prefs_.questInfo6, &SavedLists::SavequestInfo6, prefs_, "mission list 6");
}

// Writes without comparing, and one failure does not stop the rest. The copies are left alone, so
// the next SaveChangedLists writes a list changed by the claim once more.
void QuestManager::SaveAllLists() {
  constexpr std::array<base::Status (SavedLists::*)(), 6> kSaves{
      &SavedLists::SavequestInfo,  &SavedLists::SavequestInfo2, &SavedLists::SavequestInfo3,
      &SavedLists::SavequestInfo4, &SavedLists::SavequestInfo5, &SavedLists::SavequestInfo6,
  };
  for (auto save : kSaves) engine::ReportIfFailed("QuestManager: a mission list", (prefs_.*save)());
}

}  // namespace progression
