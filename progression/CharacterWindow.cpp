/*
 * Builds the character window's nodes and wires them to a CharacterManager: the builder stores the
 * nodes in the manager's fields, and the buttons call back into its methods. BuildCharacterWindow
 * makes the manager first, because the page helpers write into its arrays and their button
 * callbacks hold its address. The row index ties everything together: it picks the title, the
 * icon, the card and the manager's slot, and it is what a click passes back. ApplyLook runs once
 * the nodes are handed over, and the tabs and the home menu button come last.
 */
#include "progression/CharacterWindow.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "progression/CharacterManager.h"
#include "progression/WindowParts.h"
#include "shell/HomeMenu.h"
#include "training/HomeField.h"

namespace progression {
namespace {

using namespace parts;

constexpr float kWindowZ = 46.0f;
constexpr float kTabsY = 95.0f;
constexpr float kListTop = 45.0f;
constexpr float kListBottom = -580.0f;
// Inside a card: the icon, the texts, the equip button and the buy or upgrade button.
constexpr float kIconX = -240.0f;
constexpr float kTextX = -158.0f;
constexpr float kEquipX = 62.0f;
constexpr float kRightX = 212.0f;
constexpr float kRightScale = 0.55f;

// Where the parts of the character sit on the 400x560 picture of the standing pose
// ("chara_idle"), around its middle: the shirt's four bands down the chest, the sleeves over
// the upper arms and the forearms and, squashed, the cuffs below the gloves (each turned to
// run with its arm, and drawn over the shirt as the arms are), the shorts' halves (the right
// one mirrored), the belt and the headband.
struct PartPlace {
  const char* name;
  engine::Vec3 at;
  // In degrees, positive counter-clockwise, so the left arm's parts have positive angles and the
  // right arm's the same angles negated.
  float rotation;
  engine::Vec2 scale;  // negative x: mirrored
};
// The index of an entry is also its slot in the manager's CharaBodySprite and previewBodySprite,
// so the order matters beyond this table. The z values set what covers what: bands from 0.02,
// shorts 0.03, belt 0.035, arms 0.04 and 0.045, cuffs 0.05, headband 0.06. Every slot up to
// kPartCount needs an entry, since one left out would have a null name, which AddParts joins to a
// string.
constexpr std::array<PartPlace, CharacterManager::kPartCount> kParts{{
    {"Band1", {0.0f, 34.0f, 0.02f}, 0.0f, {1.0f, 1.0f}},
    {"Band2", {0.0f, 0.0f, 0.021f}, 0.0f, {1.0f, 1.0f}},
    {"Band3", {0.0f, -34.0f, 0.022f}, 0.0f, {1.0f, 1.0f}},
    {"Band4", {0.0f, -68.0f, 0.023f}, 0.0f, {1.0f, 1.0f}},
    {"UpperArmL", {-75.0f, -12.0f, 0.04f}, 39.8f, {1.0f, 1.0f}},
    {"UpperArmR", {75.0f, -12.0f, 0.04f}, -39.8f, {1.0f, 1.0f}},
    {"ForearmL", {-91.6f, -16.0f, 0.045f}, 18.0f, {1.0f, 0.58f}},
    {"ForearmR", {91.6f, -16.0f, 0.045f}, -18.0f, {1.0f, 0.58f}},
    {"CuffL", {-85.0f, 4.0f, 0.05f}, 18.0f, {1.02f, 0.3f}},
    {"CuffR", {85.0f, 4.0f, 0.05f}, -18.0f, {1.02f, 0.3f}},
    {"ShortsL", {-44.0f, -127.0f, 0.03f}, 0.0f, {1.0f, 1.0f}},
    {"ShortsR", {44.0f, -127.0f, 0.03f}, 0.0f, {-1.0f, 1.0f}},
    {"Belt", {0.0f, -88.0f, 0.035f}, 0.0f, {1.0f, 1.0f}},
    {"Headband", {38.0f, 169.0f, 0.06f}, 0.0f, {1.0f, 1.0f}},
}};

// The parts, under the picture of the standing character (the home body or the panel's).
void AddParts(engine::Node& picture, const std::string& prefix,
              std::array<engine::Node*, CharacterManager::kPartCount>& parts) {
  // Runs once for the home body and once for the preview, with different prefixes to keep the node
  // names apart. The places are local to the picture, so both figures share one table whatever
  // their own position and scale.
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    const PartPlace& place = kParts[i];
    engine::Node& part = AddImage(picture, prefix + place.name, "", place.at);
    part.transform.localRotation = place.rotation;
    part.transform.localScale = place.scale;
    parts[i] = &part;
  }
}

// Indexed by uniform number, as are the "uniform_N" icons and manager.uniforms. Entry 0 is the
// uniform worn from the start, which AddUniformPage treats differently.
const char* const kUniformNames[CharacterManager::kUniformCount] = {
    "기본 유니폼", "빨간 유니폼", "파란 유니폼", "초록 유니폼",
    "보라 유니폼", "검은 유니폼", "황금 유니폼"};
const char* const kSkillNames[CharacterManager::kSkillCount] = {
    "공격력 훈련", "체력 훈련", "회복 훈련", "골드 사냥", "휴식의 달인", "국밥 사랑", "쌀밥 사랑"};
const char* const kPetNames[CharacterManager::kPetCount] = {"권투 장갑", "날개 부츠", "뿔 투구",
                                                            "빨간 망토", "보라 요정"};
// Runs parallel to kPetNames: the same index must mean the same pet in both, so reorder them
// together.
const char* const kPetIcons[CharacterManager::kPetCount] = {"pet_punch", "pet_boot", "pet_hell",
                                                            "pet_cape", "pet_something"};

// What every row has: its icon, name, level and bonus texts.
struct RowTexts {
  // Only the level and the bonus text are handed back, for the manager to keep; the icon and the
  // name are fixed once built.
  engine::Node* level = nullptr;
  engine::Node* desc = nullptr;
};
RowTexts AddRowTexts(engine::Node& card, const std::string& name, std::string icon,
                     const char* title, float descWidth) {
  // The width given limits the name, level and bonus texts alike. Skill rows pass 260 where the
  // others pass 200, as they have no equip button beside the texts.
  Unsqueezed(AddImage(card, name + "_Icon", std::move(icon), {kIconX, 0.0f, 0.2f}, 0.55f));
  Unsqueezed(AddText(card, name + "_Name", title, 24.0f, {kTextX, 34.0f, 0.2f},
                     engine::TextAlign::Left, descWidth));
  RowTexts texts;
  texts.level = &Unsqueezed(AddText(card, name + "_LV", "", 20.0f, {kTextX, 4.0f, 0.2f},
                                    engine::TextAlign::Left, descWidth));
  texts.desc = &Unsqueezed(AddText(card, name + "_Desc", "", 18.0f, {kTextX, -40.0f, 0.2f},
                                   engine::TextAlign::Left, descWidth));
  return texts;
}

// The equip button with its label and its cover (the label over the cover).
struct Equip {
  engine::Node* button = nullptr;
  engine::Node* text = nullptr;
  engine::Node* cover = nullptr;
};
Equip AddEquip(engine::Node& card, const std::string& name, std::function<void()> equip) {
  Equip parts;
  // The button's own label is left empty because the cover would hide it. The label is a separate
  // child at z 0.4, above the cover at 0.2, and so stays readable in both states. The children
  // take on the button's 0.42 scale, so the text of size 52 shows at about 22.
  parts.button = &Unsqueezed(AddButton(card, name + "_Equip", "btn_blue_normal", "",
                                       {kEquipX, 0.0f, 0.2f}, 0.42f, std::move(equip)));
  parts.cover = &AddImage(*parts.button, name + "_UnEquip", "btn_green_normal", {0, 0, 0.2f});
  parts.text = &AddText(*parts.button, name + "_EquipText", "", 52.0f, {0.0f, 4.0f, 0.4f});
  return parts;
}

// The diamond buy button and, at the same place under it, the upgrade button.
struct BuyOrUpgrade {
  Buy buy;
  Buy upgrade;
};
BuyOrUpgrade AddBuyOrUpgrade(engine::Node& card, const std::string& name, const char* currency,
                             std::function<void()> buy, std::function<void()> upgrade,
                             std::function<void()> press, std::function<void()> release) {
  BuyOrUpgrade parts;
  // Both buttons sit at kRightX, and the buy button's z of 0.3 against 0.2 puts it in front while
  // both are shown. Only the upgrade button gets a "_Max" node and the press and release
  // callbacks; buying is a single click.
  parts.upgrade = AddBuyButton(
      card,
      {name + "_Up", "btn_normal", currency, name + "_Max", {kRightX, 0.0f, 0.2f}, kRightScale},
      std::move(upgrade), std::move(press), std::move(release));
  Unsqueezed(*parts.upgrade.button);
  parts.buy = AddBuyButton(
      card,
      {name + "_Buy", "btn_blue_normal", "icon_diamond", "", {kRightX, 0.0f, 0.3f}, kRightScale},
      std::move(buy));
  Unsqueezed(*parts.buy.button);
  return parts;
}

// The wallet may be null, as BuildCharacterWindow does not insist on one. The fallback,
// std::to_string, prints six decimals, so a price of 100 would read "100.000000".
std::string PriceText(const training::HomeField& field, double price) {
  return field.wallet ? field.wallet->SeetheNatural(price) : std::to_string(price);
}

void AddUniformPage(engine::Node& page, CharacterManager& manager,
                    const training::HomeField& field) {
  CharacterManager* target = &manager;
  for (int u = 0; u < CharacterManager::kUniformCount; ++u) {
    const std::string name = "Uniform" + std::to_string(u);
    engine::Node& card = AddCard(page, name, u);
    // A reference into the manager's own array, so the assignments below fill the manager
    // directly.
    CharacterManager::UniformNodes& nodes = manager.uniforms[u];
    const RowTexts texts =
        AddRowTexts(card, name, "uniform_" + std::to_string(u), kUniformNames[u], 200.0f);
    const Equip equip = AddEquip(card, name, [target, u] { target->Chara_Epuip(u); });
    nodes.equipBtn = equip.button;
    nodes.equipText = equip.text;
    nodes.unEquipBtn = equip.cover;
    // The first uniform is owned from the start, so its row ends with the equip button. Its level,
    // price, buy and upgrade fields in the manager are not set here, and code that walks over all
    // uniforms must allow for that. Its description is written once, as the manager is not given
    // that text node.
    if (u == 0) {
      engine::SetText(texts.desc, "처음부터 입고 있는 유니폼");
      continue;
    }
    nodes.Uniform_LV = texts.level;
    nodes.Uniform_Desc = texts.desc;
    // Buying and upgrading call the same method, so the manager has to work out from its own state
    // which one is meant. The press and release calls take the same zero-based number as the
    // click, unlike those of the skills and pets.
    const BuyOrUpgrade right = AddBuyOrUpgrade(
        card, name, "icon_ssalbap", [target, u] { target->Uinform_RightClicked(u); },
        [target, u] { target->Uinform_RightClicked(u); }, [target, u] { target->UniformDown(u); },
        [target, u] { target->UniformUP(u); });
    nodes.upgradeBtn = right.upgrade.button;
    nodes.Uniform_Price = right.upgrade.price;
    nodes.grayBtn = right.upgrade.gray;
    nodes.maxUpgradeBtn = right.upgrade.max;
    nodes.buyBtn = right.buy.button;
    nodes.buyGray = right.buy.gray;
    // The buy price depends on the uniform alone and is written once; the upgrade's price text
    // goes to the manager instead.
    engine::SetText(right.buy.price, PriceText(field, CharacterManager::UniformBuyPrice(u)));
  }
}

void AddSkillPage(engine::Node& page, CharacterManager& manager) {
  CharacterManager* target = &manager;
  for (int s = 0; s < CharacterManager::kSkillCount; ++s) {
    const std::string name = "Skill" + std::to_string(s);
    engine::Node& card = AddCard(page, name, s);
    const RowTexts texts =
        AddRowTexts(card, name, "skill_" + std::to_string(s), kSkillNames[s], 260.0f);
    // Skills have no buying step, so one upgrade button takes the place of the pair. Mind the
    // numbering: the click passes the zero-based index, but press and release pass it plus one, so
    // the first skill calls Skill_Upgrade(0), SkillDown(1) and SkillUP(1).
    const Buy up = AddBuyButton(
        card,
        {name + "_Up",
         "btn_normal",
         "icon_gupbap",
         name + "_Max",
         {kRightX - 20.0f, 0.0f, 0.2f},
         0.6f},
        [target, s] { target->Skill_Upgrade(s); }, [target, s] { target->SkillDown(s + 1); },
        [target, s] { target->SkillUP(s + 1); });
    Unsqueezed(*up.button);
    // Filled by position, so this order (level, price, bonus, gray, max) must follow the order of
    // the members in the manager's struct.
    manager.skills[s] = {texts.level, up.price, texts.desc, up.gray, up.max};
  }
}

void AddPetPage(engine::Node& page, CharacterManager& manager, const training::HomeField& field) {
  CharacterManager* target = &manager;
  for (int p = 0; p < CharacterManager::kPetCount; ++p) {
    const std::string name = "Pet" + std::to_string(p);
    engine::Node& card = AddCard(page, name, p);
    const RowTexts texts = AddRowTexts(card, name, kPetIcons[p], kPetNames[p], 200.0f);
    const Equip equip = AddEquip(card, name, [target, p] { target->Pet_Epuip(p); });
    // As with the uniforms, one method serves both buying and upgrading. As with the skills, press
    // and release count from one: pet 0 calls Pet_PurchaseUpgrade(0) but AccDown(1) and AccUP(1).
    const BuyOrUpgrade right = AddBuyOrUpgrade(
        card, name, "icon_gupbap", [target, p] { target->Pet_PurchaseUpgrade(p); },
        [target, p] { target->Pet_PurchaseUpgrade(p); }, [target, p] { target->AccDown(p + 1); },
        [target, p] { target->AccUP(p + 1); });
    // All pets cost the same number of diamonds, so the price takes no index.
    engine::SetText(right.buy.price, PriceText(field, CharacterManager::kPetDiamonds));
    CharacterManager::PetNodes& nodes = manager.pets[p];
    nodes.Pet_Equip = equip.button;
    nodes.Pet_EquipText = equip.text;
    nodes.Pet_unEquip = equip.cover;
    nodes.Pyt_buyBtn = right.buy.button;
    nodes.Pyt_buyGray = right.buy.gray;
    nodes.Pyt_upBtn = right.upgrade.button;
    nodes.Pet_Gray = right.upgrade.gray;
    nodes.Pet_Max = right.upgrade.max;
    nodes.Pet_UP_LV = texts.level;
    nodes.Pet_UP_Price = right.upgrade.price;
    nodes.Pet_UP_Desc = texts.desc;
  }
}

// The top of the window: the character in what it wears, the level and what it gives, and
// the level-up button.
void AddCharacterPart(engine::Node& window, CharacterManager& manager) {
  // At scale 0.5 the 400x560 picture covers 200x280, and the clothing parts added under it shrink
  // along with it.
  engine::Node& preview =
      AddImage(window, "CharaPreview", "chara_idle", {-170.0f, 290.0f, 2.0f}, 0.5f);
  AddParts(preview, "Preview", manager.previewBodySprite);
  AddText(window, "CharaLvCaption", "캐릭터 레벨", 26.0f, {150.0f, 405.0f, 2.0f});
  manager.POWER_UP_LV = &AddText(window, "CharaLv_LV", "", 44.0f, {150.0f, 360.0f, 2.0f});
  manager.CharaInfo = &AddText(window, "CharaInfo", "", 20.0f, {150.0f, 305.0f, 2.0f},
                               engine::TextAlign::Center, 330.0f);
  CharacterManager* target = &manager;
  const Buy up = AddBuyButton(
      window,
      {"CharaLv_Btn", "btn_normal", "icon_gold", "CharaLv_Max", {150.0f, 230.0f, 2.0f}, 0.65f},
      [target] { target->Charactoer_Lv_UP(); }, [target] { target->BtnDown1(); },
      [target] { target->BtnUP1(); });
  manager.POWER_UP_Price = up.price;
  manager.POWER_UP_Gray = up.gray;
  manager.POWER_UP_Max = up.max;
}

}  // namespace

