/*
 * Runs payments, spends and change notices through a purse and checks the outcome in the in-memory
 * store beneath it. A call passes from the purse through the saved preferences into the store, so
 * the tests seed raw entries first and read the same keys back afterwards. Results have two
 * layers: the outer one says whether the request was accepted, and for a spend the inner bool says
 * whether the balance covered it. Refused requests must leave the stored entry exactly as it was.
 */
#include "core/Purse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/BestResultReporter.h"
#include "core/SavedPrefs.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

struct PurseFixture : ::testing::Test {
  // Order matters here: prefs is built from store and ranking, and purse from prefs, so each
  // member must be declared after those it refers to.
  platform::MemoryKeyValueStore store;
  NoBestResultReporter ranking;
  SavedPrefs prefs{store, ranking};
  Purse purse{prefs};
};

TEST_F(PurseFixture, PaymentsWriteEachBalanceInItsOwnForm) {
  struct Case {
    Currency currency;
    double amount;
    const char* key;
    const char* written;  // as the store keeps it
  };
  // A gold text of 1000 plus 234.4 makes 1234.4, which is written without its fraction as 1234.
  store.SetString("gold", "1000");
  // The suffixed form is read as 2500, so paying 1 gives 2501, written back as plain digits.
  store.SetString("gupbap", "2.500A");
  store.SetFloat("dDiamond", 12345678.0f);
  // Three below the cap: adding 10 would reach 2000000007, and the balance stops at 2000000000
  // instead.
  store.SetInt("key", SavedPrefs::kWalletCap - 3);
  const std::vector<Case> cases = {
      {Currency::Gold, 234.4, "gold", "1234"},
      {Currency::Gupbap, 1.0, "gupbap", "2501"},
      {Currency::Ssalbap, 7.0, "ssalbap", "7"},
      {Currency::Key, 10.0, "key", "2000000000"},  // capped
      {Currency::Ticket, 2.0, "ticket", "7"},      // from its default 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Purse::Name(c.currency));
    ASSERT_TRUE(purse.Pay(c.currency, c.amount));
    const auto entry = [&] {
      for (const auto& e : store.Entries()) {
        if (e.key == c.key) return e;
      }
      return platform::KeyValueStore::Entry{};
    }();
    // An Int entry carries its number in intValue, so it is turned into text to compare with the
    // others.
    const std::string written = entry.type == platform::KeyValueStore::Type::Int
                                    ? std::to_string(entry.intValue)
                                    : entry.textValue;
    EXPECT_EQ(written, c.written);
  }
}

TEST_F(PurseFixture, DiamondsStayExactAndKeepTheirTextCopy) {
  store.SetFloat("dDiamond", 12345678.0f);
  const base::Expected<bool> spent = purse.Spend(Currency::Diamond, 100.0);
  ASSERT_TRUE(spent);
  EXPECT_TRUE(*spent);
  // 12345678 - 100 is below 2^24, so a float holds it exactly.
  EXPECT_EQ(store.GetFloat("dDiamond"), 12345578.0f);
  EXPECT_EQ(store.GetString("diamond"), "12345580");  // the copy's 7 significant digits
}

TEST_F(PurseFixture, ASpendThatTheBalanceCannotCoverChangesNothing) {
  store.SetString("gold", "99");
  const base::Expected<bool> spent = purse.Spend(Currency::Gold, 100.0);
  ASSERT_TRUE(spent);
  EXPECT_FALSE(*spent);
  EXPECT_EQ(store.GetString("gold"), "99");
  // Spending the whole balance is allowed; only a larger amount is turned down.
  ASSERT_TRUE(purse.Spend(Currency::Gold, 99.0));
  EXPECT_EQ(store.GetString("gold"), "0");
}

TEST_F(PurseFixture, BadAmountsAndUnreadableBalancesAreRefusedWithoutWriting) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  store.SetString("gold", "5");
  for (double amount : {-1.0, nan, inf}) {
    EXPECT_FALSE(purse.Pay(Currency::Gold, amount)) << amount;
    EXPECT_FALSE(purse.Spend(Currency::Gold, amount)) << amount;
  }
  EXPECT_EQ(store.GetString("gold"), "5");

  store.SetString("gupbap", "lots");
  const auto refused = purse.Pay(Currency::Gupbap, 1.0);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("lots"), std::string::npos);
  EXPECT_EQ(store.GetString("gupbap"), "lots");

  // Past the float range the diamonds would no longer read back.
  store.SetFloat("dDiamond", std::numeric_limits<float>::max());
  // The sum would be about 4.4e38, while a float ends near 3.4e38.
  EXPECT_FALSE(purse.Pay(Currency::Diamond, 1e38));
  EXPECT_EQ(store.GetFloat("dDiamond"), std::numeric_limits<float>::max());
}

TEST_F(PurseFixture, ListenersHearChangesOnlyWhileTheirOwnerLives) {
  std::vector<double> heard;
  auto owner = std::make_shared<int>(0);
  purse.Listen(owner, [&heard](Currency, double balance) { heard.push_back(balance); });
  ASSERT_TRUE(purse.Pay(Currency::Gold, 3.0));
  ASSERT_TRUE(purse.Pay(Currency::Gold, 0.2));  // the text stays "3": nothing to announce
  EXPECT_EQ(heard, std::vector<double>{3.0});
  owner.reset();
  // This payment does change the written text, so the silence can only come from the owner being
  // gone.
  ASSERT_TRUE(purse.Pay(Currency::Gold, 3.0));
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace core
