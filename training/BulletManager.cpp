/*
 * Carries a thrown object from launch through its hit and back to the pool. Launch and BapInit
 * reset a reused object and push it off; OnTriggerEnter then picks the handler by the volume's
 * tag. On the home body, HomeHit stops the object and starts WitheMan, which drops a coin, takes
 * HP and advances the toughness and skill gauges before the object goes back. The prefs hold the
 * HP, the counters and the isGroggy flag that the objects share. field_ is filled on first use, so
 * Prefs must succeed before a handler uses it.
 */
#include "training/BulletManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "engine/physics/Units.h"
#include "shell/AudioManager.h"
#include "shell/CameraShaker.h"
#include "training/BodyScene.h"
#include "training/CoinManager.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"
#include "training/ThrownItems.h"

namespace training {

namespace {

constexpr float kPi = 3.14159265358979f;
// The fists and the tower attack fly straight; everything else tumbles.
constexpr std::array<std::string_view, 5> kNoSpin{"PunchPrefab 0", "PunchPrefab 1", "PunchPrefab 2",
                                                  "PunchPrefab 3", "ArmBall"};

using engine::SetFill;

// A float written by the combat getters ("12.500"); anything else is an error.
base::Expected<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed: "12.5x" stops at the x and is refused instead of being read
  // as 12.5.
  if (ec != std::errc{} || end != text.data() + text.size()) {
    return base::Error{"\"" + std::string(text) + "\" is no number"};
  }
  return value;
}

}  // namespace

engine::TextLabel* BarText(engine::Node* bar) {
  if (!bar) return nullptr;
  // The search starts at the children, so a label on the bar itself is not considered, and the
  // first match in child order wins.
  for (std::size_t i = 0; i < bar->childCount(); ++i) {
    if (engine::Node* found = bar->GetChild(i)->FindWithComponent<engine::TextLabel>()) {
      return found->GetComponent<engine::TextLabel>();
    }
  }
  return nullptr;
}

HomeField* BulletManager::Field() {
  // A failed lookup is not remembered, so the next call tries again.
  if (!field_) field_ = HomeField::Of(*this);
  return field_;
}

core::PlayerPrefsManager* BulletManager::Prefs() {
  HomeField* field = Field();
  return field ? field->prefs : nullptr;
}

void BulletManager::Problem(std::string_view what, const base::Error& error) {
  (void)engine::Reported("BulletManager " + node().name() + ": " + std::string(what), error);
}

void BulletManager::Awake() {
  if (!thisRigidbody) thisRigidbody = node().GetComponent<engine::PhysicsBody>();
  if (!thisCollider) thisCollider = node().GetComponent<engine::TriggerVolume>();
}

void BulletManager::ShowChild(std::size_t index, bool shown) {
  if (engine::Node* child = node().GetChild(index)) child->SetActive(shown);
}

void BulletManager::HideThirdImage() {
  // Only objects with exactly three children have this extra image hidden; with another count
  // nothing is touched.
  if (node().childCount() == 3) ShowChild(2, false);
}

// Colours the first image found under the volume and stops, so further images keep their alpha. An
// alpha of 0 ends the flash.
void BulletManager::SetFlash(engine::Node& volume, float alpha) {
  for (std::size_t i = 0; i < volume.childCount(); ++i) {
    if (engine::Node* found = volume.GetChild(i)->FindWithComponent<engine::Image>()) {
      found->GetComponent<engine::Image>()->colour = {1.0f, 1.0f, 1.0f, alpha};
      return;
    }
  }
}

shell::CameraShaker* BulletManager::ShakeNearest(engine::Node& volume) {
  shell::CameraShaker* own = nullptr;
  // The walk starts at the volume itself and goes up until a shaker turns up, so the closest one
  // wins.
  for (engine::Node* at = &volume; at && !own; at = at->parent()) {
    own = at->GetBehaviour<shell::CameraShaker>();
  }
  if (own) own->Shake();
  return own;
}

