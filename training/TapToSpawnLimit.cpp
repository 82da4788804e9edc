#include "training/TapToSpawnLimit.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "core/SavedRecords.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "training/BulletManager.h"
#include "training/HomeField.h"
#include "training/ThrownItems.h"

namespace training {

namespace {

// Where each weapon's use counter lives: the first record of the mission list that holds it.
constexpr std::array<std::int64_t core::QuestEntry::*, 50> kQuestEntryCounters{
    &core::QuestEntry::Pun_01, &core::QuestEntry::Pun_02, &core::QuestEntry::Pun_03,
    &core::QuestEntry::Pun_04, &core::QuestEntry::Pun_05, &core::QuestEntry::Pun_06,
    &core::QuestEntry::Pun_07, &core::QuestEntry::Pun_08, &core::QuestEntry::Pun_09,
    &core::QuestEntry::Pun_10, &core::QuestEntry::Pun_11, &core::QuestEntry::Pun_12,
    &core::QuestEntry::Pun_13, &core::QuestEntry::Pun_14, &core::QuestEntry::Pun_15,
    &core::QuestEntry::Pun_16, &core::QuestEntry::Pun_17, &core::QuestEntry::Pun_18,
    &core::QuestEntry::Pun_19, &core::QuestEntry::Pun_20, &core::QuestEntry::Pun_21,
    &core::QuestEntry::Pun_22, &core::QuestEntry::Pun_23, &core::QuestEntry::Pun_24,
    &core::QuestEntry::Pun_25, &core::QuestEntry::Pun_26, &core::QuestEntry::Pun_27,
    &core::QuestEntry::Pun_28, &core::QuestEntry::Pun_29, &core::QuestEntry::Pun_30,
    &core::QuestEntry::Pun_31, &core::QuestEntry::Pun_32, &core::QuestEntry::Pun_33,
    &core::QuestEntry::Pun_34, &core::QuestEntry::Pun_35, &core::QuestEntry::Pun_36,
    &core::QuestEntry::Pun_37, &core::QuestEntry::Pun_38, &core::QuestEntry::Pun_39,
    &core::QuestEntry::Pun_40, &core::QuestEntry::Pun_41, &core::QuestEntry::Pun_42,
    &core::QuestEntry::Pun_43, &core::QuestEntry::Pun_44, &core::QuestEntry::Pun_45,
    &core::QuestEntry::Pun_46, &core::QuestEntry::Pun_47, &core::QuestEntry::Pun_48,
    &core::QuestEntry::Pun_49, &core::QuestEntry::Pun_50};
constexpr std::array<std::int64_t core::QuestEntry2::*, 20> kQuestEntry2Counters{
    &core::QuestEntry2::Pun_51, &core::QuestEntry2::Pun_52, &core::QuestEntry2::Pun_53,
    &core::QuestEntry2::Pun_54, &core::QuestEntry2::Pun_55, &core::QuestEntry2::Pun_56,
    &core::QuestEntry2::Pun_57, &core::QuestEntry2::Pun_58, &core::QuestEntry2::Pun_59,
    &core::QuestEntry2::Pun_60, &core::QuestEntry2::Pun_61, &core::QuestEntry2::Pun_62,
    &core::QuestEntry2::Pun_63, &core::QuestEntry2::Pun_64, &core::QuestEntry2::Pun_65,
    &core::QuestEntry2::Pun_66, &core::QuestEntry2::Pun_67, &core::QuestEntry2::Pun_68,
    &core::QuestEntry2::Pun_69, &core::QuestEntry2::Pun_70};
constexpr std::array<std::int64_t core::QuestEntry3::*, 10> kQuestEntry3Counters{
    &core::QuestEntry3::Pun_71, &core::QuestEntry3::Pun_72, &core::QuestEntry3::Pun_73,
    &core::QuestEntry3::Pun_74, &core::QuestEntry3::Pun_75, &core::QuestEntry3::Pun_76,
    &core::QuestEntry3::Pun_77, &core::QuestEntry3::Pun_78, &core::QuestEntry3::Pun_79,
    &core::QuestEntry3::Pun_80};
constexpr std::array<std::int64_t core::QuestEntry4::*, 10> kQuestEntry4Counters{
    &core::QuestEntry4::Pun_81, &core::QuestEntry4::Pun_82, &core::QuestEntry4::Pun_83,
    &core::QuestEntry4::Pun_84, &core::QuestEntry4::Pun_85, &core::QuestEntry4::Pun_86,
    &core::QuestEntry4::Pun_87, &core::QuestEntry4::Pun_88, &core::QuestEntry4::Pun_89,
    &core::QuestEntry4::Pun_90};
constexpr std::array<std::int64_t core::QuestEntry5::*, 10> kQuestEntry5Counters{
    &core::QuestEntry5::Pun_91, &core::QuestEntry5::Pun_92, &core::QuestEntry5::Pun_93,
    &core::QuestEntry5::Pun_94, &core::QuestEntry5::Pun_95, &core::QuestEntry5::Pun_96,
    &core::QuestEntry5::Pun_97, &core::QuestEntry5::Pun_98, &core::QuestEntry5::Pun_99,
    &core::QuestEntry5::Pun_100};

template <class Entry, std::size_t N>
std::int64_t* CounterIn(std::vector<Entry>& list, const std::array<std::int64_t Entry::*, N>& table,
                        std::size_t offset) {
  if (list.empty()) return nullptr;
  return &(list.front().*table[offset]);
}

// The use counter of weapon index (0-based), or null while its mission list is not loaded.
std::int64_t* PunchCounter(core::PlayerPrefsManager& prefs, std::int32_t index) {
  if (index < 0) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (i < 50) return CounterIn(prefs.questInfo, kQuestEntryCounters, i);
  if (i < 70) return CounterIn(prefs.questInfo2, kQuestEntry2Counters, i - 50);
  if (i < 80) return CounterIn(prefs.questInfo3, kQuestEntry3Counters, i - 70);
  if (i < 90) return CounterIn(prefs.questInfo4, kQuestEntry4Counters, i - 80);
  if (i < 100) return CounterIn(prefs.questInfo5, kQuestEntry5Counters, i - 90);
  return nullptr;
}

}  // namespace

core::PlayerPrefsManager* TapToSpawnLimit::Prefs() {
  if (!field_) field_ = HomeField::Of(*this);
  return field_ ? field_->prefs : nullptr;
}

double TapToSpawnLimit::Now() const { return game().unscaledTime(); }

bool TapToSpawnLimit::Gate() const {
  return fUserClickedCnt == 0.0f || static_cast<float>(Now()) >= fUserClickedCnt;
}

void TapToSpawnLimit::Fail(std::string problem) {
  engine::LogError("TapToSpawnLimit: " + problem);
  lastProblem_ = std::move(problem);
}

base::Expected<std::string> TapToSpawnLimit::WeaponTemplate(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= OP.size()) {
    return base::Error{"no weapon pool for index " + std::to_string(index) + " (the scene has " +
                       std::to_string(OP.size()) + ")"};
  }
  engine::Node* node = OP[static_cast<std::size_t>(index)];
  const ItemPool* pool = node ? node->GetBehaviour<ItemPool>() : nullptr;
  if (!pool)
    return base::Error{"the pool node of weapon " + std::to_string(index) + " has no pool"};
  return pool->templateName();
}

