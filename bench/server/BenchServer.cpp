/*
 * Prepares a server and its database for load benchmarks. Bot players go in through one SQL script
 * chosen by the connection's dialect, while the players that send requests sign in over HTTP and
 * leave their session tickets for the caller. Seeding needs the tables to exist already, and
 * signing in needs the server to be listening on the given port.
 */
#include "bench/server/BenchServer.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "server/testkit/HttpClient.h"

namespace bench {
namespace {

// Counts from 1 to %N% by recursion; player 42 gets the id S000000000000042. The later inserts
// pick up every row with is_bot = 1, including bots already present. The tier value falls in 0 to
// 2999.
const char* kSqliteSeed = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %N%)
INSERT INTO players (id, custom_hash, nickname, created_ms, last_access_ms, is_bot)
SELECT printf('S%015d', i), 'seed-' || i, 'seed' || i, 0, 0, 1 FROM n;
INSERT INTO statistics (board, player_id, value, updated_ms)
SELECT 'PVP_TIER', id, abs(random()) % 3000, 0 FROM players WHERE is_bot = 1;
INSERT INTO rankings (table_id, player_id, score, tag, updated_ms)
SELECT 'mattzip', id, abs(random()) % 1000000000, '0', 0 FROM players WHERE is_bot = 1;
ANALYZE;
)sql";

// The cast to bigint rounds, so here the tier value can also be 3000, unlike in the SQLite script.
const char* kPostgresSeed = R"sql(
INSERT INTO players (id, custom_hash, nickname, created_ms, last_access_ms, is_bot)
SELECT 'S' || lpad(i::text, 15, '0'), 'seed-' || i, 'seed' || i, 0, 0, 1
FROM generate_series(1, %N%) AS i;
INSERT INTO statistics (board, player_id, value, updated_ms)
SELECT 'PVP_TIER', id, (random() * 3000)::bigint, 0 FROM players WHERE is_bot = 1;
INSERT INTO rankings (table_id, player_id, score, tag, updated_ms)
SELECT 'mattzip', id, (random() * 1000000000)::bigint, '0', 0 FROM players WHERE is_bot = 1;
ANALYZE;
)sql";

}  // namespace

std::int64_t seededPlayers(std::int64_t fallback) {
  // Only the environment value is raised to 1000; the fallback is returned as given. Text that is
  // no number reads as 0 and so gives 1000.
  if (const char* n = std::getenv("TUGRA_BENCH_PLAYERS")) return std::max(1000LL, std::atoll(n));
  return fallback;
}

base::Status seedPlayers(server::SqlConnection& c, std::int64_t count) {
  std::string sql = c.dialect() == server::Dialect::Sqlite ? kSqliteSeed : kPostgresSeed;
  const std::string n = std::to_string(count);
  // Replaces each placeholder, three characters long. The digits put in never contain %N%, so the
  // search ends.
  for (auto at = sql.find("%N%"); at != std::string::npos; at = sql.find("%N%")) {
    sql.replace(at, 3, n);
  }
  return c.script(sql);
}

std::vector<std::string> loadServerFlags() {
  return {"--rate-limit", "1000000", "--rate-burst", "1000000", "--log-level", "warn"};
}

std::vector<std::string> signInPlayers(std::uint16_t port, int count, const std::string& name) {
  using json = nlohmann::json;
  server::testkit::HttpClient c(port);
  std::vector<std::string> tickets;
  for (int i = 0; i < count; ++i) {
    json login = {{"CustomId", "bench-" + name + "-custom-id-" + std::to_string(i)},
                  {"CreateAccount", true}};
    // Parsing without exceptions turns a bad body into a non-object, which yields an empty ticket.
    // Ticket i thus still belongs to player i.
    auto r = json::parse(c.post("/Client/LoginWithCustomID", login.dump()).body, nullptr, false);
    tickets.push_back(r.is_object() && r.contains("data") ? r["data"].value("SessionTicket", "")
                                                          : "");
  }
  return tickets;
}

}  // namespace bench
