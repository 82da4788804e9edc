#pragma once

#include <cstddef>
#include <vector>

#include "engine/SceneSingleton.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
}

namespace shell {

// Shows which of the store's permanent packages the player owns: each owned package's buy
// button carries its sold marker and takes no taps, and the ad buttons carry the ad-free
// badge while the no-ads package is owned. It reads the "VIP" code (core/VipCode.h).
class VIPManager : public engine::SceneSingleton<VIPManager> {
 public:
  // The slots of inAppItems: the four packages, then the four bundles.
  enum Slot : std::size_t {
    kAutoAttack = 0,
    kNoAds = 1,
    kToughnessBuff = 2,
    kGoldBuff = 3,
    kAllIn = 4,
    kAutoNoAds = 5,
    kAutoBuffs = 6,
    kNoAdsBuffs = 7,
  };
  static constexpr std::size_t kSlots = 8;

  // The save must outlive the manager.
  explicit VIPManager(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  // Scene content, wired by the builder.
  std::vector<engine::Node*> AdsIcons;  // the ad-free badges on the ad buttons
  // One sold marker per slot; the marker's parent is the package's buy button.
  std::vector<engine::Node*> inAppItems;

  // Marks what the code owns (code 0 clears every mark; a code that is no package code
  // changes none), then AdsIconsInit. At start-up and after every store purchase.
  void VIPINIT();
  // Shows the ad-free badges for a code with the no-ads package, else hides them.
  void AdsIconsInit();

 private:
  void Mark(std::size_t slot, bool sold);

  core::PlayerPrefsManager& prefs_;
};

}  // namespace shell
