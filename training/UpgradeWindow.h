#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
}
namespace platform {
struct Services;
}
namespace shell {
class PowerUPManager;
}

namespace training {

class FlagManager;
class PunchManager;
struct TrainingLoop;

// What the upgrade window is made of, for the start-up and the tests.
struct UpgradeWindow {
  engine::Node* window = nullptr;  // "POWERUP_POP"
  shell::PowerUPManager* pages = nullptr;
  FlagManager* flags = nullptr;
  PunchManager* punches = nullptr;
};

// Builds the upgrade window "POWERUP_POP" under canvas, hidden, with its three pages: the
// stat upgrades of the loop's knock-out manager (page 1, "power_View"), the hundred weapons
// (page 2, "train_View", rows "Weapon1" ... "Weapon100") and the training flags (page 5,
// "Viewport_4"), each a scrolled list under its tab, every number in unit letters and every
// line that cannot be paid greyed. Also builds the weapons' manager "PunchManager" and the
// flags' "FlagManager" under canvas, the raised flags beside the body under home, and the home
// menu's buttons "UpgradeBtn", "WeaponBtn" and "FlagBtn", which open the window on those
// pages. The weapons' pictures come from the art folder the loop uses (ItemArtFolder). An
// error names what is missing (a part of the loop, the pictures) and builds nothing.
base::Expected<UpgradeWindow> BuildUpgradeWindow(engine::Node& canvas, engine::Node& home,
                                                 const TrainingLoop& loop,
                                                 const platform::Services& services);

}  // namespace training
