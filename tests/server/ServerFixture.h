/*
 * Runs a real server process for each test and offers two ways in: HTTP calls through client_, and
 * openDirect for the database behind it. SetUp picks the storage from the test parameter, starts
 * the server and only then makes the client, which needs the port. Further servers from
 * startServer share that storage, so a test can watch two instances at once. login and identity
 * build the same custom id from the same name, which lets one player hold a ticket from each.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/Crypto.h"
#include "server/Storage.h"
#include "server/testkit/HttpClient.h"
#include "server/testkit/Process.h"

namespace server::testing {

using json = nlohmann::json;
inline constexpr const char* kAdminKey = "test-admin-key-0123456789";

// One private cluster for the whole test program, started on first use.
inline testkit::LocalPostgres& cluster() {
  // A local static is built on the first call, so a run that never asks for PostgreSQL starts no
  // cluster.
  static testkit::LocalPostgres pg;
  return pg;
}

struct Reply {
  int status = 0;
  json body;
  std::string retryAfter;
};

struct Account {
  std::string playerId;
  std::string ticket;
};

// A real server process on loopback over a fresh database of the back end named by the
// test parameter ("sqlite" or "postgresql").
class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Together with the process id this keeps database names apart, within one program and between
    // programs running side by side: process 812 makes t812_0, then t812_1. SQLite needs no such
    // name, as its file lies in the test's own directory.
    static std::atomic<int> counter{0};
    if (GetParam() == "sqlite") {
      storageUri_ = "sqlite:" + (dir_.path() / "game.db").string();
    } else {
      // The skip returns from SetUp, and googletest then does not run the test body, so the null
      // server_ and client_ are not used.
      if (!cluster().available())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster().whyNot();
      auto uri =
          cluster().freshDatabase("t" + std::to_string(getpid()) + "_" + std::to_string(counter++));
      ASSERT_TRUE(uri) << "cannot create a test database";
      storageUri_ = *uri;
    }
    server_ = startServer(serverFlags());
    ASSERT_TRUE(server_ && server_->running()) << startError_;
    client_ = std::make_unique<testkit::HttpClient>(server_->port());
  }

  // Limits high enough that ordinary tests do not meet them. An override replaces the whole list,
  // so it must repeat any flag it still needs.
  virtual std::vector<std::string> serverFlags() {
    return {"--rate-limit", "100000",  "--rate-burst", "100000",
            "--admin-key",  kAdminKey, "--workers",    "8"};
  }

  // Each server works in its own directory, s0, s1 and so on. After a failed start the process is
  // still returned, with the reason in startError_, so callers must check running().
  std::unique_ptr<testkit::ServerProcess> startServer(std::vector<std::string> flags) {
    auto workDir = dir_.path() / ("s" + std::to_string(servers_++));
    std::filesystem::create_directories(workDir);
    auto process = std::make_unique<testkit::ServerProcess>(storageUri_, workDir, std::move(flags));
    if (!process->start()) startError_ = process->error();
    return process;
  }

  // Direct access to the same database, for states a client cannot make (an old ticket).
  std::unique_ptr<Storage> openDirect() {
    auto storage = openStorage(storageUri_, 1);
    EXPECT_TRUE(storage) << (storage ? "" : storage.error().message);
    // Failure gives null after a recorded, non-fatal error; callers assert on the pointer before
    // using it.
    return storage ? std::move(storage).value() : nullptr;
  }

  static Reply parse(const testkit::HttpReply& r) {
    // A body that is not JSON gives a discarded value and does not throw.
    Reply reply{r.status, json::parse(r.body, nullptr, false), r.header("retry-after")};
    return reply;
  }

  Reply client(testkit::HttpClient& c, const std::string& path, const json& body,
               const std::string& ticket = "") {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!ticket.empty()) {
      // True only when the path starts with /Client/. Those calls carry the bare ticket in a
      // header of their own, the others a bearer token.
      if (path.rfind("/Client/", 0) == 0) {
        headers.emplace_back("X-Authorization", ticket);
      } else {
        headers.emplace_back("Authorization", "Bearer " + ticket);
      }
    }
    return parse(c.post(path, body.dump(), headers));
  }
  Reply call(const std::string& path, const json& body, const std::string& ticket = "") {
    return client(*client_, path, body, ticket);
  }
  Reply admin(const std::string& path, const json& body) {
    return parse(client_->post(path, body.dump(), {{"X-Admin-Key", kAdminKey}}));
  }

  // A custom id long enough to be accepted, unique within the test.
  std::string customId(const std::string& name) { return "custom-id-for-" + name + "-0000"; }

  Account login(const std::string& name) {
    auto r =
        call("/Client/LoginWithCustomID", {{"CustomId", customId(name)}, {"CreateAccount", true}});
    EXPECT_EQ(r.status, 200) << r.body.dump();
    // EXPECT does not stop the test, and converting a missing field to a string would throw, so a
    // failed login returns an empty account.
    if (r.status != 200) return {};
    return {r.body["data"]["PlayFabId"], r.body["data"]["SessionTicket"]};
  }

  Account identity(const std::string& name, const std::string& nickname) {
    auto r = call("/v1/identity",
                  {{"userId", customId(name)}, {"nickname", nickname}, {"language", "ko"}});
    EXPECT_EQ(r.status, 200) << r.body.dump();
    if (r.status != 200) return {};
    return {r.body["playerId"], r.body["ticket"]};
  }

  // Members are destroyed in reverse order, so the directory outlives the server that works in it.
  testkit::TempDir dir_;
  std::string storageUri_;
  std::unique_ptr<testkit::ServerProcess> server_;
  std::unique_ptr<testkit::HttpClient> client_;
  std::string startError_;
  int servers_ = 0;
};

inline std::string backendName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

// Names the runs by back end, as in Backends/RobustnessTest.SigtermStopsCleanly/sqlite. The
// leading :: matters: inside server::testing, a plain testing would mean that namespace and not
// googletest's.
#define TUGRA_BACKENDS(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values("sqlite", "postgresql"), \
                           ::server::testing::backendName)

}  // namespace server::testing
