#pragma once

#include "base/Expected.h"
#include "engine/SceneSingleton.h"

namespace core {
class GameClock;
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace engine {
class Behaviour;
class Node;
}  // namespace engine
namespace shell {
class AudioManager;
class PopUpObjectManager;
}  // namespace shell

namespace training {

class DefenceTrialCalls;
class GroggyManager;
class TowerFloorCalls;

// The neighbours of the home training loop: the managers of the main scene it works with and
// the places on screen its drops fly to. The loop's builder fills it once and checks it; the
// managers of the loop are handed it when they are built, and the pooled objects (thrown
// items, coins, boxes) look it up once, the first time they need it. One per main scene.
class HomeField : public engine::SceneSingleton<HomeField> {
 public:
  // The managers built before the loop.
  struct Neighbours {
    core::PlayerPrefsManager* prefs = nullptr;
    core::UserWallet* wallet = nullptr;
    shell::PopUpObjectManager* popUps = nullptr;
    shell::AudioManager* audio = nullptr;
    engine::Node* IN_APP = nullptr;
    // The boosters' clock and the interface layer their windows go on; without either the
    // loop has no boosters.
    core::GameClock* clock = nullptr;
    engine::Node* canvas = nullptr;

    // Names the neighbours that are missing (the sound may be); Ok when all are there.
    base::Status Check() const;
  };

  HomeField() = default;
  explicit HomeField(const Neighbours& n)
      : prefs(n.prefs), wallet(n.wallet), popUps(n.popUps), audio(n.audio), IN_APP(n.IN_APP) {}

  core::PlayerPrefsManager* prefs = nullptr;
  core::UserWallet* wallet = nullptr;
  shell::PopUpObjectManager* popUps = nullptr;
  shell::AudioManager* audio = nullptr;  // null: a build without sound
  engine::Node* IN_APP = nullptr;        // the wait overlay while an ad runs
  GroggyManager* groggy = nullptr;
  engine::Node* CoinPos = nullptr;  // beside the gold counter, where coins fly
  // The modes the hits report to, wired by their builders; null while a mode is not built.
  TowerFloorCalls* MUGANNOTOPManager = nullptr;
  DefenceTrialCalls* denfenceMode = nullptr;

  // Names everything a working loop lacks (the sound may be missing); Ok when complete.
  base::Status Check() const;

  // The field of the scene the user belongs to; null, with one logged error, when there is
  // none (a pooled object outside the main scene).
  static HomeField* Of(const engine::Behaviour& user);
};

}  // namespace training