void BulletManager::ShakeCameras(engine::Node& volume) {
  shell::CameraShaker* own = ShakeNearest(volume);
  engine::Node* grandparent = volume.parent() ? volume.parent()->parent() : nullptr;
  engine::Node* first = grandparent ? grandparent->GetChild(0) : nullptr;
  auto* other = first ? first->GetBehaviour<shell::CameraShaker>() : nullptr;
  // Both searches can end at the same shaker; the comparison keeps it from being shaken twice.
  if (other && other != own) other->Shake();
}

// A kinematic body with no velocity stays at the point of impact, and with its collider off it
// meets no further volume until the next launch turns both back.
void BulletManager::StopWhereItHit() {
  if (thisRigidbody) {
    thisRigidbody->kinematic = true;
    thisRigidbody->velocity = {};
    thisRigidbody->angularVelocity = 0.0f;
  }
  if (thisCollider) thisCollider->enabled = false;
}

void BulletManager::HitEffects(engine::Node& volume) {
  ShakeCameras(volume);
  ShowChild(0, false);
  ShowChild(1, true);
  SetFlash(volume, kHitFlashAlpha);
}

void BulletManager::HideBurst() {
  ShowChild(1, false);
  HideThirdImage();
}

void BulletManager::ShowHP(engine::Node* bar, std::string_view current, std::string_view maxHp) {
  core::UserWallet* wallet = field_ ? field_->wallet : nullptr;
  if (!wallet) return engine::LogError("BulletManager: no UserWallet for the HP text");
  // Both texts are parsed before the bar is touched, so an unreadable one leaves the old display
  // standing.
  base::Expected<double> now = dts.PanByulGi(current);
  if (!now) return Problem("HP bar", now.error());
  base::Expected<double> most = dts.PanByulGi(maxHp);
  if (!most) return Problem("HP bar", most.error());
  const double left = *now > 0.0 ? *now : 0.0;
  if (engine::TextLabel* text = BarText(bar)) {
    text->text = (left > 0.0 ? wallet->SeetheNatural(left) : std::string("0")) + "/" +
                 wallet->SeetheNatural(*most);
  }
  // A maximum of 0 (a save that holds no HP) shows an empty bar, not a division by zero.
  SetFill(bar, *most > 0.0 ? static_cast<float>(left / *most) : 0.0f);
}

CoinManager* BulletManager::TakeDrop(std::string_view templateName) {
  // Cleared first so that a failed take leaves no coin of an earlier hit for DropTheLuckyBox to
  // place its box at.
  coin = nullptr;
  base::Expected<engine::Node*> taken =
      game().pool()->Take(templateName, node().WorldPosition(), node().WorldRotation());
  if (!taken) {
    Problem(templateName, taken.error());
    return nullptr;
  }
  coin = *taken;
  auto* drop = coin->GetBehaviour<CoinManager>();
  if (!drop) {
    Problem(templateName,
            base::Error{"template \"" + std::string(templateName) + "\" has no CoinManager"});
  }
  return drop;
}

void BulletManager::ReturnToPool(double delaySeconds) {
  engine::ObjectPool* pool = game().pool();
  if (!pool) return;
  if (base::Status back = pool->Return(node(), delaySeconds); !back) {
    Problem("return to pool", back.error());
  }
}

