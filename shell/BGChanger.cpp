/*
 * Sells and equips backgrounds, keeping the saved ownership, the saved choice, the shop buttons
 * and the gold factor in step. Awake restores all of these from the save, BG_Purchase changes
 * ownership only, and BG_Epuip changes the choice. Both Awake and BG_Epuip go through SetBG for
 * markers and pictures and SetBGsTat for the decoration and factor. Two numberings meet here:
 * button slots count from 0, while SetBG and "BG_Curent" count from 1.
 */
#include "shell/BGChanger.h"

#include <string>

#include "core/OwnedFlags.h"
#include "core/PlayerMessages.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "shell/ShopManager.h"

namespace shell {
namespace {

// Equals kDefault - 1, so Awake can pass current - 1 to SetBGsTat for the default as well.
constexpr int kDefaultStatIndex = 645;

// Lets the scene lists be shorter than six entries: a missing slot reads as null.
engine::Node* At(const std::vector<engine::Node*>& nodes, std::size_t slot) {
  return slot < nodes.size() ? nodes[slot] : nullptr;
}

void SetInteractable(engine::Node* node, bool interactable) {
  if (auto* button = node ? node->GetComponent<engine::Button>() : nullptr) {
    button->interactable = interactable;
  }
}

bool IsBackgroundIndex(int index) { return index >= 0 && index < BGChanger::kCount; }

}  // namespace

void BGChanger::Say(std::string_view text) const {
  if (messages_) {
    messages_->ShowWarnnigProcess(text);
  } else {
    engine::LogWarning("BGChanger: no message box for \"" + std::string(text) + "\"");
  }
}

std::array<bool, BGChanger::kCount> BGChanger::Owned() const {
  std::array<bool, kCount> owned{};
  const std::string data = prefs_.BG_Data();
  for (std::size_t i = 0; i < owned.size(); ++i) owned[i] = core::IsOwned(data, i);
  return owned;
}

// Owning the first and third backgrounds is written as "1+0+1+0+0".
void BGChanger::WriteOwned(const std::array<bool, kCount>& owned) {
  std::vector<std::string> flags;
  for (const bool flag : owned) flags.emplace_back(flag ? "1" : "0");
  prefs_.set_BG_Data(core::JoinOwnedFlags(flags));
}

// Goes by the marker shown in the scene, not by "BG_Curent"; a slot without a marker counts as not
// in use.
bool BGChanger::InUse(std::size_t slot) const {
  const engine::Node* marker = At(unEquipBtn, slot);
  return marker && marker->activeSelf();
}

void BGChanger::Awake() {
  // A missing key reads as no background owned; an empty one is written so.
  if (prefs_.Store().HasKey("BG_Data") && prefs_.BG_Data().empty()) prefs_.set_BG_Data(kEmptyData);
  const std::array<bool, kCount> owned = Owned();
  for (std::size_t i = 0; i < owned.size(); ++i) {
    engine::SetShown(At(buyBtn, i), !owned[i]);
    engine::SetShown(At(equipBtn, i), owned[i]);
  }
  // The ownership flags cover only the five sold backgrounds, so the default's slot is set by
  // hand. SetBG below hides its marker again if another background is equipped.
  engine::SetShown(At(buyBtn, kDefaultSlot), false);
  engine::SetShown(At(equipBtn, kDefaultSlot), true);
  engine::SetShown(At(unEquipBtn, kDefaultSlot), true);

  std::int32_t current = prefs_.BG_Curent();
  // The range test guards the lookup in owned: a saved 0 gives index -1 and falls back to the
  // default.
  const bool usable = current == kDefault || (IsBackgroundIndex(current - 1) &&
                                              owned[static_cast<std::size_t>(current - 1)]);
  if (!usable) {
    engine::LogWarning("BGChanger: \"BG_Curent\" is " + std::to_string(current) +
                       ", a background the player does not own; the default is equipped");
    current = kDefault;
    prefs_.set_BG_Curent(kDefault);
  }
  SetBG(current);
  SetBGsTat(current - 1);
}

// Having exactly the price is enough: 900 diamonds pass for index 1. An index out of range counts
// as price 0, so BG_Purchase checks the range before asking.
bool BGChanger::DiaPassForBG(int index) const {
  const double price = IsBackgroundIndex(index) ? kPrices[static_cast<std::size_t>(index)] : 0;
  return static_cast<double>(prefs_.dDiamond()) - price >= 0.0;
}

void BGChanger::BG_Purchase(int index) {
  constexpr std::string_view kWhere = "BGChanger.BG_Purchase";
  if (!IsBackgroundIndex(index)) {
    engine::Refused(kWhere, "there is no background " + std::to_string(index + 1));
    return;
  }
  if (!gate_.Pass(game())) {
    engine::Refused(kWhere, "one purchase a tick");
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  std::array<bool, kCount> owned = Owned();
  if (!DiaPassForBG(index)) {
    if (!owned[slot]) Say(ShopManager::kNoDiamonds);
  } else if (!owned[slot]) {
    base::Expected<bool> spent =
        prefs_.purse().Spend(core::Currency::Diamond, static_cast<double>(kPrices[slot]));
    // An error is reported, while a plain false ends the purchase silently. Either way the flags
    // and buttons are still untouched.
    if (!spent || !*spent) {
      if (!spent) engine::Reported(kWhere, spent.error());
      return;
    }
    owned[slot] = true;
    Say(ShopManager::kBought);
    // Owned now: it can be equipped.
    engine::SetShown(At(buyBtn, slot), false);
    engine::SetShown(At(equipBtn, slot), true);
  }
  // Also reached when nothing was bought; the same flags are then written back, always as a full
  // list of five.
  WriteOwned(owned);
}

void BGChanger::BG_Epuip(int index) {
  // Tested before the range check, which would refuse 646.
  if (index == kDefault) {
    engine::SetShown(At(buyBtn, kDefaultSlot), false);
    engine::SetShown(At(equipBtn, kDefaultSlot), true);
    SetBG(kDefault);
    SetBGsTat(kDefaultStatIndex);
    prefs_.set_BG_Curent(kDefault);
    return;
  }
  if (!IsBackgroundIndex(index)) {
    engine::Refused("BGChanger.BG_Epuip", "there is no background " + std::to_string(index + 1));
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  if (!Owned()[slot] || InUse(slot)) return;
  engine::SetShown(At(buyBtn, slot), false);
  engine::SetShown(At(equipBtn, slot), true);
  // Slot 2 is background 3: SetBG and "BG_Curent" get 3, SetBGsTat gets 2.
  SetBG(index + 1);
  SetBGsTat(index);
  prefs_.set_BG_Curent(index + 1);
}

void BGChanger::SetBG(int background) {
  if (background == 0) return;
  if (background != kDefault && !IsBackgroundIndex(background - 1)) {
    engine::Refused("BGChanger.SetBG", "there is no background " + std::to_string(background));
    return;
  }
  const std::size_t slot =
      background == kDefault ? kDefaultSlot : static_cast<std::size_t>(background - 1);
  // The "in use" marker lies over the equip button, which takes no taps while it shows.
  for (std::size_t i = 0; i < unEquipBtn.size(); ++i) {
    engine::SetShown(unEquipBtn[i], i == slot);
    SetInteractable(At(equipBtn, i), i != slot);
  }
  // Without a sprite for the slot the pictures keep their old one, though the markers have already
  // moved.
  if (slot >= allImege.size()) return;
  for (engine::Image* picture : backGndObj) {
    if (picture) picture->sprite = allImege[slot];
  }
}

// Decorations sit one place later than the factors, since 0 is the default's: index 2 gives factor
// 5 and mask 3, and 645 gives factor 1 and mask 0. Any other index hides every decoration and
// leaves the saved factor alone.
void BGChanger::SetBGsTat(int index) {
  for (engine::Node* mask : charaBGmask) engine::SetShown(mask, false);
  float factor = 0.0f;
  std::size_t mask = 0;
  if (index == kDefaultStatIndex) {
    factor = 1.0f;
  } else if (IsBackgroundIndex(index)) {
    factor = kCoinStats[static_cast<std::size_t>(index)];
    mask = static_cast<std::size_t>(index) + 1;
  } else {
    return;
  }
  engine::SetShown(At(charaBGmask, mask), true);
  if (prefs_.BG_CoinStat() != factor) prefs_.set_BG_CoinStat(factor);
}

}  // namespace shell
