/*
 * Builds the upgrade pop-up with its three pages (stat lines, weapons, flags), the raised flags
 * beside the character and the home menu buttons that open it. BuildUpgradeWindow checks its
 * inputs and loads the weapon pictures, then creates the managers, the window and its tabs, and
 * lastly the pages. The builders create nodes with mostly blank labels and store pointers to them
 * in GroggyManager, PunchManager, FlagManager and PowerUPManager. Taps travel the other way: each
 * button's callback holds a plain pointer to its manager, so the managers must live as long as the
 * buttons.
 */
#include "training/UpgradeWindow.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Components.h"
#include "engine/Node.h"
#include "shell/ButtonSoundListner.h"
#include "shell/BuyButton.h"
#include "shell/HomeMenu.h"
#include "shell/PowerUPManager.h"
#include "shell/RowsInView.h"
#include "shell/SceneParts.h"
#include "shell/SoundControls.h"
#include "training/FlagManager.h"
#include "training/GroggyManager.h"
#include "training/PunchManager.h"
#include "training/TapToSpawnLimit.h"
#include "training/ThrownItems.h"
#include "training/TrainingScene.h"

namespace training {
namespace {

// Over the home screen and its menu, like the other pop-ups.
constexpr float kWindowZ = 50.0f;
constexpr float kFrameZ = 1.5f;
// In front of the frame at 1.5; both are relative to the window, which itself sits at kWindowZ.
constexpr float kContentZ = 2.0f;
// The 640x900 frame stretched to 700x1180 around the middle of the screen: the title in its
// header band, the tabs on the band's lower edge, the lists in the rest.
constexpr engine::Vec2 kFrameScale{700.0f / 640.0f, 1180.0f / 900.0f};
constexpr float kFrameY = -10.0f;
constexpr float kTitleY = 497.0f;
constexpr engine::Vec3 kCloseAt{300.0f, 497.0f, kContentZ};
constexpr float kTabsY = 420.0f;
constexpr float kTabStep = 215.0f;
// The viewport is 900 tall around -95, so it spans y 355 down to -545. That keeps it under the
// tabs at 420 and above the frame's lower edge at -10 - 590 = -600. Move these values together.
constexpr float kListY = -95.0f;
constexpr engine::Vec2 kViewport{620.0f, 900.0f};
// A list card is the 600x160 card at three quarters of its height; what it holds is drawn
// at its own proportions.
constexpr float kCardScaleY = 0.75f;
// A card is 160 * 0.75 = 120 pixels tall, so this step leaves a gap of 6 between rows.
constexpr float kRowStep = 126.0f;
constexpr float kSheetHeight = 84.0f;
// Inside a card: the icon slot on the left, the texts, the buttons on the right.
constexpr float kSlotX = -224.0f;
constexpr float kTextX = -150.0f;
constexpr float kTextWidth = 250.0f;
constexpr float kBuyX = 185.0f;
constexpr float kBuyScale = 0.6f;  // the 320x112 button at 192x67
constexpr float kEquipScale = 0.42f;
constexpr float kUpgradeScale = 0.55f;

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Colour kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
// The grey lets the price show through: a line that cannot be paid still says what it costs.
constexpr engine::Colour kGreyCover{1.0f, 1.0f, 1.0f, 0.75f};
constexpr engine::Colour kLockCover{0.15f, 0.12f, 0.18f, 0.94f};
constexpr engine::Colour kGoldInk{1.0f, 0.85f, 0.3f, 1.0f};

// Pages as the page switch numbers them.
constexpr int kPowerPage = 1;
// These numbers go straight to PowerUPManager::Tap_Click from the tabs and the menu buttons, so
// they have to agree with its numbering and are not positions in the tab row.
constexpr int kTrainingPage = 2;
constexpr int kFlagPage = 5;

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite,
                       engine::Vec3 at = {}) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), at);
}

