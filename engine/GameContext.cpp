#include "engine/GameContext.h"

namespace engine {

namespace {
// The only mutable static of the engine: which game this thread is running right now.
thread_local Game* current = nullptr;
}  // namespace

Game* CurrentGame() { return current; }

GameScope::GameScope(Game& game) : previous_(current) { current = &game; }

GameScope::~GameScope() { current = previous_; }

}  // namespace engine