base::Expected<BulletManager*> TapToSpawnLimit::Launch(engine::Node* launchPoints, bool flip) {
  const std::size_t side = isPunchSwitch ? 0 : 1;
  engine::Node* point = launchPoints ? launchPoints->GetChild(side) : nullptr;
  if (!point) return base::Error{"a launch point is missing"};
  engine::ObjectPool* pool = game().pool();
  if (!pool) return base::Error{"no active scene to throw in"};
  base::Expected<engine::Node*> taken =
      pool->Take(tmp, point->WorldPosition(), point->WorldRotation(), nullptr);
  if (!taken) return taken.error();
  engine::Node* copy = *taken;
  auto* bullet = copy->GetBehaviour<BulletManager>();
  if (!bullet) {
    (void)pool->Return(*copy);
    return base::Error{"template \"" + tmp + "\" has no BulletManager"};
  }
  if (isPunchSwitch) {
    bullet_Left = copy;
    bullet->BulletInit();
  } else {
    bullet_Right = copy;
    bullet->BulletInit0();
  }
  if (flip) isPunchSwitch = !isPunchSwitch;
  return bullet;
}

void TapToSpawnLimit::ClickedSkyBox() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return Fail("no PlayerPrefsManager in the scene");
  if (prefs->isGroggy) return;
  if (!Gate()) return;
  ClickedSomeThing();
  ComputeNextAction();
}

void TapToSpawnLimit::ComputeNextAction() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return;
  const float m = prefs->isGupSpeed ? kGupSpeedFactor : 1.0f;
  const float rate = (fInputActionsPerSecond + static_cast<float>(prefs->Arti_PunchTouch())) * m;
  // A scene rate that adds up to no taps at all would divide by zero: hold the gate instead.
  if (!(rate > 0.0f)) {
    Fail("the home tap rate is not positive");
    fUserClickedCnt = static_cast<float>(Now()) + 1.0f;
    return;
  }
  fUserClickedCnt = static_cast<float>(Now()) + 1.0f / rate;
}

