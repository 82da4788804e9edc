#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/NumberText.h"
#include "engine/Components.h"
#include "shell/PowerUPManager.h"
#include "tests/training/HomeLoopTestScene.h"
#include "training/FlagManager.h"
#include "training/PunchManager.h"

namespace training::testing {

// The main scene after its start-up, with the upgrade window reached as a player reaches it:
// taps at the centre of what the screen draws.
class UpgradeRun : public HomeLoopRun {
 public:
  static constexpr std::string_view kWindow = "MainCamera/Canvas/MainCanvas/POWERUP_POP";

  FlagManager& flags() { return *harness.Behaviour<FlagManager>("FlagManager"); }
  PunchManager& punches() { return *harness.Behaviour<PunchManager>("PunchManager"); }
  shell::PowerUPManager& pages() {
    return *harness.Behaviour<shell::PowerUPManager>(std::string(kWindow));
  }

  // Starts the scene and opens the window with a home menu button ("UpgradeBtn", "WeaponBtn",
  // "FlagBtn"); a failure is reported and returns false.
  bool StartAndOpen(std::string_view menuButton) {
    if (base::Status started = Start(); !started) {
      ADD_FAILURE() << started.error().message;
      return false;
    }
    return TapNow(menuButton);
  }

  // A player's tap on the named button, then one frame.
  bool TapNow(std::string_view nameOrPath) {
    const base::Status tapped = harness.Tap(nameOrPath);
    EXPECT_TRUE(tapped) << nameOrPath << ": " << tapped.error().message;
    harness.Step();
    return static_cast<bool>(tapped);
  }

  // The path of a part of weapon i's row ("Buttons/Upgrade", "Buttons/Equip", "Lock" ...).
  static std::string WeaponPart(int weapon, std::string_view part) {
    return std::string(kWindow) + "/train_View/train_Rect/Weapon" + std::to_string(weapon + 1) +
           "/" + std::string(part);
  }

  // Scrolls the shown page's list so that its row k is the first one in view.
  void ScrollToRow(int k) {
    engine::ScrollArea* scroll = pages().thisSCRect;
    ASSERT_NE(scroll, nullptr);
    scroll->SetOffset({0.0f, 126.0f * static_cast<float>(k)});
    harness.Step();
  }

  void SetGold(double gold) { store.SetString("gold", core::FormatF0(gold)); }
  void SetGupbap(double gupbap) { store.SetString("gupbap", core::FormatF0(gupbap)); }
  void SetSsalbap(double rice) { store.SetString("ssalbap", core::FormatF0(rice)); }
};

}  // namespace training::testing
