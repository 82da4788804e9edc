#pragma once

#include <string_view>

#include "base/Expected.h"

namespace engine {
class Game;
}
namespace platform {
struct Services;
}

namespace flow {

// The scene a new game opens with.
inline constexpr std::string_view kFirstScene = "LoadingScene";
inline constexpr std::string_view kMainScene = "SampleScene";

// Registers every scene of the game with its builder. The services must outlive the game.
base::Status RegisterScenes(engine::Game& game, platform::Services& services);

}  // namespace flow
