// The hit of a Defence trial: the next weapon thrown at the body ("Defence") costs its damage,
// less toughness, and at 0 HP the body falls and Defence learns it through "DefendTrigger".
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "shell/AudioManager.h"
#include "training/BulletManager.h"
#include "training/HomeField.h"
#include "training/ModeCalls.h"

namespace training {

namespace {

constexpr double kDefenceReturnDelay = 2.0;
constexpr double kFlashSeconds = 0.05;
// Each "Arti_DefencePer" level lowers the damage by a thousandth.
constexpr double kArtifactStep = 0.001;

}  // namespace

void BulletManager::DefenceHit(engine::Node& volume) {
  hasHit_ = true;
  if (shell::AudioManager* audio = field_->audio) audio->Btn_hit();
  StopWhereItHit();
  HitEffects(volume);
  StartRoutine(DefenMan(&volume));
  spinning.Stop();
}

engine::Routine BulletManager::DefenMan(engine::Node* tmpC) {
  const engine::NodeId volumeId = tmpC->id();
  Defence_HP_Calculate(*tmpC);
  co_await engine::Seconds{kFlashSeconds};
  if (engine::Node* volume = game().FindNode(volumeId)) SetFlash(*volume, 0.0f);
  HideBurst();
  ReturnToPool(kDefenceReturnDelay);
}

void BulletManager::Defence_HP_Calculate(engine::Node& tmpC) {
  core::PlayerPrefsManager* prefs = Prefs();
  // Only a running trial hurts: a throw landing after its end costs nothing.
  if (!prefs || !field_->denfenceMode || !field_->denfenceMode->TrialRunning()) return;
  core::UserWallet* wallet = field_->wallet;
  if (!wallet) return engine::LogError("BulletManager: no UserWallet for the Defence HP");

  // The equipped weapon's entry holds the damage of the weapon after it, the one attacking.
  const std::int32_t index = prefs->PunchIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= prefs->megaDamColl.size() ||
      prefs->megaDamColl[static_cast<std::size_t>(index)].empty()) {
    return Problem("Defence damage",
                   base::Error{"the damage table has no entry for weapon " + std::to_string(index)});
  }
  base::Expected<double> damage =
      dts.PanByulGi(prefs->megaDamColl[static_cast<std::size_t>(index)]);
  if (!damage) return Problem("Defence damage", damage.error());
  const std::string a =
      core::FormatF0(*damage * (1.0 - prefs->Arti_DefencePer() * kArtifactStep));
  const std::string toughness = wallet->GetMattzipForCul(prefs->Mat_Mattzip());
  base::Expected<std::string> less = dts.SubStringDouble(a, toughness);
  if (!less) return Problem("Defence damage", less.error());
  const std::string d = *less == "-1" ? std::string("0") : *less;

  base::Expected<std::string> maxHp = prefs->Mat_MaxHP();
  if (!maxHp) return Problem("maximum HP", maxHp.error());
  base::Expected<std::string> left = dts.SubStringDouble(prefs->Mat_currentHP(), d);
  if (!left) return Problem("current HP", left.error());
  if (*left != "0" && *left != "-1") {
    prefs->set_Mat_currentHP(*left);
    return ShowHP(DefHP_Bar, *left, *maxHp);
  }
  prefs->set_Mat_currentHP("0");
  ShowHP(DefHP_Bar, "0", *maxHp);
  SetFlash(tmpC, 0.0f);
  HideBurst();
  if (engine::Node* body = tmpC.parent()) {
    if (auto* image = body->GetComponent<engine::Image>()) image->enabled = false;
    if (auto* animator = body->GetComponent<engine::Animator>()) {
      if (base::Status played = animator->Play("Groggy"); !played) {
        Problem("Defence knock-out pose", played.error());
      }
    }
  }
  prefs->set_DefendTrigger(1);
}

}  // namespace training
