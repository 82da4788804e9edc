#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace platform {
class AdsKit;
}
namespace shell {
class PopUpObjectManager;
class VIPManager;
}  // namespace shell
namespace training {
class Booster_Body;
class Booster_Power;
class RandomBoxOpen;
}  // namespace training

namespace flow {

struct ShopNeighbours {
  core::PlayerPrefsManager& prefs;
  platform::AdsKit* ads = nullptr;  // null: the store's products cannot be bought
  shell::PopUpObjectManager* popUps = nullptr;
  core::UserWallet* wallet = nullptr;
  engine::Node* overlay = nullptr;         // the wait overlay "IN_APP"
  engine::Node* homeBackground = nullptr;  // the home screen's background picture
  training::RandomBoxOpen* boxOpen = nullptr;
  // The training loop's gold x3 and toughness x3, which the shop sells; null (a game without
  // a clock has no boosters): not sold.
  training::Booster_Power* goldBooster = nullptr;
  training::Booster_Body* toughnessBooster = nullptr;
};

// The shop with its window and home-menu button (shell/ShopScene.h) on the home screen's
// layer, and the store's purchase manager "IAPManager" under canvas, where no view hides it
// while a purchase runs; wired together. Returns the VIP manager, which the start-up hands
// over to.
base::Expected<shell::VIPManager*> AddShop(engine::Node& canvas, engine::Node& homeScreen,
                                           const ShopNeighbours& outside);

}  // namespace flow
