/*
 * Drives the client API over HTTP and checks status, error codes and stored effects of login,
 * purchases, balances, user data and leaderboards. A test usually logs in, passes the returned
 * ticket to call, and reads the result back through a second request. States that a test needs at
 * once, such as a balance or a rating, are written through openDirect rather than through the
 * client calls. Refusals go through expectError, and many tests then read the data again to show
 * that a refused request changed nothing.
 */
#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own, which TEST_P and
// the instantiation at the end must share.
class AccountApiTest : public ServerTest {};

// Checks the whole error shape: the HTTP status is repeated in the body as "code", while errorCode
// carries the finer number. The defaults given to value() turn a missing field into a failed
// expectation instead of an exception. The message merely has to be non-empty, so its wording may
// change freely.
void expectError(const Reply& r, int http, const std::string& name, int code) {
  EXPECT_EQ(r.status, http) << r.body.dump();
  EXPECT_EQ(r.body.value("code", 0), http);
  EXPECT_EQ(r.body.value("error", ""), name) << r.body.dump();
  EXPECT_EQ(r.body.value("errorCode", 0), code);
  EXPECT_FALSE(r.body.value("errorMessage", "").empty());
}

// The second login sends the same custom id without CreateAccount, so it can succeed only by
// finding the account that the first one made.
TEST_P(AccountApiTest, LoginCreatesTheAccountOnceAndFindsItAfterwards) {
  auto first =
      call("/Client/LoginWithCustomID",
           {{"CustomId", customId("alice")}, {"CreateAccount", true}, {"TitleId", "A1B2C"}});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["status"], "OK");
  EXPECT_TRUE(first.body["data"]["NewlyCreated"].get<bool>());
  const std::string id = first.body["data"]["PlayFabId"];
  EXPECT_EQ(id.size(), 16u);

  auto again = call("/Client/LoginWithCustomID", {{"CustomId", customId("alice")}});
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["data"]["PlayFabId"], id);
  EXPECT_FALSE(again.body["data"]["NewlyCreated"].get<bool>());
  // Each login issues its own ticket, and the loop below shows that the newer one does not end the
  // older one.
  EXPECT_NE(again.body["data"]["SessionTicket"], first.body["data"]["SessionTicket"]);

  // Both tickets work; a new account starts with "RC" 0.
  for (const auto& login : {first, again}) {
    auto inv =
        call("/Client/GetUserInventory", json::object(), login.body["data"]["SessionTicket"]);
    ASSERT_EQ(inv.status, 200);
    EXPECT_EQ(inv.body["data"]["VirtualCurrency"]["RC"], 0);
  }

  // Without CreateAccount an unknown id is an error and does not quietly become a new account.
  expectError(call("/Client/LoginWithCustomID", {{"CustomId", customId("nobody")}}), 400,
              "AccountNotFound", 1001);
}

// Separates two kinds of refusal: an object whose CustomId is missing, too short or no string
// gives InvalidParams, while a body that is no JSON object at all gives InvalidRequest.
TEST_P(AccountApiTest, LoginRefusesCustomIdsThatAreNoSecret) {
  struct Case {
    const char* what;
    std::string body;
    const char* error;
    int code;
  };
  // The numeric id has twenty digits, more than the fifteen characters refused as too short, so it
  // is its type and not its length that gets it refused.
  const Case cases[] = {
      {"15 characters", R"({"CustomId":"123456789012345","CreateAccount":true})", "InvalidParams",
       1000},
      {"missing", R"({"CreateAccount":true})", "InvalidParams", 1000},
      {"a number", R"({"CustomId":12345678901234567890,"CreateAccount":true})", "InvalidParams",
       1000},
      {"not JSON", R"({"CustomId":)", "InvalidRequest", 1071},
      {"a list", R"([1,2,3])", "InvalidRequest", 1071},
  };
  for (const auto& c : cases) {
    // The text is posted as it stands, because call takes a JSON value and could not send the
    // broken body.
    auto r = parse(client_->post("/Client/LoginWithCustomID", c.body));
    SCOPED_TRACE(c.what);
    expectError(r, 400, c.error, c.code);
  }
}

