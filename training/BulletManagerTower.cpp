// The hits of the tower boss's ball ("ArmBall"): one blocked by a raised shield
// ("MuganShiled") bounces off and trades blows with the boss; one that reaches the body
// ("Mugan_Body") takes the floor's attack whole. Once the floor is won or lost
// (isMuGanTopEnd), a ball still in the air only goes back to its pool, so a floor is paid once
// and a won floor never offers a continue.
#include <cmath>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/physics/Units.h"
#include "shell/AudioManager.h"
#include "shell/PopUpObjectManager.h"
#include "training/BulletManager.h"
#include "training/HomeField.h"
#include "training/ModeCalls.h"

namespace training {

namespace {

constexpr double kEndedReturnDelay = 0.05;
constexpr double kFlashSeconds = 0.05;
constexpr double kBlockedReturnDelay = 0.5;
constexpr double kBodyReturnDelay = 1.0;
constexpr int kFloors = 200;
// The shield pushes the ball off with a force of 1000 on its 1 kg over a fixed step of 0.02 s:
// it leaves at 20 m/s.
constexpr float kBounceSpeed = engine::physics::ToPixels(1000.0f * 0.02f);

bool Fallen(const std::string& hp) { return hp == "0" || hp == "-1"; }

// The floor being fought: its ball's power and its boss's full HP, or why there is none.
struct Floor {
  std::string attack;
  std::string bossHp;
};
base::Expected<Floor> FloorOf(const core::PlayerPrefsManager& prefs) {
  const std::int32_t f = prefs.MaxGet_MuganTop();
  if (f < 1 || f > kFloors) {
    return base::Error{"floor " + std::to_string(f) + " is not one of the tower's"};
  }
  const auto column = static_cast<std::size_t>(f - 1);
  Floor floor{prefs.muganTopColl[0][column], prefs.muganTopColl[1][column]};
  if (floor.attack.empty() || floor.bossHp.empty()) {
    return base::Error{"the tower table has no floor " + std::to_string(f)};
  }
  return floor;
}

}  // namespace

void BulletManager::MuganShieldHit(engine::Node& shield) {
  hasHit_ = true;
  core::PlayerPrefsManager* prefs = Prefs();
  if (prefs->isMuGanTopEnd) return ReturnToPool(kEndedReturnDelay);
  if (shell::AudioManager* audio = field_->audio) audio->Mugan_Block();
  if (prefs->isGroggy) return ReturnToPool(kRefusedReturnDelay);

  ShakeNearest(shield);
  if (thisCollider) thisCollider->enabled = false;
  SetFlash(shield, kHitFlashAlpha);
  node().transform.localRotation = 180.0f;
  // Off the shield, away from it: the attack bounces back the way it came.
  const engine::Vec3 from = shield.WorldPosition();
  const engine::Vec3 at = node().WorldPosition();
  const float dx = at.x - from.x;
  const float dy = at.y - from.y;
  const float length = std::hypot(dx, dy);
  if (thisRigidbody && length > 0.0f) {
    thisRigidbody->velocity = {dx / length * kBounceSpeed, dy / length * kBounceSpeed};
  }
  StartRoutine(MuGanBossMan(&shield));
}

engine::Routine BulletManager::MuGanBossMan(engine::Node* tmpC) {
  const engine::NodeId shieldId = tmpC->id();
  co_await engine::Seconds{kFlashSeconds};
  if (engine::Node* shield = game().FindNode(shieldId)) SetFlash(*shield, 0.0f);
  HideBurst();
  ReturnToPool(kBlockedReturnDelay);
  // The floor may have ended while this ball bounced.
  if (!Prefs()->isMuGanTopEnd) BlockExchange();
}

void BulletManager::BlockExchange() {
  core::PlayerPrefsManager* prefs = Prefs();
  base::Expected<Floor> floor = FloorOf(*prefs);
  if (!floor) return Problem("tower block", floor.error());
  const std::string toughness = field_->wallet->GetMattzipForCul(prefs->Mat_Mattzip());
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return Problem("maximum HP", maxHp.error());
  base::Expected<std::string> d = dts.SubStringDouble(floor->attack, toughness);
  if (!d) return Problem("tower block", d.error());
  const bool tougher = *d == "-1";

  // Everything is worked out before anything is written.
  std::string hp = prefs->Mat_currentHP();
  base::Expected<std::string> boss = std::string();
  if (tougher) {
    // Tougher than the ball: the boss loses its own attack, the character nothing.
    boss = dts.SubStringDouble(prefs->bossHP, floor->attack);
  } else {
    base::Expected<std::string> left = dts.SubStringDouble(hp, *d);
    if (!left) return Problem("current HP", left.error());
    hp = Fallen(*left) ? std::string("0") : *left;
    boss = dts.SubStringDouble(prefs->bossHP, toughness);
  }
  if (!boss) return Problem("boss HP", boss.error());
  base::Expected<double> bossLeft = dts.PanByulGi(*boss);
  if (!bossLeft) return Problem("boss HP", bossLeft.error());
  base::Expected<double> bossFull = dts.PanByulGi(floor->bossHp);
  if (!bossFull) return Problem("boss HP", bossFull.error());

  if (!tougher) {
    prefs->set_Mat_currentHP(hp);
    ShowHP(Mugan_HP, hp, *maxHp);
  }
  prefs->bossHP = *boss;
  engine::SetFill(Boss_HP, *bossFull > 0.0 ? static_cast<float>(*bossLeft / *bossFull) : 0.0f);
  if (Fallen(hp)) return MuganFall();
  if (!Fallen(*boss)) return;
  engine::SetFill(Boss_HP, 0.0f);
  prefs->isMuGanTopEnd = true;
  if (field_->MUGANNOTOPManager) {
    field_->MUGANNOTOPManager->ClearMuGanTop();
  } else {
    engine::LogError("BulletManager: no \"MUGANNOTOPManager\" to clear the floor");
  }
}

void BulletManager::MuganBodyHit(engine::Node& volume) {
  hasHit_ = true;
  core::PlayerPrefsManager* prefs = Prefs();
  if (prefs->isMuGanTopEnd) return ReturnToPool(kEndedReturnDelay);
  if (shell::AudioManager* audio = field_->audio) audio->Mugan_Hit();
  StopWhereItHit();
  HitEffects(volume);
  StartRoutine(MuGanMan(&volume));
}

engine::Routine BulletManager::MuGanMan(engine::Node* tmpC) {
  const engine::NodeId volumeId = tmpC->id();
  Mugan_HP_Calculate(*tmpC);
  co_await engine::Seconds{kFlashSeconds};
  if (engine::Node* volume = game().FindNode(volumeId)) SetFlash(*volume, 0.0f);
  ShowChild(1, false);
  ReturnToPool(kBodyReturnDelay);
}

void BulletManager::Mugan_HP_Calculate(engine::Node& /*tmpC*/) {
  core::PlayerPrefsManager* prefs = Prefs();
  base::Expected<Floor> floor = FloorOf(*prefs);
  if (!floor) return Problem("tower hit", floor.error());
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return Problem("maximum HP", maxHp.error());
  // A ball let through ignores toughness.
  base::Expected<std::string> left = dts.SubStringDouble(prefs->Mat_currentHP(), floor->attack);
  if (!left) return Problem("current HP", left.error());
  const std::string hp = Fallen(*left) ? std::string("0") : *left;
  prefs->set_Mat_currentHP(hp);
  ShowHP(Mugan_HP, hp, *maxHp);
  if (Fallen(hp)) MuganFall();
}

void BulletManager::MuganFall() {
  core::PlayerPrefsManager* prefs = Prefs();
  prefs->isMuGanTopEnd = true;
  if (!prefs->isSecondChan) {
    if (field_->popUps) field_->popUps->ShowMuganCountinue();
    return;
  }
  if (field_->MUGANNOTOPManager) {
    field_->MUGANNOTOPManager->EndBtnClicked();
  } else {
    engine::LogError("BulletManager: no \"MUGANNOTOPManager\" to end the climb");
  }
}

}  // namespace training
