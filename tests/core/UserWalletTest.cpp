/*
 * Drives the wallet inside a small loaded scene and compares the texts it leaves in the labels.
 * Most tests put values in through the preferences, call one Show method and read the label back
 * by name; the corrupt-amount test writes to the store directly, past the setters. The format
 * tests call the wallet's text functions without any label. Store checks separate two stages: a
 * value is first pending in the store, and the harness step that ends the tick flushes it.
 */
#include "core/UserWallet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/UserWalletTestScene.h"

namespace core {
namespace {

// GoogleTest builds a new fixture for each test, so scene, store and labels start fresh. A load
// failure in SetUp is fatal, which keeps the test body from using a wallet that does not exist.
class UserWalletTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene.Load()); }
  testing::WalletScene scene;
};

// --- formats --------------------------------------------------------------------------------

TEST_F(UserWalletTest, NumberFormatsCutToTwoDecimals) {
  struct Case {
    double value;
    const char* natural;
    const char* truth;
  };
  // Below 1000 the fraction is dropped, so 999.7 gives "999" and "999.00". From 1000 on, each
  // factor of 1000 moves one letter further and digits are cut, not rounded: 1.23456789e17 is
  // 123.456789 times 1000 to the fifth, hence "123.45E" and not "123.46E".
  const std::vector<Case> cases = {
      {0, "0", "0.00"},
      {5, "5", "5.00"},
      {999, "999", "999.00"},
      {999.7, "999", "999.00"},
      {1000, "1.00A", "1.00A"},
      {1234, "1.23A", "1.23A"},
      {12345, "12.34A", "12.34A"},
      {1234567, "1.23B", "1.23B"},
      {1.23456789e17, "123.45E", "123.45E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene.wallet().SeetheNatural(c.value), c.natural) << c.value;
    EXPECT_EQ(scene.wallet().SeetheTruth(c.value), c.truth) << c.value;
  }
}

TEST_F(UserWalletTest, TextFormatsKeepTheTextAsItIs) {
  struct Case {
    const char* text;
    const char* truth;
    const char* beforePoint;
  };
  // Here the input is already text, so 12345.678 gets no unit letter. At most two digits stay
  // after the point and a trailing letter survives the cut. A single digit is not padded
  // ("999.5"), while a text without a point gains ".00", which turns the empty text into ".00".
  const std::vector<Case> cases = {
      {"999", "999.00", "999"},  {"12.345B", "12.34B", "12"},        {"1.000A", "1.00A", "1"},
      {"999.5", "999.5", "999"}, {"12345.678", "12345.67", "12345"}, {"", ".00", ""},
      {".5", ".5", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene.wallet().SeetheTruth(std::string_view(c.text)), c.truth) << c.text;
    EXPECT_EQ(scene.wallet().GetMattzipForCul(c.text), c.beforePoint) << c.text;
  }
}

// --- displays -------------------------------------------------------------------------------

TEST_F(UserWalletTest, KeysShowOutOfTwenty) {
  struct Case {
    int keys;
    const char* shown;
  };
  // Twenty is a fixed part of the text and not a cap, as 150 shows.
  for (const Case c : std::vector<Case>{{7, "7/20"}, {150, "150/20"}, {0, "0/20"}}) {
    scene.prefs().set_key(c.keys);
    ASSERT_TRUE(scene.wallet().ShowUserKey());
    EXPECT_EQ(scene.Text("KeyText"), c.shown);
  }
  // An absent key must read as 20, unlike a stored 0, which shows "0/20".
  scene.store.DeleteKey("key");
  ASSERT_TRUE(scene.wallet().ShowUserKey());
  EXPECT_EQ(scene.Text("KeyText"), "20/20");
}

TEST_F(UserWalletTest, CurrencyLabelsShowUnitTexts) {
  struct Case {
    const char* amount;
    const char* gold;
    const char* bowls;  // gupbap and rice are cut to two decimals
  };
  // Gold shows the four leading digits padded to three decimals: 123456 becomes 123.4 and then
  // "123.400A". The bowl labels cut that to "123.40A".
  const std::vector<Case> cases = {
      {"0", "0", "0"},
      {"999", "999", "999"},
      {"123456", "123.400A", "123.40A"},
      {"1234567", "1.234B", "1.23B"},
  };
  for (const Case& c : cases) {
    scene.prefs().set_gold(c.amount);
    scene.prefs().set_gupbap(c.amount);
    scene.prefs().set_ssalbap(c.amount);
    ASSERT_TRUE(scene.wallet().ShowUserGold());
    ASSERT_TRUE(scene.wallet().ShowUserMilk());
    ASSERT_TRUE(scene.wallet().ShowUserSSalbap());
    EXPECT_EQ(scene.Text("GoldText"), c.gold) << c.amount;
    EXPECT_EQ(scene.Text("MilkText"), c.bowls) << c.amount;
    EXPECT_EQ(scene.Text("SSalText"), c.bowls) << c.amount;
  }
}

TEST_F(UserWalletTest, DiamondPaymentsKeepTheTextCopyAndTheHeader) {
  struct Case {
    float diamonds;
    const char* text;
    const char* shown;
  };
  // The stored copy has seven significant digits, so 12345678 is kept as "12345680"; the label
  // still cuts to "12.34B". Very large amounts are stored with an exponent but shown in unit
  // letters.
  const std::vector<Case> cases = {
      {50.0f, "50", "50"},
      {1234.0f, "1234", "1.23A"},
      {12345678.0f, "12345680", "12.34B"},
      {1e20f, "1E+20", "100.00F"},
  };
  for (const Case& c : cases) {
    // Pay adds to the balance, so it goes back to zero to make the result equal this case's
    // amount.
    scene.prefs().set_dDiamond(0.0f);
    ASSERT_TRUE(scene.prefs().purse().Pay(Currency::Diamond, c.diamonds));
    EXPECT_EQ(scene.Stored("diamond"), c.text) << c.diamonds;
    EXPECT_EQ(scene.Text("DiaText"), c.shown) << c.diamonds;
  }
  // The display itself writes nothing.
  scene.prefs().set_dDiamond(7.0f);
  // Taken after the setter ran, so the comparison below covers ShowUserDia alone.
  const std::string copy = scene.Stored("diamond");
  ASSERT_TRUE(scene.wallet().ShowUserDia());
  EXPECT_EQ(scene.Text("DiaText"), "7");
  EXPECT_EQ(scene.Stored("diamond"), copy);
}

TEST_F(UserWalletTest, ToughnessShowsInThreePlacesAndWritesNothing) {
  scene.prefs().set_Mat_Mattzip_Hit(12345.0f);
  // Flushes whatever the setter left pending; otherwise the pending-writes check below would see
  // the setter's write and not the display's.
  scene.harness.Step();
  const int flushes = scene.store.FlushCount();
  ASSERT_TRUE(scene.wallet().ShowUserMatZip());
  for (const char* label : {"MattText", "MattzipText", "DefendMattzip_text"}) {
    EXPECT_EQ(scene.Text(label), "12.34A") << label;
  }
  EXPECT_EQ(scene.store.FlushCount(), flushes);
  EXPECT_FALSE(scene.store.HasPendingWrites());
  EXPECT_EQ(scene.Text("Matt_Test"), "");  // scene content the wallet leaves alone
}

TEST_F(UserWalletTest, StatLabelsShowTheCombatValues) {
  // Attack 1000 raised by the two 1 % percent keys: 1020; critical damage 2 % more: 1040.4.
  scene.prefs().set_RawAttackDamage("1000");
  scene.prefs().set_Mat_MaxHP("1000");
  ASSERT_TRUE(scene.wallet().ShowUserHP());
  ASSERT_TRUE(scene.wallet().ShowUserATK());
  // Critical damage builds on the attack power, so it comes after the attack display: 1000 becomes
  // 1020, then 1040.4, cut to "1.04A".
  ASSERT_TRUE(scene.wallet().ShowUserCritical_2_());
  EXPECT_EQ(scene.Text("HP_Text"), "1.02A") << "in unit letters, as the attack";
  EXPECT_EQ(scene.Text("ATK_Text"), "1.02A");
  EXPECT_EQ(scene.Text("CRD_Text"), "1.04A");
  EXPECT_EQ(scene.Text("CRC_Text"), "2.000%");
}

TEST_F(UserWalletTest, ShowAllMoneyFillsTheHeader) {
  scene.prefs().set_gold("5000");
  scene.prefs().set_RawAttackDamage("1000");
  ASSERT_TRUE(scene.wallet().ShowAllMoney());
  EXPECT_EQ(scene.Text("GoldText"), "5.000A");
  EXPECT_EQ(scene.Text("DiaText"), "0");
  EXPECT_EQ(scene.Text("KeyText"), "20/20");
  EXPECT_EQ(scene.Text("ATK_Text"), "1.02A");
  // Critical damage is computed from the attack power of this same refresh.
  EXPECT_EQ(scene.Text("CRD_Text"), "1.04A");
}

TEST_F(UserWalletTest, CorruptAmountKeepsItsLabelAndTheOtherDisplaysRun) {
  scene.prefs().set_gold("2000");
  // Gives the label a good text first, so that keeping it can be told apart from never filling it.
  ASSERT_TRUE(scene.wallet().ShowUserGold());
  scene.store.SetString("gold", "12ab");
  scene.store.SetString("gupbap", "not a number");
  scene.prefs().set_key(3);

  // One bad amount makes the whole call return an error, yet the refresh goes on to the remaining
  // labels.
  const base::Status shown = scene.wallet().ShowAllMoney();
  ASSERT_FALSE(shown);
  EXPECT_NE(shown.error().message.find("12ab"), std::string::npos) << shown.error().message;
  EXPECT_EQ(scene.Text("GoldText"), "2.000A");  // the last good value stays
  EXPECT_EQ(scene.Text("KeyText"), "3/20");     // the other displays still ran
  EXPECT_EQ(scene.Stored("gold"), "12ab");      // nothing was rewritten
  EXPECT_TRUE(scene.harness.Logged("12ab"));
}

// What a tick writes is committed at its end; a commit that fails is logged and the writes
// wait for the next tick's.
TEST_F(UserWalletTest, AFailedCommitIsLoggedAndTheNextTickRetries) {
  ASSERT_TRUE(scene.prefs().purse().Pay(Currency::Gold, 700));
  // Only one flush fails: the first step leaves the payment pending, the second commits it.
  scene.store.FailNextFlush("disk full");
  scene.harness.Step();
  EXPECT_TRUE(scene.harness.Logged("disk full"));
  EXPECT_TRUE(scene.store.HasPendingWrites());
  scene.harness.Step();
  EXPECT_EQ(scene.Flushed("gold"), "700");
  EXPECT_FALSE(scene.store.HasPendingWrites());
}

}  // namespace
}  // namespace core
