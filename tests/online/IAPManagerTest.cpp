// Purchases of the platform store: one at a time, granted once per store transaction, in one
// durable commit with the transaction's id, refused before the store is asked when they would
// add nothing, and granting nothing when the save cannot take the goods.
#include "online/IAPManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "core/StoreProducts.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedAdsKit.h"

namespace online {
namespace {

// Keeps the warning texts in the order they were shown, so a test can look at the last one or at
// the whole list. Gold messages are dropped.
class Messages : public core::PlayerMessages {
 public:
  void ShowWarnnigProcess(std::string_view text) override { said.emplace_back(text); }
  void GettingGoldMessage(double) override {}
  std::vector<std::string> said;
};

// The save in memory, remembering each commit: whether it was durable and what it held.
class CommitLog final : public platform::KeyValueStore {
 public:
  // A snapshot taken at one flush, so a test can tell whether goods and transaction ids were
  // written together or in separate commits.
  struct Commit {
    bool durable;
    std::string transactions;
    float diamonds;
  };

  bool HasKey(std::string_view key) const override { return store.HasKey(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    return store.GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback) const override {
    return store.GetFloat(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return store.GetString(key, fallback);
  }
  void SetInt(std::string_view key, std::int32_t value) override { store.SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { store.SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    store.SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { store.DeleteKey(key); }
  void DeleteAll() override { store.DeleteAll(); }
  // Both flushes do the same work on the memory store and differ only in the flag they record,
  // which is how a test tells a durable commit from an ordinary one.
  base::Status Flush() override { return Record(false); }
  base::Status FlushDurable() override { return Record(true); }
  std::vector<Entry> Entries() const override { return store.Entries(); }

  platform::MemoryKeyValueStore store;
  std::vector<Commit> commits;

 private:
  // Flushes first and reads the flushed entries afterwards, so the snapshot holds what was
  // committed and not merely what was set. A failed flush is passed on and leaves no entry in the
  // log. A key that was never flushed is recorded as an empty text or 0.
  base::Status Record(bool durable) {
    base::Status flushed = store.Flush();
    if (flushed) {
      const auto ids = store.FlushedEntry("IAP_Transactions");
      const auto diamonds = store.FlushedEntry("dDiamond");
      commits.push_back({durable, ids ? ids->textValue : "", diamonds ? diamonds->floatValue : 0});
    }
    return flushed;
  }
};

// A shop scene with its surroundings. The save, ranking, kit and messages are declared before the
// harness because members are destroyed in reverse order: the behaviours in the scene hold
// references to them, so the harness has to go first.
struct Store {
  CommitLog save;
  core::NoBestResultReporter ranking;
  platform::ScriptedAdsKit kit;
  Messages messages;
  engine::testing::GameHarness harness;
  engine::GameScope current{harness.game()};
  core::PlayerPrefsManager* prefs = nullptr;
  IAPManager* iap = nullptr;
  engine::Node* overlay = nullptr;
  engine::Node* shop = nullptr;
  int vipViews = 0;

  // With false, the manager gets a null kit, as on a device with no store. The scene builder keeps
  // this, so a Store must stay where it was constructed.
  explicit Store(bool withKit = true) {
    harness.AddScene("Store", [this, withKit](engine::Scene& scene) -> base::Status {
      prefs = &scene.AddNode("PlayerPrefsManager")
                   .AddBehaviour<core::PlayerPrefsManager>(save, ranking);
      iap = &scene.AddNode("IAPManager")
                 .AddBehaviour<IAPManager>(
                     IAPManager::Neighbours{*prefs, withKit ? &kit : nullptr, &messages});
      overlay = &scene.AddNode("IN_APP");
      overlay->SetActive(false);
      shop = &scene.AddNode("ShopWindow");
      iap->IN_APP = overlay;
      iap->shoppopup = shop;
      iap->afterGrant = [this] { ++vipViews; };
      return base::Ok();
    });
    // Loading runs the builder above, which fills in the node and behaviour pointers; before this
    // line they are null.
    EXPECT_TRUE(harness.Load("Store"));
    harness.Step();
  }

  // Buys and completes one product; the commit of the tick after it is the grant's.
  void Buy(std::string_view product, std::string transactionId = {}) {
    // A failed ASSERT leaves only this helper, not the calling test, so the caller's own
    // expectations still run afterwards.
    ASSERT_TRUE(iap->PurchaseProduct(product)) << product;
    ASSERT_TRUE(kit.CompletePurchase(std::move(transactionId)));
    harness.Step();
  }
  // The latest message, or an empty text when nothing has been said, since back() on an empty
  // vector is undefined.
  std::string Said() const { return messages.said.empty() ? "" : messages.said.back(); }
};

TEST(IAPManager, EachProductIsBoughtThroughItsOwnOperationAndGrantsItsGoods) {
  // One row pairs a purchase operation, held as a member function pointer, with the message and
  // the balances it must leave on a fresh save.
  struct Case {
    void (IAPManager::*buy)();
    const char* message;
    float diamonds;
    const char* gupbap;
    std::int32_t vip;
    std::int32_t pets;
  };
  const std::vector<Case> cases = {
      {&IAPManager::Purchase_Product_dia1300, "다이아 1300 구매 성공", 1300, "0", 0, 0},
      {&IAPManager::Purchase_Product_goldbuff, "골드 무한 버프 구매 성공", 0, "0", 649, 0},
      {&IAPManager::Purchase_Product_golddduk, "패키지 구매 성공", 1000, "10000", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new Store for each row, so the goods of one purchase do not add to the next row's
    // balances.
    Store store;
    // Opened by hand, because the check that the purchase closes the shop would mean nothing if it
    // had been closed all along.
    store.shop->SetActive(true);
    (store.iap->*c.buy)();
    EXPECT_TRUE(store.overlay->activeSelf()) << "the wait overlay covers the purchase";
    ASSERT_TRUE(store.kit.CompletePurchase());
    // No tick runs between the completion and these checks: the goods, the message and the closed
    // windows are in place as soon as CompletePurchase returns.
    EXPECT_EQ(store.Said(), c.message);
    EXPECT_EQ(store.prefs->dDiamond(), c.diamonds);
    EXPECT_EQ(store.prefs->gupbap().value(), c.gupbap);
    EXPECT_EQ(store.prefs->VIP(), c.vip);
    EXPECT_EQ(store.prefs->Pet_BuyData(), c.pets);
    EXPECT_FALSE(store.overlay->activeSelf());
    EXPECT_FALSE(store.shop->activeSelf()) << "the shop window closes after a purchase";
    EXPECT_EQ(store.vipViews, 1);
  }
}

TEST(IAPManager, EveryProductOfTheListHasItsOperation) {
  Store store;
  store.kit.SetProductNames({"dia100", "auto"});
  EXPECT_EQ(store.iap->GetProductsList(), (std::vector<std::string>{"dia100", "auto"}));
  EXPECT_TRUE(store.harness.Logged("Product name: auto"));
  std::vector<std::string> names;
// The list macro applies TUGRA_NAME to its entries, and #name turns each one into text. The size
// comparison catches a product table that is longer or shorter than the list, the lookup a listed
// name that the table lacks.
#define TUGRA_NAME(name) names.emplace_back(#name);
  TUGRA_STORE_PRODUCT_NAMES(TUGRA_NAME)
#undef TUGRA_NAME
  ASSERT_EQ(names.size(), core::kStoreProducts.size());
  for (const std::string& name : names) EXPECT_NE(core::FindStoreProduct(name), nullptr) << name;
}

TEST(IAPManager, APaymentTheStoreReportsTwiceGrantsOnce) {
  Store store;
  store.Buy("dia600", "GPA.0001");
  ASSERT_EQ(store.prefs->dDiamond(), 600.0f);
  // Forgets the first purchase's success message, so that an empty list later proves the second
  // report said nothing.
  store.messages.said.clear();

  // The store reports the same payment again, for a second purchase it delivers.
  store.Buy("dia600", "GPA.0001");
  EXPECT_EQ(store.prefs->dDiamond(), 600.0f);
  EXPECT_TRUE(store.messages.said.empty()) << "no success for a payment granted before";
  // The repeated id is not stored a second time either.
  EXPECT_EQ(store.iap->GrantedTransactions(), std::vector<std::string>{"GPA.0001"});

  // A new payment grants again.
  store.Buy("dia600", "GPA.0002");
  EXPECT_EQ(store.prefs->dDiamond(), 1200.0f);
  EXPECT_EQ(store.iap->GrantedTransactions(), (std::vector<std::string>{"GPA.0001", "GPA.0002"}));
}

// A kit that calls the completed handler twice for one purchase.
class EchoKit final : public platform::AdsKit {
 public:
  bool IsRewardedAdReady(AdNetwork, std::string_view) const override { return false; }
  Ticket ShowRewardedAd(AdNetwork, std::string_view, RewardedAdHandlers) override { return 0; }
  void CancelRewardedAd(Ticket) override {}
  // Answers nothing yet: the handlers are kept, so both answers arrive after Purchase has
  // returned.
  Ticket Purchase(std::string_view product, PurchaseHandlers handlers) override {
    product_ = std::string(product);
    handlers_ = std::move(handlers);
    return 1;
  }
  void CancelPurchase(Ticket) override {}
  std::vector<std::string> ProductNames() const override { return {}; }
  void RequestStoreReview() override {}
  void CompleteTwice() {
    // Calls through a copy, so the second call stays valid even if the first one leads to a new
    // Purchase that overwrites handlers_.
    const PurchaseHandlers handlers = handlers_;
    handlers.completed(product_, "T-7");
    handlers.completed(product_, "T-7");
  }

 private:
  std::string product_;
  PurchaseHandlers handlers_;
};

TEST(IAPManager, AKitThatAnswersTwiceGrantsOnce) {
  CommitLog save;
  core::NoBestResultReporter ranking;
  // The Store helper is tied to the scripted kit, so this test builds its own scene. As there,
  // what the behaviours refer to is declared before the harness and outlives it.
  EchoKit kit;
  Messages messages;
  engine::testing::GameHarness harness;
  engine::GameScope current(harness.game());
  core::PlayerPrefsManager* prefs = nullptr;
  IAPManager* iap = nullptr;
  harness.AddScene("Store", [&](engine::Scene& scene) -> base::Status {
    prefs =
        &scene.AddNode("PlayerPrefsManager").AddBehaviour<core::PlayerPrefsManager>(save, ranking);
    iap = &scene.AddNode("IAPManager")
               .AddBehaviour<IAPManager>(IAPManager::Neighbours{*prefs, &kit, &messages});
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Store"));
  ASSERT_TRUE(iap->PurchaseProduct("goldset"));
  kit.CompleteTwice();
  EXPECT_EQ(prefs->dDiamond(), 12000.0f);
  // A save starts with 20 keys and the package adds 200. A second grant would show as 420 keys and
  // 24000 diamonds.
  EXPECT_EQ(prefs->key(), 20 + 200);
  EXPECT_EQ(messages.said, std::vector<std::string>{"패키지 구매 성공"});
}

TEST(IAPManager, TheGoodsAndTheirTransactionIdReachTheDiskInOneDurableCommit) {
  Store store;
  // The number of commits so far is also the index of the next one, so commits[before] is the
  // first commit made after the purchase began. If the goods and the id were saved separately,
  // that first commit would lack one of them.
  const std::size_t before = store.save.commits.size();
  store.Buy("dia100", "GPA.1234");
  ASSERT_GT(store.save.commits.size(), before);
  const CommitLog::Commit& commit = store.save.commits[before];
  EXPECT_TRUE(commit.durable);
  EXPECT_EQ(commit.transactions, "GPA.1234");
  EXPECT_EQ(commit.diamonds, 100.0f);
}

TEST(IAPManager, OnePurchaseAtATime) {
  Store store;
  // Left unanswered on purpose, so the second request meets a purchase that is still running.
  ASSERT_TRUE(store.iap->PurchaseProduct("dia100"));
  EXPECT_TRUE(store.iap->isPurchasing());
  EXPECT_FALSE(store.iap->PurchaseProduct("dia600")) << "a second tap while the first runs";
  // The refused tap never reached the kit, which has seen only the first product.
  EXPECT_EQ(store.kit.purchasesStarted(), std::vector<std::string>{"dia100"});
  // A failure ends the purchase just as a completion does; if it did not, one cancelled payment
  // would block the shop from then on.
  ASSERT_TRUE(store.kit.FailPurchase("cancelled"));
  EXPECT_FALSE(store.iap->isPurchasing());
  EXPECT_TRUE(store.iap->PurchaseProduct("dia600")) << "the next one may start";
}

TEST(IAPManager, AFailedPurchaseGrantsAndSaysNothing) {
  Store store;
  store.shop->SetActive(true);
  ASSERT_TRUE(store.iap->PurchaseProduct("allin"));
  ASSERT_TRUE(store.kit.FailPurchase("the player cancelled"));
  EXPECT_EQ(store.prefs->VIP(), 0);
  EXPECT_TRUE(store.messages.said.empty());
  // The overlay has to go on failure too, or it would keep covering the shop that stays open.
  EXPECT_FALSE(store.overlay->activeSelf());
  EXPECT_TRUE(store.shop->activeSelf()) << "the shop stays open";
}

TEST(IAPManager, APackageThatAddsNothingIsRefusedBeforeTheStoreIsAsked) {
  struct Case {
    std::int32_t vip;
    const char* product;
  };
  // Each VIP value already covers the product beside it. 648649, for one, is what a player at 648
  // holds after buying goldbuff, as the end of this test shows.
  for (const Case c : {Case{746, "allin"}, Case{846, "autonoad"}, Case{946, "goldbuff"},
                       Case{648649, "mattzipbuff"}, Case{647, "nad"}}) {
    SCOPED_TRACE(c.product);
    Store store;
    store.prefs->set_VIP(c.vip);
    EXPECT_FALSE(store.iap->PurchaseProduct(c.product));
    // The order matters: once the store has been asked, the player could pay for something that
    // changes nothing.
    EXPECT_TRUE(store.kit.purchasesStarted().empty());
    EXPECT_EQ(store.Said(), IAPManager::kAlreadyOwned);
    EXPECT_FALSE(store.overlay->activeSelf());
  }
  Store store;
  // 648 does not include what goldbuff gives, so the sale goes through. From 0 the same product
  // leaves 649; on top of 648 it leaves the combined value 648649.
  store.prefs->set_VIP(648);
  store.Buy("goldbuff");
  EXPECT_EQ(store.prefs->VIP(), 648649) << "a package that adds one is sold";
}

TEST(IAPManager, AGrantTheSaveCannotTakeWritesNothingAndTheNextReportStillGrants) {
  Store store;
  // Written straight into the save, past PlayerPrefsManager. The text is not a number, so the
  // package's gupbap cannot be added to it.
  store.save.SetString("gupbap", "no amount");
  store.Buy("goldmitt", "GPA.77");
  // The other goods of the package could have been added, yet they stay at their starting values
  // (20 is a new save's key count): a grant goes in whole or not at all.
  EXPECT_EQ(store.prefs->dDiamond(), 0.0f);
  EXPECT_EQ(store.prefs->Pet_BuyData(), 0);
  EXPECT_EQ(store.prefs->key(), 20);
  // The id must stay out of the list. Were it recorded here, the next report of this payment would
  // count as already granted and the player would get nothing.
  EXPECT_TRUE(store.iap->GrantedTransactions().empty());
  EXPECT_EQ(store.Said(), IAPManager::kGrantFailed);

  store.save.SetString("gupbap", "5");
  // The same id as before now grants, because the failed attempt left no trace: 5 + 10000 gives
  // "10005".
  store.Buy("goldmitt", "GPA.77");
  EXPECT_EQ(store.prefs->Pet_BuyData(), 100);
  EXPECT_EQ(store.prefs->gupbap().value(), "10005");
  EXPECT_EQ(store.Said(), "패키지 구매 성공");
}

TEST(IAPManager, WhatTheStoreMustNotBeTrustedWithGrantsNothing) {
  {
    SCOPED_TRACE("a transaction id the save cannot keep");
    Store store;
    ASSERT_TRUE(store.iap->PurchaseProduct("dia100"));
    // The store reports success, but an id with semicolons is not accepted, so the grant is
    // refused as a whole and the player is told.
    ASSERT_TRUE(store.kit.CompletePurchase("id;with;separators"));
    EXPECT_EQ(store.prefs->dDiamond(), 0.0f);
    EXPECT_EQ(store.Said(), IAPManager::kGrantFailed);
  }
  {
    SCOPED_TRACE("no kit");
    Store store(false);
    // The missing kit is noticed when a purchase is asked for: the call returns false with a
    // message.
    EXPECT_FALSE(store.iap->PurchaseProduct("dia100"));
    EXPECT_EQ(store.Said(), IAPManager::kNoStore);
  }
  {
    SCOPED_TRACE("a product the game does not sell");
    Store store;
    // An unknown name is turned down by the game itself, so the kit is not asked about it.
    EXPECT_FALSE(store.iap->PurchaseProduct("dia999"));
    EXPECT_TRUE(store.kit.purchasesStarted().empty());
  }
}

}  // namespace
}  // namespace online