engine::Node& AddText(engine::Node& parent, std::string name, std::string text, float size,
                      engine::Vec3 at, engine::TextAlign align = engine::TextAlign::Center,
                      float maxWidth = 0.0f) {
  return shell::AddTextNode(parent, std::move(name), std::move(text), size, at, kInk, align,
                            maxWidth);
}

// A child of a card keeps its own proportions.
engine::Node& Unsqueezed(engine::Node& node) {
  // The card's 0.75 times 1 / 0.75 gives 1 again. Call it once per branch, on the topmost node
  // under a squeezed parent; a second call further down would stretch the content. Only the scale
  // is undone: a y offset of 28 inside a card still shows as 21.
  node.transform.localScale.y /= kCardScaleY;
  return node;
}

engine::Node& AddCard(engine::Node& list, std::string name, float y) {
  engine::Node& card = AddImage(list, std::move(name), "panel_card", {0.0f, y, 0.1f});
  card.transform.localScale = {1.0f, kCardScaleY};
  return card;
}

// The y of row k of a list under a top part `above` pixels tall.
float RowY(int k, float above = 0.0f) {
  // The list's origin is its top edge and y grows upwards, so rows have negative y. Row 0 is
  // centred at -63 and row 1 at -189; under the 84 pixel character sheet row 0 moves to -147.
  return -above - kRowStep / 2.0f - static_cast<float>(k) * kRowStep;
}

// A page: its viewport, a scroll area over the list part of the window, and the list under
// it, whose rows are placed from the top down.
struct Page {
  engine::Node* view = nullptr;
  engine::Node* list = nullptr;
};

Page AddPage(engine::Node& window, const std::string& viewName, const std::string& listName,
             float contentHeight) {
  engine::Node& view = window.AddChild(viewName);
  view.transform.localPosition = {0.0f, kListY, kContentZ};
  auto& scroll = view.AddComponent<engine::ScrollArea>();
  scroll.viewportSize = kViewport;
  // The content height has to cover all the rows the caller places with RowY, plus any top part,
  // or the last rows could not be scrolled into view.
  scroll.contentSize = {kViewport.x, contentHeight};
  engine::Node& list = view.AddChild(listName);
  // Half the viewport height up from its centre, at 450, is the top edge, which is where RowY
  // starts counting.
  list.transform.localPosition.y = kViewport.y / 2.0f;
  // Every page starts hidden; the caller hands its view to PowerUPManager, which is what the tabs
  // talk to.
  view.SetActive(false);
  return {&view, &list};
}

// The buy button of a card: the currency icon and the price, the grey cover while it cannot
// be paid and the maximum marker. A tap buys once; a press and its release are the hold.
struct BuyParts {
  engine::Node* button = nullptr;
  engine::Node* price = nullptr;
  engine::Node* gray = nullptr;
  engine::Node* max = nullptr;
};

