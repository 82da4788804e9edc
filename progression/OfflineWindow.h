#pragma once

#include "base/Expected.h"

namespace progression {

class OfflineManager;
struct RewardWindowParts;

// Builds the offline earnings "OfflineManager" under the canvas and its pop-up "OfflinePopUp",
// hidden: the gold, gupbap and ssalbap to be paid ("OfflineGoldText", "OfflineGupBapText",
// "OfflineSSalText"), the take button "OfflineGoldBtn" and the ad button "OfflineFantasyBtn"
// (five times). Either button pays and closes it; there is no other way out. An error names
// what is missing and builds nothing.
base::Expected<OfflineManager*> BuildOfflinePopUp(const RewardWindowParts& parts);

}  // namespace progression
