/*
 * Runs the character panel: static functions turn table rows and levels into prices and texts,
 * checks compare a price with the purse and set the grey covers, and purchases write the save. A
 * level purchase runs its check, pays, stores the level plus one, then refreshes the texts. Stored
 * values are read through accessors that clamp levels and fall back to the base uniform or no pet,
 * so later code can index the tables with them. Equipping rewrites the stored choice and dresses
 * the character again. Balance changes come back through a purse listener, which repeats the
 * checks while the panel is visible.
 */
#include "progression/CharacterManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "progression/SavedLevels.h"
#include "shell/PopUpObjectManager.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"

namespace progression {
namespace {

using core::Currency;
using P = core::SavedPrefs;
using engine::SetShown;
using engine::SetText;

// One level takes 0.1% off the gold price, so 200 levels multiply it by 0.8.
constexpr double kGoldDiscountPerLevel = 0.001;

// The upgrade price is upgradeBase times the square of the next level; descBefore is the bonus
// text up to its number.
struct Uniform {
  double diamonds;
  double upgradeBase;  // ssalbap
  std::string_view descBefore;
};
// The row number is the uniform number. Row 0 keeps zeros because the base uniform is neither
// bought nor upgraded. A row left out would be zero-filled by the language, giving a price of 0
// without a compile error.
const Uniform kUniforms[CharacterManager::kUniformCount] = {
    {0, 0, ""},
    {1000, 50, "골드 획득량 "},
    {1000, 50, "골드 획득량 "},
    {1000, 100, "국밥 획득량 "},
    {2000, 100, "국밥 획득량 "},
    {2000, 200, "쌀밥 획득량 "},
    {3000, 200, "쌀밥 획득량 "},
};

struct Skill {
  double base;  // gupbap
  std::string_view descBefore;
  bool halfPerLevel;  // its text says 0.5 per level, with one decimal
};
// The row number is the skill number, which is also the index of the saved record holding the
// skill's level, so reordering rows would attach saved levels to other skills.
const Skill kSkills[CharacterManager::kSkillCount] = {
    {10, "공격력 ", false},          {50, "체력 ", false},
    {7, "체력 회복 ", false},        {500, "골드 획득량 ", true},
    {1000, "오프라인 보상 ", false}, {1000, "국밥 획득량 ", true},
    {2000, "쌀밥 획득량 ", true},
};

// A pet's level has its own saved value, so the row carries the getter and setter. That lets one
// PetLevel and one Pet_Upgrade serve all the pets.
struct Pet {
  std::int32_t (*level)(const P&);
  void (*setLevel)(P&, std::int32_t);
  double base;  // gupbap
  std::int32_t cap;
  std::string_view descBefore;
  double perLevel;
  int decimals;  // -1: a whole number
  std::string_view descAfter;
  std::string_view sprite;  // its part of the look
  int part;                 // which of a uniform's three pet sprites it replaces
};
constexpr int kBand = 0;
constexpr int kSleeve = 1;
constexpr int kShorts = 2;
// Row order is fixed by the save: PetOwned and SetPetOwned map rows 0 to 2 to decimal digits and
// rows 3 and 4 to values of their own, and the equipped pet is stored as row plus one.
const Pet kPets[CharacterManager::kPetCount] = {
    {Get<&P::Pet_Touch_Lv>, Set<&P::set_Pet_Touch_Lv>, 100, 1000, "맷집 증가 요구 횟수 ", 0.05, 2,
     "% 차감", "pet_punch_sleeve", kSleeve},
    {Get<&P::Pet_Buff_Lv>, Set<&P::set_Pet_Buff_Lv>, 200, 500, "국밥 버프 요구 터치 횟수 ", 1, -1,
     "회 차감", "pet_boot_shorts", kShorts},
    {Get<&P::Pet_Matt_Up_Lv>, Set<&P::set_Pet_Matt_Up_Lv>, 300, 1000, "맷집 증가량 ", 0.005, 3,
     "% 증가", "pet_hell_band", kBand},
    {Get<&P::Pet_PVP_Matt_Lv>, Set<&P::set_Pet_PVP_Matt_Lv>, 500, 1000, "PVP 맷집 적용 ", 0.04, 2,
     "% 증가", "pet_cape_band", kBand},
    {Get<&P::Pet_PVP_Speed_Lv>, Set<&P::set_Pet_PVP_Speed_Lv>, 500, 1000, "PVP 공격 속도 ", 0.5, 1,
     "% 증가", "pet_something_sleeve", kSleeve},
};

// The five sprites of a uniform, as its parts wear them.
constexpr std::array<std::string_view, CharacterManager::kUniformSprites> kUniformParts{
    "band", "sleeve", "shorts", "belt", "headband"};

// The names live in a function-local static that is built on first use and not changed afterwards.
// UniformSprite hands out views into these strings, so they must stay in place for as long as the
// program draws.
const std::array<std::array<std::string, CharacterManager::kUniformSprites>,
                 CharacterManager::kUniformCount>&
UniformSprites() {
  static const auto sprites = [] {
    std::array<std::array<std::string, CharacterManager::kUniformSprites>,
               CharacterManager::kUniformCount>
        names;
    // Starting at 1 leaves row 0 as empty strings; Dress hides a part with an empty name, which is
    // how the base uniform shows no overlay.
    for (int u = 1; u < CharacterManager::kUniformCount; ++u) {
      for (int i = 0; i < CharacterManager::kUniformSprites; ++i) {
        // For u = 2 and i = 1 this gives "uniform2_sleeve".
        names[u][i] = "uniform" + std::to_string(u) + "_" + std::string(kUniformParts[i]);
      }
    }
    return names;
  }();
  return sprites;
}

// Parts first ... last wear sprite k.
struct PartRange {
  int first;
  int last;
  int sprite;
};
// Without a pet: a uniform's sprites by part; with one: the pet set's 3u + k over parts 0-11.
constexpr PartRange kUniformLook[] = {{0, 3, 0}, {4, 9, 1}, {10, 11, 2}, {12, 12, 3}, {13, 13, 4}};
constexpr PartRange kPetLook[] = {{0, 4, kBand}, {4, 9, kSleeve}, {10, 11, kShorts}};

// Does nothing when the node is null or has no Image, so a panel part that is not wired up is
// simply skipped.
void SetSprite(engine::Node* node, std::string_view sprite) {
  if (auto* image = node ? node->GetComponent<engine::Image>() : nullptr) {
    image->sprite = std::string(sprite);
  }
}

// A part without a sprite is not drawn.
void Dress(engine::Node* part, std::string_view sprite) {
  SetSprite(part, sprite);
  SetShown(part, !sprite.empty());
}

// The equip button's cover: green while worn, grey while not owned.
constexpr std::string_view kEquippedCover = "btn_green_normal";
constexpr std::string_view kNotOwnedCover = "btn_disabled";

bool InRange(int value, int count) { return value >= 0 && value < count; }

// A negative count of decimals selects the whole-number format, as the pet table uses for its
// touch count.
std::string Fixed(double value, int decimals) {
  return decimals < 0 ? core::FormatF0(value) : core::FormatFixed(value, decimals);
}

}  // namespace

// The knock-out manager is taken once, here. The save, wallet and pop-ups are read through the
// field at each use instead, which is why those uses test for null.
CharacterManager::CharacterManager(training::HomeField& field)
    : groggyManager(field.groggy), field_(field) {}

// --- prices, texts and looks ---------------------------------------------------------------------

double CharacterManager::CharaPrice(std::int32_t level, std::int32_t artiGoldUpgrade) {
  // Widened to double before multiplying: at level 10000 the product passes ten billion, beyond 32
  // bits. Level 10 with 200 discount levels costs 10 * 11 * 100 * 0.8 = 8800.
  const double l = level;
  return l * (l + 1.0) * 100.0 * (1.0 - kGoldDiscountPerLevel * artiGoldUpgrade);
}

// Bonuses count the levels above the first and are returned as text, the form in which the save
// keeps them.
CharacterManager::Bonuses CharacterManager::CharaBonuses(std::int32_t level) {
  if (level <= 1) return {"0", "0", "0"};
  // In single precision, to the nearest whole number with halves to the even one.
  const auto bonus = [level](float perLevel) {
    return core::FormatFloatF0(std::nearbyint(static_cast<float>(level - 1) * perLevel));
  };
  // Level 2 gives 2.5, 25 and 12.5, rounded to "2", "25" and "12"; level 4 gives 7.5, 75 and 37.5,
  // rounded to "8", "75" and "38".
  return {bonus(2.5f), bonus(25.0f), bonus(12.5f)};
}

// A result of 0 means that there is nothing to buy, not that it is free: dia_Cheack turns away the
// base uniform and numbers out of range before asking for a price.
double CharacterManager::UniformBuyPrice(int uniform) {
  return InRange(uniform, kUniformCount) ? kUniforms[uniform].diamonds : 0.0;
}

double CharacterManager::UniformUpgradePrice(int uniform, std::int32_t level) {
  if (!InRange(uniform, kUniformCount)) return 0.0;
  // Adding 1.0 moves the sum to double before squaring. Uniform 3 at level 4 costs 100 * 5 * 5 =
  // 2500.
  const double next = level + 1.0;
  return kUniforms[uniform].upgradeBase * next * next;
}

double CharacterManager::SkillPrice(int skill, std::int32_t level) {
  if (!InRange(skill, kSkillCount)) return 0.0;
  const double next = level + 1.0;
  return kSkills[skill].base * next * next;
}

// The level passed is the current one and the price is for the next: pet 1 at level 9 costs 200 *
// 10 * 10 = 20000.
double CharacterManager::PetPrice(int pet, std::int32_t level) {
  if (!InRange(pet, kPetCount)) return 0.0;
  const double next = level + 1.0;
  return kPets[pet].base * next * next;
}

std::int32_t CharacterManager::PetLevelCap(int pet) {
  return InRange(pet, kPetCount) ? kPets[pet].cap : 0;
}

std::string CharacterManager::UniformDescText(int uniform, std::int32_t level) {
  if (!InRange(uniform, kUniformCount) || uniform == 0) return {};
  return std::string(kUniforms[uniform].descBefore) + std::to_string(level) + "% 증가";
}

std::string CharacterManager::SkillDescText(int skill, std::int32_t level) {
  if (!InRange(skill, kSkillCount)) return {};
  const Skill& s = kSkills[skill];
  const std::string number =
      s.halfPerLevel ? core::FormatFixed(0.5 * level, 1) : std::to_string(level);
  return std::string(s.descBefore) + number + "% 증가";
}

std::string CharacterManager::PetDescText(int pet, std::int32_t level) {
  if (!InRange(pet, kPetCount)) return {};
  const Pet& p = kPets[pet];
  return std::string(p.descBefore) + Fixed(p.perLevel * level, p.decimals) +
         std::string(p.descAfter);
}

std::string_view CharacterManager::UniformSprite(int uniform, int sprite) {
  if (!InRange(uniform, kUniformCount) || !InRange(sprite, kUniformSprites)) return {};
  return UniformSprites()[uniform][sprite];
}

// The index packs uniform and part as 3 * uniform + part. For pet 0, index 7 is uniform 2's sleeve
// and yields the pet's own sprite, while index 6 is uniform 2's band and stays the uniform's.
// Under the base uniform the other two parts are empty, so only the pet's part is drawn.
std::string_view CharacterManager::PetSprite(int pet, int sprite) {
  if (!InRange(pet, kPetCount) || !InRange(sprite, kPetSprites)) return {};
  const int uniform = sprite / 3;
  const int part = sprite % 3;
  // The pet replaces one part of every uniform; the other two stay the uniform's.
  if (part == kPets[pet].part) return kPets[pet].sprite;
  // Band, sleeve and shorts have the same numbers here as the first three uniform sprites, so the
  // part can be passed on as a sprite index.
  return UniformSprite(uniform, part);
}

// Only a field that is exactly "1" counts as owned; missing fields become "0" and surplus ones are
// dropped. "0+2+1" becomes "1+0+1+0+0+0+0". The result has 13 characters with uniform u at
// position 2u, which UniformOwned and SetUniformOwned rely on.
std::string CharacterManager::NormalUniformData(std::string_view text) {
  std::array<char, kUniformCount> owned{};
  owned.fill('0');
  std::size_t field = 0;
  std::size_t start = 0;
  while (field < owned.size() && start <= text.size()) {
    // For the last field find returns npos, which min cuts to the text's length; start then moves
    // past the end and the loop stops. Empty text is read as a single empty field.
    const std::size_t end = std::min(text.find('+', start), text.size());
    if (text.substr(start, end - start) == "1") owned[field] = '1';
    ++field;
    start = end + 1;
  }
  owned[0] = '1';  // the base uniform is everyone's
  std::string joined;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    if (i > 0) joined += '+';
    joined += owned[i];
  }
  return joined;
}

