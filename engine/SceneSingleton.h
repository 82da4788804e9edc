#pragma once

#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Game.h"
#include "engine/GameContext.h"

namespace engine {

// The one instance of a manager in its scene: class GroggyManager : public
// engine::SceneSingleton<GroggyManager>. The instance registers with its scene just before
// its Awake and leaves when destroyed; a second one in the same scene is refused with a
// logged error. GetInstance() looks in the scene of the game that is running, so a reload
// gives a new instance and each game of a test process sees its own.
template <class T>
class SceneSingleton : public Behaviour {
 public:
  static T* GetInstance() {
    Game* game = CurrentGame();
    if (!game) return nullptr;
    return static_cast<T*>(game->FindInstance(typeid(T)));
  }

 private:
  const std::type_info* InstanceType() const final { return &typeid(T); }
};

}  // namespace engine
