#pragma once

#include <cstdint>

#include "base/Expected.h"
#include "server/SqlConnection.h"

namespace bench {

// Players for the load benchmarks (TUGRA_BENCH_PLAYERS, else fallback), at least 1000.
std::int64_t seededPlayers(std::int64_t fallback);

// Adds count bot players with a "PVP_TIER" value and a "mattzip" score each, straight into
// a database that has the server's schema.
base::Status seedPlayers(server::SqlConnection& c, std::int64_t count);

}  // namespace bench