// --- saved state
// -----------------------------------------------------------------------------------

core::PlayerPrefsManager* CharacterManager::Prefs() const { return field_.prefs; }

// One saved entry serves both uniform i and skill i, so SkillLevel and Skill_SSalCheak call this
// with a skill number. That works because both counts are 7; raising the skill count alone would
// make the range test reject the new skills.
core::UniformEntry* CharacterManager::Record(int uniform) const {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs || !InRange(uniform, kUniformCount)) return nullptr;
  // The saved list can be shorter than the table. Such an entry reads as level 0, and its check
  // returns false, so it cannot be upgraded.
  if (static_cast<std::size_t>(uniform) >= prefs->uniformInfo.size()) return nullptr;
  return &prefs->uniformInfo[static_cast<std::size_t>(uniform)];
}

std::int32_t CharacterManager::CharaLevel() const {
  return Prefs() ? std::clamp(Prefs()->Chara_Lv(), 1, kCharaLevelCap) : 1;
}

std::int32_t CharacterManager::UniformLevel(int uniform) const {
  const core::UniformEntry* record = Record(uniform);
  return record ? std::clamp(record->Uniform_LV, 0, kUniformLevelCap) : 0;
}

std::int32_t CharacterManager::SkillLevel(int skill) const {
  const core::UniformEntry* record = Record(skill);
  return record ? std::clamp(record->Skill_LV, 0, kSkillLevelCap) : 0;
}

