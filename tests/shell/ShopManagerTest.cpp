// The shop's goods for diamonds and its gold boxes: each purchase writes its price and goods
// together, says what happened, costs nothing when the goods cannot be paid, and spends once
// for any number of taps in one tick.
#include "shell/ShopManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NumberText.h"
#include "engine/Random.h"
#include "tests/shell/ShopTestScene.h"

namespace shelltest {
namespace {

using shell::ShopManager;

// A save without a stored key count starts at 20 keys, so the purchase of 10 leaves the "30" of
// the table. The starting 250 diamonds cover one price with some left over, and 250 - 100 = 150
// shows that exactly one price was taken.
TEST(ShopManager, EachGoodsCostsOneHundredDiamondsAndPaysItsGoods) {
  struct Case {
    int index;
    const char* key;
    std::string after;  // the key's stored value after one purchase
  };
  const std::vector<Case> cases = {
      {0, "gold", "400"},  // attack 2 x 200, on 0
      {1, "key", "30"},   {4, "gupbap", "1000"}, {8, "ssalbap", "500"}, {9, "ticket", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // A new scene for each case keeps one purchase from changing the balance or the goods that the
    // next case reads.
    ShopTestScene scene;
    scene.store.SetFloat("dDiamond", 250.0f);
    scene.store.SetString("RawAttackDamage", "2");
    scene.Build();
    scene.manager().BuySomeThing(c.index);
    EXPECT_EQ(scene.prefs->dDiamond(), 150.0f);
    // Keys and tickets are stored as integers and the other goods as decimal strings, so the value
    // is read by its own type. The default of -1 matches no expected amount, which makes a key
    // that was never written fail the comparison.
    const bool whole = std::string(c.key) == "key" || std::string(c.key) == "ticket";
    EXPECT_EQ(whole ? std::to_string(scene.store.GetInt(c.key, -1)) : scene.store.GetString(c.key),
              c.after);
    EXPECT_EQ(scene.Said(), ShopManager::kBought);
  }
}

// 99 is one diamond short of the price. The refusal leaves both sides of the purchase alone: the
// balance stays at 99 and the keys at their starting 20.
TEST(ShopManager, WithoutTheDiamondsNothingIsBought) {
  ShopTestScene scene;
  scene.store.SetFloat("dDiamond", 99.0f);
  scene.Build();
  scene.manager().BuySomeThing(1);
  EXPECT_EQ(scene.prefs->dDiamond(), 99.0f);
  EXPECT_EQ(scene.prefs->key(), 20);
  EXPECT_EQ(scene.Said(), ShopManager::kNoDiamonds);
  EXPECT_FALSE(scene.manager().DiaPass());
}

// With 1000 diamonds any refusal here comes from the index and not from the balance. 10 and -1 lie
// just past the two ends of the list, and 646 is a kind of gold box prize, not an index of the
// shop's goods.
TEST(ShopManager, AnIndexOutsideTheListCostsNothingAndSaysNothing) {
  ShopTestScene scene;
  scene.store.SetFloat("dDiamond", 1000.0f);
  scene.Build();
  // 2 and 3 are the boosters, which this shop does not sell.
  for (const int index : {2, 3, 10, -1, 646}) scene.manager().BuySomeThing(index);
  EXPECT_EQ(scene.prefs->dDiamond(), 1000.0f);
  EXPECT_TRUE(scene.messages.said.empty());
}

// Both saved texts fail to read as numbers: goods 4 would add to the gupbap amount, and goods 0
// works out its gold from the attack. The price is written together with the goods, so it is not
// taken either. The unreadable text stays as it was, and the failure goes to the log instead of to
// the player.
TEST(ShopManager, AGrantThatCannotBePaidCostsNothingAndSaysNoSuccess) {
  ShopTestScene scene;
  scene.store.SetFloat("dDiamond", 500.0f);
  scene.store.SetString("gupbap", "rice soup");
  scene.store.SetString("RawAttackDamage", "strong");
  scene.Build();
  scene.manager().BuySomeThing(4);
  scene.manager().BuySomeThing(0);
  EXPECT_EQ(scene.prefs->dDiamond(), 500.0f);
  EXPECT_EQ(scene.store.GetString("gupbap"), "rice soup");
  EXPECT_TRUE(scene.messages.said.empty());
  EXPECT_TRUE(scene.harness.Logged("ShopManager.BuySomeThing"));
}

TEST(ShopManager, TapsInOneTickSpendOnce) {
  ShopTestScene scene;
  scene.store.SetFloat("dDiamond", 1000.0f);
  scene.Build();
  scene.OpenPage(shell::ShopWindow::kGoods);
  // The three clicks are queued before a single Step, so they are handled within one tick.
  // Stepping after each click would make them three separate purchases.
  const auto tapThrice = [&scene](const char* button) {
    for (int tap = 0; tap < 3; ++tap) scene.harness.game().QueueClick(std::string(button));
    scene.harness.Step();
  };
  tapThrice("ShopItemBtn1");
  EXPECT_EQ(scene.prefs->key(), 30);
  EXPECT_EQ(scene.prefs->dDiamond(), 900.0f);
  const double price = scene.manager().GoldBoxPrice(5).value();
  // Gold for three boxes rules out a shortage as the reason for stopping at one. One purchase
  // leaves 3.5 - 1 = 2.5 prices, which the balance check below looks for.
  scene.prefs->set_gold(core::FormatF0(3.5 * price));  // enough for three boxes
  tapThrice("ShopItemBtn5");
  EXPECT_EQ(scene.opened.size(), 1u) << "one gold box";
  EXPECT_NEAR(scene.prefs->purse().Balance(core::Currency::Gold).value(), 2.5 * price,
              price * 1e-9);
  // The next tick's tap buys again.
  const std::int32_t keys = scene.prefs->key();
  // The key count was read again after the gold box, because its random prize may itself have been
  // keys.
  ASSERT_TRUE(scene.harness.Click("ShopItemBtn1"));
  EXPECT_EQ(scene.prefs->key(), keys + 10);
}

TEST(ShopManager, GoldBoxPrizesFollowTheirTables) {
  // r1 picks the kind of prize and r2 the tier of its amount, while the random source picks the
  // count within that tier. For box 5 with r1 at 50, an r2 of 84.9 still pays 2 keys and 85.0 pays
  // 3, so a boundary value belongs to the higher tier.
  struct Case {
    int box;
    float r1;
    float r2;
    std::int32_t kind;
    std::int32_t low;   // included
    std::int32_t high;  // included
  };
  const std::vector<Case> cases = {
      {6, 35.0f, 90.0f, 3, 1050, 1500},  // ssalbap, high tier
      {5, 85.0f, 10.0f, 646, 100, 100},  // the artifact box of 100 draws
      {5, 10.0f, 10.0f, 1, 10, 29},      // diamonds, low tier
      {5, 50.0f, 84.9f, 0, 2, 2},        // keys, middle tier
      {5, 50.0f, 85.0f, 0, 3, 3},        // keys, high tier
      {6, 25.0f, 0.0f, 0, 1, 1},        {6, 40.0f, 50.0f, 746, 5, 5},
      {7, 12.0f, 99.0f, 0, 8, 10},     // keys 1 + R[7, 10)
      {7, 5.0f, 60.0f, 2, 600, 3099},  // gupbap, middle tier
      {7, 20.0f, 0.0f, 846, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box) + " r1 " + std::to_string(c.r1) + " r2 " +
                 std::to_string(c.r2));
    // The count is random within its tier, so forty seeds are tried against the same bounds. Rows
    // with equal bounds must give that very count for every seed.
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      engine::Random random(seed);
      const auto prize = ShopManager::GoldBoxPrize(c.box, c.r1, c.r2, random);
      ASSERT_TRUE(prize);
      EXPECT_EQ(prize->kind, c.kind);
      EXPECT_GE(prize->count, c.low);
      EXPECT_LE(prize->count, c.high);
    }
  }
  engine::Random random(1);
  // 4 and 8 are the neighbours of the gold box indexes 5 to 7 and give no prize at all.
  EXPECT_FALSE(ShopManager::GoldBoxPrize(4, 1.0f, 1.0f, random));
  EXPECT_FALSE(ShopManager::GoldBoxPrize(8, 1.0f, 1.0f, random));
}

TEST(ShopManager, AGoldBoxNeedsMoreGoldThanItsPriceAndOpensWhatItPaid) {
  ShopTestScene scene;
  scene.Build();
  const double price = scene.manager().GoldBoxPrice(5).value();
  ASSERT_GT(price, 1e6);
  scene.prefs->set_gold(core::FormatF0(price));
  scene.manager().BuySomeThing(5);
  EXPECT_EQ(scene.Said(), ShopManager::kNoGold) << "gold equal to the price is not enough";
  EXPECT_TRUE(scene.opened.empty());

  const double gold = price * 3.0;
  scene.prefs->set_gold(core::FormatF0(gold));
  scene.messages.said.clear();
  const float diamonds = scene.prefs->dDiamond();
  const std::int32_t keys = scene.prefs->key();
  // The step begins a new tick, so the rule of one purchase per tick has no say in whether the
  // second attempt goes through.
  scene.harness.Step();
  scene.manager().BuySomeThing(5);
  ASSERT_EQ(scene.opened.size(), 1u);
  EXPECT_TRUE(scene.messages.said.empty()) << "a box says nothing: its opening shows the prize";
  EXPECT_NEAR(scene.prefs->purse().Balance(core::Currency::Gold).value(), gold - price,
              gold * 1e-12);
  const ShopTestScene::Opened box = scene.opened.front();
  // The prize is drawn at random, so the check follows whichever kind came out. Keys and diamonds
  // are added to the amounts read before the purchase; gupbap and ssalbap start from nothing, so
  // their stored value equals the count.
  switch (box.kind) {
    case 0:
      EXPECT_EQ(scene.prefs->key(), keys + box.count);
      break;
    case 1:
      EXPECT_EQ(scene.prefs->dDiamond(), diamonds + static_cast<float>(box.count));
      break;
    case 2:
      EXPECT_EQ(scene.prefs->gupbap().value(), std::to_string(box.count));
      break;
    case 3:
      EXPECT_EQ(scene.prefs->ssalbap().value(), std::to_string(box.count));
      break;
    default:
      EXPECT_EQ(box, (ShopTestScene::Opened{646, 100})) << "the artifact box pays nothing here";
  }
}

// The note shows the amount worked out from the saved attack, 7 x 200 = 1400 gold, by the same
// rule as the purchase of goods 0.
TEST(ShopManager, ItemZeroShowsWhatItPays) {
  ShopTestScene scene;
  scene.store.SetString("RawAttackDamage", "7");
  scene.Build();
  scene.OpenPage(shell::ShopWindow::kGoods);
  EXPECT_EQ(scene.harness.Text("ShopItem0Note"), "1400골드");
}

}  // namespace
}  // namespace shelltest
