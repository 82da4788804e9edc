#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

#include "base/Expected.h"
#include "training/BodyScene.h"
#include "training/BoosterScene.h"
#include "training/HomeField.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace engine::physics {
class PhysicsWorld;
}
namespace platform {
struct Services;
}

namespace training {

class TapToSpawnLimit;

// The fastest home tap rate: base rate 5, artifact level at its cap of 10, speed-up running.
inline constexpr double kFastestTapsPerSecond = (5.0 + 10.0) * 1.5;
// A coin is out of its pool for its throw and fall (about 1.2 s), its rest (1 s) and its
// flight to the counter (about 1 s).
inline constexpr double kCoinLifeSeconds = 3.5;
// Coins kept warm: every coin of the fastest tap rate that can be out at once, and a third
// more for the bursts the auto attack adds.
inline constexpr std::size_t kLoopWarmCoins =
    static_cast<std::size_t>(kFastestTapsPerSecond * kCoinLifeSeconds * 4.0 / 3.0) + 1;
// A lucky box lies up to 10 s; at 1 % of the fastest taps about three lie at once.
inline constexpr std::size_t kLoopWarmLuckyBoxes = 16;

// What the home training loop is made of, for the main scene and the tests.
struct TrainingLoop {
  HomeField* field = nullptr;
  TapToSpawnLimit* tap = nullptr;
  BodyScene body;
  Boosters boosters;  // empty without a clock
  // The game's physics, which moves the thrown items and the drops; the game keeps it alive.
  std::shared_ptr<engine::physics::PhysicsWorld> physics;
};

// The art folder whose items.csv names the thrown items' pictures: the services' art folder
// when they name one, else that of the data folder the game finds for itself
// (TUGRA_GAME_DATA, beside the program, the source tree).
base::Expected<std::filesystem::path> ItemArtFolder(const platform::Services& services);

// Builds the home training loop into the main scene, under home (the scene's home area), after
// the save gateway, the pop-ups and the wallet: its field "HomeField" with those neighbours, the
// body with its bars, knock-out panel and drops, the thrown items with the launch points and
// the home tap area "SkyBox"; hands the tap input the body's bars; with a clock and a canvas
// among the neighbours, the boosters (see training/BoosterScene.h); makes a physics world the
// game's; warms the drop pools so hits build nothing. The caller hands the start-up what it
// needs of the loop. An error names what is missing (a neighbour, the item pictures) and
// builds no loop.
base::Expected<TrainingLoop> BuildTrainingLoop(engine::Scene& scene, engine::Node& home,
                                               platform::Services& services,
                                               const HomeField::Neighbours& neighbours);

}  // namespace training
