#pragma once

#include <string_view>

#include "base/Expected.h"

namespace engine {

// The one way the game's code reports a problem: logged as an error of the running game,
// prefixed with the place it happened ("CoinManager.PayGold: ..."), and handed back so that
// the caller can pass it on or stop.
base::Error Reported(std::string_view where, const base::Error& error);
base::Error Reported(std::string_view where, std::string_view problem);
// A request the game turns down on purpose (a second tap, an empty purse): the same, logged as
// a warning, since nothing is wrong with the game.
base::Error Refused(std::string_view where, std::string_view why);
// For a status a caller has no one to hand to: logged as above when it failed.
void ReportIfFailed(std::string_view where, const base::Status& status);

}  // namespace engine
