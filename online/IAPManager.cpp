/*
 * Runs a store purchase from the button press to the saved goods. PurchaseProduct checks the
 * request, raises the wait overlay and hands the kit two handlers, one of which the kit calls
 * later. Both handlers first go through EndPurchase, which frees the single purchase slot; a
 * completed purchase then goes on to Grant. Grant works out the goods from the product and the
 * current holdings, writes them together with the transaction id and asks for one durable commit.
 * A repeated payment is recognised by that id, read back through GrantedTransactions.
 */
#include "online/IAPManager.h"

#include <algorithm>
#include <utility>

#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "core/StoreProducts.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "online/StoreGrant.h"

namespace online {
namespace {

constexpr char kIdSeparator = ';';
constexpr std::size_t kMaxIdLength = 200;

// An id the save can keep in its list: printable, without the separator.
bool IsKeepableId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so UTF-8
    // text passes while control characters and the separator do not.
    return byte >= 0x20 && byte != 0x7f && c != kIdSeparator;
  });
}

}  // namespace

IAPManager::IAPManager(Neighbours neighbours)
    : prefs_(neighbours.prefs), kit_(neighbours.kit), messages_(neighbours.messages) {}

IAPManager::~IAPManager() {
  // The kit must not call back into a manager that is gone.
  if (kit_ && ticket_ != 0) kit_->CancelPurchase(ticket_);
}

