/*
 * Turns one notification dot on or off, logging the given name when the dot was not wired.
 */
#include "shell/RedDotManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {

void RedDotManager::Switch(engine::Node* dot, const char* name, bool on) {
  if (!dot) {
    engine::LogError(std::string("RedDotManager: the dot ") + name + " is not wired");
    return;
  }
  dot->SetActive(on);
}

}  // namespace shell
