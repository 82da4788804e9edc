/*
 * Plays a sound chosen by the button's tag on release, and turns a long press on a quest or
 * upgrade button into a repeated action. A press schedules a delayed call; unless the release
 * stops it first, that call reads the row number from an ancestor's name and raises a held flag.
 * While the flag is up, FixedUpdate calls the matching handler in actions_ at each step.
 */
#include "shell/ButtonSoundListner.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "shell/AudioManager.h"

namespace shell {
namespace {

constexpr std::string_view kQuestTag = "GRID_QUEST";
constexpr std::string_view kUpgradeTag = "UPGRADE";

// Level 1 is the parent, 2 the grandparent; null when the chain ends earlier.
engine::Node* Ancestor(const engine::Node& node, int levels) {
  engine::Node* at = node.parent();
  for (int i = 1; at && i < levels; ++i) at = at->parent();
  return at;
}

}  // namespace

// Joins all digits of the name, even separated ones: "Row1_2" gives 12. The limit is checked after
// each digit, so the 64-bit value cannot overflow; too large a number, or no digit, gives nullopt.
std::optional<std::int32_t> DigitsOfName(std::string_view name) {
  std::int64_t value = 0;
  bool any = false;
  for (const char c : name) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  if (!any) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void ButtonSoundListner::Awake() {
  engine::Button* button = node().GetComponent<engine::Button>();
  if (!button) {
    engine::LogError("ButtonSoundListner on \"" + node().Path() + "\" has no button");
    return;
  }
  button->onPress.AddListener([this] { OnPointerDown(); });
  button->onRelease.AddListener([this] { OnPointerUp(); });
}

bool ButtonSoundListner::IsQuestButton() const {
  const engine::Node* grandparent = Ancestor(node(), 2);
  return grandparent && grandparent->CompareTag(kQuestTag);
}

bool ButtonSoundListner::IsUpgradeButton() const {
  const engine::Node* greatGrandparent = Ancestor(node(), 3);
  return greatGrandparent && greatGrandparent->CompareTag(kUpgradeTag);
}

void ButtonSoundListner::OnPointerDown() {
  if (IsQuestButton()) {
    // Drops a hold still pending from an earlier press, so that only one is waiting.
    questHold_.Stop();
    questHold_ = Invoke([this] { QuestHold(); }, kHoldDelaySeconds, "QuestHold");
  }
  if (IsUpgradeButton() && node().SiblingIndex() == 1) {
    upgradeHold_.Stop();
    upgradeHold_ = Invoke([this] { UpgradeHold(); }, kHoldDelaySeconds, "UpgradeHold");
  }
}

void ButtonSoundListner::QuestHold() {
  // The parent is used unchecked because OnPointerDown schedules this only after finding a tagged
  // grandparent. Rows are named from 1 and indexed from 0.
  const std::optional<std::int32_t> row = DigitsOfName(node().parent()->name());
  if (!row) {
    engine::LogError("held mission button \"" + node().Path() + "\": no row number in its name");
    return;
  }
  q_index = *row - 1;
  isBtnDownQuest = true;
}

void ButtonSoundListner::UpgradeHold() {
  // Upgrade rows carry their number on the grandparent, not on the parent as quest rows do.
  const std::optional<std::int32_t> row = DigitsOfName(Ancestor(node(), 2)->name());
  if (!row) {
    engine::LogError("held upgrade button \"" + node().Path() + "\": no row number in its name");
    return;
  }
  p_index = *row - 1;
  isBtnDown = true;
}

void ButtonSoundListner::OnPointerUp() {
  if (audio) {
    if (node().CompareTag("popup")) {
      audio->Btn_popup();
    } else if (node().CompareTag("button")) {
      audio->Btn_button();
    } else if (node().CompareTag("warnnig")) {
      audio->Btn_warnnig();
    }
  }
  if (IsQuestButton()) {
    // Cancels a hold that is not yet due, so a short press never raises the flag.
    questHold_.Stop();
    isBtnDownQuest = false;
  }
  if (IsUpgradeButton()) {
    upgradeHold_.Stop();
    isBtnDown = false;
  }
}

void ButtonSoundListner::FixedUpdate() {
  if (isBtnDown && actions_.upgrade) actions_.upgrade(p_index);
  if (!isBtnDownQuest) return;
  const engine::Node* grandparent = Ancestor(node(), 2);
  if (!grandparent) return;
  // The grandparent's name picks the handler; another name or an unset handler does nothing.
  const std::string& board = grandparent->name();
  if (board == "GRID_QUEST_1" && actions_.dailyMission) {
    actions_.dailyMission(q_index);
  } else if (board == "GRID_QUEST_2" && actions_.specialMission) {
    actions_.specialMission(q_index);
  } else if (board == "GRID_QUEST_3" && actions_.allMission) {
    actions_.allMission(q_index);
  }
}

}  // namespace shell