void BulletManager::Launch(bool mirrored) {
  ShowChild(0, true);
  ShowChild(1, false);
  HideThirdImage();
  // A reused object can still be kinematic from its last hit. Velocity, spin and impulses still
  // queued are dropped, since they would add to the new launch.
  if (thisRigidbody) {
    thisRigidbody->kinematic = false;
    thisRigidbody->velocity = {};
    thisRigidbody->angularVelocity = 0.0f;
    (void)thisRigidbody->TakeImpulses();
  }
  if (thisCollider) thisCollider->enabled = true;
  hasHit_ = false;
  mirrored_ = mirrored;

  engine::Random& random = game().random();
  // Reseeds the game's generator from the clock in hundredths of a second (12.345 s gives 1234),
  // so mirrored launches in the same hundredth share their angle and scale.
  if (mirrored) random.InitState(static_cast<std::uint32_t>(game().time() * 100.0));
  const float t = random.Range(-8.0f, 8.0f);
  node().transform.localRotation = t;
  const float s = random.Range(0.7f, 1.5f);
  // The negative x scale flips the picture to suit the opposite direction of flight.
  node().transform.localScale = {mirrored ? -s : s, s};

  // The old routine has to end first, or two of them would turn the same image.
  spinning.Stop();
  spinning = StartRoutine(Spin(mirrored ? kSpinStep : -kSpinStep));

  bulletSpeed = kBulletSpeed;
  if (node().name() == kTowerAttackTemplate) {
    // The tower attack grows with the highest floor reached.
    const core::PlayerPrefsManager* prefs = Prefs();
    const float floor = prefs ? static_cast<float>(prefs->MaxGet_MuganTop()) : 1.0f;
    // Floor 50 gives 50 * 0.1 + 15 = 20 metres a second. Without prefs, floor 1 is assumed.
    bulletSpeed = floor * 0.1f + 15.0f;
  }
  const float radians = t * kPi / 180.0f;
  // Only the horizontal part changes sign, so a mirrored object keeps the vertical part its angle
  // gives but travels the other way.
  const float direction = mirrored ? -1.0f : 1.0f;
  if (thisRigidbody) {
    // The speed is in metres a second, the world in pixels.
    const float speed = engine::physics::ToPixels(bulletSpeed);
    thisRigidbody->AddImpulse({direction * std::cos(radians) * speed, std::sin(radians) * speed});
  }
}

void BulletManager::BulletInit() { Launch(false); }

void BulletManager::BulletInit0() { Launch(true); }

engine::Routine BulletManager::Spin(float step) {
  // The name must match exactly; for these the routine ends before it turns anything.
  if (std::find(kNoSpin.begin(), kNoSpin.end(), node().name()) != kNoSpin.end()) co_return;
  bulletSpeed = kBulletSpeed;
  float angle = 0.0f;
  for (;;) {
    if (engine::Node* image = node().GetChild(0)) image->SetWorldRotation(angle);
    // The remainder keeps the angle within one turn, so it loses no precision on a long flight.
    angle = std::fmod(angle + step, 360.0f);
    co_await engine::NextFixedStep{};
  }
}

// Makes the same reset as Launch, followed by a fixed push. isBap makes HomeHit send the object
// back without damage or a coin.
void BulletManager::BapInit() {
  isBap = true;
  hasHit_ = false;
  ShowChild(0, true);
  ShowChild(1, false);
  HideThirdImage();
  if (thisRigidbody) {
    thisRigidbody->kinematic = false;
    thisRigidbody->velocity = {};
    thisRigidbody->angularVelocity = 0.0f;
    (void)thisRigidbody->TakeImpulses();
  }
  if (thisCollider) thisCollider->enabled = true;
  node().transform.localRotation = 0.0f;
  const float s = game().random().Range(0.8f, 1.3f);
  node().transform.localScale = {s, s};
  if (thisRigidbody) {
    thisRigidbody->AddImpulse(
        {engine::physics::ToPixels(-10.0f), engine::physics::ToPixels(25.0f)});
  }
}

void BulletManager::SetFillHP(engine::Node* hp, engine::Node* matt, engine::Node* skill,
                              engine::Node* bbang) {
  HP_Bar = hp;
  MattzipGauge = matt;
  SkillGauge = skill;
  BreadBtn = bbang;
}

void BulletManager::SetDefenceBar(engine::Node* hp) { DefHP_Bar = hp; }

void BulletManager::SetMuganBar(engine::Node* hp, engine::Node* boop) {
  Mugan_HP = hp;
  Boss_HP = boop;
}