BuyParts AddBuyButton(engine::Node& card, const std::string& name, const std::string& maxName,
                      const std::string& icon, std::function<void()> buy,
                      std::function<void()> press, std::function<void()> release) {
  engine::Node& button =
      Unsqueezed(AddImage(card, name + "_Btn", "btn_normal", {kBuyX, 0.0f, 0.2f}));
  // Multiplied rather than assigned, to keep the correction made by Unsqueezed: y becomes 0.6 /
  // 0.75 = 0.8, which the card's 0.75 brings back to 0.6.
  button.transform.localScale.x *= kBuyScale;
  button.transform.localScale.y *= kBuyScale;
  button.SetTag(std::string(shell::kDefaultButtonTag));
  AddImage(button, name + "_Icon", icon, {-108.0f, 2.0f, 0.1f}).transform.localScale = {0.5f, 0.5f};
  BuyParts parts;
  parts.button = &button;
  // Over the grey cover: a line that cannot be paid still says plainly what it costs.
  parts.price = &AddText(button, name + "_Price", "", 40.0f, {26.0f, 4.0f, 0.35f},
                         engine::TextAlign::Center, 190.0f);
  // The depths order the layers: the grey cover at 0.3 lies over the icon at 0.1, the price at
  // 0.35 over the cover, and the maximum marker at 0.4 over them all.
  parts.gray = &AddImage(button, name + "_Gray", "btn_disabled", {0.0f, 0.0f, 0.3f});
  parts.gray->GetComponent<engine::Image>()->colour = kGreyCover;
  parts.gray->SetActive(false);
  parts.max = &AddImage(button, maxName, "ui_label_plate", {0.0f, 0.0f, 0.4f});
  // Stretches the 480x96 plate to the button's 320x112, so that the marker hides the whole button,
  // price included.
  parts.max->transform.localScale = {320.0f / 480.0f, 112.0f / 96.0f};
  AddText(*parts.max, maxName + "Text", "MAX", 56.0f, {0.0f, 0.0f, 0.1f})
      .GetComponent<engine::TextLabel>()
      ->colour = kGoldInk;
  parts.max->SetActive(false);
  // This has to come before the listeners below: they dereference the button's engine::Button
  // component without a check, and this function adds none itself.
  shell::BuyButton::Attach(button, std::move(buy));
  engine::Button& tap = *button.GetComponent<engine::Button>();
  tap.onPress.AddListener(std::move(press));
  tap.onRelease.AddListener(std::move(release));
  return parts;
}

// --- the stat upgrades -------------------------------------------------------------------------

struct LineLook {
  const char* name;
  const char* maxName;
  const char* icon;
};
// Entry k describes upgrade line k + 1, so the order must follow the line numbers of
// GroggyManager. If kUpgradeLineCount grows without a new row here, the code still compiles but
// the last name is null, which std::string cannot be built from.
constexpr std::array<LineLook, GroggyManager::kUpgradeLineCount> kLineLooks{{
    {"POWER_UP", "POWER_UP_Max", "icon_gold"},
    {"HP_UP", "HP_UP_Max", "icon_gold"},
    {"Recov_UP", "Recov_UP_Max", "icon_gold"},
    {"Mat_HP_UP", "Mat_HP_UP_May", "icon_gold"},
    {"ATK_PER_UP", "ATK_PER_UP_Max", "icon_gold"},
    {"HP_PER_UP", "HP_PER_UP_Max", "icon_gold"},
    {"Dia_ATK_PER_UP", "Dia_ATK_PER_UP_Max", "icon_diamond"},
    {"Dia_HP_PER_UP", "Dia_HP_PER_UP_Max", "icon_diamond"},
    {"CRC_UP", "CRC_UP_Max", "icon_gold"},
    {"CRD_UP", "CRD_UP_Max", "icon_gold"},
    {"Dia_CRC_UP", "Dia_CRC_UP_Max", "icon_diamond"},
    {"Dia_CRD_UP", "Dia_CRD_UP_Max", "icon_diamond"},
    {"Gold_Recov_Per_UP", "Gold_Recov_Per_UP_Max", "icon_gold"},
    {"Dia_Recov_Per_UP", "Dia_Recov_Per_UP_Max", "icon_diamond"},
}};

