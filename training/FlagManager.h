#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "training/HeldButtons.h"

namespace engine {
class Node;
}

namespace training {

class HomeField;

// The training flags: four percent bonuses (recovery, HP, attack, toughness) bought with
// ssalbap, the mini game's rice. A flag's bonus is its level plus one, so even level 0 gives
// 1 %; the combat formulas read the bonuses. A flag with a level above 0 stands raised beside
// the character. Flags are numbered by their buttons: 1 recovery, 2 HP, 3 attack,
// 4 toughness.
class FlagManager : public engine::Behaviour {
 public:
  static constexpr int kFlagCount = 4;
  static constexpr std::int32_t kMaxLevel = 9999;
  static constexpr double kHoldDelaySeconds = 0.3;

  // One flag's scene objects ("is1Recov_Lv", "is1Recov_Desc", "is1Recov_Price",
  // "is1Recov_Gray", "is1Recov_Max" ...): level, bonus and price texts, the grey cover shown
  // while the next level cannot be paid, the marker at the highest level.
  struct FlagNodes {
    engine::Node* Lv = nullptr;
    engine::Node* Desc = nullptr;
    engine::Node* Price = nullptr;
    engine::Node* Gray = nullptr;
    engine::Node* Max = nullptr;
  };

  // The field must outlive the manager.
  explicit FlagManager(HomeField& field) : field_(field) {}

  // The raised flags beside the character, by button number (index 0 is flag 1).
  std::array<engine::Node*, kFlagCount> BuffFlags{};
  // The panel's objects of each flag, by button number.
  std::array<FlagNodes, kFlagCount> flags{};
  core::DoubleToStringNum dts;
  // The held flags (isBtnDown1 ... isBtnDown4); each buys once every fixed step.
  HeldButtons<kFlagCount> held;

  // The ssalbap price of the next level at a level: the price index's base, plus for every
  // level i below it the step and the step's growth times floor(i / 20). 0 for another index.
  // Price indexes: 0 attack, 1 HP, 2 toughness, 3 recovery.
  static double GetPerUpPrice(int index, std::int32_t level);
  // What flag n's next level costs at a level, as the purchase charges it.
  static std::string FlagPrice(int flag, std::int32_t level);

  // Raised flags, levels past the cap brought back to it, texts, bonus keys, grey covers.
  void InitFlags();
  // Whether flag n can be bought now; shows its cover or maximum marker.
  bool Cheak(int flag);
  // One level of flag n, paid in the same tick; false when it cannot be bought.
  bool Buy(int flag);
  // Hold-to-repeat of flag n: the press starts the hold 0.3 s later, the release ends it.
  void BtnDown(int flag) { held.BtnDown(*this, flag, kHoldDelaySeconds); }
  void BtnUP(int flag) { held.BtnUP(flag); }
  void InvoDown(int flag) { held.InvoDown(flag); }

  bool is1Recov_Cheak() { return Cheak(1); }
  bool is2Stamina_Cheak() { return Cheak(2); }
  bool is3ATK_Cheak() { return Cheak(3); }
  bool is4Mattzip_Cheak() { return Cheak(4); }
  void TEST_isBtnDown1() { Buy(1); }
  void TEST_isBtnDown2() { Buy(2); }
  void TEST_isBtnDown3() { Buy(3); }
  void TEST_isBtnDown4() { Buy(4); }

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool PanelShown() const;

  HomeField& field_;
  bool refreshing_ = false;
  // The purse forgets its listener when the token goes.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace training