void BulletManager::OnTriggerEnter(engine::Node& other) {
  // One flight resolves one hit: an object resting where it hit never pays again.
  if (hasHit_) return;
  // This call also fills field_, which the handlers below then use without testing it.
  const core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return;
  if (other.CompareTag("Player") && !prefs->isInfinity) return HomeHit(other);
  if (other.CompareTag("infiniti")) return InfinitiHit(other);
  if (other.CompareTag("Defence")) return DefenceHit(other);
  if (other.CompareTag("MuganShiled")) return MuganShieldHit(other);
  if (other.CompareTag("Mugan_Body")) return MuganBodyHit(other);
  if (other.CompareTag("PVP_Body")) return PvpHit(other);
}

void BulletManager::HomeHit(engine::Node& volume) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (shell::AudioManager* audio = field_->audio) audio->Btn_hit();
  // Set before the early returns, so a refused object waiting for the pool cannot hit again.
  hasHit_ = true;
  if (isBap) {
    ReturnToPool(kRefusedReturnDelay);
    isBap = false;
    return;
  }
  // A body already knocked out or healing takes no damage and pays no coin.
  if (prefs->isGroggy) {
    ReturnToPool(kRefusedReturnDelay);
    return;
  }
  StopWhereItHit();
  ShakeCameras(volume);
  ShowChild(0, false);
  SetFlash(volume, kHitFlashAlpha);

  const float r = game().random().Range(0.0f, 100.0f);
  // An unreadable chance is reported and the hit goes on as a normal one.
  bool critical = false;
  if (base::Expected<std::string> chance = prefs->Critical_Per(); !chance) {
    Problem("critical chance", chance.error());
  } else if (base::Expected<float> percent = ParseFloat(*chance); !percent) {
    Problem("critical chance", percent.error());
  } else {
    // With a chance of "12.500" a draw of 12.4 is critical and one of 12.5 is not.
    critical = r < *percent;
  }
  if (critical) {
    node().transform.localRotation = 0.0f;
    HideThirdImage();
  } else {
    ShowChild(1, true);
  }
  StartRoutine(WitheMan(&volume, critical));
  spinning.Stop();
}

engine::Routine BulletManager::WitheMan(engine::Node* tmpC, bool _isCritic) {
  // The id is kept because the volume may be gone after a wait; it is looked up again before its
  // flash is put out.
  const engine::NodeId volumeId = tmpC->id();
  // The coin comes first, as the lucky box later appears at its position.
  if (CoinManager* drop = TakeDrop(kCoinTemplate)) drop->CoinInit(_isCritic);
  HP_Calculate(*tmpC, _isCritic);
  const bool grew = Mat_100_Count(_isCritic);
  Skill_500_Count(*tmpC);
  if (grew && field_->wallet) (void)field_->wallet->ShowUserMatZip();
  co_await engine::Seconds{0.05};

  DropTheLuckyBox();
  if (engine::Node* volume = game().FindNode(volumeId)) SetFlash(*volume, 0.0f);
  ShowChild(1, false);
  co_await engine::Seconds{0.15};

  HideThirdImage();
  ReturnToPool(kHitReturnDelay);
}

