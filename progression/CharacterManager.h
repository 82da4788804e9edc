#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "core/Purse.h"
#include "engine/Behaviour.h"
#include "training/HeldButtons.h"

namespace core {
class PlayerPrefsManager;
struct UniformEntry;
}  // namespace core
namespace engine {
class Node;
}
namespace training {
class GroggyManager;
class HomeField;
}  // namespace training

namespace progression {

// The character panel: the character level bought with gold (attack, HP and recovery
// bonuses), six uniforms beyond the base one bought once with diamonds and levelled with
// ssalbap, seven skills levelled with gupbap, and five pets bought once with diamonds and
// levelled with gupbap. The equipped uniform and pet dress the character; the panel also
// dresses the two fighters of a duel. Every upgrade repeats while its button is held. One
// scene object, "CharacterManager".
class CharacterManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kObjectName = "CharacterManager";
  static constexpr int kUniformCount = 7;  // uniform 0 is the base uniform
  static constexpr int kSkillCount = 7;
  static constexpr int kPetCount = 5;
  static constexpr int kPartCount = 14;
  static constexpr int kUniformSprites = 5;
  static constexpr int kPetSprites = 3 * kUniformCount;
  static constexpr std::int32_t kCharaLevelCap = 10000;
  static constexpr std::int32_t kUniformLevelCap = 9999;
  static constexpr std::int32_t kSkillLevelCap = 10000;
  static constexpr double kPetDiamonds = 3000;
  static constexpr double kHoldDelaySeconds = 0.3;
  static constexpr std::string_view kNotEnoughDia = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kBought = "성공적으로 구입하셨습니다.";
  static constexpr std::string_view kEquip = "장착";
  static constexpr std::string_view kEquipped = "장착중";
  static constexpr std::string_view kNotOwned = "미보유";

  // A uniform's scene objects: the equip button with its label and its cover (shown while
  // the uniform is equipped or not owned), the ssalbap upgrade button with its grey cover and
  // maximum marker, the diamond buy button shown until the uniform is owned with its own grey
  // cover, and the level, price and bonus texts. The base uniform has only the equip parts.
  struct UniformNodes {
    engine::Node* equipBtn = nullptr;
    engine::Node* equipText = nullptr;
    engine::Node* unEquipBtn = nullptr;
    engine::Node* upgradeBtn = nullptr;
    engine::Node* buyBtn = nullptr;
    engine::Node* buyGray = nullptr;
    engine::Node* grayBtn = nullptr;
    engine::Node* maxUpgradeBtn = nullptr;
    engine::Node* Uniform_LV = nullptr;
    engine::Node* Uniform_Price = nullptr;
    engine::Node* Uniform_Desc = nullptr;
  };
  struct SkillNodes {
    engine::Node* SKILL_UP_LV = nullptr;
    engine::Node* SKILL_UP_Price = nullptr;
    engine::Node* SKILL_UP_Desc = nullptr;
    engine::Node* SKILL_UP_Gray = nullptr;
    engine::Node* SKILL_UP_Max = nullptr;
  };
  // A pet's scene objects, as a uniform's; the equipped pet's cover takes the tap that
  // unequips it.
  struct PetNodes {
    engine::Node* Pet_Equip = nullptr;
    engine::Node* Pet_EquipText = nullptr;
    engine::Node* Pet_unEquip = nullptr;
    engine::Node* Pyt_buyBtn = nullptr;
    engine::Node* Pyt_buyGray = nullptr;
    engine::Node* Pyt_upBtn = nullptr;
    engine::Node* Pet_Gray = nullptr;
    engine::Node* Pet_Max = nullptr;
    engine::Node* Pet_UP_LV = nullptr;
    engine::Node* Pet_UP_Price = nullptr;
    engine::Node* Pet_UP_Desc = nullptr;
  };
  struct Bonuses {
    std::string attack;
    std::string hp;
    std::string recovery;
  };

  // The field must outlive the manager; its knock-out manager is the stat panel the level
  // refreshes.
  explicit CharacterManager(training::HomeField& field);

  training::GroggyManager* groggyManager = nullptr;
  core::DoubleToStringNum dts;
  std::array<UniformNodes, kUniformCount> uniforms{};
  // The character's parts: 0-3 the shirt's bands, 4-9 the sleeves (upper arms, forearms,
  // cuffs, left then right), 10-11 the shorts' halves, 12 the belt, 13 the headband. A part
  // without a sprite is hidden: the base uniform is what the character's pictures wear.
  std::array<engine::Node*, kPartCount> CharaBodySprite{};
  // The same parts on the panel's picture of the character.
  std::array<engine::Node*, kPartCount> previewBodySprite{};
  // The home body's parts fit its standing pose: hidden while the knock-out pose replaces it.
  engine::Node* bodyParts = nullptr;
  engine::Node* knockOutPose = nullptr;
  engine::Node* POWER_UP_LV = nullptr;
  engine::Node* POWER_UP_Price = nullptr;
  engine::Node* POWER_UP_Gray = nullptr;
  engine::Node* POWER_UP_Max = nullptr;
  // The level's bonuses, as the panel says them.
  engine::Node* CharaInfo = nullptr;
  std::int32_t CharaLv = 1;
  std::string Chara_Attack_UP;
  std::string Chara_HP_UP;
  std::string Chara_Recov_UP;
  std::array<SkillNodes, kSkillCount> skills{};
  std::array<PetNodes, kPetCount> pets{};
  // The duel's fighters: the player's parts from 0, the opponent's from 3 (a shirt band and
  // the two sleeves).
  std::vector<engine::Node*> pvpCharaBodySprite;
  // The character level's price.
  double doublePrice = 0.0;
  // The held buttons: the level (isBtnDown1), uniforms 1-6 (isUniformDown1 ...), skills 0-6
  // (isSkillDown1 ...) and pets 0-4 (isAccDown1 ...), each numbered from 1.
  training::HeldButtons<1> charaHeld;
  training::HeldButtons<kUniformCount - 1> uniformHeld;
  training::HeldButtons<kSkillCount> skillHeld;
  training::HeldButtons<kPetCount> accHeld;

