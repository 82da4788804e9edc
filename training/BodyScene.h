#pragma once

#include <cstddef>
#include <string_view>

#include "base/Expected.h"
#include "platform/AdsKit.h"

namespace engine {
class Game;
class Node;
}  // namespace engine
namespace core {
class PlayerPrefsManager;
}

namespace training {

class GroggyManager;
class HomeField;
class RedSun;
class RandomBoxOpen;

// Templates of the drops, pooled by the scene.
inline constexpr std::string_view kCoinTemplate = "Coin";
inline constexpr std::string_view kLuckyBoxTemplate = "LuckyBox";
inline constexpr std::string_view kBapTemplate = "GookBap";
// Copies of each drop kept warm: every coin that can be falling, resting or flying (about
// 3.2 s) while taps and the auto attack together hit 18 times a second, and the lucky boxes
// that lie for 10 s.
inline constexpr std::size_t kWarmCoins = 64;
inline constexpr std::size_t kWarmLuckyBoxes = 8;
inline constexpr std::size_t kWarmBaps = 32;

// The body's scene objects, for the builders and the tests that wire or read them.
struct BodyScene {
  GroggyManager* groggy = nullptr;
  RedSun* redSun = nullptr;
  RandomBoxOpen* boxOpen = nullptr;
  engine::Node* body = nullptr;          // "Body": image, clips "Groggy" and "Healling"
  engine::Node* playerVolume = nullptr;  // "Player": the volume punches hit, child 0 of Body
  engine::Node* hpBar = nullptr;         // "HP_Bar", text "HP_BarText"
  engine::Node* defenceHpBar = nullptr;  // "HP_Ba_Def", text "HP_Def_Text"
  engine::Node* mattzipGauge = nullptr;  // "Mattzip100"
  engine::Node* skillGauge = nullptr;    // "Skill300"
  engine::Node* breadBtn = nullptr;      // "BreadBtn": off during a knock-out
  engine::Node* panel = nullptr;         // "PANEL": knock-out panel with the settlement buttons
  engine::Node* countdown = nullptr;     // "GroggyTimer": ring "timerImg", text "TimerText"
  engine::Node* coinPos = nullptr;       // "CoinPos": where coins fly
};

// Registers the coin, lucky-box and rice-bowl templates with the game (once; a second call
// does nothing).
base::Status RegisterDropTemplates(engine::Game& game);

// Builds under parent the body and its manager: "GroggyManager" (GroggyManager), "Body" with
// the hit volume "Player" and effects "Effect1".."Effect3", the bars "HP_Bar", "HP_Ba_Def",
// the gauges "Mattzip100", "Skill300", the knock-out objects "GroggyObj 1".."GroggyObj 7",
// "BreadBtn" with "GroggyObj 8", the knock-out panel "PANEL" with the buttons "GoSoDiaBtn"
// and "GoSoAdBtn", the countdown "GroggyTimer", the speed-up text "GupSkillTimer", the
// low-HP warning "RedSun" with "HP_UNDER_IMG", the gold counter position "CoinPos" and the
// shop's box opening "RandomBoxOpen"; registers the drop templates. The body's managers work
// with the field's neighbours, and the field learns the knock-out manager and "CoinPos".
// ads may be null (no ads in this build).
base::Expected<BodyScene> BuildBodyScene(engine::Node& parent, platform::AdsKit* ads,
                                         HomeField& field);

// Builds the drop copies a session needs up front so hits build nothing.
base::Status WarmDropPools(engine::Game& game);

}  // namespace training
