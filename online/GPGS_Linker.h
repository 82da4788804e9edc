#pragma once

#include "base/Expected.h"
#include "engine/Behaviour.h"
#include "engine/Node.h"

namespace online {

class GPGSManager;

// Lets the main scene reach the sign-in manager, which lives among the objects that
// survive scene changes rather than in the scene itself.
class GPGS_Linker : public engine::Behaviour {
 public:
  // The scene object "GPGSManager", by id: 0 until Init found it.
  engine::NodeId gPGSManager = 0;

  // Finds the scene object "GPGSManager"; an error when there is none.
  base::Status Init();
  // Its manager, or null when it is gone or was never found.
  GPGSManager* manager() const;
};

}  // namespace online