void BulletManager::HP_Calculate(engine::Node& tmpC, bool _isCritic) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs || prefs->isHPsubing) return;
  // Marks the HP as being changed, so a second call returns until this one ends. Release clears
  // the mark on every return path, including the error ones.
  prefs->isHPsubing = true;
  struct Release {
    core::PlayerPrefsManager* prefs;
    ~Release() { prefs->isHPsubing = false; }
  } release{prefs};

  core::UserWallet* wallet = field_->wallet;
  if (!wallet) return engine::LogError("BulletManager: no UserWallet for the HP text");
  const std::string toughness = wallet->GetMattzipForCul(prefs->Mat_Mattzip());
  base::Expected<std::string> attack = prefs->PlayerDPS();
  if (!attack) return Problem("attack", attack.error());
  if (_isCritic) {
    attack = prefs->CriticalDPS();
    if (!attack) return Problem("critical attack", attack.error());
  }
  base::Expected<std::string> damage = dts.SubStringDouble(*attack, toughness);
  if (!damage) return Problem("damage", damage.error());
  // A result of "-1" is taken as no damage, so the HP stays as it is.
  const std::string d = *damage == "-1" ? std::string("0") : *damage;
  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return Problem("maximum HP", maxHp.error());
  base::Expected<double> maxValue = dts.PanByulGi(*maxHp);
  if (!maxValue) return Problem("maximum HP", maxValue.error());
  base::Expected<std::string> left = dts.SubStringDouble(prefs->Mat_currentHP(), d);
  if (!left) return Problem("current HP", left.error());

  engine::TextLabel* text = BarText(HP_Bar);
  // Both results mean that no HP is left; "0" is stored, so the save holds no "-1".
  if (*left == "0" || *left == "-1") {
    prefs->set_Mat_currentHP("0");
    if (text) text->text = "0/" + wallet->SeetheNatural(*maxValue);
    GroggyModeOn(tmpC);
  } else {
    base::Expected<double> current = dts.PanByulGi(*left);
    if (!current) return Problem("current HP", current.error());
    prefs->set_Mat_currentHP(*left);
    if (text) text->text = wallet->SeetheNatural(*current) + "/" + wallet->SeetheNatural(*maxValue);
  }
  base::Expected<double> fill = dts.DevideStringDouble(prefs->Mat_currentHP(), *maxHp);
  if (!fill) return Problem("HP bar", fill.error());
  SetFill(HP_Bar, static_cast<float>(*fill));
}

void BulletManager::GroggyModeOn(engine::Node& tmpC) {
  core::PlayerPrefsManager* prefs = Prefs();
  GroggyManager* groggy = field_->groggy;
  if (groggy) {
    groggy->GroggyModeImageLock(true);
  } else {
    engine::LogError("BulletManager: no \"GroggyManager\" to knock the body out");
  }
  SetFlash(tmpC, 0.0f);
  prefs->isGroggy = true;
  ShowChild(1, false);
  HideThirdImage();
  if (engine::Node* body = tmpC.parent()) {
    if (auto* image = body->GetComponent<engine::Image>()) image->enabled = false;
    if (auto* animator = body->GetComponent<engine::Animator>()) {
      if (base::Status played = animator->Play("Groggy"); !played) {
        Problem("knock-out pose", played.error());
      }
    }
  }
  if (groggy) groggy->BreadBtnTouch();
}

void BulletManager::DropTheLuckyBox() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return;
  const float r = game().random().Range(0.0f, 100.0f);
  // A LuckyProb of 5 drops a box for draws below 5, about one hit in twenty; 0 drops none.
  if (!(r < prefs->LuckyProb())) return;
  tmp2 = std::string(kLuckyBoxTemplate);
  // Without a coin the box appears where the object hit.
  const engine::Vec3 at = coin ? coin->WorldPosition() : node().WorldPosition();
  base::Expected<engine::Node*> taken = game().pool()->Take(tmp2, at, 0.0f);
  if (!taken) return Problem("lucky box", taken.error());
  LucBox = *taken;
  if (auto* drop = LucBox->GetBehaviour<CoinManager>()) {
    drop->CoinInit(false);
  } else {
    Problem("lucky box", base::Error{"template \"" + tmp2 + "\" has no CoinManager"});
  }
}

