/*
 * Races many client threads against one server, or against two servers on one database, and counts
 * the status codes to show that claims, coupon uses, purchases and key writes stop exactly at
 * their limits. A test prepares its state one call at a time, then hands a short body to
 * together(), which releases the threads at once and returns one status per thread. Where accepted
 * and refused calls are both counted, the two add up to the number of threads, which leaves no
 * room for an unexpected status. LimitsTest reuses this with a second server started in SetUp.
 */
#include <thread>

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class ConcurrencyTest : public ServerTest {
 protected:
  // Runs body(i) on n threads at once, each with its own connection, to the instances on
  // the ports in turn (the first instance alone when none are given); returns the statuses.
  std::vector<int> together(int n, const std::function<int(testkit::HttpClient&, int)>& body,
                            std::vector<std::uint16_t> ports = {}) {
    if (ports.empty()) ports.push_back(server_->port());
    // Sized before any thread starts, so each thread writes its own element and no lock is needed.
    std::vector<int> statuses(n, 0);
    std::vector<std::unique_ptr<testkit::HttpClient>> clients;
    for (int i = 0; i < n; ++i) {
      // With two ports, even i goes to the first and odd i to the second, so 30 threads split 15
      // and 15.
      clients.push_back(std::make_unique<testkit::HttpClient>(ports[i % ports.size()]));
      // Connect first, so the calls themselves start close together.
      clients.back()->request("GET", "/health", "");
    }
    // The start gate: each thread adds itself, then yields until all n have arrived, so no body
    // runs while threads are still being created.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
      // i is captured by copy because the loop goes on changing it; the rest are locals, which
      // outlive the threads thanks to the joins below.
      threads.emplace_back([&, i] {
        ++ready;
        while (ready < n) std::this_thread::yield();
        statuses[i] = body(*clients[i], i);
      });
    }
    // Joining comes before the return: it makes the statuses complete and ends the last use of the
    // captured locals.
    for (auto& t : threads) t.join();
    return statuses;
  }
};

int count(const std::vector<int>& statuses, int status) {
  return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
}

// Fifty requests carry the same uid and the same ticket, so they compete for a single row of mail.
// One 200 and 49 answers of 409 account for all of them.
TEST_P(ConcurrencyTest, AMailItemClaimedFiftyTimesAtOnceIsGrantedOnce) {
  auto me = identity("claimer", "수령");
  ASSERT_EQ(admin("/admin/mail",
                  {{"player_id", me.playerId}, {"item_code", "diamond"}, {"item_count", 100}})
                .status,
            200);
  const std::string uid = call("/v1/mail/list", json::object(), me.ticket).body["item"][0]["uid"];
  auto statuses = together(50, [&](testkit::HttpClient& c, int) {
    return client(c, "/v1/mail/use", {{"uid", uid}}, me.ticket).status;
  });
  EXPECT_EQ(count(statuses, 200), 1);
  EXPECT_EQ(count(statuses, 409), 49);
}

// Covers both ways a coupon can be overdrawn: fifty players on a coupon with one use, then one
// player fifty times on a coupon whose limit of 1000 cannot be what stops them.
TEST_P(ConcurrencyTest, ACouponUsedFiftyTimesAtOnceIsGrantedOnce) {
  ASSERT_EQ(
      admin("/admin/coupon",
            {{"code", "ONLYONE"}, {"item_code", "gold"}, {"item_count", 7}, {"usage_limit", 1}})
          .status,
      200);
  ASSERT_EQ(
      admin("/admin/coupon",
            {{"code", "PLENTY"}, {"item_code", "gold"}, {"item_count", 9}, {"usage_limit", 1000}})
          .status,
      200);
  std::vector<Account> players;
  // The accounts are made one after another before the race, so the coupon use is the concurrent
  // part.
  for (int i = 0; i < 50; ++i) players.push_back(identity("many" + std::to_string(i), "다수"));
  auto byMany = together(50, [&](testkit::HttpClient& c, int i) {
    return client(c, "/v1/coupon/use", {{"code", "ONLYONE"}}, players[i].ticket).status;
  });
  EXPECT_EQ(count(byMany, 200), 1);
  EXPECT_EQ(count(byMany, 409), 49);

  auto byOne = together(50, [&](testkit::HttpClient& c, int) {
    return client(c, "/v1/coupon/use", {{"code", "PLENTY"}}, players[0].ticket).status;
  });
  EXPECT_EQ(count(byOne, 200), 50);
  // Every use is answered with the items while they wait to be mailed, but there is one
  // grant, so the player can mail it to themselves exactly once. (The first player may
  // also have won ONLYONE: its grant is 7 gold, not 9, so it does not count here.)
  EXPECT_EQ(
      call("/v1/mail/send", {{"item_code", "gold"}, {"item_count", 9}}, players[0].ticket).status,
      200);
  // The first send used up the one grant. A success here would mean that the fifty uses had left
  // more than one behind.
  EXPECT_EQ(
      call("/v1/mail/send", {{"item_code", "gold"}, {"item_count", 9}}, players[0].ticket).status,
      403);
}