// Tells apart a call without a ticket (1074) from a call whose ticket is not accepted (1100), for
// each name in the list.
TEST_P(AccountApiTest, EveryCallButLoginNeedsAValidTicket) {
  auto alice = login("alice");
  const std::string stale = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
  {
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    // The session is stored under the SHA-256 of the ticket, not under the ticket itself. It
    // belongs to an existing player, so the refusal of this ticket cannot be put down to an
    // unknown account.
    ASSERT_TRUE(direct->createSession(sha256Hex(stale), alice.playerId, 1000));
  }
  // The list is kept by hand; a new client call is covered here only once its name is added.
  const char* calls[] = {"GetUserInventory",
                         "GetCatalogItems",
                         "PurchaseItem",
                         "SubtractUserVirtualCurrency",
                         "UpdateUserData",
                         "GetUserData",
                         "UpdatePlayerStatistics",
                         "GetLeaderboard",
                         "GetLeaderboardAroundPlayer"};
  for (const char* name : calls) {
    SCOPED_TRACE(name);
    const std::string path = std::string("/Client/") + name;
    // The empty body would be invalid for several of these calls, UpdateUserData among them.
    // Expecting 401 and not 400 therefore also fixes the order: the ticket is checked before the
    // parameters.
    expectError(call(path, json::object()), 401, "NotAuthenticated", 1074);
    expectError(call(path, json::object(), "not-a-ticket"), 401, "InvalidSessionTicket", 1100);
    expectError(call(path, json::object(), stale), 401, "InvalidSessionTicket", 1100);
  }
}

// The cases share one player and run in order, so each starts from the balance the previous one
// left.
TEST_P(AccountApiTest, PurchaseChecksItemCurrencyAndPriceAndPaysAtomically) {
  auto bob = login("bob");
  {
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    ASSERT_TRUE(direct->setBalance(bob.playerId, "RC", 4));
  }
  struct Case {
    const char* item;
    const char* currency;
    int price;
    int http;
    const char* error;
    int code;
    // The "RC" balance expected once the case is done, whether it was paid or refused.
    int balanceAfter;
  };
  // The first three refusals have one wrong field each: unknown item, wrong currency, and a price
  // of 2 for an item that costs 1. Then a correct price of 8 exceeds the balance of 4. The price
  // of 4 takes exactly what is there, leaving 0, so the last case fails even at price 1.
  const Case cases[] = {
      {"Ranking_9000", "RC", 1, 400, "ItemNotFound", 1047, 4},
      {"Ranking_1", "GD", 1, 400, "WrongVirtualCurrency", 1052, 4},
      {"Ranking_1", "RC", 2, 400, "WrongPrice", 1053, 4},
      {"Ranking_101", "RC", 8, 400, "InsufficientFunds", 1059, 4},
      {"Ranking_4-10", "RC", 4, 200, "", 0, 0},
      {"Ranking_1", "RC", 1, 400, "InsufficientFunds", 1059, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item + std::string(" for ") + std::to_string(c.price));
    auto r = call("/Client/PurchaseItem",
                  {{"CatalogVersion", "0"},
                   {"ItemId", c.item},
                   {"VirtualCurrency", c.currency},
                   {"Price", c.price}},
                  bob.ticket);
    if (c.http == 200) {
      ASSERT_EQ(r.status, 200) << r.body.dump();
      EXPECT_EQ(r.body["data"]["Items"][0]["ItemId"], c.item);
      EXPECT_EQ(r.body["data"]["Items"][0]["UnitPrice"], c.price);
    } else {
      expectError(r, c.http, c.error, c.code);
    }
    // Read back after refusals too, because a refused purchase must not have taken anything.
    auto inv = call("/Client/GetUserInventory", json::object(), bob.ticket);
    EXPECT_EQ(inv.body["data"]["VirtualCurrency"]["RC"], c.balanceAfter);
  }
  auto inv = call("/Client/GetUserInventory", json::object(), bob.ticket);
  // One item for one paid case: the refused purchases left nothing in the inventory.
  ASSERT_EQ(inv.body["data"]["Inventory"].size(), 1u);
  EXPECT_EQ(inv.body["data"]["Inventory"][0]["ItemId"], "Ranking_4-10");
}