bool CharacterManager::UniformOwned(int uniform) const {
  if (!Prefs() || !InRange(uniform, kUniformCount)) return false;
  // The stored text is normalised on each read, so the index is within bounds even before
  // UniformInit has repaired the save.
  return NormalUniformData(Prefs()->Uniform_Data())[static_cast<std::size_t>(2 * uniform)] == '1';
}

bool CharacterManager::PetOwned(int pet) const {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs || !InRange(pet, kPetCount)) return false;
  if (pet == 3) return prefs->Pet_BuyData_Cape() > 0;
  if (pet == 4) return prefs->Pet_BuyData_Something() > 0;
  // Pets 0-2 are the hundreds, tens and units of one number.
  const std::int32_t place = pet == 0 ? 100 : pet == 1 ? 10 : 1;
  // A stored 110 means pets 0 and 1 are owned and pet 2 is not. A negative number reads as none
  // owned.
  return std::max(prefs->Pet_BuyData(), 0) / place % 10 != 0;
}

std::int32_t CharacterManager::PetLevel(int pet) const {
  if (!Prefs() || !InRange(pet, kPetCount)) return 0;
  const core::SavedPrefs& saved = *Prefs();
  return std::clamp(kPets[pet].level(saved), 0, kPets[pet].cap);
}

