#pragma once

#include <cstdint>

#include "base/Expected.h"

namespace engine {
class Node;
}

namespace online {

// The view switch into and out of the duel's stage, which the modes own: the duel asks it
// for the stage and hands it back when the player leaves the result page.
class PvpStage {
 public:
  virtual ~PvpStage() = default;
  // Checks the ticket and moves to the stage; false when it refused (and said why).
  virtual bool EnterThePVP_WarGame() = 0;
  virtual void BackFromMiniGameView() = 0;
};

// Dresses a duel figure in a uniform and a pet (the pet's number plus one, 0 for none); part 0
// is the player's figure, part 3 the opponent's. The character panel owns the outfits.
class PvpDresser {
 public:
  virtual ~PvpDresser() = default;
  virtual void Chage_My_Pvp(int uniform, int petPlusOne, int part) = 0;
};

// Throws a duel punch on screen: a copy of the weapon's thrown item at the throw point, launched
// the right hand's way (flying left, the player's) or the left hand's (flying right, the
// opponent's). The weapon pools and their items are the training loop's; the hit on the other
// figure only shows, the duel works out the damage itself.
class PvpThrower {
 public:
  virtual ~PvpThrower() = default;
  // The copy in flight.
  virtual base::Expected<engine::Node*> ThrowPvpPunch(std::int32_t weapon, const engine::Node& from,
                                                      bool rightHand) = 0;
};

}  // namespace online