// Over the stat lines: attack, maximum HP and recovery, as the character sheet shows them.
void AddCharacterSheet(engine::Node& list, GroggyManager& groggy) {
  engine::Node& sheet = list.AddChild("CharacterSheet");
  sheet.transform.localPosition = {0.0f, -kSheetHeight / 2.0f, 0.1f};
  AddImage(sheet, "CharacterSheetPlate", "ui_label_plate").transform.localScale = {600.0f / 480.0f,
                                                                                   72.0f / 96.0f};
  const struct {
    const char* name;
    const char* caption;
    float x;
  } kStats[] = {{"ChraterInfoAtk", "공격력", -190.0f},
                {"ChraterInfoHP", "체력", 0.0f},
                {"ChraterInfoRecov", "회복력", 190.0f}};
  // Emptied first so that a second build does not leave pointers to earlier labels in front. The
  // entries are then added in the order attack, HP, recovery, and that order is all that tells
  // them apart.
  groggy.ChraterInfo.clear();
  for (const auto& stat : kStats) {
    const std::string name = stat.name;
    AddText(sheet, name + "Caption", stat.caption, 18.0f, {stat.x, 14.0f, 0.1f})
        .GetComponent<engine::TextLabel>()
        ->colour = kGoldInk;
    engine::Node& value =
        AddText(sheet, name, "", 24.0f, {stat.x, -12.0f, 0.1f}, engine::TextAlign::Center, 170.0f);
    value.GetComponent<engine::TextLabel>()->colour = kWhite;
    groggy.ChraterInfo.push_back(&value);
  }
}

void AddStatPage(engine::Node& window, shell::PowerUPManager& pages, GroggyManager& groggy) {
  const int count = GroggyManager::kUpgradeLineCount;
  // With 14 lines this is 84 + 14 * 126 = 1848 pixels, about twice the viewport, so the page
  // scrolls.
  const Page page = AddPage(window, "power_View", "power_Rect",
                            kSheetHeight + kRowStep * static_cast<float>(count));
  pages.power_View = page.view;
  pages.power_Rect = page.list;
  AddCharacterSheet(*page.list, groggy);
  GroggyManager* target = &groggy;
  for (int line = 1; line <= count; ++line) {
    const LineLook& look = kLineLooks[static_cast<std::size_t>(line - 1)];
    const std::string name = look.name;
    engine::Node& card = AddCard(*page.list, name, RowY(line - 1, kSheetHeight));
    GroggyManager::UpgradeLineNodes& nodes =
        groggy.upgradeLines[static_cast<std::size_t>(line - 1)];
    nodes.level = &Unsqueezed(AddText(card, name + "_LV", "", 24.0f, {kSlotX, 0.0f, 0.2f}));
    nodes.text = &Unsqueezed(AddText(card, name + "_TEXT", "", 24.0f, {kTextX, 0.0f, 0.2f},
                                     engine::TextAlign::Left, kTextWidth));
    // All three callbacks copy the line number and the pointer, since the loop variable is gone by
    // the time a button is tapped. The result of BuyLine is dropped on purpose: the button has no
    // use for it.
    const BuyParts buy = AddBuyButton(
        card, name, look.maxName, look.icon, [target, line] { (void)target->BuyLine(line); },
        [target, line] { target->BtnDown(line); }, [target, line] { target->BtnUP(line); });
    // The level, text and price labels are created blank; through these pointers GroggyManager can
    // reach what it has to fill in, grey out or cover.
    nodes.price = buy.price;
    nodes.gray = buy.gray;
    nodes.max = buy.max;
  }
}

// --- the weapons -------------------------------------------------------------------------------