  // Prices and texts ------------------------------------------------------------------------
  // The gold price of the next character level at level L with that many "Arti_GoldUpgrade"
  // levels.
  static double CharaPrice(std::int32_t level, std::int32_t artiGoldUpgrade);
  // The bonuses of a character level (all "0" at level 1).
  static Bonuses CharaBonuses(std::int32_t level);
  // Diamonds of a uniform (0 for the base uniform) and the ssalbap of its next level.
  static double UniformBuyPrice(int uniform);
  static double UniformUpgradePrice(int uniform, std::int32_t level);
  static double SkillPrice(int skill, std::int32_t level);
  static double PetPrice(int pet, std::int32_t level);
  static std::int32_t PetLevelCap(int pet);
  static std::string UniformDescText(int uniform, std::int32_t level);
  static std::string SkillDescText(int skill, std::int32_t level);
  static std::string PetDescText(int pet, std::int32_t level);
  // Sprite i of uniform u (UniformSprite_1 ... UniformSprite_6) and of pet p's set
  // (UniformSprite_Punch, _Boot, _Hell, _Cape, _Something); empty outside the sets and for
  // the base uniform, which the character's own pictures wear.
  static std::string_view UniformSprite(int uniform, int sprite);
  static std::string_view PetSprite(int pet, int sprite);
  // Seven "0"/"1" fields joined by "+", the base uniform owned: what a stored text of
  // another shape means.
  static std::string NormalUniformData(std::string_view text);

  // Saved state as the panel reads it ------------------------------------------------------
  bool UniformOwned(int uniform) const;
  bool PetOwned(int pet) const;
  std::int32_t PetLevel(int pet) const;
  // The equipped uniform (0-6) and pet (0-4, or -1 for none).
  int EquippedUniform() const;
  int EquippedPet() const;

  // Start-up and refreshes ------------------------------------------------------------------
  void UniformInit();
  void Characther_UP_Update();
  void Uniform_Refresh();
  void Uniform_PurchaceRefresh();
  void Skill_Refresh();
  void Pet_Refresh();

  // Purchases: each pays in the tick it writes what it bought.
  void Charactoer_Lv_UP();
  void Uinform_RightClicked(int uniform);
  void Uniform_Purchase(int uniform);
  void Uniform_Upgrade(int uniform);
  void Chara_Epuip(int uniform);
  void Skill_Upgrade(int skill);
  void Pet_PurchaseUpgrade(int pet);
  void Pet_Upgrade(int pet);
  void Pet_Epuip(int pet);
  // Dresses the character (and the panel's picture) in the equipped uniform, then the
  // equipped pet over it.
  void ApplyLook();
  // Dresses a duel fighter in a uniform and a pet (pet plus one; 0 for none) from part k.
  void Chage_My_Pvp(int uniform, int petPlusOne, int part);

  // Checks: whether the next purchase can be paid now; each shows or hides its grey cover.
  bool Power_UP_Cheak();
  bool dia_Cheack(int uniform);
  bool Uniform_SSalCheak(int uniform);
  bool Skill_SSalCheak(int skill);
  bool Pet_diaCheack(int pet);
  bool Pet_GookBapCheak(int pet);

  // Hold-to-repeat: a press starts the hold 0.3 s later, the release ends it.
  void BtnDown1() { charaHeld.BtnDown(*this, 1, kHoldDelaySeconds); }
  void BtnUP1() { charaHeld.BtnUP(1); }
  void UniformDown(int n) { uniformHeld.BtnDown(*this, n, kHoldDelaySeconds); }
  void UniformUP(int n) { uniformHeld.BtnUP(n); }
  void SkillDown(int n) { skillHeld.BtnDown(*this, n, kHoldDelaySeconds); }
  void SkillUP(int n) { skillHeld.BtnUP(n); }
  void AccDown(int n);
  void AccUP(int n) { accHeld.BtnUP(n); }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  core::PlayerPrefsManager* Prefs() const;
  core::UniformEntry* Record(int uniform) const;
  std::int32_t CharaLevel() const;
  std::int32_t UniformLevel(int uniform) const;
  std::int32_t SkillLevel(int skill) const;
  std::string PriceText(double price) const;
  void ShowMessage(std::string_view text) const;
  // Takes a price; false (nothing spent) when the balance does not cover it.
  bool Pay(core::Currency currency, double price);
  bool Affordable(core::Currency currency, double price) const;
  void SetUniformOwned(int uniform);
  void SetPetOwned(int pet);
  void ShowUniformButtons();
  void ShowPetButtons();
  void SetPart(int part, std::string_view sprite);
  void CheckShown();
  bool PanelShown() const;

  training::HomeField& field_;
  bool refreshing_ = false;
  // The purse forgets the listener once this token is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace progression
