/*
 * Declares a behaviour that changes companion levels held in the player prefs and shows the result
 * through scene nodes assigned from outside.
 */
#pragma once

#include <cstdint>

#include "core/DoubleToStringNum.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace shell {

// A diagnostic panel that raises the two companions' levels and shows them.
class FriendManager : public engine::Behaviour {
 public:
  // Only a reference is kept, so prefs must outlive the panel.
  explicit FriendManager(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  void Start() override;
  void TEST_Friend_UPDOWN(std::int32_t index);

  // Either body may stay null; the level still rises.
  engine::Node* friend_FirstBody = nullptr;
  engine::Node* friend_SecondBody = nullptr;
  engine::Node* TestText = nullptr;
  core::DoubleToStringNum dts;
  engine::Node* artifactPopManager = nullptr;
  engine::Node* Arti01_Lv = nullptr;
  engine::Node* Arti02_Lv = nullptr;
  engine::Node* Arti03_Lv = nullptr;

 private:
  void ShowLevels();

  core::PlayerPrefsManager& prefs_;
};

}  // namespace shell