// The refusals come first on purpose. Had any of them taken something from the 12, the final
// subtraction of 12 would fail for lack of funds.
TEST_P(AccountApiTest, SubtractTakesTheWholeBalanceAndRefusesMore) {
  auto carol = login("carol");
  {
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    ASSERT_TRUE(direct->setBalance(carol.playerId, "RC", 12));
  }
  // One more than the balance is refused outright; it is not cut down to the 12 that are there.
  expectError(call("/Client/SubtractUserVirtualCurrency",
                   {{"VirtualCurrency", "RC"}, {"Amount", 13}}, carol.ticket),
              400, "InsufficientFunds", 1059);
  expectError(call("/Client/SubtractUserVirtualCurrency",
                   {{"VirtualCurrency", "RC"}, {"Amount", 0}}, carol.ticket),
              400, "InvalidParams", 1000);
  expectError(call("/Client/SubtractUserVirtualCurrency",
                   {{"VirtualCurrency", "ZZ"}, {"Amount", 1}}, carol.ticket),
              400, "InvalidVirtualCurrency", 1051);
  auto r = call("/Client/SubtractUserVirtualCurrency", {{"VirtualCurrency", "RC"}, {"Amount", 12}},
                carol.ticket);
  ASSERT_EQ(r.status, 200) << r.body.dump();
  EXPECT_EQ(r.body["data"]["Balance"], 0);
  // The change is reported with its sign, so taking 12 gives -12.
  EXPECT_EQ(r.body["data"]["BalanceChange"], -12);
  EXPECT_EQ(r.body["data"]["PlayFabId"], carol.playerId);
}

TEST_P(AccountApiTest, CatalogListsTheRewardItemsWithTheirPrices) {
  auto dave = login("dave");
  auto r = call("/Client/GetCatalogItems", {{"CatalogVersion", "0"}}, dave.ticket);
  ASSERT_EQ(r.status, 200);
  // Collected into a map so that the order of the catalog does not matter.
  std::map<std::string, int> prices;
  for (const auto& item : r.body["data"]["Catalog"]) {
    prices[item["ItemId"]] = item["VirtualCurrencyPrices"]["RC"];
  }
  const std::map<std::string, int> expected = {
      {"Ranking_1", 1},      {"Ranking_2", 2},     {"Ranking_3", 3},
      {"Ranking_4-10", 4},   {"Ranking_11-30", 5}, {"Ranking_31-50", 6},
      {"Ranking_51-100", 7}, {"Ranking_101", 8},   {"Ranking_646", 10}};
  // The maps must be equal, so an additional item in catalog version "0" fails here just as a
  // missing one or a changed price does.
  EXPECT_EQ(prices, expected);

  // Adds an item under another catalog version. The next request must show that item alone, which
  // proves that versions do not mix.
  ASSERT_EQ(admin("/admin/catalog",
                  {{"catalog_version", "7"}, {"item_id", "Ranking_Extra"}, {"prices", {{"RC", 3}}}})
                .status,
            200);
  auto seven = call("/Client/GetCatalogItems", {{"CatalogVersion", "7"}}, dave.ticket);
  ASSERT_EQ(seven.body["data"]["Catalog"].size(), 1u);
  EXPECT_EQ(seven.body["data"]["Catalog"][0]["ItemId"], "Ranking_Extra");
  // A version nobody has filled gives an empty list, not an error.
  auto none = call("/Client/GetCatalogItems", {{"CatalogVersion", "99"}}, dave.ticket);
  EXPECT_TRUE(none.body["data"]["Catalog"].empty());
}

// Uses two players: one writes public and private keys, the other tries to read and to overwrite
// them.
TEST_P(AccountApiTest, OthersSeeOnlyPublicDataAndNobodyWritesAnotherPlayersData) {
  auto owner = login("owner");
  auto other = login("other");
  // Ten keys in one write are accepted, while UserDataWritesAreBounded shows eleven being refused.
  // The Korean name also checks that text beyond ASCII comes back unchanged.
  json build = {{"ACC", "1"},     {"ATK", "1234"},     {"BACK_GND", "7"},  {"CRC", "12.500"},
                {"CRD", "150"},   {"HP", "99999"},     {"HP_REC", "0.40"}, {"MATT", "5000"},
                {"UNIFORM", "2"}, {"userName", "주인"}};
  ASSERT_EQ(
      call("/Client/UpdateUserData", {{"Data", build}, {"Permission", "Public"}}, owner.ticket)
          .status,
      200);
  // No Permission is given, so the key becomes Private, as the read by its owner confirms below.
  // This write adds to the earlier ten keys and does not replace them.
  ASSERT_EQ(call("/Client/UpdateUserData", {{"Data", {{"secret", "mine"}}}}, owner.ticket).status,
            200);

  auto seen = call("/Client/GetUserData", {{"PlayFabId", owner.playerId}}, other.ticket);
  ASSERT_EQ(seen.status, 200);
  // The owner now has eleven keys and the other player sees ten: the private one is left out
  // entirely, not returned with a blank value.
  EXPECT_EQ(seen.body["data"]["Data"].size(), 10u);
  EXPECT_FALSE(seen.body["data"]["Data"].contains("secret"));
  EXPECT_EQ(seen.body["data"]["Data"]["userName"]["Value"], "주인");

  // Without a PlayFabId the call reads the data of the ticket's own player, private keys included.
  auto own = call("/Client/GetUserData", json::object(), owner.ticket);
  EXPECT_EQ(own.body["data"]["Data"]["secret"]["Value"], "mine");
  EXPECT_EQ(own.body["data"]["Data"]["secret"]["Permission"], "Private");
  EXPECT_EQ(own.body["data"]["Data"]["ATK"]["Permission"], "Public");

  // Naming someone else on a write is refused and changes nothing.
  auto forged = call("/Client/UpdateUserData",
                     {{"PlayFabId", owner.playerId}, {"Data", {{"MATT", "1"}}}}, other.ticket);
  expectError(forged, 400, "InvalidParams", 1000);
  auto after = call("/Client/GetUserData", {{"PlayFabId", owner.playerId}}, other.ticket);
  EXPECT_EQ(after.body["data"]["Data"]["MATT"]["Value"], "5000");

  // The id has the same sixteen characters as a real one, so the answer is about a missing account
  // and not about a malformed parameter.
  expectError(call("/Client/GetUserData", {{"PlayFabId", "FFFFFFFFFFFFFFFF"}}, other.ticket), 400,
              "AccountNotFound", 1001);

  // A null value removes the key.
  ASSERT_EQ(call("/Client/UpdateUserData", {{"Data", {{"secret", nullptr}}}}, owner.ticket).status,
            200);
  EXPECT_FALSE(call("/Client/GetUserData", json::object(), owner.ticket)
                   .body["data"]["Data"]
                   .contains("secret"));
}