base::Expected<CharacterWindow> BuildCharacterWindow(engine::Node& canvas, engine::Node& body,
                                                     engine::Node* knockOutPose,
                                                     training::HomeField& field) {
  // Checked before the first node is made, so a failed call leaves the canvas and the body as they
  // were.
  if (!field.prefs || !field.groggy) {
    return base::Error{"the character window needs the home field's save and knock-out manager"};
  }
  CharacterWindow built;
  // The manager gets its own node beside the window, not inside it, so hiding the window does not
  // switch the manager off.
  CharacterManager& manager = canvas.AddChild(std::string(CharacterManager::kObjectName))
                                  .AddBehaviour<CharacterManager>(field);
  built.manager = &manager;
  // All parts on the home body hang under this one node, so the manager can hide or show them
  // together when the knock-out pose replaces the standing one.
  engine::Node& parts = body.AddChild("CharaUniform");
  AddParts(parts, "Chara", manager.CharaBodySprite);
  manager.bodyParts = &parts;
  manager.knockOutPose = knockOutPose;

  engine::Node& window = AddWindow(canvas, "CharacterPopUp", "캐릭터", kWindowZ);
  built.window = &window;
  AddCharacterPart(window, manager);
  // With the list running from 45 down to -580, the centre is -267.5 and the height 625.
  const float centre = (kListTop + kListBottom) / 2.0f;
  const float height = kListTop - kListBottom;
  const Page uniforms =
      AddPage(window, "UniformView", centre, height, CharacterManager::kUniformCount);
  const Page skills = AddPage(window, "SkillView", centre, height, CharacterManager::kSkillCount);
  const Page pets = AddPage(window, "PetView", centre, height, CharacterManager::kPetCount);
  AddUniformPage(*uniforms.list, manager, field);
  AddSkillPage(*skills.list, manager);
  AddPetPage(*pets.list, manager, field);
  // Must stay below the helpers above: by now each node pointer that this builder gives the
  // manager is set.
  manager.ApplyLook();  // the start-up dresses the character again from the save
  // The tabs get each page's view, while the rows were added to its list.
  AddTabs(window, kTabsY,
          {{"CharaTabUniform", "유니폼", uniforms.view},
           {"CharaTabSkill", "스킬", skills.view},
           {"CharaTabPet", "펫", pets.view}});

  // The callback outlives this call, so it keeps plain pointers; the window and the manager must
  // live as long as the button.
  engine::Node* windowNode = &window;
  CharacterManager* target = &manager;
  shell::AddHomeMenuButton(canvas, "CharacterBtn", "icon_character", "캐릭터",
                           [windowNode, target] {
                             windowNode->SetActive(true);
                             target->UniformInit();
                           });
  return built;
}

}  // namespace progression
