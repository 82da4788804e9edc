#pragma once

#include <functional>
#include <string_view>

#include "base/Expected.h"
#include "shell/ShopManager.h"

namespace engine {
class Node;
}
namespace core {
class PlayerMessages;
class PlayerPrefsManager;
class UserWallet;
}  // namespace core

namespace shell {

class BGChanger;
class GoldBoxHintManager;
class PopUpObjectManager;
class ShopWindow;
class VIPManager;

struct ShopSceneNeighbours {
  core::PlayerPrefsManager& prefs;
  core::UserWallet* wallet = nullptr;
  core::PlayerMessages* messages = nullptr;
  // The picture behind the home screen, where the equipped background shows; its parent
  // carries the background's decorations.
  engine::Node* homeBackground = nullptr;
  ShopManager::BoxOpening openBox;
  // The pop-ups, whose shop pop-up shows one package: null, the packages are not shown alone.
  PopUpObjectManager* popUps = nullptr;
  // The shop's time of the gold x3 and toughness x3 boosters; empty: they are not sold.
  ShopManager::BoosterGrant boosterPower = {};
  ShopManager::BoosterGrant boosterBody = {};
  // Starts the purchase of a product of the platform store.
  std::function<void(std::string_view product)> buyInStore;
};

struct ShopScene {
  ShopManager* shop = nullptr;
  BGChanger* backgrounds = nullptr;
  VIPManager* vip = nullptr;
  GoldBoxHintManager* hints = nullptr;
  ShopWindow* window = nullptr;
};

// Builds under canvas the shop's managers ("ShopManager", "BGChanger", "VIPManager",
// "GoldBoxHintManager"), its window "ShopWindow" (hidden) and the gold boxes' pop-up
// "GoldBoxHint", adds the window's opener "ShopBtn" to the home menu and the ad-free badges
// ("AdsIcon") to the ad buttons the canvas has. The window's pages ("ShopPage0" ... 5, tabs
// "ShopTab0" ... 5):
// - goods, in the scroll area "ShopGoodsView": "ShopItemBtn0" ... 4, 8, 9 (100 diamonds each;
//   2 and 3, the boosters, only with their grants), the gold boxes "ShopItemBtn5" ... 7 and
//   their contents "GoldBoxHintBtn0" ... 2;
// - backgrounds: "BGBuyBtn0" ... 4, "BGEquipBtn0" ... 5 (5 the default), over each equip
//   button its "in use" marker "BGInUse0" ... 5;
// - the store's products: "StoreBtn_<product>" (packages with their sold markers
//   "SoldMark0" ... 7 and, with the pop-ups, "PackageInfoBtn0" ... 7, which open the package
//   in the shop pop-up "ShopPopUP", whose buy buttons then buy in the same store), diamonds,
//   pets and uniforms;
// and the close button "ShopCloseBtn". Needs the home background and a store to buy in.
base::Expected<ShopScene> BuildShopScene(engine::Node& canvas, const ShopSceneNeighbours& outside);

}  // namespace shell
