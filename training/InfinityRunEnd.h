#pragma once

#include <string_view>

#include "base/Expected.h"

namespace core {
class UserWallet;
}
namespace engine {
class Node;
}

namespace training {

class HomeField;

// The endurance run's HP bar: its fill (clamped to 0..1; a maximum of 0 or a fill that is no
// number shows empty) and its text, current "/" maximum in unit letters.
void ShowInfinityHp(core::UserWallet* wallet, engine::Node* bar, std::string_view current,
                    std::string_view maximum);

// Ends the endurance run, after its lethal hit or a give-up that no hit ended: the HP reads 0,
// and once per run (while the run is on and its end not yet processed) the finishing hit
// counts in the combo, the grade's record field takes the combo (unless it holds a perfect
// 600), body (the run's body) is shown still, the missions count the run, and the reward
// (combo x the grade's multiplier x the artifact and uniform factor) is paid through the
// endurance result pop-up. The run's flow then sees isInfinityEnd. An error, with nothing
// paid, when the save or the pop-ups are missing or the HP texts are no numbers.
base::Status EndInfinityRun(HomeField& field, engine::Node* body, engine::Node* hpBar);

}  // namespace training
