#include <benchmark/benchmark.h>

#include <string>

#include "engine/Game.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Fixed steps of a scene with n thrown bodies flying through a tagged volume and back: the
// mirroring, Box2D's step, the write-back and the entry scan. Counters give simulated game
// seconds per wall second.
void BM_PhysicsStep(benchmark::State& state) {
  engine::Game game;
  game.log().SetEnabled(false);
  game.RegisterScene("Arena", [n = state.range(0)](engine::Scene& scene) {
    engine::Node& playerNode = scene.AddNode("Player");
    playerNode.SetTag("Player");
    auto& player = playerNode.AddComponent<engine::TriggerVolume>();
    player.radius = 120.0f;
    player.height = 500.0f;
    for (long i = 0; i < n; ++i) {
      engine::Node& punch = scene.AddNode("Punch " + std::to_string(i));
      punch.transform.localPosition = {-600.0f + 10.0f * static_cast<float>(i % 120),
                                       -300.0f + 5.0f * static_cast<float>(i % 100), 0.0f};
      auto& body = punch.AddComponent<engine::PhysicsBody>();
      body.gravityScale = 0.0f;
      body.velocity = {i % 2 ? 900.0f : -900.0f, 0.0f};
      body.angularVelocity = 360.0f;
      punch.AddComponent<engine::TriggerVolume>().radius = 15.0f;
    }
    return base::Ok();
  });
  if (!game.LoadScene("Arena")) {
    state.SkipWithError("scene failed to build");
    return;
  }
  auto world = engine::physics::PhysicsWorld::Create();
  if (!world) {
    state.SkipWithError("world failed");
    return;
  }
  long steps = 0;
  for (auto _ : state) {
    (void)(*world)->Step(game, engine::kFixedStepMicros);
    if (++steps % 100 == 0) {
      // Turn everything round so the bodies keep crossing the volume.
      for (std::size_t i = 0; i < game.activeScene()->root().childCount(); ++i) {
        auto* body = game.activeScene()->root().GetChild(i)->GetComponent<engine::PhysicsBody>();
        if (body) body->velocity.x = -body->velocity.x;
      }
    }
  }
  state.counters["game_s_per_s"] = benchmark::Counter(
      static_cast<double>(steps) * engine::MicrosToSeconds(engine::kFixedStepMicros),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(50)->Arg(200);

}  // namespace