// Twenty purchases at price 1 meet a balance of 5, so five pass and fifteen are refused. A balance
// checked apart from its deduction would let more through.
TEST_P(ConcurrencyTest, ConcurrentPurchasesNeverSpendMoreThanTheBalance) {
  auto me = login("buyer");
  {
    // The balance is set in the database itself, and the block drops this handle before the
    // purchases start.
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    ASSERT_TRUE(direct->setBalance(me.playerId, "RC", 5));
  }
  auto statuses = together(20, [&](testkit::HttpClient& c, int) {
    return client(c, "/Client/PurchaseItem",
                  {{"ItemId", "Ranking_1"}, {"VirtualCurrency", "RC"}, {"Price", 1}}, me.ticket)
        .status;
  });
  EXPECT_EQ(count(statuses, 200), 5);
  EXPECT_EQ(count(statuses, 400), 15);
  auto inv = call("/Client/GetUserInventory", json::object(), me.ticket);
  EXPECT_EQ(inv.body["data"]["VirtualCurrency"]["RC"], 0);
  // Five paid purchases must also leave five items: payment and delivery have to agree, not just
  // the balance.
  EXPECT_EQ(inv.body["data"]["Inventory"].size(), 5u);
}

TEST_P(ConcurrencyTest, TwoInstancesOnOneDatabaseShareEverything) {
  // The same flags as the first server, so both work on one database.
  auto second = startServer(serverFlags());
  ASSERT_TRUE(second->running()) << startError_;
  testkit::HttpClient other(second->port());

  // A ticket from one instance works on the other: no state lives in a process.
  auto me = login("roamer");
  ASSERT_EQ(client(other, "/Client/UpdateUserData",
                   {{"Data", {{"MATT", "777"}}}, {"Permission", "Public"}}, me.ticket)
                .status,
            200);
  auto seen = call("/Client/GetUserData", json::object(), me.ticket);
  EXPECT_EQ(seen.body["data"]["Data"]["MATT"]["Value"], "777");

  ASSERT_EQ(
      admin("/admin/mail", {{"player_id", me.playerId}, {"item_code", "key"}, {"item_count", 3}})
          .status,
      200);
  // identity() and login() with the same name reach the same account, so this ticket sees the mail
  // addressed to me.playerId.
  auto nano = identity("roamer", "떠돌이");
  const std::string uid =
      client(other, "/v1/mail/list", json::object(), nano.ticket).body["item"][0]["uid"];
  // Claims on both instances at once still grant once.
  std::atomic<int> granted{0};
  // Each thread has a client for a different instance, so a lock held inside one process could not
  // settle this race. The counter is atomic because both threads may add to it.
  std::thread a([&] {
    testkit::HttpClient c(server_->port());
    if (client(c, "/v1/mail/use", {{"uid", uid}}, nano.ticket).status == 200) ++granted;
  });
  std::thread b([&] {
    testkit::HttpClient c(second->port());
    if (client(c, "/v1/mail/use", {{"uid", uid}}, nano.ticket).status == 200) ++granted;
  });
  a.join();
  b.join();
  EXPECT_EQ(granted, 1);
}

// Every limit is kept by the database itself, so it holds for writers spread over two
// instances of the server as it does for one.
class LimitsTest : public ConcurrencyTest {
 protected:
  // A fatal assertion in the base SetUp returns from that function but not from this one, so its
  // outcome is checked before the second server is started.
  void SetUp() override {
    ConcurrencyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    second_ = startServer(serverFlags());
    ASSERT_TRUE(second_->running()) << startError_;
  }
  std::vector<std::uint16_t> bothInstances() const { return {server_->port(), second_->port()}; }

  // More than the largest number of successes expected below, which is 10, so every race also
  // produces refusals. It is even, so both instances get the same load.
  static constexpr int kWriters = 30;
  std::unique_ptr<testkit::ServerProcess> second_;
};

// Thirty writers offer 10 new keys each, 300 in all, against room for 100. Ten writes fit and
// twenty are refused whole: a partly stored write would upset either the counts or the final size.
TEST_P(LimitsTest, AHundredKeysPerPlayer) {
  auto me = login("keeper");
  auto statuses = together(
      kWriters,
      [&](testkit::HttpClient& c, int i) {
        json data = json::object();
        // The writer's number is part of the key: writer 3 sends w3k0 to w3k9. Without it the
        // writers would overwrite each other and the limit would not be reached.
        for (int k = 0; k < 10; ++k) data["w" + std::to_string(i) + "k" + std::to_string(k)] = "v";
        auto r = client(c, "/Client/UpdateUserData", {{"Data", data}}, me.ticket);
        if (r.status != 200) {
          // EXPECT and not ASSERT, since a fatal assertion returns void and this lambda returns an
          // int.
          EXPECT_EQ(r.body.value("error", ""), "TooManyKeys");
        }
        return r.status;
      },
      bothInstances());
  EXPECT_EQ(count(statuses, 200), 10);
  EXPECT_EQ(count(statuses, 400), 20);
  auto held = call("/Client/GetUserData", json::object(), me.ticket);
  EXPECT_EQ(held.body["data"]["Data"].size(), 100u);
}