void TapToSpawnLimit::ClickedSomeThing() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return Fail("no PlayerPrefsManager in the scene");
  if (!prefs->isFristGameStart()) prefs->TurtorialCount += 1;
  if (prefs->isGroggy) return;
  base::Expected<std::string> name = WeaponTemplate(punchIndex);
  if (!name) return Fail(name.error().message);
  tmp = *name;
  base::Expected<BulletManager*> bullet = Launch(PunchPos, true);
  if (!bullet) return Fail("home throw: " + bullet.error().message);
  // Counted once the throw is under way, so a broken pool never counts a throw for a mission.
  CountingPunch(punchIndex);
  (*bullet)->SetFillHP(FilledHP, MattGauge, SkillGauge, BreadBtn);
}

void TapToSpawnLimit::ClickedDefenceBody() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return Fail("no PlayerPrefsManager in the scene");
  if (prefs->isGroggy) return;
  if (!Gate()) return;
  InDefenceModePunch();
  ComputeNext();
}

void TapToSpawnLimit::ComputeNext() {
  fUserClickedCnt = static_cast<float>(Now()) + kDefenceInterval;
}

void TapToSpawnLimit::InDefenceModePunch() {
  // The attackers throw the weapon above the equipped one; with the last weapon equipped
  // there is none above, and they throw the last one.
  std::int32_t index = punchIndex + 1;
  if (index >= static_cast<std::int32_t>(OP.size()) && !OP.empty()) {
    index = static_cast<std::int32_t>(OP.size()) - 1;
  }
  base::Expected<std::string> name = WeaponTemplate(index);
  if (!name) return Fail(name.error().message);
  tmp = *name;
  base::Expected<BulletManager*> bullet = Launch(DefencePunchPos, true);
  if (!bullet) return Fail("defence throw: " + bullet.error().message);
  (*bullet)->SetDefenceBar(DefenceHP);
}

void TapToSpawnLimit::ClickedInfiniti() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return Fail("no PlayerPrefsManager in the scene");
  if (prefs->isGroggy) return;
  if (!Gate()) return;
  InFinitiModePunch();
  ComputeNextNext();
}

void TapToSpawnLimit::ComputeNextNext() {
  fUserClickedCnt = static_cast<float>(Now()) + kInfinitiInterval;
}

void TapToSpawnLimit::InFinitiModePunch() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return Fail("no PlayerPrefsManager in the scene");
  punchIndex = game().random().Range(0, prefs->punchAmont);
  base::Expected<std::string> name = WeaponTemplate(punchIndex);
  if (!name) return Fail(name.error().message);
  tmp = *name;
  base::Expected<BulletManager*> bullet = Launch(InfinitiPunchPos, true);
  if (!bullet) return Fail("endurance throw: " + bullet.error().message);
  (*bullet)->SetFillHP(FilledHP, MattGauge, SkillGauge, BreadBtn);
}

void TapToSpawnLimit::ClickedMuGanTop() {
  if (!Gate()) return;
  MUGAN_Punch();
  ComputeNextNextNext();
}

void TapToSpawnLimit::ComputeNextNextNext() {
  fUserClickedCnt = static_cast<float>(Now()) + kMuGanTopInterval;
}

void TapToSpawnLimit::MUGAN_Punch() {
  const float r = game().random().Range(0.0f, 100.0f);
  tmp = MUGAN_Bullet;
  // The boss attacks from a side chosen by a coin toss.
  base::Expected<BulletManager*> bullet = Launch(MUGAN_Pos, r > 50.0f);
  if (!bullet) return Fail("tower attack: " + bullet.error().message);
  (*bullet)->SetMuganBar(Mugan_FilledHP, Boss_FilledHP);
}

void TapToSpawnLimit::PunchIndexUpdate(std::int32_t _index) {
  punchIndex = _index;
  // The pool of the weapon the taps will throw is built now, not during the first taps.
  if (_index < 0 || static_cast<std::size_t>(_index) >= kWeaponCount) return;
  if (base::Status warmed = WarmWeaponPool(game(), static_cast<std::size_t>(_index)); !warmed) {
    Fail("warming weapon " + std::to_string(_index) + ": " + warmed.error().message);
  }
}

void TapToSpawnLimit::CountingPunch(std::int32_t _index) {
  core::PlayerPrefsManager* prefs = Prefs();
  std::int64_t* counter = prefs ? PunchCounter(*prefs, _index) : nullptr;
  if (!counter) return Fail("no use counter for weapon " + std::to_string(_index));
  *counter = *counter > kPunchCountCap - 1 ? kPunchCountCap : *counter + 1;
}

}  // namespace training