// A stored uniform that is out of range or not owned reads as the base one, so callers can use the
// result as an index directly.
int CharacterManager::EquippedUniform() const {
  const std::int32_t stored = Prefs() ? Prefs()->Uniform_Curent() : 0;
  return InRange(stored, kUniformCount) && UniformOwned(stored) ? stored : 0;
}

// The save holds the pet plus one, with 0 for none: a stored 3 is pet 2, if owned, and anything
// invalid gives -1.
int CharacterManager::EquippedPet() const {
  const std::int32_t stored = Prefs() ? Prefs()->Pet_Curent() : 0;
  return stored >= 1 && stored <= kPetCount && PetOwned(stored - 1) ? stored - 1 : -1;
}

// Needs a save and a uniform within range; Uniform_Purchase has tested both before it pays.
void CharacterManager::SetUniformOwned(int uniform) {
  std::string data = NormalUniformData(Prefs()->Uniform_Data());
  data[static_cast<std::size_t>(2 * uniform)] = '1';
  Prefs()->set_Uniform_Data(data);
}

void CharacterManager::SetPetOwned(int pet) {
  core::PlayerPrefsManager& prefs = *Prefs();
  if (pet == 3) return prefs.set_Pet_BuyData_Cape(1);
  if (pet == 4) return prefs.set_Pet_BuyData_Something(1);
  // The pet's digit is set to 1, whatever it held: a pet bought twice is still one pet.
  const std::int32_t place = pet == 0 ? 100 : pet == 1 ? 10 : 1;
  const std::int32_t data = std::max(prefs.Pet_BuyData(), 0);
  // Adds the difference between 1 and the present digit, leaving the other digits alone. Buying
  // pet 2 with 100 stored gives 101; a hundreds digit of 2 would be brought back to 1 for pet 0.
  prefs.set_Pet_BuyData(data + (1 - data / place % 10) * place);
}

// --- payments
// ---------------------------------------------------------------------------------------

std::string CharacterManager::PriceText(double price) const {
  return field_.wallet ? field_.wallet->SeetheNatural(price) : dts.fDoubleToStringNumber(price);
}

void CharacterManager::ShowMessage(std::string_view text) const {
  if (field_.popUps) field_.popUps->ShowWarnnigProcess(text);
}

// A price that is not finite, a missing save or a balance that cannot be read all count as not
// affordable. Nothing is reported here, as this runs on every refresh; Pay reports its own errors.
bool CharacterManager::Affordable(Currency currency, double price) const {
  if (!Prefs() || !std::isfinite(price)) return false;
  const base::Expected<double> balance = Prefs()->purse().Balance(currency);
  return balance && *balance >= price;
}

// Each purchase asks the purse for its own currency at the moment it pays, so a refresh in
// between can never make it charge another.
bool CharacterManager::Pay(Currency currency, double price) {
  // The result has three outcomes: an error, which is reported; false, when nothing was paid; and
  // true. The save is not tested for null because the purchases reach this only after a check that
  // fails without one.
  const base::Expected<bool> paid = Prefs()->purse().Spend(currency, price);
  if (!paid) {
    (void)engine::Reported("CharacterManager", paid.error());
    return false;
  }
  // Diamond payments alone ask for a durable commit. The request comes before the caller writes
  // the ownership, which follows in the same call; keep the two together.
  if (*paid && currency == Currency::Diamond) Prefs()->RequestDurableCommit();
  return *paid;
}

// --- start-up and refreshes
// --------------------------------------------------------------------------

void CharacterManager::Awake() {
  if (!Prefs()) return;
  Prefs()->purse().Listen(alive_, [this](Currency, double) {
    // The flag keeps balance notices from running the checks in the middle of UniformInit, which
    // runs them itself. A hidden panel is skipped too.
    if (!refreshing_ && PanelShown()) CheckShown();
  });
}

// Looks at the grey cover's parent and not at the cover, because Power_UP_Cheak switches the cover
// itself on and off with the balance.
bool CharacterManager::PanelShown() const {
  return POWER_UP_Gray && POWER_UP_Gray->parent() && POWER_UP_Gray->parent()->activeInHierarchy();
}

