#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace core {
class PlayerPrefsManager;
}
namespace engine {
class Node;
}

namespace progression {

// The result pop-up of the artifact draws: the icon of the artifact drawn and its name. An
// eleven-draw shows its results one by one, slots 1 to 11, each confirm moving to the next;
// a single or free draw shows slot 0 alone. Sits on the pop-up's node, hidden until a result
// is shown.
class ArtifactPopManager : public engine::Behaviour {
 public:
  static constexpr int kSlotCount = 12;
  static constexpr std::string_view kOpenClip = "Roll_Incre";
  static constexpr std::string_view kPopClip = "Roll_Pop";
  static constexpr double kOpenSeconds = 0.5;
  static constexpr std::string_view kGot = "획득하였습니다.";

  // The save must outlive the pop-up.
  explicit ArtifactPopManager(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  // Child i is the icon of artifact i.
  engine::Node* IconSet = nullptr;
  engine::Node* DescText = nullptr;
  std::array<std::int32_t, kSlotCount> index{};
  std::array<std::string, kSlotCount> name{};
  // The slot shown.
  std::int32_t seed = 0;

  // Keeps the results and shows the one of the slot.
  void SetTextAll(const std::array<std::int32_t, kSlotCount>& _index,
                  const std::array<std::string, kSlotCount>& _name, std::int32_t slot);
  // Confirm: hides the result, and for an eleven-draw shows the next one.
  void CheakArtiPop();
  // Closes the pop-up, once the story is behind the player.
  void HideArtiPop();
  // Shows the slot again, with the opening.
  void RetryGatcha();

  // The opening plays each time the pop-up is shown, unless it plays already.
  void OnEnable() override;

 private:
  void HideIcons();

  core::PlayerPrefsManager& prefs_;
};

}  // namespace progression
