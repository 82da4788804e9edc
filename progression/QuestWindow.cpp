/*
 * Builds the mission window and switches between its three lists. BuildQuestWindow checks its
 * parts and loads the weapon pictures before it adds a node, then creates the mission board, the
 * window, the tabs and the lists. The builders hand the board pointers to the lists and claim
 * buttons they make, and hand the page its views and highlights. At run time a tab or the home
 * button reaches ShowList, which shows one list and asks the board to refresh; a tap on a claim
 * button goes straight to the board.
 */
#include "progression/QuestWindow.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "progression/QuestManager.h"
#include "progression/RewardWindowKit.h"
#include "shell/ButtonSoundListner.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/RedDotManager.h"
#include "shell/RowsInView.h"
#include "shell/SoundControls.h"
#include "training/ThrownItems.h"
#include "training/TrainingScene.h"

namespace progression {
namespace {

using kit::AddImage;
using kit::AddText;

constexpr float kWidth = 700.0f;
constexpr float kHeight = 1180.0f;
constexpr float kTabsY = 430.0f;
constexpr float kTabStep = 215.0f;
// The 900 high viewport centred here runs from 355 down to -545, below the tabs at 430 and inside
// the frame's half height of 590.
constexpr float kListY = -95.0f;
constexpr engine::Vec2 kViewport{620.0f, 900.0f};
// A row is the 600x160 list card at three quarters of its height; what it holds keeps its own
// proportions.
constexpr float kCardScaleY = 0.75f;
// A card is 160 * 0.75 = 120 high, so this step leaves 6 between neighbours.
constexpr float kRowStep = 126.0f;
constexpr float kSlotX = -224.0f;
constexpr float kTextX = -150.0f;
constexpr float kTextWidth = 240.0f;
constexpr float kClaimX = 185.0f;
constexpr float kClaimScale = 0.55f;

// The pictures of the daily and the cumulative missions, in the lists' order, each scaled to
// about 70 pixels in its slot.
struct Picture {
  const char* sprite;
  float scale;
};
constexpr Picture kAd{"mission_ad", 0.55f};
constexpr Picture kAtk{"flag_atk", 0.36f};
constexpr Picture kHp{"flag_hp", 0.36f};
constexpr Picture kMattzip{"flag_mattzip", 0.36f};
constexpr Picture kWeapons{"icon_upgrade", 0.55f};
constexpr Picture kEndurance{"icon_idle", 0.55f};
constexpr Picture kGacha{"lucky_box", 0.44f};
constexpr Picture kMiniGame{"minigame_box", 0.4f};
constexpr Picture kTower{"tower_shield", 0.33f};
constexpr Picture kDiamond{"icon_diamond", 0.55f};
constexpr Picture kPvp{"icon_ticket", 0.55f};
constexpr float kWeaponScale = 0.44f;  // the 160x160 training items

struct DailyLook {
  Picture picture;
  const char* title;  // the daily missions' own; the other lists' are written by the board
};
constexpr std::array<DailyLook, QuestManager::kDailyCount> kDailyLooks{{
    {kAd, "광고 1회 보기"},
    {kAtk, "공격력 5회 강화"},
    {kHp, "체력 5회 강화"},
    {kWeapons, "훈련 도구 5회 강화"},
    {kEndurance, "무한 버티기 5회 하기"},
    {kGacha, "유물 1회 뽑기"},
    {kMiniGame, "미니 게임 콤보 30"},
}};
// The order is that of the board's cumulative missions: the index of a picture is also the index
// passed to GetRewordAllMission.
constexpr std::array<Picture, QuestManager::kAllCount> kAllPictures{
    kMattzip, kAtk,      kHp,  kWeapons, kEndurance, kGacha,   kAd,
    kTower,   kMiniGame, kAtk, kHp,      kDiamond,   kDiamond, kPvp,
};

// Cancels the row's vertical squeeze for a direct child: an icon of scale 0.55 becomes 0.733 high,
// and the row's 0.75 brings it back to 0.55. Positions are not corrected, so a title at y 20 sits
// 15 above the row's centre. Call it once per node, since a second call would stretch it again.
engine::Node& Unsqueezed(engine::Node& node) {
  node.transform.localScale.y /= kCardScaleY;
  return node;
}

// The centre of row k, measured down from the list's top edge: row 0 lies at -63, row 1 at -189.
float RowY(int k) { return -kRowStep / 2.0f - static_cast<float>(k) * kRowStep; }

// A list under its tab: the scroll area and the list, tagged for the held claim buttons.
engine::Node& AddList(engine::Node& window, const std::string& view, const std::string& list,
                      int rows, engine::Node*& viewOut) {
  engine::Node& scroll = window.AddChild(view);
  scroll.transform.localPosition = {0.0f, kListY, kit::kContentZ};
  auto& area = scroll.AddComponent<engine::ScrollArea>();
  area.viewportSize = kViewport;
  // The height follows the row count: 7 rows need 882 and fit the 900 of the viewport, 14 need
  // 1764 and scroll.
  area.contentSize = {kViewport.x, kRowStep * static_cast<float>(rows)};
  engine::Node& grid = scroll.AddChild(list);
  // Puts the list's origin on the viewport's top edge, which RowY's negative offsets count from.
  grid.transform.localPosition.y = kViewport.y / 2.0f;
  grid.SetTag("GRID_QUEST");
  // Lists start hidden; ShowList later turns on the chosen one.
  scroll.SetActive(false);
  viewOut = &scroll;
  return grid;
}

// A mission's row: child 0 its picture, 1 its title, 2 its progress, 3 its claim button
// (child 0 the diamond, 1 the grey cover, 2 the prize, 3 the "completed" mark).
struct Entry {
  engine::Node* row = nullptr;
  engine::Node* button = nullptr;
};

// The order of the calls below is a contract: children are found by index, as AddSpecialList does
// with the button's child 3. Add new parts after the present ones.
Entry AddEntry(engine::Node& list, const std::string& name, int k, Picture picture,
               std::string title, const char* prize, std::function<void()> claim,
               shell::ButtonSoundListner::HoldActions hold, shell::AudioManager* audio) {
  engine::Node& row = AddImage(list, name, "panel_card", {0.0f, RowY(k), 0.1f});
  row.transform.localScale = {1.0f, kCardScaleY};
  Unsqueezed(AddImage(row, name + "Icon", picture.sprite, {kSlotX, 0.0f, 0.2f}, picture.scale));
  Unsqueezed(AddText(row, name + "Title", std::move(title), 26.0f, {kTextX, 20.0f, 0.2f}, kit::kInk,
                     engine::TextAlign::Left, kTextWidth));
  // Starts empty; the row is built without knowing any progress.
  Unsqueezed(AddText(row, name + "Progress", "", 22.0f, {kTextX, -20.0f, 0.2f}, kit::kInk,
                     engine::TextAlign::Left, kTextWidth));

  engine::Node& button = Unsqueezed(
      AddImage(row, name + "Btn", "btn_green_normal", {kClaimX, 0.0f, 0.2f}, kClaimScale));
  button.SetTag(std::string(shell::kDefaultButtonTag));
  AddImage(button, name + "Dia", "icon_diamond", {-92.0f, 2.0f, 0.1f}, 0.5f);
  // The depths layer the button's face: the cover at 0.3 lies over the diamond at 0.1, the prize
  // at 0.35 stays readable above it, and the completed mark at 0.4 hides them.
  engine::Node& cover = AddImage(button, name + "Cover", "btn_disabled", {0.0f, 0.0f, 0.3f});
  cover.GetComponent<engine::Image>()->colour = kit::kGreyCover;
  AddText(button, name + "Prize", prize, 46.0f, {26.0f, 4.0f, 0.35f});
  engine::Node& done = AddImage(button, name + "Done", "ui_label_plate", {0.0f, 0.0f, 0.4f});
  // Fits the 480x96 plate to the button's 320x112 face. The text added under it inherits this
  // uneven scale.
  done.transform.localScale = {320.0f / 480.0f, 112.0f / 96.0f};
  AddText(done, name + "DoneText", "완료", 56.0f, {0.0f, 0.0f, 0.1f}, kit::kGoldInk);
  done.SetActive(false);
  // A tap runs the claim bound to this row, while a hold goes through the listener's actions,
  // which are given a row number instead.
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(claim));
  button.AddBehaviour<shell::ButtonSoundListner>(std::move(hold)).audio = audio;
  return {&row, &button};
}

// Over a special mission whose weapon is still locked.
void AddLock(engine::Node& row, const std::string& name) {
  // Added after AddEntry has finished, so the lock becomes the row's child 4 and leaves the
  // indices 0 to 3 as they were. It is a child of the squeezed row, hence the corrections on its
  // icon and text.
  engine::Node& lock = AddImage(row, name + "Lock", "panel_card", {0.0f, 0.0f, 0.5f});
  lock.GetComponent<engine::Image>()->colour = kit::kLockCover;
  Unsqueezed(AddImage(lock, name + "LockIcon", "ui_lock", {kSlotX, 0.0f, 0.1f}, 0.7f));
  Unsqueezed(AddText(lock, name + "LockText", "훈련 도구를 열면 도전할 수 있습니다", 24.0f,
                     {40.0f, 0.0f, 0.1f}, kit::kWhite, engine::TextAlign::Center, 400.0f));
  lock.SetActive(false);
}

// Fills in the claims of the three lists alike, so the same set serves any row. The actions keep a
// plain pointer to the board, which must outlive the buttons.
shell::ButtonSoundListner::HoldActions Holds(QuestManager& quests) {
  QuestManager* target = &quests;
  shell::ButtonSoundListner::HoldActions hold;
  hold.dailyMission = [target](std::int32_t row) { (void)target->DailyMission(row); };
  hold.specialMission = [target](std::int32_t row) { (void)target->GetRewordSpecialMission(row); };
  hold.allMission = [target](std::int32_t row) { (void)target->GetRewordAllMission(row); };
  return hold;
}

void AddDailyList(engine::Node& window, QuestWindow& page, QuestManager& quests,
                  shell::AudioManager* audio) {
  engine::Node& list =
      AddList(window, "QuestDailyView", "GRID_QUEST_1", QuestManager::kDailyCount, page.views[0]);
  quests.DailyMiss = &list;
  QuestManager* target = &quests;
  for (int i = 0; i < QuestManager::kDailyCount; ++i) {
    const DailyLook& look = kDailyLooks[static_cast<std::size_t>(i)];
    // The claim captures i by value, as it runs long after the loop has ended. The same zero-based
    // number picks the look, while the node's name counts from one.
    const Entry entry = AddEntry(
        list, "Daily" + std::to_string(i + 1), i, look.picture, look.title,
        QuestManager::kDailyPrize, [target, i] { (void)target->DailyMission(i); }, Holds(quests),
        audio);
    // Appended in row order, so that a button's position in the vector matches its mission's
    // number.
    quests.dailyBtn.push_back(entry.button);
  }
}

void AddSpecialList(engine::Node& window, QuestWindow& page, QuestManager& quests,
                    const std::vector<training::ItemArt>& art, shell::AudioManager* audio) {
  engine::Node& list = AddList(window, "QuestSpecialView", "GRID_QUEST_2",
                               QuestManager::kSpecialCount, page.views[1]);
  quests.SpecilMiss = &list;
  QuestManager* target = &quests;
  for (int i = 0; i < QuestManager::kSpecialCount; ++i) {
    const std::string name = "Special" + std::to_string(i + 1);
    const std::size_t at = static_cast<std::size_t>(i);
    // A mission beyond the loaded pictures gets an empty sprite name instead of reading past the
    // end. The pointer borrows the string inside art, which must stay unchanged until AddEntry has
    // copied it into the image.
    const Picture picture{at < art.size() ? art[at].file.c_str() : "", kWeaponScale};
    const Entry entry = AddEntry(
        list, name, i, picture, "", QuestManager::kSpecialPrize,
        [target, i] { (void)target->GetRewordSpecialMission(i); }, Holds(quests), audio);
    AddLock(*entry.row, name);
    quests.specialBtn.push_back(entry.button);
    // Child 3 is the completed mark, by the order in which AddEntry builds the button.
    quests.SpecMission.push_back(entry.button->GetChild(3));
  }
  // The viewport shows about seven of this list's hundred rows at a time. The step passed here is
  // the one RowY places the rows by, so the two must change together.
  page.views[1]->AddBehaviour<shell::RowsInView>(list, kRowStep);
}

void AddAllList(engine::Node& window, QuestWindow& page, QuestManager& quests,
                shell::AudioManager* audio) {
  engine::Node& list =
      AddList(window, "QuestAllView", "GRID_QUEST_3", QuestManager::kAllCount, page.views[2]);
  quests.AllMiss = &list;
  QuestManager* target = &quests;
  for (int i = 0; i < QuestManager::kAllCount; ++i) {
    const Entry entry = AddEntry(
        list, "All" + std::to_string(i + 1), i, kAllPictures[static_cast<std::size_t>(i)], "",
        QuestManager::kAllPrize, [target, i] { (void)target->GetRewordAllMission(i); },
        Holds(quests), audio);
    quests.allBtn.push_back(entry.button);
  }
}

// The tabs over the lists; each carries its list's red dot.
void AddTabs(engine::Node& window, QuestWindow& page, shell::RedDotManager* dots) {
  engine::Node& tabs = window.AddChild("QuestTabs");
  tabs.transform.localPosition = {0.0f, kTabsY, kit::kContentZ};
  struct Tab {
    const char* name;
    const char* caption;
    engine::Node* dot;
  };
  // The order must match the indices of views, since a tab passes its own index to ShowList. The
  // dots' numbers do not follow it: the special tab takes QuestDot2 and the cumulative one
  // QuestDot1.
  const std::array<Tab, QuestWindow::kLists> kTabs{{
      {"QuestTabDaily", "일일 임무", dots ? dots->QuestDot0 : nullptr},
      {"QuestTabSpecial", "특별 임무", dots ? dots->QuestDot2 : nullptr},
      {"QuestTabAll", "누적 임무", dots ? dots->QuestDot1 : nullptr},
  }};
  QuestWindow* target = &page;
  for (int i = 0; i < QuestWindow::kLists; ++i) {
    const Tab& tab = kTabs[static_cast<std::size_t>(i)];
    engine::Node& button = AddImage(tabs, tab.name, "panel_tab_off",
                                    {kTabStep * static_cast<float>(i - 1), 0.0f, 0.0f});
    button.SetTag(std::string(shell::kDefaultButtonTag));
    button.AddComponent<engine::Button>().onClick.AddListener([target, i] { target->ShowList(i); });
    engine::Node& on = AddImage(button, std::string(tab.name) + "On", "panel_tab_on", {0, 0, 0.1f});
    on.SetActive(false);
    page.highlights[static_cast<std::size_t>(i)] = &on;
    AddText(button, std::string(tab.name) + "Text", tab.caption, 30.0f, {0.0f, 4.0f, 0.2f});
    // The dot already exists elsewhere and is moved under its tab; its place is set only once the
    // move succeeds, as the offset is relative to the button.
    if (tab.dot && tab.dot->SetParent(button)) {
      tab.dot->transform.localPosition = {78.0f, 30.0f, 0.3f};
    }
  }
}

}  // namespace

