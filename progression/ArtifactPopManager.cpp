/*
 * Shows one slot of a list as a popup with its icon and text. SetTextAll stores the lists and
 * keeps the slot in seed; CheakArtiPop closes the popup and shows the next slot from those stored
 * lists, so it relies on an earlier SetTextAll.
 */
#include "progression/ArtifactPopManager.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"

namespace progression {
namespace {

void Play(engine::Node* node, std::string_view clip) {
  auto* animator = node ? node->GetComponent<engine::Animator>() : nullptr;
  if (!animator) return;
  if (base::Status played = animator->Play(clip); !played) {
    engine::LogError("ArtifactPopManager: " + played.error().message);
  }
}

}  // namespace

void ArtifactPopManager::SetTextAll(const std::array<std::int32_t, kSlotCount>& _index,
                                    const std::array<std::string, kSlotCount>& _name,
                                    std::int32_t slot) {
  // Checked before anything is stored, so a bad slot leaves the lists and seed as they were.
  if (slot < 0 || slot >= kSlotCount) {
    engine::LogError("ArtifactPopManager.SetTextAll: no slot " + std::to_string(slot));
    return;
  }
  index = _index;
  name = _name;
  seed = slot;
  if (IconSet) {
    for (std::size_t i = 0; i < IconSet->childCount(); ++i) {
      // An index that matches no child's position leaves every icon off.
      IconSet->GetChild(i)->SetActive(static_cast<std::int32_t>(i) == index[slot]);
    }
  }
  engine::SetText(DescText, name[slot] + std::string(kGot));
  node().SetActive(true);
}

void ArtifactPopManager::OnEnable() {
  const auto* animator = node().GetComponent<engine::Animator>();
  // An animator already playing is not restarted.
  if (animator && animator->isPlaying()) return;
  Play(&node(), kOpenClip);
  Play(node().GetChild(0), kPopClip);
}

void ArtifactPopManager::HideIcons() {
  if (!IconSet) return;
  for (std::size_t i = 0; i < IconSet->childCount(); ++i) IconSet->GetChild(i)->SetActive(false);
}

void ArtifactPopManager::HideArtiPop() {
  if (!prefs_.isFristGameStart()) return;
  HideIcons();
  node().SetActive(false);
}

void ArtifactPopManager::CheakArtiPop() {
  node().SetActive(false);
  // A seed of 10 becomes 11 and meets SetTextAll's range check; 0 or anything above 10 only closes
  // the popup.
  if (seed >= 1 && seed <= 10) {
    ++seed;
    RetryGatcha();
  }
}

void ArtifactPopManager::RetryGatcha() { SetTextAll(index, name, seed); }

}  // namespace progression