// Each body breaks one rule, and the codes show which: too many keys, a key of 65 characters and a
// value of 10001 each have their own, while wrong types, unknown permissions and an empty request
// share InvalidParams.
TEST_P(AccountApiTest, UserDataWritesAreBounded) {
  auto erin = login("erin");
  json eleven;
  for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = "v";
  struct Case {
    const char* what;
    json body;
    const char* error;
    int code;
  };
  const Case cases[] = {
      {"eleven keys", {{"Data", eleven}}, "TooManyKeys", 1147},
      {"long key", {{"Data", {{std::string(65, 'k'), "v"}}}}, "KeyLengthExceeded", 1145},
      {"long value", {{"Data", {{"k", std::string(10001, 'v')}}}}, "DataLengthExceeded", 1146},
      {"number value", {{"Data", {{"k", 5}}}}, "InvalidParams", 1000},
      {"bad permission",
       {{"Data", {{"k", "v"}}}, {"Permission", "Everyone"}},
       "InvalidParams",
       1000},
      {"nothing to do", json::object(), "InvalidParams", 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectError(call("/Client/UpdateUserData", c.body, erin.ticket), 400, c.error, c.code);
  }
  // Still empty after all the refusals, so a rejected write stores no part of itself; with eleven
  // keys, for example, the first ten are not kept.
  EXPECT_TRUE(
      call("/Client/GetUserData", json::object(), erin.ticket).body["data"]["Data"].empty());
}

// The ratings are given out of order, so sorting has to be done by the server. Player i gets
// ratings[i], which puts player 1 (1300) at position 0, player 5 (1200) at position 1 and player 0
// (1000) at position 4.
TEST_P(AccountApiTest, LeaderboardsOrderByRatingAndCentreOnThePlayer) {
  std::vector<Account> players;
  const int ratings[] = {1000, 1300, 1003, 998, 1150, 1200, 900};
  auto direct = openDirect();
  ASSERT_TRUE(direct);
  // Each player logs in first, because the rating is stored under the playerId which that login
  // returns.
  for (int i = 0; i < 7; ++i) {
    players.push_back(login("p" + std::to_string(i)));
    // Ratings reached by duels; a client may only step them (see the rating test).
    ASSERT_TRUE(direct->setStatistics(players.back().playerId, {{"PVP_TIER", ratings[i]}}, 0));
  }
  auto top = call("/Client/GetLeaderboard",
                  {{"StatisticName", "PVP_TIER"}, {"StartPosition", 0}, {"MaxResultsCount", 100}},
                  players[0].ticket);
  ASSERT_EQ(top.status, 200);
  std::vector<int> values;
  for (const auto& e : top.body["data"]["Leaderboard"]) values.push_back(e["StatValue"]);
  EXPECT_EQ(values, (std::vector<int>{1300, 1200, 1150, 1003, 1000, 998, 900}));
  EXPECT_EQ(top.body["data"]["Leaderboard"][0]["PlayFabId"], players[1].playerId);

  auto page = call("/Client/GetLeaderboard",
                   {{"StatisticName", "PVP_TIER"}, {"StartPosition", 5}, {"MaxResultsCount", 10}},
                   players[0].ticket);
  // Seven players fill positions 0 to 6, so a page starting at 5 holds two entries although ten
  // were asked for. Position counts from the top of the whole board, not from the start of the
  // page.
  ASSERT_EQ(page.body["data"]["Leaderboard"].size(), 2u);
  EXPECT_EQ(page.body["data"]["Leaderboard"][0]["Position"], 5);

  // The Fight list: six around player 0 (rating 1000, 0-based position 4).
  auto around = call("/Client/GetLeaderboardAroundPlayer",
                     {{"StatisticName", "PVP_TIER"}, {"MaxResultsCount", 6}}, players[0].ticket);
  ASSERT_EQ(around.status, 200);
  std::vector<int> positions;
  for (const auto& e : around.body["data"]["Leaderboard"]) positions.push_back(e["Position"]);
  // Two above, three below would leave a slot empty: the window shifts up instead.
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The window begins at position 1, so its entry 3 is position 4, where player 0 stands.
  EXPECT_EQ(around.body["data"]["Leaderboard"][3]["PlayFabId"], players[0].playerId);
  EXPECT_EQ(around.body["data"]["Leaderboard"][3]["StatValue"], 1000);

  // Own rating only: one entry. A player with no rating stands at the end with 0.
  auto mine = call("/Client/GetLeaderboardAroundPlayer",
                   {{"StatisticName", "PVP_TIER"}, {"MaxResultsCount", 1}}, players[5].ticket);
  ASSERT_EQ(mine.body["data"]["Leaderboard"].size(), 1u);
  EXPECT_EQ(mine.body["data"]["Leaderboard"][0]["StatValue"], 1200);
  EXPECT_EQ(mine.body["data"]["Leaderboard"][0]["Position"], 1);
  auto fresh = login("unrated");
  auto unrated = call("/Client/GetLeaderboardAroundPlayer",
                      {{"StatisticName", "PVP_TIER"}, {"MaxResultsCount", 1}}, fresh.ticket);
  ASSERT_EQ(unrated.body["data"]["Leaderboard"].size(), 1u);
  EXPECT_EQ(unrated.body["data"]["Leaderboard"][0]["StatValue"], 0);
  // The seven rated players hold positions 0 to 6, which leaves 7 for the newcomer.
  EXPECT_EQ(unrated.body["data"]["Leaderboard"][0]["Position"], 7);
}

// Each case has to be refused before anything is looked up or stored, and a malformed statistic
// name gets its own code, 1222, apart from the general 1000.
TEST_P(AccountApiTest, StatisticAndLeaderboardRequestsAreValidated) {
  auto frank = login("frank");
  struct Case {
    const char* path;
    json body;
    const char* error;
    int code;
  };
  // The first value is 2 to the power of 32; cut to 32 bits it would turn into 0, so its range has
  // to be checked before any narrowing. The count of 101 is just past the 100 that the leaderboard
  // test above requests successfully. The last two bodies each lack required fields.
  const Case cases[] = {
      {"UpdatePlayerStatistics",
       {{"Statistics", {{{"StatisticName", "PVP_TIER"}, {"Value", 4294967296LL}}}}},
       "InvalidParams",
       1000},
      {"UpdatePlayerStatistics", {{"Statistics", json::array()}}, "InvalidParams", 1000},
      {"UpdatePlayerStatistics",
       {{"Statistics", {{{"StatisticName", "PVP TIER;--"}, {"Value", 1}}}}},
       "InvalidStatisticName",
       1222},
      {"GetLeaderboard",
       {{"StatisticName", "PVP_TIER"}, {"StartPosition", 0}, {"MaxResultsCount", 101}},
       "InvalidParams",
       1000},
      {"GetLeaderboard", {{"StatisticName", "PVP_TIER"}}, "InvalidParams", 1000},
      {"GetLeaderboardAroundPlayer", {{"MaxResultsCount", 6}}, "InvalidParams", 1000},
  };
  for (const auto& c : cases) {
    // Several cases share a path, so the trace prints the body as well to tell them apart.
    SCOPED_TRACE(std::string(c.path) + " " + c.body.dump());
    expectError(call(std::string("/Client/") + c.path, c.body, frank.ticket), 400, c.error, c.code);
  }
}

// TEST_P only describes tests. Without an instantiation for this suite none of them would run.
TUGRA_BACKENDS(AccountApiTest);

}  // namespace
}  // namespace server::testing
