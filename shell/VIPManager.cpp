/*
 * Turns the saved package code into sold markers, blocked buy buttons and ad-free badges. VIPINIT
 * marks the slots a code covers, then has AdsIconsInit set the badges from the same save. Marks
 * add up: only code 0 clears them, so a slot marked earlier stays marked under the other codes.
 */
#include "shell/VIPManager.h"

#include <initializer_list>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/VipCode.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"

namespace shell {

// A slot beyond the list or with a null marker is skipped. The button is set both ways, so
// clearing a mark makes it tappable again.
void VIPManager::Mark(std::size_t slot, bool sold) {
  engine::Node* marker = slot < inAppItems.size() ? inAppItems[slot] : nullptr;
  if (!marker) return;
  marker->SetActive(sold);
  engine::Node* buy = marker->parent();
  if (auto* button = buy ? buy->GetComponent<engine::Button>() : nullptr) {
    button->interactable = !sold;
  }
}

void VIPManager::VIPINIT() {
  const std::int32_t code = prefs_.VIP();
  const auto mark = [this](std::initializer_list<std::size_t> slots) {
    for (const std::size_t slot : slots) Mark(slot, true);
  };
  switch (code) {
    case 0:
      for (std::size_t slot = 0; slot < kSlots; ++slot) Mark(slot, false);
      break;
    case 646:
      mark({kAutoAttack});
      break;
    case 647:
      mark({kNoAds});
      break;
    case 648:
      mark({kToughnessBuff});
      break;
    case 649:
      mark({kGoldBuff});
      break;
    case 648649:
      // Both buffs without their bundle: kAutoBuffs stays on sale here, while 946 marks it too.
      mark({kToughnessBuff, kGoldBuff});
      break;
    case 746:
      for (std::size_t slot = 0; slot < kSlots; ++slot) Mark(slot, true);
      break;
    case 846:
      // A bundle also marks the packages it contains, which blocks buying them singly.
      mark({kAutoAttack, kNoAds, kAutoNoAds});
      break;
    case 946:
      mark({kAutoAttack, kToughnessBuff, kGoldBuff, kAutoBuffs});
      break;
    case 1046:
      mark({kNoAds, kToughnessBuff, kGoldBuff, kNoAdsBuffs});
      break;
    default:
      engine::LogWarning("VIPManager.VIPINIT: \"VIP\" holds " + std::to_string(code) +
                         ", which is no package code; the marks stay as they are");
      break;
  }
  // Runs for an unknown code too, so the badges are still updated when the marks are not.
  AdsIconsInit();
}

void VIPManager::AdsIconsInit() {
  const bool noAds = core::VipHasNoAds(prefs_.VIP());
  for (engine::Node* icon : AdsIcons) engine::SetShown(icon, noAds);
}

}  // namespace shell
