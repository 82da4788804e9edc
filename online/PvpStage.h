#pragma once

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

}  // namespace online
