#pragma once

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace shell {

// Keeps only the rows of a long list that lie in its scroll area's view (and one beyond each
// edge) active, so a frame lays out and draws a screenful of rows rather than all of them.
// Sits on the scroll area's node; the rows are the list's children, centred at their local y,
// rowStep apart, going down from the list's top at 0.
class RowsInView : public engine::Behaviour {
 public:
  RowsInView(engine::Node& list, float rowStep) : list_(list), rowStep_(rowStep) {}

  void Awake() override;
  void OnEnable() override { Cull(); }

 private:
  void Cull();

  engine::Node& list_;
  float rowStep_;
};

}  // namespace shell
