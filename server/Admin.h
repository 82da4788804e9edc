#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "server/Storage.h"

namespace server {

// The PVP rating board.
inline constexpr const char* kPvpBoard = "PVP_TIER";

// The "RC" code of a 1-based weekly rank, and the diamonds its mail carries.
std::int64_t pvpRewardCode(std::int64_t rank);
std::int64_t pvpRewardDiamonds(std::int64_t code);

struct GrantSummary {
  std::string run;
  std::int64_t players = 0;      // paid by this call
  std::int64_t alreadyPaid = 0;  // paid by an earlier call of the same run
};

// The run a grant belongs to when the operator names none: "weekly:" or "season:" and the
// ISO week of now in Korea ("weekly:2026-W52"), so a grant repeated in the same week pays
// nobody twice.
std::string defaultRewardRun(bool season, Millis now);

// Weekly: each ranked player gets the "RC" code of their bracket and the matching diamond
// reward becomes mailable. Season: code 10 and 150 diamonds for every ranked player, then
// the board starts again. Each player is paid at most once per run (an empty run is the
// default one), so a grant cut short can simply be run again.
base::Expected<GrantSummary> grantPvpRewards(Storage& storage, bool season, std::string run,
                                             Millis now);

// Adds bots until there are at least count of them; returns how many were added.
base::Expected<std::int64_t> ensureBots(Storage& storage, int count,
                                        const std::vector<std::string>& rankingTables, Millis now);

// Item codes the mailbox and coupons know.
bool knownItemCode(const std::string& code);

// The admin command line: "tugra-server admin [settings] COMMAND ARGS...". Returns the
// process exit code; messages go to out and err.
int runAdminCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace server
