#pragma once

#include <array>

#include "base/Expected.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace progression {

class QuestManager;
struct RewardWindowParts;

// The mission window's three lists behind their tabs: 0 daily, 1 special, 2 cumulative.
class QuestWindow : public engine::Behaviour {
 public:
  static constexpr int kLists = 3;

  std::array<engine::Node*, kLists> views{};       // the scrolled lists
  std::array<engine::Node*, kLists> highlights{};  // the chosen tab's face
  QuestManager* quests = nullptr;

  // Opens the window on a list, with fresh progress.
  void OpenPopUP(int list = 0);
  void ShowList(int list);
};

// Builds the mission board "QuestManager" and its window "QuestWindow" under the canvas,
// hidden: the tabs "QuestTabDaily", "QuestTabSpecial" and "QuestTabAll" with the mission red
// dots, and their lists "GRID_QUEST_1" (entries "Daily1" ... "Daily7"), "GRID_QUEST_2"
// ("Special1" ... "Special100", scrolled) and "GRID_QUEST_3" ("All1" ... "All14"). An entry's
// claim button is its name + "Btn"; holding it claims tier after tier. The home menu's
// "QuestBtn" opens the window. An error names what is missing and builds nothing.
base::Expected<QuestManager*> BuildQuestWindow(const RewardWindowParts& parts);

}  // namespace progression
