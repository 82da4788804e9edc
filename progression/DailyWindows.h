#pragma once

#include "base/Expected.h"

namespace progression {

class DailyRewardController;
class RouletteInit;
struct RewardWindowParts;

// Builds the attendance board "DailyRewardWindow" under the canvas, hidden, with its
// controller: the 25 day slots "DailySlot1" ... "DailySlot25" (each with its prize and its
// claimed mark), the claim button "GrabDailyRewardBtn" with its cover "DailyClaimedCover", and
// the prize pop-up "DailyRewardPopUp" (closed by "DailyRewardPopUpBtn"). The home menu's
// "DailyCheckBtn" opens it. An error names what is missing and builds nothing.
base::Expected<DailyRewardController*> BuildDailyBoard(const RewardWindowParts& parts);

// Builds the roulette "RouletteInit" under the canvas and its window "RouletteWindow", hidden:
// the wheel "RouletteBoard" with its prizes in their sectors, the pointer at the top, the spin
// button "RollStartBtn" with its cover "RouletteCover" (the cool-down's time on it). Hooks the
// prize pop-up's double button "RouletteFantasyBtn" to the ad. The home menu's "RouletteBtn"
// opens it. An error names what is missing and builds nothing.
base::Expected<RouletteInit*> BuildRoulette(const RewardWindowParts& parts);

}  // namespace progression