void AddWeaponRow(engine::Node& list, int index, const std::string& picture, PunchManager& punches,
                  shell::AudioManager* audio) {
  // Node names count from 1, so index 0 becomes "Weapon1", while the position still uses the index
  // from 0.
  engine::Node& row = AddCard(list, "Weapon" + std::to_string(index + 1), RowY(index));
  engine::Node& slot = Unsqueezed(row.AddChild("ImgSlot"));
  slot.transform.localPosition = {kSlotX, 0.0f, 0.2f};
  AddImage(slot, "Img", picture).transform.localScale = {0.55f, 0.55f};
  Unsqueezed(
      AddText(row, "Name", "", 26.0f, {kTextX, 28.0f, 0.2f}, engine::TextAlign::Left, kTextWidth));
  Unsqueezed(
      AddText(row, "Level", "", 22.0f, {kTextX, -2.0f, 0.2f}, engine::TextAlign::Left, kTextWidth));
  Unsqueezed(AddText(row, "Effect", "", 20.0f, {kTextX, -30.0f, 0.2f}, engine::TextAlign::Left,
                     kTextWidth));

  // The group undoes the squeeze for everything in it, so the two buttons below set plain scales,
  // and their offsets of 30 and -28 are true pixels.
  engine::Node& buttons = Unsqueezed(row.AddChild("Buttons"));
  buttons.transform.localPosition = {kBuyX, 0.0f, 0.2f};
  PunchManager* target = &punches;

  engine::Node& equip = AddImage(buttons, "Equip", "btn_blue_normal", {0.0f, 30.0f, 0.0f});
  equip.transform.localScale = {kEquipScale, kEquipScale};
  AddText(equip, "EquipCaption", "장착", 56.0f, {0.0f, 4.0f, 0.1f});
  // A child of the equip button that is drawn over its caption, so showing or hiding this one node
  // switches between the two captions.
  engine::Node& marker = AddImage(equip, "Equipped", "btn_green_normal", {0.0f, 0.0f, 0.2f});
  AddText(marker, "EquippedCaption", "장착중", 56.0f, {0.0f, 4.0f, 0.1f});
  marker.SetActive(false);
  equip.SetTag(std::string(shell::kDefaultButtonTag));
  const engine::Node* equipNode = &equip;
  // The callback passes the button's own node, not a row number. The node is captured as a
  // pointer, which stays good because the listener belongs to that same node.
  equip.AddComponent<engine::Button>().onClick.AddListener(
      [target, equipNode] { target->EquipWeapon(*equipNode); });

  engine::Node& upgrade = AddImage(buttons, "Upgrade", "btn_normal", {0.0f, -28.0f, 0.0f});
  upgrade.transform.localScale = {kUpgradeScale, kUpgradeScale};
  upgrade.SetTag(std::string(shell::kDefaultButtonTag));
  // The price label is a component of the upgrade button itself, unlike the other buy buttons,
  // whose price is a child node of its own.
  auto& price = upgrade.AddComponent<engine::TextLabel>();
  price.fontSize = 40.0f;
  price.colour = kInk;
  price.maxWidth = 190.0f;
  upgrade.AddChild("UpgradeSlot");
  engine::Node& gray = AddImage(upgrade, "Gray", "btn_disabled", {0.0f, 0.0f, 0.3f});
  gray.GetComponent<engine::Image>()->colour = kGreyCover;
  gray.SetActive(false);
  engine::Node& iconSlot = upgrade.AddChild("PriceIconSlot");
  iconSlot.transform.localPosition = {-112.0f, 2.0f, 0.1f};
  AddImage(iconSlot.AddChild("PriceIconFrame"), "PriceIcon", "icon_gupbap").transform.localScale = {
      0.45f, 0.45f};
  const engine::Node* upgradeNode = &upgrade;
  // A tap and a hold take different paths to PunchManager: the tap hands over the button's node,
  // the hold below a row number together with true.
  shell::BuyButton::Attach(upgrade, [target, upgradeNode] { target->PunchUpgrade(*upgradeNode); });
  // The hold is the button listener's: it repeats the row's upgrade every fixed step.
  shell::ButtonSoundListner::HoldActions hold;
  hold.upgrade = [target](std::int32_t row) { (void)target->ClickedPunchUPgra(row, true); };
  upgrade.AddBehaviour<shell::ButtonSoundListner>(std::move(hold)).audio = audio;

  // The lock uses the card's own picture and sets no scale, so it inherits the 0.75 and covers the
  // row exactly. For the same reason its icon and text need Unsqueezed again.
  engine::Node& lock = AddImage(row, "Lock", "panel_card", {0.0f, 0.0f, 0.5f});
  lock.GetComponent<engine::Image>()->colour = kLockCover;
  engine::Node& padlock = Unsqueezed(AddImage(lock, "LockIcon", "ui_lock", {kSlotX, 0.0f, 0.1f}));
  // Multiplied again to keep the correction: y ends at 0.7 / 0.75, which the row turns back into
  // 0.7.
  padlock.transform.localScale.x *= 0.7f;
  padlock.transform.localScale.y *= 0.7f;
  Unsqueezed(AddText(lock, "LockText", "디펜스에서 승리하면 열립니다", 24.0f, {40.0f, 0.0f, 0.1f},
                     engine::TextAlign::Center, 400.0f))
      .GetComponent<engine::TextLabel>()
      ->colour = kWhite;
}

