#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
}
namespace training {
class Booster_KEY;
class HomeField;
class TapToSpawnLimit;
}  // namespace training

namespace modes {

class GotoMINIgame;

// Infinite endurance, a gupbap-earning run. The player picks one of ten grades; its punches,
// of random weapons, come ten a second, each stronger than the last by the grade, until the
// HP is gone or 600 hits are taken. A run costs a key; once a grade has a result, the same key
// buys that result's reward without a run (a skip).
//
// The grade list is the pop-ups' "Infiniti_PopUP"; the hit is the thrown items' (tag
// "infiniti"), which ends the run and pays it; this class enters, throws and tidies up.
class InfinitiMode : public engine::Behaviour {
 public:
  // How long a give-up waits for the next punch to end the run before ending it itself.
  static constexpr double kGiveUpWait = 0.3;

  // field must outlive the mode.
  explicit InfinitiMode(training::HomeField& field) : field_(field) {}

  // The scene's parts, wired by the builder.
  training::TapToSpawnLimit* tapToSpawnLimit = nullptr;
  GotoMINIgame* gotoMINIgame = nullptr;
  training::Booster_KEY* booster_KEY = nullptr;
  engine::Node* Left = nullptr;  // the first child of each of its first seven: run markers
  engine::Node* Blank = nullptr;
  engine::Node* fiilAmount = nullptr;  // the run's HP bar
  engine::Node* hp_text = nullptr;
  engine::Node* EnterPop = nullptr;     // enter or skip
  engine::Node* SkipGameBtn = nullptr;  // its second child is the lock cover
  engine::Node* EnterText = nullptr;    // the entry pop-up's grade and last result
  engine::Node* Body = nullptr;         // the run's body, shown still when a run ends
  bool isStart = false;
  core::DoubleToStringNum dts;
  std::string EnterIndex;  // the chosen grade's strength, as text

  // A grade button: refused without a key (with the message) and, silently, for a grade the
  // toughness does not reach.
  void StartInfi(std::string_view index);
  // The entry pop-up for the grade; the skip is locked while the grade has no result.
  void CallPopUp(std::string_view index);
  void HideEnterPop();
  // Spends a key and starts the run. A run already started, a closed entry pop-up or a view
  // that cannot switch spend nothing.
  void RealInfiEnter();
  // Spends a key and pays the grade's last result at once; closes the entry pop-up.
  void RealInfiSkipEnter();
  // The give-up: the next punch is lethal, and without one the run ends kGiveUpWait later.
  void EndBtnClicked();

  void FixedUpdate() override;

 private:
  // The grade's record field, or none with a log for a grade outside the table.
  std::optional<std::size_t> Slot() const;
  bool HasKey() const;
  void ShowMarkers(bool shown);
  void RefillHp();
  void Finish();

  training::HomeField& field_;
  std::optional<double> giveUpAt_;  // game time
};

}  // namespace modes
