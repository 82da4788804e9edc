#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
class ScrollArea;
}  // namespace engine

namespace shell {

// The stat-upgrade panel the upgrade window shows; its refresh redraws every line from the
// save. The knock-out manager of the training loop is the one.
class StatUpgradePanel {
 public:
  virtual void PowerUP_Init() = 0;

 protected:
  ~StatUpgradePanel() = default;
};

// Switches the pages of the upgrade window ("POWERUP_POP") and the status window
// ("STATUS_POP"); sits on the window's node. The flag and special fields may stay null in a
// window without those pages. A page whose viewport carries its own scroll area scrolls that
// one; in the upgrade window every page switch first refreshes the stat-upgrade panel.
class PowerUPManager : public engine::Behaviour {
 public:
  explicit PowerUPManager(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  void OpenPopUP();
  void Tap_Click(std::int32_t page);
  void Tap_Click_First(std::int32_t page);
  void ScrollEndLeft();
  void ScrollEndRight();
  void SetThisPunchPrice(std::int32_t weapon);

  // What the page scroll area shows now (null before the first page switch).
  engine::Node* scrollContent() const { return scrollContent_; }
  engine::Node* scrollViewport() const { return scrollViewport_; }

  StatUpgradePanel* groggyManager = nullptr;
  engine::Node* topSCrect = nullptr;
  engine::Node* powerUP_TAP = nullptr;
  engine::Node* trainnig_TAP = nullptr;
  engine::Node* artfact_TAP = nullptr;
  engine::Node* power_Rect = nullptr;
  engine::Node* train_Rect = nullptr;
  engine::Node* artf_Rect = nullptr;
  engine::Node* power_View = nullptr;
  engine::Node* train_View = nullptr;
  engine::Node* arti_View = nullptr;
  engine::Node* verticalSCRect = nullptr;
  engine::Node* Flag_TAP = nullptr;
  engine::Node* Conent_4 = nullptr;
  engine::Node* Viewport_4 = nullptr;
  engine::Node* Special_TAP = nullptr;
  engine::Node* Conent_5 = nullptr;
  engine::Node* Viewport_5 = nullptr;
  // The price label of each weapon: the label of the upgrade button (child 1 of child 4 of
  // its training row).
  std::vector<engine::Node*> punchSet;
  bool isInitFinish = false;
  engine::ScrollArea* thisSCRect = nullptr;
  core::DoubleToStringNum dts;
  engine::Node* DiaImg = nullptr;
  engine::Node* GookBapImg = nullptr;
  engine::Node* tapToSpawnLimit = nullptr;

 private:
  enum class Tab { Power, Training, Artifact, Flag, Special };
  enum class Page { Power, Training, Artifact, AllMissions, Flag, Special };

  struct TabPage;
  static const TabPage kTabPages[];
  static const TabPage kFirstTabPages[];

  void Prepare();
  bool IsUpgradeWindow() const;
  void Highlight(Tab tab);
  void ShowPage(Page page);
  // Lights the tab and shows the page of button in table; false when the table has no such
  // button.
  bool SwitchTo(std::span<const TabPage> table, std::int32_t button);

  core::PlayerPrefsManager& prefs_;
  engine::Node* scrollContent_ = nullptr;
  engine::Node* scrollViewport_ = nullptr;
};

}  // namespace shell
