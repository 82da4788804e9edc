#pragma once

#include <cstdint>
#include <string>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Routine.h"

namespace core {
class PlayerPrefsManager;
}

namespace training {
class HomeField;
}

namespace training {

// The behaviour of every dropped object: coins, lucky boxes and rice bowls. Throws the drop
// up, lets it fall to a floor height, and then, for a coin, pays its gold and flies it to
// the gold counter; a lucky box lies on the ground until tapped or expired; a rice bowl just
// goes back to its pool. A lucky-box template has exactly one child, coins and bowls have
// another number of children; every template has a physics body.
class CoinManager : public engine::Behaviour {
 public:
  static constexpr float kThrowSpread = 3.5f;  // world units, either side
  static constexpr float kThrowUp = 20.0f;     // world units
  static constexpr double kBapLife = 1.5;      // seconds
  static constexpr double kBoxLife = 10.0;     // seconds on the ground
  static constexpr double kCoinRest = 1.0;     // seconds on the ground before paying
  static constexpr float kFlightZ = 7.0f;
  static constexpr int kStuckCoins = 5000;      // coins lost to rounding before a catch-up
  static constexpr double kBoxFactor = 20.0;    // lucky box paid at once
  static constexpr double kTripleFactor = 6.0;  // while the gold x3 booster runs
  static constexpr double kCoinFactor = 2.0;

  bool isBanjun = false;
  engine::RoutineHandle boxRoutine;
  engine::RoutineHandle moveRoutine;
  engine::Vec3 CoinPos;
  core::DoubleToStringNum dts;

  // Throws the drop; a lucky box then lies on the ground (or, with a VIP code and auto attack
  // on, pays at once), anything else is a coin that pays.
  void CoinInit(bool _isCritic);
  // Throws a rice bowl and takes it back 1.5 s later.
  void BAPInit();
  // Removes a lying lucky box; nothing when its routine has already ended.
  void BoxDelete();

  // The gold one coin pays before the stuck-gold catch-up, as a whole number ("f0"). A stored
  // amount that is no number is returned as the error and nothing is paid.
  base::Expected<std::string> CoinAmount(bool _isCritic, bool boxPaidAtOnce);
  // Adds one coin's amount to "gold" (with the stuck-gold catch-up) and shows the gain over
  // the counter. Returns the amount paid.
  base::Expected<std::string> PayGold(bool _isCritic, bool boxPaidAtOnce);

  bool isLuckyBox() const;

 private:
  void Throw();
  void DestroyBAP();
  void DestroyBox();
  void DestroyCoin(bool _isCritic);
  engine::Routine BoxRoutine();
  engine::Routine CoinRoutine(bool _isCritic);
  void StopBody();
  engine::Node* Marker() const;
  void ReturnToPool();
  // The home field of this copy's scene, found once; null outside the main scene.
  HomeField* Field();
  core::PlayerPrefsManager* Prefs();

  HomeField* field_ = nullptr;

  // The template's gravity, read before the first throw changes it; every throw restores it.
  float gravityScale_ = 1.0f;
  bool gravityKnown_ = false;
};

}  // namespace training
