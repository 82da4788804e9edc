/*
 * Paces the throw requests of four modes and turns them into launched copies. The tap and mode
 * entries share one sequence: ask Gate, throw, then store the next allowed moment in
 * fUserClickedCnt. A throw puts a template name in tmp, Launch picks the launch point of the
 * current hand, LaunchAt takes the copy and launches it, and the mode then hands over its bars.
 * The hand, tmp and the next allowed moment are shared, so a throw in one mode affects what the
 * next mode starts with. Throws for a duel skip the gate and return their errors, while the others
 * report through Fail.
 */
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

core::PlayerPrefsManager* TapToSpawnLimit::Prefs() {
  if (!field_) field_ = HomeField::Of(*this);
  return field_ ? field_->prefs : nullptr;
}

double TapToSpawnLimit::Now() const { return game().unscaledTime(); }

bool TapToSpawnLimit::Gate() const {
  return fUserClickedCnt == 0.0f || static_cast<float>(Now()) >= fUserClickedCnt;
}

void TapToSpawnLimit::Fail(std::string problem) {
  // Logged first, because the move below takes the text away. A later successful throw does not
  // clear lastProblem_.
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

// Callers set tmp first, since it names the template taken here. A copy without a BulletManager
// goes back to the pool, so a failed throw does not keep it out.
base::Expected<BulletManager*> TapToSpawnLimit::LaunchAt(const engine::Node& point,
                                                         bool rightHand) {
  engine::ObjectPool* pool = game().pool();
  if (!pool) return base::Error{"no active scene to throw in"};
  base::Expected<engine::Node*> taken =
      pool->Take(tmp, point.WorldPosition(), point.WorldRotation(), nullptr);
  if (!taken) return taken.error();
  engine::Node* copy = *taken;
  auto* bullet = copy->GetBehaviour<BulletManager>();
  if (!bullet) {
    (void)pool->Return(*copy);
    return base::Error{"template \"" + tmp + "\" has no BulletManager"};
  }
  if (rightHand) {
    bullet->BulletInit0();
  } else {
    bullet->BulletInit();
  }
  return bullet;
}

base::Expected<BulletManager*> TapToSpawnLimit::Launch(engine::Node* launchPoints, bool flip) {
  // Child 0 is the left point and child 1 the right. isPunchSwitch true means left, so the
  // rightHand value passed on is its opposite.
  const std::size_t side = isPunchSwitch ? 0 : 1;
  engine::Node* point = launchPoints ? launchPoints->GetChild(side) : nullptr;
  if (!point) return base::Error{"a launch point is missing"};
  base::Expected<BulletManager*> bullet = LaunchAt(*point, !isPunchSwitch);
  if (!bullet) return bullet;
  (isPunchSwitch ? bullet_Left : bullet_Right) = &(*bullet)->node();
  // Flipped after success, so a failed throw leaves the same hand to try again.
  if (flip) isPunchSwitch = !isPunchSwitch;
  return bullet;
}

// Bypasses Launch, so the hand order, bullet_Left and bullet_Right stay as they were, but tmp is
// overwritten. Problems go back to the caller and not to lastProblem_.
base::Expected<engine::Node*> TapToSpawnLimit::ThrowFrom(std::int32_t index,
                                                         const engine::Node& point,
                                                         bool rightHand) {
  base::Expected<std::string> name = WeaponTemplate(index);
  if (!name) return name.error();
  tmp = *name;
  base::Expected<BulletManager*> bullet = LaunchAt(point, rightHand);
  if (!bullet) return bullet.error();
  return &(*bullet)->node();
}

void TapToSpawnLimit::ClickedSkyBox() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return Fail("no PlayerPrefsManager in the scene");
  if (prefs->isGroggy) return;
  if (!Gate()) return;
  ClickedSomeThing();
  // The pause is set even when the throw failed, so a broken pool is reported at the tap rate and
  // not on each tap.
  ComputeNextAction();
}

void TapToSpawnLimit::ComputeNextAction() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return;
  const float m = prefs->isGupSpeed ? kGupSpeedFactor : 1.0f;
  // The artifact bonus is added before the speed factor: 5 taps a second with no bonus give a
  // pause of 0.2 s, while (5 + 1) * 1.5 = 9 give about 0.11 s.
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
  // Tested here as well, because this method can be called without going through ClickedSkyBox.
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
  // With 100 pools and weapon 99 equipped, 100 is brought back to 99. An empty OP is left to
  // WeaponTemplate, which returns the error.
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
  // Stored in the shared punchIndex, so later throws that read it start from the drawn weapon
  // until PunchIndexUpdate or the next draw changes it.
  punchIndex = game().random().Range(0, prefs->punchAmont);
  base::Expected<std::string> name = WeaponTemplate(punchIndex);
  if (!name) return Fail(name.error().message);
  tmp = *name;
  base::Expected<BulletManager*> bullet = Launch(InfinitiPunchPos, true);
  if (!bullet) return Fail("endurance throw: " + bullet.error().message);
  (*bullet)->SetFillHP(InfinitiFilledHP ? InfinitiFilledHP : FilledHP, MattGauge, SkillGauge,
                       BreadBtn);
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
  // Drawn before the throw but applied after it: above 50 the hand changes for the next attack, so
  // 73 switches sides and 50 keeps the side.
  const float r = game().random().Range(0.0f, 100.0f);
  tmp = MUGAN_Bullet;
  // The boss attacks from a side chosen by a coin toss.
  base::Expected<BulletManager*> bullet = Launch(MUGAN_Pos, r > 50.0f);
  if (!bullet) return Fail("tower attack: " + bullet.error().message);
  (*bullet)->SetMuganBar(Mugan_FilledHP, Boss_FilledHP);
}

void TapToSpawnLimit::PunchIndexUpdate(std::int32_t _index) {
  // Stored even when out of range; a throw then reports it through WeaponTemplate, while the check
  // below just skips the warming.
  punchIndex = _index;
  // The pool of the weapon the taps will throw is built now, not during the first taps.
  if (_index < 0 || static_cast<std::size_t>(_index) >= kWeaponCount) return;
  if (base::Status warmed = WarmWeaponPool(game(), static_cast<std::size_t>(_index)); !warmed) {
    Fail("warming weapon " + std::to_string(_index) + ": " + warmed.error().message);
  }
}

// The count stops at the cap: 9999 becomes 10000 and 10000 stays. A weapon without a counter is
// reported, but the throw already under way goes on.
void TapToSpawnLimit::CountingPunch(std::int32_t _index) {
  core::PlayerPrefsManager* prefs = Prefs();
  std::int64_t* counter = prefs ? prefs->WeaponUses(_index) : nullptr;
  if (!counter) return Fail("no use counter for weapon " + std::to_string(_index));
  *counter = *counter > kPunchCountCap - 1 ? kPunchCountCap : *counter + 1;
}

}  // namespace training