TEST_P(LimitsTest, ACouponsUsageLimit) {
  ASSERT_EQ(
      admin("/admin/coupon",
            {{"code", "TENONLY"}, {"item_code", "gold"}, {"item_count", 3}, {"usage_limit", 10}})
          .status,
      200);
  std::vector<Account> players;
  // One player per writer, so a refusal can come from the coupon's limit and not from a player's
  // earlier use.
  for (int i = 0; i < kWriters; ++i) players.push_back(identity("fan" + std::to_string(i), "팬"));
  auto statuses = together(
      kWriters,
      [&](testkit::HttpClient& c, int i) {
        auto r = client(c, "/v1/coupon/use", {{"code", "TENONLY"}}, players[i].ticket);
        if (r.status != 200) {
          // The status alone would not do: a coupon the player has already used is answered with
          // 409 too.
          EXPECT_EQ(r.body.value("error", ""), "CouponExhausted");
        }
        return r.status;
      },
      bothInstances());
  EXPECT_EQ(count(statuses, 200), 10);
  EXPECT_EQ(count(statuses, 409), 20);
}

TEST_P(LimitsTest, ABalance) {
  auto me = login("spender");
  {
    auto direct = openDirect();
    ASSERT_TRUE(direct);
    ASSERT_TRUE(direct->setBalance(me.playerId, "RC", 10));
  }
  auto statuses = together(
      kWriters,
      [&](testkit::HttpClient& c, int i) {
        // together() picks the port by the same parity, so the purchases all go through the first
        // instance and the subtractions through the second. Two kinds of spending on two servers
        // draw on one balance of 10.
        if (i % 2 == 0) {
          return client(c, "/Client/PurchaseItem",
                        {{"ItemId", "Ranking_1"}, {"VirtualCurrency", "RC"}, {"Price", 1}},
                        me.ticket)
              .status;
        }
        return client(c, "/Client/SubtractUserVirtualCurrency",
                      {{"VirtualCurrency", "RC"}, {"Amount", 1}}, me.ticket)
            .status;
      },
      bothInstances());
  EXPECT_EQ(count(statuses, 200), 10);
  EXPECT_EQ(count(statuses, 400), 20);
  auto inv = call("/Client/GetUserInventory", json::object(), me.ticket);
  EXPECT_EQ(inv.body["data"]["VirtualCurrency"]["RC"], 0);
}

// Races two things in turn: the claim of one mail item, then the use of the grants that allow a
// player to mail themselves.
TEST_P(LimitsTest, AMailItemAndTheGrantsBehindMail) {
  auto me = identity("postman", "우체부");
  ASSERT_EQ(
      admin("/admin/mail", {{"player_id", me.playerId}, {"item_code", "key"}, {"item_count", 1}})
          .status,
      200);
  const std::string uid = call("/v1/mail/list", json::object(), me.ticket).body["item"][0]["uid"];
  auto claims = together(
      kWriters,
      [&](testkit::HttpClient& c, int) {
        return client(c, "/v1/mail/use", {{"uid", uid}}, me.ticket).status;
      },
      bothInstances());
  EXPECT_EQ(count(claims, 200), 1);
  EXPECT_EQ(count(claims, 409), kWriters - 1);

  // Five coupons owe the player five equal grants: thirty sends mail exactly five.
  for (int i = 0; i < 5; ++i) {
    const std::string code = "GIFT" + std::to_string(i);
    ASSERT_EQ(admin("/admin/coupon",
                    {{"code", code}, {"item_code", "gold"}, {"item_count", 9}, {"usage_limit", 1}})
                  .status,
              200);
    ASSERT_EQ(call("/v1/coupon/use", {{"code", code}}, me.ticket).status, 200);
  }
  // The five grants are identical, so each accepted send has to take a different one. Two sends
  // taking the same grant would push the accepted count above 5.
  auto sends = together(
      kWriters,
      [&](testkit::HttpClient& c, int) {
        return client(c, "/v1/mail/send", {{"item_code", "gold"}, {"item_count", 9}}, me.ticket)
            .status;
      },
      bothInstances());
  EXPECT_EQ(count(sends, 200), 5);
  EXPECT_EQ(count(sends, 403), kWriters - 5);
}

TUGRA_BACKENDS(ConcurrencyTest);
// A parameterized suite needs its own instantiation; deriving from ConcurrencyTest does not bring
// one along.
TUGRA_BACKENDS(LimitsTest);

}  // namespace
}  // namespace server::testing
