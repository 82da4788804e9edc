#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "platform/AdsKit.h"

namespace engine {
class Node;
}
namespace core {
class PlayerMessages;
class PlayerPrefsManager;
struct StoreProduct;
}  // namespace core

namespace online {

// The names of the platform store's products (core/StoreProducts.h), one purchase operation
// each.
#define TUGRA_STORE_PRODUCT_NAMES(X)                                                               \
  X(dia100)                                                                                        \
  X(dia600) X(dia1300) X(dia4200) X(dia7500) X(dia16000) X(auto) X(nad) X(mattzipbuff) X(goldbuff) \
      X(allin) X(autonoad) X(autobuff) X(noadbuff) X(goldmitt) X(goldboots) X(golddduk) X(goldset) \
          X(uniform01) X(uniform02) X(uniform03) X(uniform04) X(uniform05) X(uniform06)

// Sells the platform store's products through the purchase kit and grants what a completed
// purchase holds (diamonds, packages in the "VIP" code, pets, uniforms, bundles).
// - One purchase at a time, each with its own handlers; the wait overlay covers the game
//   meanwhile.
// - A package that would add nothing is refused before the store is asked.
// - The store's transaction id is kept in the save ("IAP_Transactions") in the same commit
//   as the goods, and that commit is durable: a payment the store reports again grants
//   nothing.
// - A grant that cannot be made (a balance that is no number) writes nothing, keeps no id and
//   says no success, so the store's next report of the payment can still grant it.
class IAPManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kAlreadyOwned = "이미 보유한 상품입니다.";
  static constexpr std::string_view kNoStore = "스토어에 연결할 수 없습니다.";
  static constexpr std::string_view kGrantFailed =
      "구매를 처리하지 못했습니다. 잠시 후 다시 확인해주세요.";

  struct Neighbours {
    core::PlayerPrefsManager& prefs;
    platform::AdsKit* kit = nullptr;           // null: nothing can be bought
    core::PlayerMessages* messages = nullptr;  // null: the messages are only logged
  };
  explicit IAPManager(Neighbours neighbours);
  ~IAPManager() override;
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;

  // Scene content, wired by the builder.
  engine::Node* shoppopup = nullptr;  // the shop window, closed after a granted purchase
  engine::Node* IN_APP = nullptr;     // the wait overlay
  // After every completed purchase: the VIP view is rebuilt.
  std::function<void()> afterGrant;
  // After a granted purchase, with shoppopup: closes the single-product pop-up of the shop.
  std::function<void()> closeShopPopUp;
  core::DoubleToStringNum dts;

#define TUGRA_DECLARE_PURCHASE(name) void Purchase_Product_##name();
  TUGRA_STORE_PRODUCT_NAMES(TUGRA_DECLARE_PURCHASE)
#undef TUGRA_DECLARE_PURCHASE

  // Asks the store for the product; refused (and the store not asked) for an unknown name,
  // while another purchase runs, without a kit, or for a package that adds nothing.
  base::Status PurchaseProduct(std::string_view name);
  // The kit's answers for the purchase in flight.
  void PurchaseCompletedHandler(std::string_view product, std::string_view transactionId);
  void PurchaseFailedHandler(std::string_view product, std::string_view reason);
  // Logs "Product name: " and each product the kit's store sells, and returns them.
  std::vector<std::string> GetProductsList();

  bool isPurchasing() const { return ticket_ != 0; }
  // The store transaction ids granted so far.
  std::vector<std::string> GrantedTransactions() const;

 private:
  // True when granted, false for a transaction granted before; an error when nothing could
  // be written.
  base::Expected<bool> Grant(const core::StoreProduct& product, std::string_view transactionId);
  void EndPurchase();
  void Say(std::string_view text) const;

  core::PlayerPrefsManager& prefs_;
  platform::AdsKit* kit_;
  core::PlayerMessages* messages_;
  platform::AdsKit::Ticket ticket_ = 0;
};

}  // namespace online
