/*
 * Sends malformed requests to a real server, searches its log and database for secrets, kills it
 * in mid-write and floods it past a small rate limit. Each test gets its own server and database
 * from ServerTest and runs once per back end. The kill test starts the same server object again
 * over the same storage, so what it reads back has outlived the process. The rate limits are start
 * flags read in SetUp, so their test needs a fixture class of its own.
 */
#include <thread>

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class RobustnessTest : public ServerTest {};

TEST_P(RobustnessTest, BadRequestsGetAClearFourHundredAndTheServerCarriesOn) {
  auto me = login("robust");
  const std::string auth = "X-Authorization: " + me.ticket + "\r\n";
  // The length is taken from the body and the ticket is real, so a refusal is due to the content
  // and not to bad framing or a missing login.
  auto postWith = [&](const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + auth +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int http;
  };
  // The announced huge body is never sent: 413 has to come from the Content-Length header alone.
  // The padded header is 20000 bytes long and must give 431, not a plain 400.
  const Case cases[] = {
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"bad version", "GET /health HTTP/9.9\r\n\r\n", 400},
      {"huge headers", "GET /health HTTP/1.1\r\nX-Pad: " + std::string(20000, 'a') + "\r\n\r\n",
       431},
      {"huge body announced",
       "POST /v1/storage/save HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\n", 413},
      {"broken JSON", postWith("/Client/UpdateUserData", "{\"Data\":{\"a\":"), 400},
      {"JSON list", postWith("/Client/GetUserData", "[]"), 400},
      {"deep nesting",
       postWith("/Client/GetUserData", std::string(5000, '[') + std::string(5000, ']')), 400},
      {"bad UTF-8", postWith("/Client/UpdateUserData", "{\"Data\":{\"a\":\"\xff\xfe\"}}"), 400},
      {"wrong types",
       postWith("/Client/GetLeaderboard", "{\"StatisticName\":[1],\"StartPosition\":\"x\"}"), 400},
      {"unknown path", "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"wrong method", "GET /Client/GetUserData HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"form body",
       "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\nContent-Type: "
       "application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=b",
       400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = client_->raw(c.bytes);
    EXPECT_EQ(reply.status, c.http) << reply.body;
    // With exceptions off, a reply that is not JSON becomes a discarded value, so the next check
    // fails with the reply text instead of throwing.
    auto body = json::parse(reply.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << reply.body;
    EXPECT_TRUE(body.contains("errorMessage") || body.contains("message")) << reply.body;
    // Asked after every bad request, so a crash or hang is pinned to the case that caused it.
    EXPECT_EQ(client_->request("GET", "/health", "").status, 200);
  }
}

TEST_P(RobustnessTest, SecretsNeverReachTheLog) {
  auto me = login("secretive");
  auto nano = identity("secretive-two", "비밀");
  ASSERT_EQ(admin("/admin/notice", {{"text", "hi"}}).status, 200);
  ASSERT_EQ(call("/Client/GetUserInventory", json::object(), me.ticket).status, 200);
  ASSERT_EQ(call("/v1/access", json::object(), nano.ticket).status, 200);
  const std::string log = server_->log();
  // Shows that requests do get logged; without it the searches below would also pass on an empty
  // log.
  EXPECT_NE(log.find("\"path\":\"/Client/GetUserInventory\""), std::string::npos);
  for (const std::string& secret : {me.ticket, nano.ticket, customId("secretive"),
                                    customId("secretive-two"), std::string(kAdminKey)}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << "found in the log: " << secret;
  }
  // Stored hashed: the database holds neither the tickets nor the custom ids.
  auto direct = openDirect();
  ASSERT_TRUE(direct);
  // The outer result tells whether the query worked, the inner optional whether a session was
  // found. The hash must find one and the plain ticket must not.
  auto found = direct->findSession(sha256Hex(me.ticket), 0);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->has_value());
  auto raw = direct->findSession(me.ticket, 0);
  ASSERT_TRUE(raw);
  EXPECT_FALSE(raw->has_value());
}

