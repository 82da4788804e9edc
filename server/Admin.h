#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "server/Storage.h"

namespace server {

// The PVP rating board.
inline constexpr const char* kPvpBoard = "PVP_TIER";

// The "RC" code of a 1-based weekly rank, and the diamonds its mail carries.
std::int64_t pvpRewardCode(std::int64_t rank);
std::int64_t pvpRewardDiamonds(std::int64_t code);

struct GrantSummary {
  std::int64_t players = 0;
};

// Weekly: each ranked player gets the "RC" code of their bracket and the matching diamond
// reward becomes mailable. Season: code 10 and 150 diamonds for every ranked player, then
// the board starts again.
core::Expected<GrantSummary> grantPvpRewards(Storage& storage, bool season, Millis now);

// Adds bots until there are at least count of them; returns how many were added.
core::Expected<std::int64_t> ensureBots(Storage& storage, int count,
                                        const std::vector<std::string>& rankingTables, Millis now);

// Item codes the mailbox and coupons know.
bool knownItemCode(const std::string& code);

// The admin command line: "tugra-server admin [settings] COMMAND ARGS...". Returns the
// process exit code; messages go to out and err.
int runAdminCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace server
