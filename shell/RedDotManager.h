/*
 * Gives callers a separate on and off method for each notification dot; they all go through
 * Switch, which sets the node's active state or logs an error for a null dot, so the pointers must
 * be assigned first for a dot to change.
 */
#pragma once

#include "engine/SceneSingleton.h"

namespace engine {
class Node;
}

namespace shell {

// The red notification dots on the mission and mailbox buttons.
class RedDotManager : public engine::SceneSingleton<RedDotManager> {
 public:
  void QuestDotOn0() { Switch(QuestDot0, "QuestDot0", true); }
  void QuestDotOn1() { Switch(QuestDot1, "QuestDot1", true); }
  void QuestDotOn2() { Switch(QuestDot2, "QuestDot2", true); }
  void QuestDotOff0() { Switch(QuestDot0, "QuestDot0", false); }
  void QuestDotOff1() { Switch(QuestDot1, "QuestDot1", false); }
  void QuestDotOff2() { Switch(QuestDot2, "QuestDot2", false); }
  void PostDotOn0() { Switch(PostDot0, "PostDot0", true); }
  void PostDotOn1() { Switch(PostDot1, "PostDot1", true); }
  void PostDotOff0() { Switch(PostDot0, "PostDot0", false); }
  void PostDotOff1() { Switch(PostDot1, "PostDot1", false); }

  engine::Node* QuestDot0 = nullptr;
  engine::Node* QuestDot1 = nullptr;
  engine::Node* QuestDot2 = nullptr;
  engine::Node* PostDot0 = nullptr;
  engine::Node* PostDot1 = nullptr;

 private:
  // Static because the dot is passed in; name serves the error text alone.
  static void Switch(engine::Node* dot, const char* name, bool on);
};

}  // namespace shell