// A balance change affects only what can be paid, so the covers are redone and the level, price
// and bonus texts are left alone. The base uniform is skipped, having nothing to pay for.
void CharacterManager::CheckShown() {
  (void)Power_UP_Cheak();
  for (int u = 1; u < kUniformCount; ++u) {
    (void)Uniform_SSalCheak(u);
    (void)dia_Cheack(u);
  }
  for (int s = 0; s < kSkillCount; ++s) (void)Skill_SSalCheak(s);
  for (int p = 0; p < kPetCount; ++p) {
    (void)Pet_GookBapCheak(p);
    (void)Pet_diaCheack(p);
  }
}

void CharacterManager::UniformInit() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) {
    engine::LogError("CharacterManager.UniformInit: no PlayerPrefsManager");
    return;
  }
  // Set only after the early return, so that a missing save cannot leave the flag on and silence
  // the listener.
  refreshing_ = true;
  const std::string stored = prefs->Uniform_Data();
  // Written only when it differs, so a save already in the right shape is not touched.
  if (const std::string normal = NormalUniformData(stored); normal != stored) {
    prefs->set_Uniform_Data(normal);
  }
  // What is worn must be owned: otherwise the base uniform, and no pet.
  if (prefs->Uniform_Curent() != EquippedUniform()) prefs->set_Uniform_Curent(EquippedUniform());
  // EquippedPet gives -1 for none, so adding one turns it into the stored 0.
  if (prefs->Pet_Curent() != EquippedPet() + 1) prefs->set_Pet_Curent(EquippedPet() + 1);
  ShowUniformButtons();
  ShowPetButtons();
  ApplyLook();
  Uniform_Refresh();
  (void)Power_UP_Cheak();
  Skill_Refresh();
  Pet_Refresh();
  refreshing_ = false;
}

void CharacterManager::Characther_UP_Update() {
  core::PlayerPrefsManager* prefs = Prefs();
  if (!prefs) {
    engine::LogError("CharacterManager.Characther_UP_Update: no PlayerPrefsManager");
    return;
  }
  // A level below 1 is corrected in the save itself. One above the cap is only clamped for display
  // and pricing.
  if (prefs->Chara_Lv() < 1) prefs->set_Chara_Lv(1);
  CharaLv = CharaLevel();
  SetText(POWER_UP_LV, "Lv. " + std::to_string(CharaLv));
  doublePrice = CharaPrice(CharaLv, prefs->Arti_GoldUpgrade());
  SetText(POWER_UP_Price, PriceText(doublePrice));
  // The bonuses are written to the save first and the shown strings read back from it. At level 1
  // nothing is written and the strings show what the save holds.
  if (CharaLv > 1) {
    const Bonuses bonuses = CharaBonuses(CharaLv);
    prefs->set_Chara_Attack_UP(bonuses.attack);
    prefs->set_Chara_HP_UP(bonuses.hp);
    prefs->set_Chara_Recov_UP(bonuses.recovery);
  }
  Chara_Attack_UP = prefs->Chara_Attack_UP();
  Chara_HP_UP = prefs->Chara_HP_UP();
  Chara_Recov_UP = prefs->Chara_Recov_UP();
  SetText(CharaInfo, "공격력 +" + Chara_Attack_UP + "  체력 +" + Chara_HP_UP + "%  회복력 +" +
                         Chara_Recov_UP + "%");
  (void)Power_UP_Cheak();
  // The stats count the level's bonuses.
  if (groggyManager) groggyManager->PowerUP_Init();
}

void CharacterManager::ShowUniformButtons() {
  const int equipped = EquippedUniform();
  for (int u = 0; u < kUniformCount; ++u) {
    const UniformNodes& nodes = uniforms[u];
    const bool owned = UniformOwned(u);
    // The cover has two uses: over the equipped uniform it is green, over one not owned it is
    // grey. An owned uniform that is not worn has no cover, which leaves its equip button open.
    SetShown(nodes.unEquipBtn, u == equipped || !owned);
    SetSprite(nodes.unEquipBtn, owned ? kEquippedCover : kNotOwnedCover);
    SetText(nodes.equipText, std::string(!owned ? kNotOwned : u == equipped ? kEquipped : kEquip));
    SetShown(nodes.buyBtn, !owned);
    SetShown(nodes.upgradeBtn, owned);
  }
}

void CharacterManager::ShowPetButtons() {
  const int equipped = EquippedPet();
  for (int p = 0; p < kPetCount; ++p) {
    const PetNodes& nodes = pets[p];
    const bool owned = PetOwned(p);
    // With no pet equipped the number is -1, which matches no row, so only the pets not owned are
    // covered.
    SetShown(nodes.Pet_unEquip, p == equipped || !owned);
    SetSprite(nodes.Pet_unEquip, owned ? kEquippedCover : kNotOwnedCover);
    SetText(nodes.Pet_EquipText, std::string(!owned          ? kNotOwned
                                             : p == equipped ? kEquipped
                                                             : kEquip));
    SetShown(nodes.Pyt_buyBtn, !owned);
    SetShown(nodes.Pyt_upBtn, owned);
  }
}

