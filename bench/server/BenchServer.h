#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "server/SqlConnection.h"

namespace bench {

// Players for the load benchmarks (TUGRA_BENCH_PLAYERS, else fallback), at least 1000.
std::int64_t seededPlayers(std::int64_t fallback);

// Adds count bot players with a "PVP_TIER" value and a "mattzip" score each, straight into
// a database that has the server's schema.
base::Status seedPlayers(server::SqlConnection& c, std::int64_t count);

// The settings of a server under load: no rate limit to speak of, no request log (as the
// benchmarks compare with servers that write none).
std::vector<std::string> loadServerFlags();

// Signs in count new players on the server; their session tickets.
std::vector<std::string> signInPlayers(std::uint16_t port, int count, const std::string& name);

}  // namespace bench
