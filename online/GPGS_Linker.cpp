/*
 * Looks the manager's node up by name in Init, keeps only its id, and turns that id back into a
 * pointer on each manager() call, so a destroyed node gives null instead of a stale pointer.
 */
#include "online/GPGS_Linker.h"

#include "engine/Game.h"
#include "online/GPGSManager.h"

namespace online {

base::Status GPGS_Linker::Init() {
  engine::Node* found = game().Find("GPGSManager");
  if (!found || !found->GetBehaviour<GPGSManager>()) {
    gPGSManager = 0;
    return base::Error{"no scene object \"GPGSManager\" with its manager"};
  }
  gPGSManager = found->id();
  return base::Ok();
}

GPGSManager* GPGS_Linker::manager() const {
  if (gPGSManager == 0) return nullptr;
  engine::Node* found = game().FindNode(gPGSManager);
  return found ? found->GetBehaviour<GPGSManager>() : nullptr;
}

}  // namespace online
