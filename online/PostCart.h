#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace online {

// One mailbox item's card, a copy of the card template from the scene's pool. Child 0 holds
// the six item icons (0 diamond, 1 gold, 2 key, 3 gupbap, 4 ssal, 5 ticket), child 1 the
// text, child 2 the claim mark, child 3 a label holding the item's uid. The head and tail of
// the text stay with the card between uses, as the card's text of an unknown item reuses
// them.
class PostCart : public engine::Behaviour {
 public:
  std::string tmpHead;
  std::string tmpTail;
};

}  // namespace online