// Fills the weapon page with one row per weapon. The number of rows comes from the caller, not
// from the pictures, so the two may differ.
void AddWeaponPage(engine::Node& window, shell::PowerUPManager& pages, PunchManager& punches,
                   const std::vector<ItemArt>& art, int weapons, shell::AudioManager* audio) {
  const Page page =
      AddPage(window, "train_View", "train_Rect", kRowStep * static_cast<float>(weapons));
  pages.train_View = page.view;
  pages.train_Rect = page.list;
  // The held upgrade buttons find their list by this tag.
  page.list->SetTag("UPGRADE");
  // The same node serves as the page's list and as PunchManager's grid. This function puts nothing
  // but weapon rows under it, in index order, so child i is weapon i; a heading added here would
  // shift them.
  punches.PunchGrid = page.list;
  for (int i = 0; i < weapons; ++i) {
    // items.csv holds one row per weapon, in index order.
    const std::size_t at = static_cast<std::size_t>(i);
    // With fewer pictures than weapons the remaining rows are still built, with an empty picture
    // name, instead of reading past the end of art.
    AddWeaponRow(*page.list, i, at < art.size() ? art[at].file : std::string(), punches, audio);
  }
  // Gets the same step that RowY used to place the rows; the two have to change together. It is
  // added once all the rows exist.
  page.view->AddBehaviour<shell::RowsInView>(*page.list, kRowStep);
}

// --- the flags ---------------------------------------------------------------------------------

struct FlagLook {
  int flag;  // button number
  const char* name;
  const char* sprite;
};
// In the panel's order: attack, toughness, HP, recovery.
constexpr std::array<FlagLook, FlagManager::kFlagCount> kFlagLooks{{
    {3, "is3ATK", "flag_atk"},
    {4, "is4Mattzip", "flag_mattzip"},
    {2, "is2Stamina", "flag_hp"},
    {1, "is1Recov", "flag_recov"},
}};

void AddFlagPage(engine::Node& window, shell::PowerUPManager& pages, FlagManager& flags) {
  // Four flags make 4 * 126 = 504 pixels, which fits in the 900 pixel viewport without scrolling.
  const Page page =
      AddPage(window, "Viewport_4", "Conent_4", kRowStep * static_cast<float>(kFlagLooks.size()));
  pages.Viewport_4 = page.view;
  pages.Conent_4 = page.list;
  FlagManager* target = &flags;
  for (std::size_t k = 0; k < kFlagLooks.size(); ++k) {
    const FlagLook& look = kFlagLooks[k];
    const std::string name = look.name;
    const int flag = look.flag;
    engine::Node& card = AddCard(*page.list, name, RowY(static_cast<int>(k)));
    // The assignment replaces the whole scale, including what Unsqueezed has just set, so the
    // division is repeated here: 0.45 / 0.75 = 0.6, shown as 0.45 in the card.
    Unsqueezed(AddImage(card, name + "_Flag", look.sprite, {kSlotX, 0.0f, 0.2f}))
        .transform.localScale = {0.45f, 0.45f / kCardScaleY};
    // Indexed by flag number, not by place in the panel: the top card is flag 3 and fills
    // flags[2]. Using k here would connect the cards to the wrong flags.
    FlagManager::FlagNodes& nodes = flags.flags[static_cast<std::size_t>(flag - 1)];
    nodes.Desc = &Unsqueezed(AddText(card, name + "_Desc", "", 24.0f, {kTextX, 16.0f, 0.2f},
                                     engine::TextAlign::Left, kTextWidth));
    nodes.Lv = &Unsqueezed(AddText(card, name + "_Lv", "", 22.0f, {kTextX, -20.0f, 0.2f},
                                   engine::TextAlign::Left, kTextWidth));
    const BuyParts buy = AddBuyButton(
        card, name, name + "_Max", "icon_ssalbap", [target, flag] { (void)target->Buy(flag); },
        [target, flag] { target->BtnDown(flag); }, [target, flag] { target->BtnUP(flag); });
    nodes.Price = buy.price;
    nodes.Gray = buy.gray;
    nodes.Max = buy.max;
  }
}

