/*
 * Puts the purchase manager and the shop on their two layers and joins them both ways. The
 * purchase manager comes first because the shop's buy callback needs its address; the shop's
 * window and VIP manager are then handed back to it for use around a purchase.
 */
#include "flow/ShopSetup.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/Node.h"
#include "online/IAPManager.h"
#include "shell/PopUpObjectManager.h"
#include "shell/ShopScene.h"
#include "shell/ShopWindow.h"
#include "shell/VIPManager.h"
#include "training/Booster_Body.h"
#include "training/Booster_Power.h"
#include "training/RandomBoxOpen.h"

namespace flow {

base::Expected<shell::VIPManager*> AddShop(engine::Node& canvas, engine::Node& homeScreen,
                                           const ShopNeighbours& outside) {
  // Checked before any node is added, so this error leaves both layers untouched.
  if (!outside.boxOpen) return base::Error{"the shop needs the box opening"};
  auto& iap = canvas.AddChild("IAPManager")
                  .AddBehaviour<online::IAPManager>(
                      online::IAPManager::Neighbours{outside.prefs, outside.ads, outside.popUps});
  iap.IN_APP = outside.overlay;
  // The callbacks capture plain pointers, not `outside`, which may be gone once this returns; the
  // objects pointed to must live as long as the callbacks can run.
  online::IAPManager* store = &iap;
  training::RandomBoxOpen* box = outside.boxOpen;
  shell::ShopSceneNeighbours parts{
      .prefs = outside.prefs,
      .wallet = outside.wallet,
      .messages = outside.popUps,
      .homeBackground = outside.homeBackground,
      .openBox = [box](std::int32_t kind,
                       std::int32_t count) { return box->RandoBoxInit(kind, count); },
      .popUps = outside.popUps,
      .buyInStore = [store](std::string_view product) { (void)store->PurchaseProduct(product); }};
  // Without a booster the callback stays unset, so nothing can call through null.
  if (training::Booster_Power* gold = outside.goldBooster) {
    parts.boosterPower = [gold] { gold->BuyPowerShop(); };
  }
  if (training::Booster_Body* toughness = outside.toughnessBooster) {
    parts.boosterBody = [toughness] { toughness->BuyBodyShop(); };
  }
  base::Expected<shell::ShopScene> shop = shell::BuildShopScene(homeScreen, parts);
  if (!shop) return shop.error();
  iap.shoppopup = &shop->window->node();
  shell::VIPManager* vip = shop->vip;
  iap.afterGrant = [vip] { vip->VIPINIT(); };
  if (shell::PopUpObjectManager* popUps = outside.popUps) {
    iap.closeShopPopUp = [popUps] {
      // Hides only a pop-up still switched on, so a purchase ending after the player closed it
      // does not run the hiding again.
      if (popUps->ShopPopUP && popUps->ShopPopUP->activeSelf()) popUps->HIdeShopProcess();
    };
  }
  return vip;
}

}  // namespace flow