TEST_P(RobustnessTest, KillingTheServerMidWriteLosesNoAnsweredWrite) {
  auto me = identity("durable", "튼튼");
  std::atomic<int> answered{0};
  std::atomic<int> writing{3};
  std::atomic<bool> stop{false};
  // Writer w alone appends to done[w], and the lists are read only after the join, so they need no
  // lock.
  std::vector<std::vector<int>> done(3);
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w) {
    writers.emplace_back([&, w] {
      testkit::HttpClient c(server_->port(), 5);
      for (int i = 0; !stop; ++i) {
        const std::string key = "w" + std::to_string(w) + "-" + std::to_string(i);
        auto r = c.post("/v1/storage/save",
                        json{{"key", key}, {"value", "value-of-" + key}, {"private", true}}.dump(),
                        {{"Authorization", "Bearer " + me.ticket}});
        // A write cut off by the kill ends here unrecorded: it may or may not have been stored,
        // and the test claims nothing about it.
        if (r.status != 200) break;
        done[w].push_back(i);
        ++answered;
      }
      // Lets the wait below end when all writers fail early, instead of looping forever.
      --writing;
    });
  }
  while (answered < 90 && writing > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Sampled before the kill, which itself makes the writers fail.
  const bool stillWriting = writing > 0;
  server_->kill();
  // Set only after the kill, so that the writers are still sending when the server dies.
  stop = true;
  for (auto& t : writers) t.join();
  ASSERT_TRUE(stillWriting) << "the writers stopped before the kill";

  ASSERT_TRUE(server_->start()) << server_->error();
  // A new client, with the port asked for again after the restart.
  testkit::HttpClient after(server_->port());
  int checked = 0;
  for (int w = 0; w < 3; ++w) {
    for (int i : done[w]) {
      const std::string key = "w" + std::to_string(w) + "-" + std::to_string(i);
      auto r = client(after, "/v1/storage/load", {{"key", key}}, me.ticket);
      ASSERT_EQ(r.status, 200) << key << " was answered as saved but is gone";
      EXPECT_EQ(r.body["value"], "value-of-" + key);
      ++checked;
    }
  }
  // The wait ended with writers still running, so answered had reached 90, and each writer records
  // its index before it counts it.
  EXPECT_GE(checked, 90);
}

TEST_P(RobustnessTest, SigtermStopsCleanly) {
  EXPECT_EQ(server_->stop(), 0);
  EXPECT_NE(server_->log().find("\"msg\":\"stopped\""), std::string::npos);
}

class RateLimitTest : public ServerTest {
  // Replaces the default flags as a whole, so this server is given no admin key or worker count
  // either.
  std::vector<std::string> serverFlags() override {
    return {"--rate-limit", "2", "--rate-burst", "3"};
  }
};

TEST_P(RateLimitTest, TooManyCallsGet429WithRetryAfter) {
  auto me = login("hasty");
  int limited = 0;
  for (int i = 0; i < 12; ++i) {
    auto r = call("/Client/GetUserInventory", json::object(), me.ticket);
    if (r.status == 429) {
      ++limited;
      EXPECT_EQ(r.body["error"], "APIClientRequestRateLimitExceeded");
      EXPECT_EQ(r.body["errorCode"], 1199);
      EXPECT_GE(std::stoi(r.retryAfter), 1);
    } else {
      EXPECT_EQ(r.status, 200);
    }
  }
  EXPECT_GE(limited, 1);
  // The burst lets 3 of the 12 calls through, so at most 9 are refused. The lower bound relies on
  // the loop outrunning the refill.
  EXPECT_LE(limited, 9);
  auto nano = identity("hasty2", "급함");
  // These calls use up the burst, so their own results do not matter; the next call is the one
  // checked.
  for (int i = 0; i < 5; ++i) (void)call("/v1/access", json::object(), nano.ticket);
  auto r = call("/v1/access", json::object(), nano.ticket);
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.body["error"], "RateLimited");
  EXPECT_FALSE(r.retryAfter.empty());
}

TUGRA_BACKENDS(RobustnessTest);
TUGRA_BACKENDS(RateLimitTest);

}  // namespace
}  // namespace server::testing