// The raised flags stand in a row on each side of the character, on the floor.
void AddRaisedFlags(engine::Node& home, FlagManager& flags) {
  constexpr struct {
    const char* name;
    const char* sprite;
    engine::Vec3 at;
  } kRaised[] = {
      {"BuffFlagRecov", "flag_recov", {-300.0f, -180.0f, 0.8f}},
      {"BuffFlagHP", "flag_hp", {-235.0f, -200.0f, 0.8f}},
      {"BuffFlagATK", "flag_atk", {235.0f, -200.0f, 0.8f}},
      {"BuffFlagMattzip", "flag_mattzip", {300.0f, -180.0f, 0.8f}},
  };
  // Entry i of kRaised goes to BuffFlags[i], in the order recovery, HP, attack, toughness. That is
  // the order of the flag numbers, not the panel's order in kFlagLooks. The loop runs to the size
  // of BuffFlags, so kRaised must hold at least as many entries.
  for (std::size_t i = 0; i < flags.BuffFlags.size(); ++i) {
    engine::Node& flag = AddImage(home, kRaised[i].name, kRaised[i].sprite, kRaised[i].at);
    flag.transform.localScale = {0.6f, 0.6f};
    flag.SetActive(false);
    // The flags hang under the home area, not the window, so they can stay in sight when the
    // window is closed. They start hidden, and FlagManager gets the pointers to them.
    flags.BuffFlags[i] = &flag;
  }
}

// --- the window --------------------------------------------------------------------------------

void AddTabs(engine::Node& window, shell::PowerUPManager& pages) {
  engine::Node& tabs = window.AddChild("UpgradeTabs");
  tabs.transform.localPosition = {0.0f, kTabsY, kContentZ};
  const struct {
    const char* button;
    const char* highlight;
    const char* caption;
    int page;
    float x;
    // Points at the member of PowerUPManager that receives the tab's highlight, so one loop can
    // fill three different members.
    engine::Node** field;
  } kTabs[] = {
      {"UpgradeTabPower", "powerUP_TAP", "능력치", kPowerPage, -kTabStep, &pages.powerUP_TAP},
      {"UpgradeTabTrain", "trainnig_TAP", "훈련 도구", kTrainingPage, 0.0f, &pages.trainnig_TAP},
      {"UpgradeTabFlag", "Flag_TAP", "깃발", kFlagPage, kTabStep, &pages.Flag_TAP},
  };
  shell::PowerUPManager* target = &pages;
  for (const auto& tab : kTabs) {
    // Copied out because the table is local to this function, while the click callback runs long
    // after it has returned.
    const int page = tab.page;
    const shell::Tab made = shell::AddTab(tabs, tab.button, tab.highlight, {tab.x, 0.0f, 0.0f},
                                          1.0f, [target, page] { target->Tap_Click(page); });
    made.button->SetTag(std::string(shell::kDefaultButtonTag));
    *tab.field = made.highlight;
    AddText(*made.button, std::string(tab.button) + "Text", tab.caption, 30.0f, {0.0f, 4.0f, 0.2f});
  }
}

}  // namespace

