// Load on a real server process over loopback: leaderboard and ranking reads of the top
// 100 out of a seeded million players, and user-data writes, with SQLite and PostgreSQL.
// Each run is a fixed number of requests (bounded in count and time); the figures are
// requests per second and p50/p99 latency.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "bench/server/BenchServer.h"
#include "server/SqlConnection.h"
#include "server/Storage.h"
#include "server/testkit/HttpClient.h"
#include "server/testkit/Process.h"

namespace {

using json = nlohmann::json;
using server::testkit::HttpClient;

// Threads and connections per run; drive indexes the tickets by thread number, so backend must
// sign in this many players.
constexpr int kClients = 4;

// A database with the server process that runs on it. A non-empty failure means the setup stopped
// early and the later fields may be unset, so check it before using process or tickets. The
// process is declared after dir and is therefore destroyed before it.
struct Backend {
  std::unique_ptr<server::testkit::TempDir> dir = std::make_unique<server::testkit::TempDir>();
  std::string storageUri;
  std::unique_ptr<server::testkit::ServerProcess> process;
  std::vector<std::string> tickets;  // one player per client thread
  std::string failure;
};

// Constructed on the first call, which only the non-SQLite path of backend makes, so a run limited
// to SQLite doesn't need PostgreSQL.
server::testkit::LocalPostgres& cluster() {
  static server::testkit::LocalPostgres pg;
  return pg;
}

// Prints how the database reads the top 100, to show the index at work.
void showPlan(server::SqlConnection& c, bool sqlite) {
  const std::string query =
      "SELECT s.player_id, p.nickname, s.value FROM statistics s JOIN players p ON p.id = "
      "s.player_id WHERE s.board = 'PVP_TIER' ORDER BY s.value DESC, s.player_id DESC LIMIT 100";
  auto plan = c.run((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + query, {});
  if (!plan) return;
  std::cerr << (sqlite ? "sqlite" : "postgresql") << " plan of the top-100 read:\n";
  // SQLite puts the readable text in the last of several columns and PostgreSQL in its only one,
  // so the last column serves both.
  for (const auto& row : plan->rows) {
    std::cerr << "  " << row.back().value_or("") << "\n";
  }
}

// Sets up the named backend on the first call and returns the same one afterwards, a failed one
// too, so that the costly seeding happens once per process. References stay valid because std::map
// doesn't move its elements.
Backend& backend(const std::string& name) {
  static std::map<std::string, Backend> backends;
  auto [it, fresh] = backends.try_emplace(name);
  Backend& b = it->second;
  if (!fresh) return b;
  if (name == "sqlite") {
    b.storageUri = "sqlite:" + (b.dir->path() / "bench.db").string();
  } else {
    if (!cluster().available()) {
      b.failure = "PostgreSQL unavailable: " + cluster().whyNot();
      return b;
    }
    b.storageUri = cluster().freshDatabase("bench").value_or("");
  }
  {
    // The inner scope closes this storage before the seeding connection opens; the tables must
    // exist before seedPlayers inserts into them.
    auto storage = server::openStorage(b.storageUri, 1);  // creates the schema
    if (!storage) {
      b.failure = storage.error().message;
      return b;
    }
  }
  // openSqlite takes a bare path, so the 7 characters of "sqlite:" are cut off.
  auto conn = name == "sqlite" ? server::openSqlite(b.storageUri.substr(7))
                               : server::openPostgres(b.storageUri);
  if (!conn) {
    b.failure = conn.error().message;
    return b;
  }
  const auto started = std::chrono::steady_clock::now();
  auto seeded = bench::seedPlayers(**conn, bench::seededPlayers(1000000));
  if (!seeded) {
    b.failure = seeded.error().message;
    return b;
  }
  std::cerr << name << ": seeded " << bench::seededPlayers(1000000) << " players in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
            << " s\n";
  showPlan(**conn, name == "sqlite");

  b.process = std::make_unique<server::testkit::ServerProcess>(b.storageUri, b.dir->path(),
                                                               bench::loadServerFlags());
  if (!b.process->start()) {
    b.failure = b.process->error();
    return b;
  }
  b.tickets = bench::signInPlayers(b.process->port(), kClients, "player");
  return b;
}

// Runs perClient requests on each of kClients connections and reports throughput and
// latency percentiles as counters.
void drive(benchmark::State& state, const std::string& name, int perClient,
           const std::function<server::testkit::HttpReply(HttpClient&, const std::string&, int)>&
               request) {
  // Setup happens here, outside the timed loop, and only the first benchmark of a backend pays for
  // it.
  Backend& b = backend(name);
  if (!b.failure.empty()) {
    state.SkipWithError(b.failure.c_str());
    return;
  }
  for (auto _ : state) {
    // Each thread appends to its own vector, so only the failure count needs to be atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> failures{0};
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t) {
      // t is captured by value because the loop changes it while the threads run.
      threads.emplace_back([&, t] {
        HttpClient c(b.process->port());
        for (int i = 0; i < perClient; ++i) {
          const auto sent = std::chrono::steady_clock::now();
          // The last argument numbers the requests across all threads: with perClient 300, thread
          // 2 sends 600 to 899.
          auto reply = request(c, b.tickets[t], t * perClient + i);
          latencies[t].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                  .count());
          if (reply.status != 200) ++failures;
        }
      });
    }
    for (auto& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.SetIterationTime(seconds);
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Failed requests count here and in the percentiles too, so read these figures together with
    // failed.
    state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
    // With 4 x 500 = 2000 sorted samples, p50 is index 1000 and p99 index 1980.
    state.counters["p50_ms"] = all[all.size() / 2];
    state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    state.counters["failed"] = failures.load();
  }
}

void BM_LeaderboardTop100(benchmark::State& state, std::string name) {
  drive(state, name, 500, [](HttpClient& c, const std::string& ticket, int) {
    return c.post("/Client/GetLeaderboard",
                  R"({"StatisticName":"PVP_TIER","StartPosition":0,"MaxResultsCount":100})",
                  {{"X-Authorization", ticket}});
  });
}

void BM_RankingTop49(benchmark::State& state, std::string name) {
  drive(state, name, 500, [](HttpClient& c, const std::string& ticket, int) {
    return c.post("/v1/ranking/list", R"({"table":"mattzip","limit":49})",
                  {{"Authorization", "Bearer " + ticket}});
  });
}

void BM_UserDataWrite(benchmark::State& state, std::string name) {
  drive(state, name, 300, [](HttpClient& c, const std::string& ticket, int n) {
    // n differs for each request of a run, so ATK and MATT change with each write: ATK goes from
    // 1000 to 2199 over the 1200 requests.
    json data = {{"ACC", "1"},       {"ATK", std::to_string(1000 + n)},
                 {"BACK_GND", "3"},  {"CRC", "12.500"},
                 {"CRD", "150"},     {"HP", "50000"},
                 {"HP_REC", "0.40"}, {"MATT", std::to_string(5000 + n)},
                 {"UNIFORM", "2"},   {"userName", "벤치"}};
    return c.post("/Client/UpdateUserData", json{{"Data", data}, {"Permission", "Public"}}.dump(),
                  {{"X-Authorization", ticket}});
  });
}

// One iteration is already a full run of many requests, hence Iterations(1); the reported time is
// what drive passes to SetIterationTime. The last line has no semicolon because the use supplies
// it.
#define TUGRA_LOAD(fn)                                         \
  BENCHMARK_CAPTURE(fn, sqlite, std::string("sqlite"))         \
      ->UseManualTime()                                        \
      ->Iterations(1)                                          \
      ->Unit(benchmark::kMillisecond);                         \
  BENCHMARK_CAPTURE(fn, postgresql, std::string("postgresql")) \
      ->UseManualTime()                                        \
      ->Iterations(1)                                          \
      ->Unit(benchmark::kMillisecond)

TUGRA_LOAD(BM_LeaderboardTop100);
TUGRA_LOAD(BM_RankingTop49);
TUGRA_LOAD(BM_UserDataWrite);

}  // namespace
