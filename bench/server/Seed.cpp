/*
 * Fills a benchmark database with bot players by running one SQL script per dialect. The player
 * count replaces the %N% placeholder in the script, so the database itself makes the rows.
 */
#include "bench/server/Seed.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace bench {
namespace {

// The recursion emits 1 and stops at %N%, since only i < %N% adds another row. The id is
// zero-padded: i = 7 gives S000000000000007.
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
  // Text that is not a number parses as 0 and so gives 1000, not the fallback.
  if (const char* n = std::getenv("TUGRA_BENCH_PLAYERS")) return std::max(1000LL, std::atoll(n));
  return fallback;
}

base::Status seedPlayers(server::SqlConnection& c, std::int64_t count) {
  std::string sql = c.dialect() == server::Dialect::Sqlite ? kSqliteSeed : kPostgresSeed;
  const std::string n = std::to_string(count);
  // The inserted digits can't form a new %N%, so the loop ends.
  for (auto at = sql.find("%N%"); at != std::string::npos; at = sql.find("%N%")) {
    sql.replace(at, 3, n);
  }
  return c.script(sql);
}

}  // namespace bench
