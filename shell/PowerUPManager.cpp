/*
 * Opens a tabbed window and switches its pages, for two windows told apart by their node's name.
 * OpenPopUP runs Prepare, activates the node and selects button 1; from there a tap goes through
 * SwitchTo, which looks the button up in a table, lights its tab with Highlight and swaps the
 * viewport with ShowPage. ShowPage also picks the scroll area that ScrollEndLeft and
 * ScrollEndRight move afterwards. Prepare has to run before SetThisPunchPrice, because it fills
 * the label list that method reads.
 */
#include "shell/PowerUPManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {
namespace {

void Show(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void PowerUPManager::Prepare() {
  // A negative amount counts as zero, since casting -1 to size_t would ask resize for an enormous
  // vector.
  const std::size_t weapons =
      prefs_.punchAmont > 0 ? static_cast<std::size_t>(prefs_.punchAmont) : 0;
  punchSet.resize(weapons, nullptr);
  engine::Node* scroller = node().FindWithComponent<engine::ScrollArea>();
  thisSCRect = scroller ? scroller->GetComponent<engine::ScrollArea>() : nullptr;
  if (isInitFinish || !IsUpgradeWindow()) return;
  // Set before the wiring check, so later calls stop at the line above and a missing train_Rect is
  // logged once.
  isInitFinish = true;
  if (groggyManager) groggyManager->PowerUP_Init();
  if (!train_Rect) {
    engine::LogError("PowerUPManager: train_Rect is not wired; no weapon prices");
    return;
  }
  // The shorter of the two lists ends the loop: with 5 weapons and 3 rows, slots 3 and 4 stay null
  // and SetThisPunchPrice reports them.
  for (std::size_t i = 0; i < punchSet.size() && i < train_Rect->childCount(); ++i) {
    engine::Node* buttons = train_Rect->GetChild(i)->GetChild(4);
    engine::Node* upgrade = buttons ? buttons->GetChild(1) : nullptr;
    punchSet[i] = upgrade && upgrade->HasComponent<engine::TextLabel>() ? upgrade : nullptr;
  }
}

bool PowerUPManager::IsUpgradeWindow() const { return node().name() == "POWERUP_POP"; }

// Prepare runs even when the window is already open; the rest is skipped then, so reopening keeps
// the current page.
void PowerUPManager::OpenPopUP() {
  Prepare();
  if (node().activeSelf()) return;
  node().SetActive(true);
  if (thisSCRect) thisSCRect->SetOffset({0.0f, 0.0f});  // fully left, at the top
  if (node().name() == "STATUS_POP") {
    Tap_Click_First(1);
  } else {
    Tap_Click(1);
  }
}

void PowerUPManager::Highlight(Tab tab) {
  Show(powerUP_TAP, tab == Tab::Power);
  Show(trainnig_TAP, tab == Tab::Training);
  Show(artfact_TAP, tab == Tab::Artifact);
  Show(Flag_TAP, tab == Tab::Flag);
  Show(Special_TAP, tab == Tab::Special);
}

void PowerUPManager::ShowPage(Page page) {
  engine::Node* viewport = nullptr;
  engine::Node* content = nullptr;
  switch (page) {
    case Page::Power:
      viewport = power_View;
      content = power_Rect;
      break;
    case Page::Training:
      viewport = train_View;
      content = train_Rect;
      break;
    case Page::Artifact:
      viewport = arti_View;
      content = train_Rect;
      break;
    case Page::AllMissions:
      viewport = arti_View;
      content = artf_Rect;
      break;
    case Page::Flag:
      viewport = Viewport_4;
      content = Conent_4;
      break;
    case Page::Special:
      viewport = Viewport_5;
      content = Conent_5;
      break;
  }
  // Checked before any viewport is switched, so an unwired page leaves the previous viewport and
  // scroll fields as they were.
  if (!viewport || !content) {
    engine::LogError("PowerUPManager on \"" + node().Path() + "\": that page is not wired");
    return;
  }
  for (engine::Node* view : {power_View, train_View, arti_View, Viewport_4, Viewport_5}) {
    Show(view, view == viewport);
  }
  // A viewport without its own scroll area leaves thisSCRect on the one used before.
  if (auto* own = viewport->GetComponent<engine::ScrollArea>()) thisSCRect = own;
  scrollViewport_ = viewport;
  scrollContent_ = content;
}

// Which tab lights up and which page shows for each tab button. The status window opens on
// its own first pages: its first and third buttons swap the power and artifact pages.
struct PowerUPManager::TabPage {
  std::int32_t button;
  Tab tab;
  Page page;
};

const PowerUPManager::TabPage PowerUPManager::kTabPages[] = {
    {1, Tab::Power, Page::Power},       {2, Tab::Training, Page::Training},
    {3, Tab::Artifact, Page::Artifact}, {4, Tab::Artifact, Page::AllMissions},
    {5, Tab::Flag, Page::Flag},         {6, Tab::Special, Page::Special},
};

// Buttons 4 and 6 have no entry, so Tap_Click_First logs an error for them and changes nothing.
const PowerUPManager::TabPage PowerUPManager::kFirstTabPages[] = {
    {1, Tab::Power, Page::Artifact},
    {2, Tab::Training, Page::Training},
    {3, Tab::Artifact, Page::Power},
    {5, Tab::Flag, Page::Flag},
};

bool PowerUPManager::SwitchTo(std::span<const TabPage> table, std::int32_t button) {
  for (const TabPage& entry : table) {
    if (entry.button != button) continue;
    Highlight(entry.tab);
    ShowPage(entry.page);
    return true;
  }
  return false;
}

void PowerUPManager::Tap_Click(std::int32_t page) {
  // The panel follows what was earned and bought while another page was shown.
  if (IsUpgradeWindow() && groggyManager) groggyManager->PowerUP_Init();
  if (!SwitchTo(kTabPages, page)) {
    engine::LogError("PowerUPManager: no page " + std::to_string(page));
  }
}

void PowerUPManager::Tap_Click_First(std::int32_t page) {
  if (!SwitchTo(kFirstTabPages, page)) {
    engine::LogError("PowerUPManager: no first page " + std::to_string(page));
  }
}

void PowerUPManager::ScrollEndLeft() {
  if (thisSCRect) thisSCRect->SetOffset({0.0f, thisSCRect->offset().y});
}

void PowerUPManager::ScrollEndRight() {
  if (thisSCRect) thisSCRect->SetOffset({thisSCRect->MaxOffset().x, thisSCRect->offset().y});
}

void PowerUPManager::SetThisPunchPrice(std::int32_t weapon) {
  // The range is tested before punchSet is indexed; the null test covers rows where Prepare found
  // no label.
  if (weapon < 0 || static_cast<std::size_t>(weapon) >= punchSet.size() || !punchSet[weapon]) {
    engine::LogError("PowerUPManager: no price label for weapon " + std::to_string(weapon));
    return;
  }
  punchSet[weapon]->GetComponent<engine::TextLabel>()->text.clear();
}

}  // namespace shell
