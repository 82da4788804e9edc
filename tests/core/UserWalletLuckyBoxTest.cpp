/*
 * Follows a lucky box from the draw to the claim: the draw picks gold, gupbap or rice and fills
 * the pop-up, and the claim pays the amount into the matching key and uses the box up. Most tests
 * pass Get_5_Gold a fixed pair, the number that picks the kind and the base number of bowls, so
 * results are exact; the last one uses the game's generator and checks shares and ranges. A claim
 * needs an unclaimed draw before it, and a failed claim keeps the box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/UserWallet.h"
#include "tests/core/UserWalletTestScene.h"

namespace core {
namespace {

class LuckyBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene.Load());
    // Attack power 1020 (1000 raised by the two 1 % percent keys).
    scene.prefs().set_RawAttackDamage("1000");
    // Counts as 10 % on the bowl amounts and does not touch the gold amount.
    scene.prefs().set_Arti_LuckyBoxPer(10);
  }
  // Joins the names of the visible icons, so two shown at once give "GoldIconGupIcon" and match no
  // expected value, just as none at all does.
  std::string ShownIcon() {
    std::string shown;
    for (const char* icon : {"GoldIcon", "GupIcon", "SalIcon"}) {
      if (scene.harness.Find(icon)->activeSelf()) shown += icon;
    }
    return shown;
  }
  testing::WalletScene scene;
};

// One draw and what it must lead to, with a base of 50 bowls in each row; the base has no effect
// on gold. The rows sit at the edges: 80 is already gupbap and 90 already rice, while 79.99 and
// 89.99 still belong to the kind before.
struct BoxCase {
  float gatcha;
  const char* icon;
  const char* desc;
  const char* amount;   // what the pop-up shows
  const char* key;      // what the claim pays into
  const char* paidTo;   // that key after the claim
  const char* message;  // what the claim tells the player
};

// Gold: 1020 × (0 % + background 1) × 20 = 20400. Bowls: (10 % + 1) × 50 = 55.
const std::vector<BoxCase> kBoxes = {
    {0.0f, "GoldIcon", "골드 상자를 획득했다!", "20.40A", "gold", "20400",
     "20.40A 골드를 획득하셨습니다."},
    {79.99f, "GoldIcon", "골드 상자를 획득했다!", "20.40A", "gold", "20400",
     "20.40A 골드를 획득하셨습니다."},
    {80.0f, "GupIcon", "국밥 상자를 획득했다!", "55", "gupbap", "55",
     "국밥 55 그릇을 획득하셨습니다."},
    {89.99f, "GupIcon", "국밥 상자를 획득했다!", "55", "gupbap", "55",
     "국밥 55 그릇을 획득하셨습니다."},
    {90.0f, "SalIcon", "쌀밥 상자를 획득했다!", "55", "ssalbap", "55",
     "쌀밥 55 그릇을 획득하셨습니다."},
    {100.0f, "SalIcon", "쌀밥 상자를 획득했다!", "55", "ssalbap", "55",
     "쌀밥 55 그릇을 획득하셨습니다."},
};

// The draws follow each other in one scene, so each must also hide the icon of the box before it.
TEST_F(LuckyBoxTest, DrawPicksTheBoxByItsBoundaries) {
  for (const BoxCase& c : kBoxes) {
    ASSERT_TRUE(scene.wallet().Get_5_Gold({c.gatcha, 50})) << c.gatcha;
    EXPECT_EQ(ShownIcon(), c.icon) << c.gatcha;
    EXPECT_EQ(scene.Text("Desc_Text"), c.desc) << c.gatcha;
    EXPECT_EQ(scene.Text("Gold_5_Text"), c.amount) << c.gatcha;
  }
}

TEST_F(LuckyBoxTest, ClaimPaysTheDrawnBoxOnceAndItsTickCommitsIt) {
  for (const BoxCase& c : kBoxes) {
    // Starting from "0" makes the stored text equal to the payment, and shows that the other two
    // keys were left alone.
    for (const char* key : {"gold", "gupbap", "ssalbap"}) scene.store.SetString(key, "0");
    ASSERT_TRUE(scene.wallet().Get_5_Gold({c.gatcha, 50})) << c.gatcha;
    ASSERT_TRUE(scene.wallet().RewordGold5()) << c.gatcha;

    EXPECT_EQ(scene.Stored(c.key), c.paidTo) << c.gatcha;
    // The claim changes the store at once; the flush comes with this step.
    scene.harness.Step();
    EXPECT_EQ(scene.Flushed(c.key), c.paidTo) << c.gatcha;
    EXPECT_FALSE(scene.store.HasPendingWrites()) << c.gatcha;
    EXPECT_EQ(scene.Message(), c.message) << c.gatcha;

    // A second tap on the claim button pays nothing more.
    EXPECT_FALSE(scene.wallet().RewordGold5()) << c.gatcha;
    EXPECT_EQ(scene.Stored(c.key), c.paidTo) << c.gatcha;
    for (const char* other : {"gold", "gupbap", "ssalbap"}) {
      if (std::string(other) != c.key) {
        EXPECT_EQ(scene.Stored(other), "0") << c.gatcha << other;
      }
    }
  }
}

TEST_F(LuckyBoxTest, GoldClaimShowsTheGoldNoteAndPricesWithTodaysAttack) {
  scene.prefs().set_gold("100");
  scene.prefs().set_Arti_GoldPer(50);
  scene.prefs().set_BG_CoinStat(2.0f);
  ASSERT_TRUE(scene.wallet().Get_5_Gold({10.0f, 0}));
  // (50 % + 2) × 20 = 50 per attack point: 1020 × 50.
  EXPECT_EQ(scene.Text("Gold_5_Text"), "51.00A");

  scene.prefs().set_RawAttackDamage("2000");  // grew before the claim: 2040 × 50
  ASSERT_TRUE(scene.wallet().RewordGold5());
  // The 100 already held plus 2040 × 50 = 102000. The price shown at the draw, 51.00A, is not what
  // gets paid: the claim works it out again.
  EXPECT_EQ(scene.Stored("gold"), "102100");
  EXPECT_EQ(scene.Text("Gold_5_Text"), "102.00A");
  EXPECT_TRUE(scene.harness.IsActive("GettingGoldMessege"));
  // The note shows three decimals where the pop-up shows two.
  EXPECT_EQ(scene.Text("GettingGoldText"), " + 102.000A");
  EXPECT_EQ(scene.Text("GoldText"), "102.100A");  // the header refreshed
}

TEST_F(LuckyBoxTest, AdClaimPaysFiveTimesOnce) {
  ASSERT_TRUE(scene.wallet().Get_5_Gold({85.0f, 50}));
  // The factor applies to the drawn amount: 55 bowls × 5 = 275. It uses up the same box as the
  // plain claim, so the two cannot both pay.
  ASSERT_TRUE(scene.wallet().ClaimDrawnBox(5));
  EXPECT_EQ(scene.Stored("gupbap"), "275");
  EXPECT_FALSE(scene.wallet().RewordGold5());  // the take button after the ad payout
  EXPECT_EQ(scene.Stored("gupbap"), "275");
}

TEST_F(LuckyBoxTest, ClaimWithoutADrawPaysNothing) {
  scene.prefs().set_gold("100");
  EXPECT_FALSE(scene.wallet().RewordGold5());
  EXPECT_EQ(scene.Stored("gold"), "100");
  EXPECT_EQ(scene.Message(), "");
}

TEST_F(LuckyBoxTest, ANewDrawReplacesAnUnclaimedBox) {
  ASSERT_TRUE(scene.wallet().Get_5_Gold({95.0f, 50}));
  ASSERT_TRUE(scene.wallet().Get_5_Gold({85.0f, 20}));
  ASSERT_TRUE(scene.wallet().RewordGold5());
  // From the second draw: (10 % + 1) × 20 = 22. The rice box it replaced is lost, and its key was
  // never written.
  EXPECT_EQ(scene.Stored("gupbap"), "22");
  EXPECT_EQ(scene.Stored("ssalbap"), "<absent>");
  EXPECT_FALSE(scene.wallet().RewordGold5());
}

// A balance that is no number cannot be added to. The claim must fail before it overwrites the
// text or uses up the box, so the same box still pays once the balance can be read.
TEST_F(LuckyBoxTest, CorruptBalanceKeepsTheBoxForLater) {
  ASSERT_TRUE(scene.wallet().Get_5_Gold({10.0f, 0}));
  scene.store.SetString("gold", "lots");
  const base::Status claimed = scene.wallet().RewordGold5();
  ASSERT_FALSE(claimed);
  EXPECT_NE(claimed.error().message.find("lots"), std::string::npos) << claimed.error().message;
  EXPECT_EQ(scene.Stored("gold"), "lots");
  EXPECT_TRUE(scene.wallet().hasUnclaimedBox());

  scene.store.SetString("gold", "0");
  ASSERT_TRUE(scene.wallet().RewordGold5());
  EXPECT_EQ(scene.Stored("gold"), "20400");
}

TEST_F(LuckyBoxTest, TakeButtonClaimsTheBox) {
  scene.harness.Find("LuckyBoxPopUP")->SetActive(true);  // opened by the box tap
  ASSERT_TRUE(scene.wallet().Get_5_Gold({95.0f, 100}));
  ASSERT_TRUE(scene.harness.Click("LuckyBoxTakeBtn"));
  ASSERT_TRUE(scene.harness.Click("LuckyBoxTakeBtn"));  // double tap
  // (10 % + 1) × 100 = 110, paid once for the two taps.
  EXPECT_EQ(scene.Stored("ssalbap"), "110");
}

// The box tap draws from the game's seeded generator: about 80 % gold, 10 % gupbap, 10 % rice,
// with bowl bases inside their ranges.
TEST_F(LuckyBoxTest, TapDrawsFromTheGamesGenerator) {
  std::map<std::string, int> kinds;
  // The lows start above both ranges and the highs below them, so the first box of each kind
  // replaces them.
  int lowestGup = 1000, highestGup = 0, lowestSal = 1000, highestSal = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    ASSERT_TRUE(scene.wallet().Get_5_Gold());
    const float g = scene.wallet().Gatcha;
    ASSERT_GE(g, 0.0f);
    ASSERT_LE(g, 100.0f);
    // The base number of bowls before the percentage is added, which is why it is compared with
    // the plain ranges below.
    const int t = scene.wallet().target;
    ++kinds[ShownIcon()];
    if (ShownIcon() == "GupIcon") {
      lowestGup = std::min(lowestGup, t);
      highestGup = std::max(highestGup, t);
    } else if (ShownIcon() == "SalIcon") {
      lowestSal = std::min(lowestSal, t);
      highestSal = std::max(highestSal, t);
    }
  }
  // The tolerance is 3 % of the 4000 draws, or 120 boxes: gold may lie between 3080 and 3320, each
  // kind of bowl between 280 and 520.
  EXPECT_NEAR(kinds["GoldIcon"], kDraws * 0.8, kDraws * 0.03);
  EXPECT_NEAR(kinds["GupIcon"], kDraws * 0.1, kDraws * 0.03);
  EXPECT_NEAR(kinds["SalIcon"], kDraws * 0.1, kDraws * 0.03);
  EXPECT_GE(lowestGup, 10);
  EXPECT_LE(highestGup, 100);
  EXPECT_GE(lowestSal, 10);
  EXPECT_LE(highestSal, 500);
  EXPECT_GT(highestSal, 100);  // rice boxes reach past the gupbap range
}

}  // namespace
}  // namespace core