// Returns true only when the toughness grew, which is when the caller redraws the header. A count
// that reaches the goal but meets an unreadable attack stays saved, so the next hit tries again.
bool BulletManager::Mat_100_Count(bool _isCritic) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs || !prefs->isFristGameStart()) return false;
  // Read everything first: a save text that is no number changes nothing.
  const std::string toughnessText = prefs->Mat_Mattzip();
  base::Expected<double> toughness = dts.PanByulGi(toughnessText);
  if (!toughness) {
    Problem("toughness", toughness.error());
    return false;
  }
  // A hit counts 1, plus 1 for each of the two friends above level 0, so at most 3.
  const std::int64_t step = 1 + (prefs->Friend_01_MattzipPer_Lv() > 0 ? 1 : 0) +
                            (prefs->Friend_02_OffTimeUp_Lv() > 0 ? 1 : 0);
  // Added in 64 bits and capped, since a 32-bit sum would overflow at the top.
  const std::int64_t counted =
      std::min<std::int64_t>(std::int64_t{prefs->Mat_100()} + step, INT32_MAX);
  prefs->set_Mat_100(static_cast<std::int32_t>(counted));

  const float c = prefs->Cilcked_Cnt_MattZip();
  intMattzip = static_cast<float>(*toughness);
  resultMattHead = intMattzip * 0.00000001f;
  // Toughness 55000000 gives 0.55; with c = 10 that is 5.5, and 105 counts are needed. Toughness
  // 5000000 gives 0.05, which falls under the 0.1 limit and leaves the goal at 100.
  maxMat = resultMattHead <= 0.1f ? 0.0f : resultMattHead * c;
  // In double: a huge toughness makes the float infinite, which no integer holds.
  const double needed = std::floor(static_cast<double>(maxMat)) + 100.0;
  SetFill(MattzipGauge, static_cast<float>(static_cast<double>(counted) / needed));
  if (static_cast<double>(counted) < needed) return false;

  base::Expected<std::string> attack = prefs->PlayerDPS();
  if (attack && _isCritic) attack = prefs->CriticalDPS();
  if (!attack) {
    Problem("toughness gain", attack.error());
    return false;
  }
  base::Expected<double> a = dts.PanByulGi(*attack);
  if (!a) {
    Problem("toughness gain", a.error());
    return false;
  }
  playerDPS = *attack;
  playerMattzip = toughnessText;
  // Attack 2000, toughness 1000000 and pet level 0 give 1 + 2 + 1 = 4; pet level 10 adds 500 more.
  const float gain =
      1.0f + static_cast<float>(*a) * 0.001f +
      intMattzip * (static_cast<float>(prefs->Pet_Matt_Up_Lv()) * 0.005f * 0.01f + 0.000001f);
  prefs->set_Mat_Mattzip_Hit(prefs->Mat_Mattzip_Hit() + gain);
  // Counts beyond the goal are dropped, not carried over.
  prefs->set_Mat_100(0);
  SetFill(MattzipGauge, 0.0f);
  return true;
}

void BulletManager::Skill_500_Count(engine::Node& tmpC) {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) return;
  const std::int32_t hits = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{prefs->Mat_Skill_300()} + 1, INT32_MAX));
  prefs->set_Mat_Skill_300(hits);
  // A pet level beyond the gauge would leave no hits to fill it: it then fills every hit.
  const std::int32_t needed = std::max(1, kSkillHits - prefs->Pet_Buff_Lv());
  SetFill(SkillGauge, static_cast<float>(hits) / static_cast<float>(needed));
  // Below the goal the hit only moves the gauge; at the goal the body goes into its healing pose
  // and the count starts again.
  if (hits < needed) return;

  SetFlash(tmpC, 0.0f);
  prefs->isGroggy = true;  // taps are refused while it heals
  ShowChild(1, false);
  HideThirdImage();
  if (engine::Node* body = tmpC.parent()) {
    if (auto* image = body->GetComponent<engine::Image>()) image->enabled = false;
    if (auto* animator = body->GetComponent<engine::Animator>()) {
      animator->speed = 1.0f;
      if (base::Status played = animator->Play("Healling"); !played) {
        Problem("healing pose", played.error());
      }
    }
  }
  if (GroggyManager* groggy = field_->groggy) {
    groggy->HeallingOff();
  } else {
    engine::LogError("BulletManager: no \"GroggyManager\" to heal the body");
  }
  prefs->set_Mat_Skill_300(0);
  SetFill(SkillGauge, 0.0f);
}

}  // namespace training
