#pragma once

namespace engine {

class Game;

// The game whose code is running on this thread: set by the engine while it runs a game's
// ticks, input, scene building and callbacks, so GetInstance() finds that game's scene.
Game* CurrentGame();

// Makes a game current for its lifetime and restores the previous one after, so calls into
// another game from inside a callback nest correctly.
class GameScope {
 public:
  explicit GameScope(Game& game);
  GameScope(const GameScope&) = delete;
  GameScope& operator=(const GameScope&) = delete;
  ~GameScope();

 private:
  Game* previous_;
};

}  // namespace engine
