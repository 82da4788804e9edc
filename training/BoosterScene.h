#pragma once

#include <array>

#include "base/Expected.h"

namespace core {
class GameClock;
}
namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace platform {
class AdsKit;
class MobileKit;
}  // namespace platform

namespace training {

class Booster_AUTO;
class Booster_Body;
class Booster_KEY;
class Booster_Power;
class Booster_Spin;
class BoosterWindow;
class HomeField;
class IdleManager;
class TapToSpawnLimit;
class TimedBuff;

// The boosters and where the player meets them, for the training loop's builder and the tests.
struct Boosters {
  Booster_AUTO* autoAttack = nullptr;
  Booster_Power* power = nullptr;
  Booster_Body* body = nullptr;
  Booster_KEY* key = nullptr;
  Booster_Spin* spin = nullptr;
  IdleManager* idle = nullptr;
  BoosterWindow* window = nullptr;
};

// The three buffs in the order of their offers: auto attack, gold x3, toughness x3.
std::array<TimedBuff*, 3> Buffs(const Boosters& boosters);

// What the boosters are built with; everything but the two kits must be there.
struct BoosterParts {
  engine::Scene* scene = nullptr;
  engine::Node* canvas = nullptr;  // the interface layer on the camera
  HomeField* field = nullptr;      // the save, the pop-ups, the wallet, the wait overlay
  core::GameClock* clock = nullptr;
  TapToSpawnLimit* tap = nullptr;  // the auto attack throws through it
  platform::AdsKit* ads = nullptr;
  platform::MobileKit* mobileKit = nullptr;  // the idle screen's banner
};

// Builds the boosters on nodes of their own under the scene's "Boosters" ("Booster_AUTO",
// "Booster_Power", "Booster_Body", "Booster_KEY", "Booster_Spin"), which no screen hides, and
// under the canvas what the player sees of them:
// - "BoosterBar" on the right of the home screen: the buffs "AutoAtkBuff", "Gold3XBuff" and
//   "Mattzip3XBuff", each a round button (child 0 its off image, child 1 its remaining time);
//   a tap switches a buff that runs or that a package owns, and otherwise opens its offer
//   ("Buff_PopUP"), whose buttons then play the buff's ad;
// - "BoosterWindow", opened by the home menu's "BoosterBtn": each buff with its offer button
//   ("AutoAtkOfferBtn", "Gold3XOfferBtn", "Mattzip3XOfferBtn"), the key regeneration
//   ("KeyRow", its time "KeyTimeText"), the day ("DayRow": the roulette's "SpinTimeText" and
//   the daily reset's "DailyResetText"), the idle screen's "IdleModeBtn" and "BoosterCloseBtn";
// - "IdleManager" with its "IdlePanel" (closed by "IdleOffBtn").
base::Expected<Boosters> BuildBoosters(const BoosterParts& parts);

}  // namespace training
