#pragma once

namespace training {

// What a hit in the tower tells the tower's flow ("MUGANNOTOPManager"), which lives a layer
// up: the climb lost after its one continue, or the floor's boss beaten. Its builder wires it
// into the home field.
class TowerFloorCalls {
 public:
  virtual void EndBtnClicked() = 0;
  virtual void ClearMuGanTop() = 0;

 protected:
  ~TowerFloorCalls() = default;
};

// What a hit in Defence asks of Defence: a throw hurts only while the trial runs, so a throw
// still in the air when the trial ends (or one that lands at home) costs nothing.
class DefenceTrialCalls {
 public:
  virtual bool TrialRunning() const = 0;

 protected:
  ~DefenceTrialCalls() = default;
};

}  // namespace training