void CharacterManager::Uniform_Refresh() {
  for (int u = 1; u < kUniformCount; ++u) {
    const UniformNodes& nodes = uniforms[u];
    const std::int32_t level = UniformLevel(u);
    SetText(nodes.Uniform_LV, "Lv. " + std::to_string(level));
    SetText(nodes.Uniform_Price, PriceText(UniformUpgradePrice(u, level)));
    SetText(nodes.Uniform_Desc, UniformDescText(u, level));
    (void)Uniform_SSalCheak(u);
  }
  Uniform_PurchaceRefresh();
}

void CharacterManager::Uniform_PurchaceRefresh() {
  for (int u = 1; u < kUniformCount; ++u) (void)dia_Cheack(u);
}

void CharacterManager::Skill_Refresh() {
  for (int s = 0; s < kSkillCount; ++s) {
    const SkillNodes& nodes = skills[s];
    const std::int32_t level = SkillLevel(s);
    SetText(nodes.SKILL_UP_LV, "Lv." + std::to_string(level));
    SetText(nodes.SKILL_UP_Price, PriceText(SkillPrice(s, level)));
    SetText(nodes.SKILL_UP_Desc, SkillDescText(s, level));
    (void)Skill_SSalCheak(s);
  }
}

void CharacterManager::Pet_Refresh() {
  for (int p = 0; p < kPetCount; ++p) {
    const PetNodes& nodes = pets[p];
    const std::int32_t level = PetLevel(p);
    SetText(nodes.Pet_UP_LV, "Lv." + std::to_string(level));
    SetText(nodes.Pet_UP_Price, PriceText(PetPrice(p, level)));
    SetText(nodes.Pet_UP_Desc, PetDescText(p, level));
    (void)Pet_GookBapCheak(p);
    (void)Pet_diaCheack(p);
  }
}

// --- checks
// -------------------------------------------------------------------------------------------

bool CharacterManager::Power_UP_Cheak() {
  if (!Prefs()) return false;
  const std::int32_t level = CharaLevel();
  const bool atMax = Prefs()->Chara_Lv() >= kCharaLevelCap;
  SetShown(POWER_UP_Max, atMax);
  // At the cap the maximum marker takes over and the grey cover is hidden. The false returned here
  // also stops Charactoer_Lv_UP from going past the cap.
  if (atMax) {
    SetShown(POWER_UP_Gray, false);
    return false;
  }
  const bool affordable =
      Affordable(Currency::Gold, CharaPrice(level, Prefs()->Arti_GoldUpgrade()));
  SetShown(POWER_UP_Gray, !affordable);
  return affordable;
}

bool CharacterManager::dia_Cheack(int uniform) {
  if (!InRange(uniform, kUniformCount) || uniform == 0) return false;
  const UniformNodes& nodes = uniforms[uniform];
  // False also means already owned, so a caller that wants to tell this from a lack of diamonds
  // must test ownership first, as Uniform_Purchase does.
  if (UniformOwned(uniform)) {
    SetShown(nodes.buyGray, false);
    return false;
  }
  const bool affordable = Affordable(Currency::Diamond, UniformBuyPrice(uniform));
  SetShown(nodes.buyGray, !affordable);
  return affordable;
}

bool CharacterManager::Uniform_SSalCheak(int uniform) {
  core::UniformEntry* record = Record(uniform);
  if (!record || uniform == 0) return false;
  const UniformNodes& nodes = uniforms[uniform];
  const std::int32_t level = UniformLevel(uniform);
  const bool atMax = level >= kUniformLevelCap;
  SetShown(nodes.maxUpgradeBtn, atMax);
  // The price in the record is refreshed even at the cap or before the uniform is owned, so it
  // follows the clamped level.
  record->Uniform_Price = UniformUpgradePrice(uniform, level);
  // No grey cover is needed for a uniform not owned, since ShowUniformButtons hides its whole
  // upgrade button.
  if (atMax || !UniformOwned(uniform)) {
    SetShown(nodes.grayBtn, false);
    return false;
  }
  const bool affordable = Affordable(Currency::Ssalbap, record->Uniform_Price);
  SetShown(nodes.grayBtn, !affordable);
  return affordable;
}

bool CharacterManager::Skill_SSalCheak(int skill) {
  core::UniformEntry* record = Record(skill);
  if (!record) return false;
  const SkillNodes& nodes = skills[skill];
  const std::int32_t level = SkillLevel(skill);
  const bool atMax = level >= kSkillLevelCap;
  SetShown(nodes.SKILL_UP_Max, atMax);
  record->Skill_Price = SkillPrice(skill, level);
  // Skills have no ownership test: they start at level 0 and can be upgraded from there.
  if (atMax) {
    SetShown(nodes.SKILL_UP_Gray, false);
    return false;
  }
  const bool affordable = Affordable(Currency::Gupbap, record->Skill_Price);
  SetShown(nodes.SKILL_UP_Gray, !affordable);
  return affordable;
}

