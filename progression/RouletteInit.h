#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "core/Purse.h"
#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace engine {
class Node;
}
namespace shell {
class PopUpObjectManager;
}
namespace training {
class Booster_Spin;
}

namespace progression {

// The roulette: a free spin whenever the three-hour cool-down allows. The wheel turns towards
// smaller angles, fast at first and 4 % slower every fixed step; where it rests decides the
// prize, which the prize pop-up offers to double for an ad. Its behaviour sits on a node of its
// own, so a spin goes on and pays when the wheel's window is closed meanwhile.
class RouletteInit : public engine::Behaviour {
 public:
  static constexpr float kSlowDown = 0.96f;
  static constexpr float kStopBelow = 0.01f;
  static constexpr float kSpeedLeast = 1.01f;
  static constexpr float kSpeedMost = 3.0f;

  // A sector of the wheel: its angles (from `from`, up to but not including `to`, in degrees
  // of the wheel's rotation) and its prize. Gold pays the attack power times `amount`.
  struct Sector {
    float from;
    float to;
    core::Currency currency;
    double amount;
    std::string_view text;     // the prize's message; empty for gold, which says its amount
    std::string_view doubled;  // after the ad
  };
  static constexpr int kSectorCount = 10;
  static const std::array<Sector, kSectorCount>& Sectors();
  // The sector of a rotation of the wheel, any number of turns either way.
  static int SectorAt(float rotation);

  // Everything must outlive the roulette.
  RouletteInit(core::PlayerPrefsManager& prefs, training::Booster_Spin& spin,
               shell::PopUpObjectManager& popUps, const core::UserWallet& wallet,
               core::RewardedAd::Neighbours ads)
      : bspin(&spin), prefs_(prefs), popUps_(popUps), wallet_(wallet), ad_(*this, ads) {}

  core::DoubleToStringNum dts;
  training::Booster_Spin* bspin;
  float rotSpeed = 100.0f;
  engine::Node* rouletteBoard = nullptr;  // the wheel; its grandparent is the wheel's window
  bool isSpinning = false;
  engine::Node* _Cover = nullptr;  // over the spin button while a spin runs or cools down
  engine::Node* IN_APP = nullptr;  // the wait overlay while the ad runs
  int tmpIndex = 0;                // the last prize
  std::string tmpContent;          // its doubled text

  // Keeps the spin button's cover while the window is open.
  void Update() override;

  // The spin button: refused while a spin runs or the cool-down does.
  base::Status RollStart();
  // The prize pop-up's double button.
  void RuelletAds();
  void HideRoulTransform();
  void OpenPopUP();
  // Pays the sector the wheel rests on and shows the prize.
  base::Status ShowRulletReword();

  engine::Routine TransRoll();

 private:
  // The doubling, paid once by the pop-up; true when it paid.
  bool YouGoSOAds();
  void ShowCover();

  core::PlayerPrefsManager& prefs_;
  shell::PopUpObjectManager& popUps_;
  const core::UserWallet& wallet_;
  core::RewardedAd ad_;
};

}  // namespace progression