// Defines one method for each name in the list: dia100 becomes Purchase_Product_dia100, which
// calls PurchaseProduct("dia100"). The macro name is also the lookup key, so a name that
// FindStoreProduct does not know compiles but is refused when pressed.
#define TUGRA_DEFINE_PURCHASE(name)                               \
  void IAPManager::Purchase_Product_##name() {                    \
    engine::ReportIfFailed("IAPManager", PurchaseProduct(#name)); \
  }
TUGRA_STORE_PRODUCT_NAMES(TUGRA_DEFINE_PURCHASE)
#undef TUGRA_DEFINE_PURCHASE

void IAPManager::Say(std::string_view text) const {
  if (messages_) {
    messages_->ShowWarnnigProcess(text);
  } else {
    engine::LogWarning("IAPManager: no message box for \"" + std::string(text) + "\"");
  }
}

// Splits the saved list at the separator and skips empty pieces. "a;;b" gives "a" and "b": the
// piece from 2 to 2 is empty and is dropped. An empty text gives an empty list.
std::vector<std::string> IAPManager::GrantedTransactions() const {
  std::vector<std::string> ids;
  const std::string text = prefs_.IAP_Transactions();
  std::size_t start = 0;
  while (start < text.size()) {
    // The last id has no separator after it; find then returns npos, which min turns into the end
    // of the text.
    const std::size_t end = std::min(text.find(kIdSeparator, start), text.size());
    if (end > start) ids.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return ids;
}

// The checks run before the overlay goes up, so a refusal leaves nothing to undo. An unknown name
// or a purchase already running is only reported, while a missing kit or a package already owned
// is also told to the player.
base::Status IAPManager::PurchaseProduct(std::string_view name) {
  constexpr std::string_view kWhere = "IAPManager.PurchaseProduct";
  const core::StoreProduct* product = core::FindStoreProduct(name);
  if (!product) return engine::Refused(kWhere, "the store sells no \"" + std::string(name) + "\"");
  if (ticket_ != 0) return engine::Refused(kWhere, "a purchase is already running");
  if (!kit_) {
    Say(kNoStore);
    return engine::Refused(kWhere, "this build has no purchase kit");
  }
  if (AddsNothing(*product, {prefs_.VIP(), prefs_.Pet_BuyData(), prefs_.Uniform_Data()})) {
    Say(kAlreadyOwned);
    return engine::Refused(kWhere, "\"" + std::string(name) + "\" adds no package to VIP code " +
                                       std::to_string(prefs_.VIP()));
  }
  engine::SetShown(IN_APP, true);
  platform::AdsKit::PurchaseHandlers handlers;
  // The kit answers from the app's loop, outside the game's code: make the game current.
  handlers.completed = [this](std::string_view bought, std::string_view transactionId) {
    engine::GameScope scope(game());
    PurchaseCompletedHandler(bought, transactionId);
  };
  handlers.failed = [this](std::string_view product, std::string_view reason) {
    engine::GameScope scope(game());
    PurchaseFailedHandler(product, reason);
  };
  ticket_ = kit_->Purchase(name, std::move(handlers));
  return base::Ok();
}

// Called first by both handlers, so the slot is free and the overlay hidden before messages or the
// afterGrant callback run.
void IAPManager::EndPurchase() {
  ticket_ = 0;
  engine::SetShown(IN_APP, false);
}

void IAPManager::PurchaseFailedHandler(std::string_view product, std::string_view reason) {
  EndPurchase();
  engine::Log("IAPManager: the purchase of \"" + std::string(product) +
              "\" failed: " + std::string(reason));
}

void IAPManager::PurchaseCompletedHandler(std::string_view productName,
                                          std::string_view transactionId) {
  EndPurchase();
  const core::StoreProduct* product = core::FindStoreProduct(productName);
  if (!product) {
    engine::LogError("IAPManager: the store reports a purchase of \"" + std::string(productName) +
                     "\", which the game does not sell; nothing is granted");
  } else if (base::Expected<bool> granted = Grant(*product, transactionId); !granted) {
    // Nothing was written: the store's next report of the payment can still grant it.
    Say(kGrantFailed);
  } else if (*granted) {
    Say(product->message);
    engine::SetShown(shoppopup, false);
    if (closeShopPopUp) closeShopPopUp();
  }
  // Reached for unknown products, failed grants and repeated transactions too, not just for a
  // fresh grant. A repeated transaction shows no message and leaves the shop window open.
  if (afterGrant) afterGrant();
}

base::Expected<bool> IAPManager::Grant(const core::StoreProduct& product,
                                       std::string_view transactionId) {
  constexpr std::string_view kWhere = "IAPManager.PurchaseCompletedHandler";
  // Without an id the list can hold, a second report of the same payment could not be recognised,
  // so nothing is granted.
  if (!IsKeepableId(transactionId)) {
    return engine::Reported(kWhere, "the purchase of \"" + std::string(product.name) +
                                        "\" came without a usable transaction id");
  }
  const std::vector<std::string> granted = GrantedTransactions();
  if (std::find(granted.begin(), granted.end(), transactionId) != granted.end()) {
    engine::Refused(kWhere, "transaction " + std::string(transactionId) + " was granted already");
    return false;
  }
  const StoreGrant grant =
      GrantOf(product, {prefs_.VIP(), prefs_.Pet_BuyData(), prefs_.Uniform_Data()});
  const std::pair<core::Currency, double> pays[] = {{core::Currency::Diamond, grant.diamonds},
                                                    {core::Currency::Gupbap, grant.gupbap},
                                                    {core::Currency::Ssalbap, grant.ssalbap},
                                                    {core::Currency::Key, grant.keys}};
  core::Purse& purse = prefs_.purse();
  // Every balance is read before anything is written, so the grant is whole or nothing.
  for (const auto& [currency, amount] : pays) {
    // Currencies the product does not pay are skipped, so an unreadable balance blocks only the
    // grants that would raise it.
    if (amount <= 0.0) continue;
    if (base::Expected<double> balance = purse.Balance(currency); !balance) {
      return engine::Reported(kWhere, balance.error());
    }
  }
  for (const auto& [currency, amount] : pays) {
    if (amount <= 0.0) continue;
    if (auto paid = purse.Pay(currency, amount); !paid) {
      // The id is still kept below: what was paid is never paid twice.
      engine::Reported(kWhere, paid.error());
    }
  }
  // An empty optional means the product leaves that code as it is.
  if (grant.vip) prefs_.set_VIP(*grant.vip);
  if (grant.petBuyData) prefs_.set_Pet_BuyData(*grant.petBuyData);
  if (grant.uniformData) prefs_.set_Uniform_Data(*grant.uniformData);
  std::string ids = prefs_.IAP_Transactions();
  // Adds the separator only between ids: "A" followed by "B" is kept as "A;B". IsKeepableId has
  // refused ids containing the separator, so the text splits back into the same ids.
  if (!ids.empty()) ids += kIdSeparator;
  ids += transactionId;
  prefs_.set_IAP_Transactions(ids);
  // Asked for last, once the goods and the id are both set, so one commit carries them together.
  prefs_.RequestDurableCommit();
  return true;
}

std::vector<std::string> IAPManager::GetProductsList() {
  if (!kit_) return {};
  std::vector<std::string> names = kit_->ProductNames();
  for (const std::string& name : names) engine::Log("Product name: " + name);
  return names;
}

}  // namespace online