bool CharacterManager::Pet_diaCheack(int pet) {
  if (!InRange(pet, kPetCount)) return false;
  const PetNodes& nodes = pets[pet];
  if (PetOwned(pet)) {
    SetShown(nodes.Pyt_buyGray, false);
    return false;
  }
  const bool affordable = Affordable(Currency::Diamond, kPetDiamonds);
  SetShown(nodes.Pyt_buyGray, !affordable);
  return affordable;
}

bool CharacterManager::Pet_GookBapCheak(int pet) {
  if (!InRange(pet, kPetCount)) return false;
  const PetNodes& nodes = pets[pet];
  const std::int32_t level = PetLevel(pet);
  // The cap comes from the pet's row: 500 for pet 1 and 1000 for the others.
  const bool atMax = level >= kPets[pet].cap;
  SetShown(nodes.Pet_Max, atMax);
  if (atMax || !PetOwned(pet)) {
    SetShown(nodes.Pet_Gray, false);
    return false;
  }
  const bool affordable = Affordable(Currency::Gupbap, PetPrice(pet, level));
  SetShown(nodes.Pet_Gray, !affordable);
  return affordable;
}

// --- purchases
// ----------------------------------------------------------------------------------------

void CharacterManager::Charactoer_Lv_UP() {
  if (!Power_UP_Cheak()) return;
  const std::int32_t level = CharaLevel();
  // The price is worked out again from the same level and discount the check used. Nothing is
  // written until the payment succeeds.
  if (!Pay(Currency::Gold, CharaPrice(level, Prefs()->Arti_GoldUpgrade()))) return;
  Prefs()->set_Chara_Lv(level + 1);
  Characther_UP_Update();
}

void CharacterManager::Uinform_RightClicked(int uniform) {
  if (!UniformOwned(uniform)) {
    Uniform_Purchase(uniform);
  } else {
    Uniform_Upgrade(uniform);
  }
}

void CharacterManager::Uniform_Purchase(int uniform) {
  if (!Prefs() || !InRange(uniform, kUniformCount) || UniformOwned(uniform)) return;
  // The order matters: Pay runs only when the check has passed, and either failure ends in the
  // same message with ownership unchanged.
  if (!dia_Cheack(uniform) || !Pay(Currency::Diamond, UniformBuyPrice(uniform))) {
    ShowMessage(kNotEnoughDia);
    return;
  }
  SetUniformOwned(uniform);
  ShowMessage(kBought);
  ShowUniformButtons();
  Uniform_Refresh();
}

void CharacterManager::Uniform_Upgrade(int uniform) {
  // Returns without a message when it cannot pay, since a held button calls this on each fixed
  // step.
  if (!Uniform_SSalCheak(uniform)) return;
  // The record exists at this point, because the check returns false when there is none.
  core::UniformEntry& record = *Record(uniform);
  const std::int32_t level = UniformLevel(uniform);
  if (!Pay(Currency::Ssalbap, UniformUpgradePrice(uniform, level))) return;
  record.Uniform_LV = level + 1;
  record.Uniform_Price = UniformUpgradePrice(uniform, level + 1);
  // A failed save is reported but not undone: the payment and the new level stay in memory.
  engine::ReportIfFailed("CharacterManager: the uniform list", Prefs()->SaveuniformData());
  Uniform_Refresh();
}

void CharacterManager::Chara_Epuip(int uniform) {
  if (!Prefs() || !InRange(uniform, kUniformCount)) return;
  // Choosing the worn uniform again changes nothing, unlike a pet, which a second tap removes. The
  // base uniform counts as owned, so it can be chosen to take another off.
  if (uniform == EquippedUniform() || !UniformOwned(uniform)) return;
  Prefs()->set_Uniform_Curent(uniform);
  ShowUniformButtons();
  ApplyLook();
}

void CharacterManager::Skill_Upgrade(int skill) {
  if (!Skill_SSalCheak(skill)) return;
  core::UniformEntry& record = *Record(skill);
  const std::int32_t level = SkillLevel(skill);
  if (!Pay(Currency::Gupbap, SkillPrice(skill, level))) return;
  record.Skill_LV = level + 1;
  record.Skill_Price = SkillPrice(skill, level + 1);
  engine::ReportIfFailed("CharacterManager: the uniform list", Prefs()->SaveuniformData());
  Skill_Refresh();
  // The attack, HP and recovery skills move the stats in the header.
  if (field_.wallet) (void)field_.wallet->ShowAllMoney();
}

void CharacterManager::Pet_PurchaseUpgrade(int pet) {
  if (!Prefs() || !InRange(pet, kPetCount)) return;
  // One button serves both cases: an owned pet is upgraded with gupbap, any other is bought with
  // diamonds.
  if (PetOwned(pet)) return Pet_Upgrade(pet);
  if (!Pet_diaCheack(pet) || !Pay(Currency::Diamond, kPetDiamonds)) {
    ShowMessage(kNotEnoughDia);
    return;
  }
  SetPetOwned(pet);
  ShowMessage(kBought);
  ShowPetButtons();
  Pet_Refresh();
}

