#pragma once

#include <string>
#include <string_view>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
}
namespace shell {
class CameraShaker;
}

namespace training {
class CoinManager;
class HomeField;
}  // namespace training

namespace training {

// The label a bar shows its numbers in: its first child carrying one.
engine::TextLabel* BarText(engine::Node* bar);

// The behaviour of every thrown object (the weapons, the tower boss's attack, the duel's
// punches): launches it with a tilt, a size, a spin and an impulse, and when it enters a
// tagged volume decides what the hit means. Copies are pooled, so every launch resets what
// the flight relies on.
class BulletManager : public engine::Behaviour {
 public:
  static constexpr float kBulletSpeed = 30.0f;
  static constexpr float kSpinStep = 20.0f;  // degrees per fixed step
  static constexpr double kRefusedReturnDelay = 0.1;
  static constexpr double kHitReturnDelay = 1.5;
  static constexpr float kHitFlashAlpha = 0.5019608f;
  static constexpr int kSkillHits = 1000;

  float bulletSpeed = kBulletSpeed;
  bool isFristbullet = false;
  engine::PhysicsBody* thisRigidbody = nullptr;   // scene content of the template
  engine::TriggerVolume* thisCollider = nullptr;  // scene content of the template
  bool isBap = false;  // a thrown food item, removed on reaching the body
  engine::RoutineHandle spinning;
  std::string tmp;
  std::string tmp2;
  engine::Node* coin = nullptr;    // the drop of the last hit
  engine::Node* LucBox = nullptr;  // the lucky box of the last hit
  core::DoubleToStringNum dts;
  engine::Node* HP_Bar = nullptr;  // its child text shows current "/" maximum
  engine::Node* MattzipGauge = nullptr;
  engine::Node* SkillGauge = nullptr;
  engine::Node* BreadBtn = nullptr;  // kept, not used
  engine::Node* DefHP_Bar = nullptr;
  engine::Node* Mugan_HP = nullptr;
  engine::Node* Boss_HP = nullptr;
  float maxMat = 0.0f;
  float intMattzip = 0.0f;
  float resultMattHead = 0.0f;
  std::string playerDPS;
  std::string playerMattzip;

  void Awake() override;

  // Left-hand throw.
  void BulletInit();
  // Right-hand throw, the mirror image flying the other way.
  void BulletInit0();
  // A thrown food item: no damage when it reaches the body.
  void BapInit();
  void SetFillHP(engine::Node* hp, engine::Node* matt, engine::Node* skill, engine::Node* bbang);
  void SetDefenceBar(engine::Node* hp);
  void SetMuganBar(engine::Node* hp, engine::Node* boop);

  void OnTriggerEnter(engine::Node& other) override;

  // True from a home hit until the next launch: one flight hits once.
  bool hasHit() const { return hasHit_; }

 private:
  void Launch(bool mirrored);
  engine::Routine Spin(float step);
  void ShowChild(std::size_t index, bool shown);
  void HideThirdImage();
  void SetFlash(engine::Node& volume, float alpha);
  void ShakeCameras(engine::Node& volume);
  // The shaker on the volume or its nearest ancestor that has one, shaken; null when none.
  shell::CameraShaker* ShakeNearest(engine::Node& volume);
  void ReturnToPool(double delaySeconds);
  // The object stays where it hit: no flight, no further hits.
  void StopWhereItHit();
  // A drop (coin, rice bowl) of the template taken where the object is, kept in `coin`; null,
  // with a logged problem, when the pool or the template fails.
  CoinManager* TakeDrop(std::string_view templateName);

  // Shared by the hits: the shakes, the burst and the flash of a hit; the burst images hidden
  // again; the HP a bar shows after a hit (current "/" maximum in unit letters, and its fill).
  void HitEffects(engine::Node& volume);
  void HideBurst();
  void ShowHP(engine::Node* bar, std::string_view current, std::string_view maxHp);

  void HomeHit(engine::Node& volume);
  engine::Routine WitheMan(engine::Node* tmpC, bool _isCritic);
  void HP_Calculate(engine::Node& tmpC, bool _isCritic);
  void GroggyModeOn(engine::Node& tmpC);
  void DropTheLuckyBox();
  // True when the gauge filled and toughness grew.
  bool Mat_100_Count(bool _isCritic);
  void Skill_500_Count(engine::Node& tmpC);

  // Defence (training/BulletManagerDefence.cpp).
  void DefenceHit(engine::Node& volume);
  engine::Routine DefenMan(engine::Node* tmpC);
  void Defence_HP_Calculate(engine::Node& tmpC);
  // The tower (training/BulletManagerTower.cpp): a ball blocked by a shield, and one that
  // reaches the body.
  void MuganShieldHit(engine::Node& shield);
  engine::Routine MuGanBossMan(engine::Node* tmpC);
  // The blocked ball's trade: the character's HP against the boss's.
  void BlockExchange();
  void MuganBodyHit(engine::Node& volume);
  engine::Routine MuGanMan(engine::Node* tmpC);
  void Mugan_HP_Calculate(engine::Node& tmpC);
  // The character's HP ran out in the tower: the continue offer, or the end after it.
  void MuganFall();
  // The duel (training/BulletManagerPvp.cpp): effects only, the duel counts its own hits.
  void PvpHit(engine::Node& volume);
  engine::Routine PVPPVP(engine::Node* tmpC);
  // The endurance run's hit (BulletManagerInfinity.cpp).
  void InfinitiHit(engine::Node& volume);
  void Infini_HP_Calculate(engine::Node& tmpC);

  // The home field of this copy's scene, found once; null outside the main scene.
  HomeField* Field();
  core::PlayerPrefsManager* Prefs();
  void Problem(std::string_view what, const base::Error& error);

  HomeField* field_ = nullptr;
  bool hasHit_ = false;
  bool mirrored_ = false;
};

}  // namespace training
