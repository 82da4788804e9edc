// The hit of a duel punch on the opponent's body ("PVP_Body"): the shakes, the burst and the
// flash only. The duel counts its own punches and works out their damage itself.
#include "core/PlayerPrefsManager.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "shell/AudioManager.h"
#include "training/BulletManager.h"
#include "training/HomeField.h"

namespace training {

namespace {

constexpr double kEndedReturnDelay = 0.05;
constexpr double kFlashSeconds = 0.05;
constexpr double kPvpReturnDelay = 1.0;

}  // namespace

void BulletManager::PvpHit(engine::Node& volume) {
  hasHit_ = true;
  // A punch landing after the duel ended only goes back to its pool.
  if (Prefs()->isPVPtoEnd) return ReturnToPool(kEndedReturnDelay);
  if (shell::AudioManager* audio = field_->audio) audio->Btn_hit();
  StopWhereItHit();
  HitEffects(volume);
  StartRoutine(PVPPVP(&volume));
}

engine::Routine BulletManager::PVPPVP(engine::Node* tmpC) {
  const engine::NodeId volumeId = tmpC->id();
  co_await engine::Seconds{kFlashSeconds};
  if (engine::Node* volume = game().FindNode(volumeId)) SetFlash(*volume, 0.0f);
  ShowChild(1, false);
  ReturnToPool(kPvpReturnDelay);
}

}  // namespace training