// The result holds plain pointers to nodes and behaviours that belong to the scene tree; it keeps
// nothing alive itself.
base::Expected<UpgradeWindow> BuildUpgradeWindow(engine::Node& canvas, engine::Node& home,
                                                 const TrainingLoop& loop,
                                                 const platform::Services& services) {
  // Everything dereferenced further down is checked here, and the pictures are loaded before the
  // first node is added, so an error leaves the canvas and the home area as they were.
  if (!loop.field || !loop.tap || !loop.body.groggy || !loop.field->prefs) {
    return base::Error{"the upgrade window needs the training loop's field, taps and body"};
  }
  base::Expected<std::filesystem::path> folder = ItemArtFolder(services);
  if (!folder) return base::Error{"the upgrade window: " + folder.error().message};
  // Loaded here anew because the training loop does not hand over its pictures; its own load may
  // even have been skipped when the templates were already registered.
  base::Expected<std::vector<ItemArt>> art = LoadItemArt(*folder);
  if (!art) return base::Error{"the upgrade window: " + art.error().message};
  GroggyManager& groggy = *loop.body.groggy;
  UpgradeWindow built;
  // Both managers get nodes directly under the canvas instead of under the window, so hiding the
  // window does not deactivate them.
  built.flags = &canvas.AddChild("FlagManager").AddBehaviour<FlagManager>(*loop.field);
  built.punches = &canvas.AddChild(std::string(PunchManager::kObjectName))
                       .AddBehaviour<PunchManager>(*loop.field, *loop.tap);
  AddRaisedFlags(home, *built.flags);

  engine::Node& window = AddImage(canvas, "POWERUP_POP", "bg_home", {0.0f, 0.0f, kWindowZ});
  window.GetComponent<engine::Image>()->colour = kBackdrop;
  // Needed before the tabs and pages: their builders write node pointers into it, and the
  // callbacks keep its address.
  shell::PowerUPManager& pages = window.AddBehaviour<shell::PowerUPManager>(*loop.field->prefs);
  pages.groggyManager = &groggy;
  built.window = &window;
  built.pages = &pages;

  engine::Node& frame = AddImage(window, "PowerUpFrame", "panel_window", {0.0f, kFrameY, kFrameZ});
  frame.transform.localScale = kFrameScale;
  AddText(window, "PowerUpTitle", "성장", 40.0f, {0.0f, kTitleY, kContentZ})
      .GetComponent<engine::TextLabel>()
      ->colour = kWhite;
  engine::Node& close = AddImage(window, "POWERUP_Close", "icon_close", kCloseAt);
  close.transform.localScale = {0.8f, 0.8f};
  close.SetTag("popup");
  engine::Node* windowNode = &window;
  close.AddComponent<engine::Button>().onClick.AddListener(
      [windowNode] { windowNode->SetActive(false); });
  AddTabs(window, pages);

  AddStatPage(window, pages, groggy);
  AddWeaponPage(window, pages, *built.punches, *art, loop.field->prefs->punchAmont,
                loop.field->audio);
  AddFlagPage(window, pages, *built.flags);
  // Hidden only after everything is in place; from here on the menu buttons below open it.
  window.SetActive(false);

  shell::PowerUPManager* target = &pages;
  shell::AddHomeMenuButton(canvas, "UpgradeBtn", "icon_upgrade", "강화",
                           [target] { target->OpenPopUP(); });
  // The window is opened first and the page chosen second, so the chosen page wins over whichever
  // one opening leaves showing. The first menu button makes no choice and leaves the page to
  // OpenPopUP.
  shell::AddHomeMenuButton(canvas, "WeaponBtn", "item_fist_1", "훈련 도구", [target] {
    target->OpenPopUP();
    target->Tap_Click(kTrainingPage);
  });
  shell::AddHomeMenuButton(canvas, "FlagBtn", "icon_flag", "깃발", [target] {
    target->OpenPopUP();
    target->Tap_Click(kFlagPage);
  });
  return built;
}

}  // namespace training
