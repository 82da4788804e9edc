#pragma once

#include "engine/Behaviour.h"

namespace online {

// Marks a node as a ranking card, a copy of the card template from the scene's pool.
// Child 0 holds the four rank marks (first, second, third, and the one with the rank as
// text), child 1 the name, child 2 the score.
class RankingCard : public engine::Behaviour {};

}  // namespace online
