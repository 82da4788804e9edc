#pragma once

#include <string>

#include "engine/Components.h"
#include "engine/Node.h"

namespace engine {

// One player input, queued by the app (or a test) and applied at the start of the next
// tick. A target is named by node id or, when the id is 0, by name or path.
struct InputEvent {
  // Type, Erase and Submit go to the text input the last tap reached: Type adds `name` (UTF-8
  // text), Erase takes its last character, Submit ends the edit.
  enum class Kind { Press, Release, Click, PointerDown, PointerUp, BackKey, Type, Erase, Submit };
  Kind kind = Kind::Click;
  NodeId node = 0;
  std::string name;
  Vec2 point;  // screen point of pointer events
};

}  // namespace engine
