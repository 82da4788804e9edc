#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "core/SavedRecords.h"
#include "engine/SceneSingleton.h"

namespace engine {
class Node;
}

namespace training {

class HomeField;
class TapToSpawnLimit;

// The hundred weapons thrown at the character: each is levelled with gupbap up to 100, adds
// its toughness bonus while equipped, and once at level 100 can be raised to its diamond
// maximum, whose bonus then counts whatever is equipped. Weapons are unlocked one by one by
// Defence wins. One scene object named "PunchManager" draws the list.
//
// A weapon row (child i of PunchGrid, named with the weapon's number 1-100): child 0's child 0
// the picture, child 1 the name, child 2 the level, child 3 the bonus, child 4 the buttons (its
// child 0 equips, and that button's child 1 is the equipped marker; its child 1 upgrades,
// shows the price as its own text, and has the grey cover as child 1 and the price icon as
// child 2's child 0's child 0), child 5 the lock cover. The buttons find their weapon by the
// number in their grandparent's name.
class PunchManager : public engine::SceneSingleton<PunchManager> {
 public:
  static constexpr std::string_view kObjectName = "PunchManager";
  static constexpr std::int32_t kMaxLevel = 100;
  static constexpr std::string_view kNotEnoughDia = "보유 다이아가 부족합니다.";
  static constexpr std::string_view kLevelZero = "레벨이 0인 장비는 장착할 수 없습니다.";
  static const std::array<std::string_view, 100> PunchNames;

  // Both must outlive the manager.
  PunchManager(HomeField& field, TapToSpawnLimit& tap) : tapToSpawnLimit(tap), field_(field) {}

  // The gupbap price of weapon i's next level at level l, its toughness bonus in percent at
  // level l, and its diamond maximum.
  static double NextLevelPrice(std::int32_t weapon, std::int32_t level);
  static float WeaponEffect(std::int32_t weapon, std::int32_t level);
  static double DiamondMaxPrice(std::int32_t weapon);

  core::DoubleToStringNum dts;
  std::string DiaImg = "icon_diamond";     // on the price of a level-100 weapon
  std::string GookBapImg = "icon_gupbap";  // on a gupbap price
  TapToSpawnLimit& tapToSpawnLimit;
  engine::Node* PunchGrid = nullptr;
  // The diamond-maximum flags as saved: "1" bought, anything else not.
  std::vector<std::string> thisDiaBuyWeapArray;

  // Draws every row, writes the maximum flags back in full, marks the equipped weapon (an
  // equipped index that is no weapon, or a locked one, becomes weapon 0).
  void PunchInit();
  // The equip and upgrade buttons of a row.
  void EquipWeapon(const engine::Node& button);
  void PunchUpgrade(const engine::Node& button);
  // One level of weapon p_index, or its diamond maximum; a held button never buys the
  // maximum. False when nothing was bought.
  bool ClickedPunchUPgra(std::int32_t p_index, bool held = false);
  // Unlocks the first locked weapon (a Defence win); with all unlocked nothing changes.
  void UnlockNextPunch();
  // Grey covers of every unlocked weapon below level 100 follow the gupbap.
  void PunchTapClicked();

  // The record of weapon i; one the saved list does not hold yet is locked, at level 0 and
  // priced by the formula.
  core::WeaponEntry GetThisWeaponInfo(std::int32_t index) const;
  bool IsDiamondMaxed(std::int32_t index) const;

  void Awake() override;

 private:
  bool InRange(std::int32_t index) const;
  engine::Node* Row(std::int32_t index) const;
  void DrawRow(std::int32_t index, double gupbap);
  void UnlockNewPunch(std::int32_t index);
  void ChangePunch(std::int32_t index);
  void SaveDiamondFlags(std::int32_t bought);
  void CountUpgrade();
  double Gupbap() const;
  std::int32_t IndexOfButton(const engine::Node& button, std::string_view what) const;
  bool ListShown() const;

  HomeField& field_;
  bool missingListLogged_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace training
