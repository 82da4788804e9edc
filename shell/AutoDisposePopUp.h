#pragma once

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}

namespace shell {

// Closes its window by itself after a countdown shown in a label; the countdown starts
// again each time the window is shown and stops when it is hidden.
class AutoDisposePopUp : public engine::Behaviour {
 public:
  explicit AutoDisposePopUp(engine::Node* noticeText = nullptr) : noticeText(noticeText) {}

  void OnEnable() override;
  void OnDisable() override;

  engine::RoutineHandle countPerCont;
  float _conuntTime = 0.0f;
  float conuntTime = 2.0f;
  engine::Node* noticeText = nullptr;

 private:
  engine::Routine CountDown();
  void SetNotice(const std::string& text);
};

}  // namespace shell