void QuestWindow::OpenPopUP(int list) {
  node().SetActive(true);
  ShowList(list);
}

// The page shown is brought up to date at once.
void QuestWindow::ShowList(int list) {
  // Visits every list, so the one shown before is hidden without being remembered. An index
  // outside 0 to 2 would leave them all hidden.
  for (int i = 0; i < kLists; ++i) {
    engine::SetShown(views[static_cast<std::size_t>(i)], i == list);
    engine::SetShown(highlights[static_cast<std::size_t>(i)], i == list);
  }
  if (quests) quests->MissionInit();
}

base::Expected<QuestManager*> BuildQuestWindow(const RewardWindowParts& parts) {
  // False, because this window needs neither the clock nor the spin. The services pointer is
  // dereferenced just below and relies on this check.
  if (base::Status complete = parts.Check(false); !complete) return complete.error();
  base::Expected<std::filesystem::path> folder = training::ItemArtFolder(*parts.services);
  if (!folder) return base::Error{"the mission window: " + folder.error().message};
  base::Expected<std::vector<training::ItemArt>> art = training::LoadItemArt(*folder);
  if (!art) return base::Error{"the mission window: " + art.error().message};

  engine::Node& canvas = *parts.canvas;
  // The board sits on its own node under the canvas, not in the window, so closing the window does
  // not deactivate it.
  QuestManager& quests = canvas.AddChild("QuestManager")
                             .AddBehaviour<QuestManager>(*parts.prefs, parts.popUps, parts.dots);
  const kit::Window window = kit::AddWindow(canvas, "QuestWindow", "임무", kWidth, kHeight);
  QuestWindow& page = window.node->AddBehaviour<QuestWindow>();
  page.quests = &quests;
  // The tabs fill page.highlights and the three lists fill page.views; ShowList needs both, so
  // they are complete before the opening button is added.
  AddTabs(*window.node, page, parts.dots);
  AddDailyList(*window.node, page, quests, parts.audio);
  AddSpecialList(*window.node, page, quests, *art, parts.audio);
  AddAllList(*window.node, page, quests, parts.audio);

  QuestWindow* target = &page;
  engine::Node& open = shell::AddHomeMenuButton(canvas, "QuestBtn", "icon_mission", "임무",
                                                [target] { target->OpenPopUP(); });
  engine::Node& dot = AddImage(open, "QuestBtnDot", "ui_reddot", {44.0f, 48.0f, 0.3f});
  dot.SetActive(false);
  // The board receives the dot hidden and holds the pointer through which it can be shown.
  quests.QuestBtnDot = &dot;
  return &quests;
}

}  // namespace progression