void CharacterManager::Pet_Upgrade(int pet) {
  if (!Pet_GookBapCheak(pet)) return;
  const std::int32_t level = PetLevel(pet);
  if (!Pay(Currency::Gupbap, PetPrice(pet, level))) return;
  core::SavedPrefs& saved = *Prefs();
  kPets[pet].setLevel(saved, level + 1);
  Pet_Refresh();
}

void CharacterManager::Pet_Epuip(int pet) {
  if (!Prefs() || !PetOwned(pet)) return;
  // The equipped pet's second tap takes it off.
  Prefs()->set_Pet_Curent(pet == EquippedPet() ? 0 : pet + 1);
  ShowPetButtons();
  ApplyLook();
}

// --- looks
// ---------------------------------------------------------------------------------------------

void CharacterManager::SetPart(int part, std::string_view sprite) {
  Dress(CharaBodySprite[static_cast<std::size_t>(part)], sprite);
  Dress(previewBodySprite[static_cast<std::size_t>(part)], sprite);
}

// The uniform pass rewrites all 14 parts first, which also clears what a removed pet had put on.
// The pet pass must come second to lie over it: uniform 2 with pet 1 asks for index 3 * 2 + 2 = 8
// on parts 10 and 11 and gets the pet's shorts. Belt and headband stay the uniform's.
void CharacterManager::ApplyLook() {
  const int uniform = EquippedUniform();
  for (const PartRange& range : kUniformLook) {
    for (int part = range.first; part <= range.last; ++part) {
      SetPart(part, UniformSprite(uniform, range.sprite));
    }
  }
  const int pet = EquippedPet();
  if (pet < 0) return;
  for (const PartRange& range : kPetLook) {
    for (int part = range.first; part <= range.last; ++part) {
      SetPart(part, PetSprite(pet, 3 * uniform + range.sprite));
    }
  }
}

void CharacterManager::Chage_My_Pvp(int uniform, int petPlusOne, int part) {
  // Three parts are written from the given one, so all three must exist: with six entries, part 3
  // is accepted and part 4 refused. The negative test comes before the cast, which would turn a
  // negative part into a huge number.
  if (!InRange(uniform, kUniformCount) || petPlusOne < 0 || petPlusOne > kPetCount || part < 0 ||
      static_cast<std::size_t>(part) + 3 > pvpCharaBodySprite.size()) {
    (void)engine::Refused("CharacterManager.Chage_My_Pvp",
                          "no fighter's parts from " + std::to_string(part) + " for uniform " +
                              std::to_string(uniform) + " and pet " + std::to_string(petPlusOne));
    return;
  }
  // The fighter wears the shirt and both sleeves.
  const auto sprite = [uniform, petPlusOne](int kind) {
    return petPlusOne == 0 ? UniformSprite(uniform, kind)
                           : PetSprite(petPlusOne - 1, 3 * uniform + kind);
  };
  const std::size_t first = static_cast<std::size_t>(part);
  Dress(pvpCharaBodySprite[first], sprite(kBand));
  Dress(pvpCharaBodySprite[first + 1], sprite(kSleeve));
  Dress(pvpCharaBodySprite[first + 2], sprite(kSleeve));
}

// --- hold-to-repeat
// ----------------------------------------------------------------------------------

void CharacterManager::AccDown(int n) {
  // Buttons count from 1 and pets from 0. Ownership is tested at the press, so a press made before
  // the pet is bought does not start a hold.
  if (PetOwned(n - 1)) accHeld.BtnDown(*this, n, kHoldDelaySeconds);
}

void CharacterManager::Update() {
  // Runs each frame, so the overlay parts follow the pose without the code that changes the pose
  // having to call here.
  if (bodyParts && knockOutPose) SetShown(bodyParts, !knockOutPose->activeSelf());
}

// Each held button tries one upgrade per fixed step. The upgrade methods repeat their check and
// payment every time, so a hold has no further effect at the cap or once the balance is too low.
void CharacterManager::FixedUpdate() {
  if (charaHeld.IsHeld(1)) Charactoer_Lv_UP();
  // Uniform buttons 1 to 6 are the uniform numbers themselves, as the base one has no upgrade.
  // Skills and pets start at 0, hence the n - 1 in the loops below.
  for (int n = 1; n < kUniformCount; ++n) {
    if (uniformHeld.IsHeld(n)) Uniform_Upgrade(n);
  }
  for (int n = 1; n <= kSkillCount; ++n) {
    if (skillHeld.IsHeld(n)) Skill_Upgrade(n - 1);
  }
  for (int n = 1; n <= kPetCount; ++n) {
    if (accHeld.IsHeld(n)) Pet_Upgrade(n - 1);
  }
}

}  // namespace progression
