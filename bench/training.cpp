// Home play at the fastest accepted tap rate (artifact level 10, speed-up running): the tap
// input, the physics flight, the hit with its coin and gauges, and the pools, on a headless
// game. Reports simulated game seconds per wall-clock second.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/MemoryKeyValueStore.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PopUpScene.h"
#include "training/BodyScene.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"
#include "training/ThrownItems.h"

namespace {

// The constructor builds a headless game with a "Home" scene over an in-memory store, and the
// benchmark then calls Frame in a loop, each call queuing one click and stepping the game once.
// Setup stops early when a step fails and leaves the message in problem, so a session may be
// played only while that text is empty; prefs, tap and world can still be null otherwise. Loading
// the scene fills prefs and tap, so everything that uses them comes after LoadScene.
struct HomeSession {
  platform::MemoryKeyValueStore store;
  core::NoBestResultReporter ranking;
  engine::Game game;
  core::PlayerPrefsManager* prefs = nullptr;
  training::TapToSpawnLimit* tap = nullptr;
  std::shared_ptr<engine::physics::PhysicsWorld> world;
  std::string problem;

  HomeSession() {
    game.log().SetSink([](engine::LogLevel, std::string_view) {});
    // A fixed seed starts each run from the same random state, which keeps runs comparable.
    game.random().InitState(7);
    // The save is filled before the scene loads, so these values are in place for whatever reads
    // them while loading.
    store.SetInt("Arti_PunchTouch", 10);
    store.SetInt("isFristGameStart", 1);
    store.SetString("Mat_MaxHP", "1000000000000");
    store.SetString("Mat_currentHP", "1000000000000");
    // The art list of the source tree this benchmark was built from.
    auto art = training::LoadItemArt(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                     "data" / "art");
    if (!art) {
      problem = art.error().message;
      return;
    }
    // The builder keeps its own copy of the art but a pointer to this session, so the session must
    // not move while the game can still load the scene.
    game.RegisterScene("Home", [this, art = *art](engine::Scene& scene) -> base::Status {
      prefs = &scene.AddNode("PlayerPrefsManager")
                   .AddBehaviour<core::PlayerPrefsManager>(store, ranking);
      engine::Node& canvas = scene.AddNode("Canvas");
      auto popUps = shell::BuildPopUpObjectManager(canvas, *prefs);
      if (!popUps) return popUps.error();
      auto wallet = core::BuildUserWallet(canvas, *prefs, nullptr, *popUps);
      if (!wallet) return wallet.error();
      // The wallet is built with the pop-up manager, so the manager can be linked to the wallet
      // only once both exist.
      if (auto linked = shell::LinkWallet(**popUps, **wallet); !linked) return linked;
      engine::Node& overlay = canvas.AddChild("IN_APP");
      overlay.SetActive(false);
      auto& field = canvas.AddChild("HomeField")
                        .AddBehaviour<training::HomeField>(training::HomeField::Neighbours{
                            prefs, *wallet, *popUps, nullptr, &overlay});
      auto body = training::BuildBodyScene(canvas, nullptr, field);
      if (!body) return body.error();
      auto built = training::BuildThrownItems(canvas, art);
      if (!built) return built.error();
      tap = *built;
      return training::WireTapBars(*tap, body->hpBar, body->mattzipGauge, body->skillGauge,
                                   body->breadBtn, body->defenceHpBar, nullptr, nullptr);
    });
    if (auto loaded = game.LoadScene("Home"); !loaded) {
      problem = loaded.error().message;
      return;
    }
    // Each list gets one record; the benchmark reads questInfo[0] at the end, which needs a first
    // element.
    prefs->questInfo.emplace_back();
    prefs->questInfo2.emplace_back();
    prefs->questInfo3.emplace_back();
    prefs->questInfo4.emplace_back();
    prefs->questInfo5.emplace_back();
    auto installed = engine::physics::PhysicsWorld::Install(game);
    if (!installed) {
      problem = installed.error().message;
      return;
    }
    world = *installed;
    {
      engine::GameScope running(game);
      tap->PunchIndexUpdate(20);
    }
    if (auto warmed = training::WarmDropPools(game); !warmed) problem = warmed.error().message;
    // Frame sets this flag only after its step, so the first frame depends on it being set here.
    prefs->isGupSpeed = true;
  }

  // One frame with a tap on the home area.
  void Frame() {
    game.QueueClick(*game.Find("SkyBox"));
    game.Step();
    prefs->isGupSpeed = true;  // keep the fastest rate whatever the skill timer does
  }
};

void BM_HomePlayAtFastestTapRate(benchmark::State& state) {
  HomeSession session;
  // This check comes before any use of prefs or world, which a failed setup may leave null.
  if (!session.problem.empty()) {
    state.SkipWithError(session.problem.c_str());
    return;
  }
  // The baselines are taken after setup, so scene loading and pool warming count neither as time
  // nor as built nodes.
  const double start = session.game.time();
  const auto nodesBefore = session.game.nodesCreated();
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) session.Frame();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // For example, 100 game seconds played in 2 wall seconds report 50.
  state.counters["game_s_per_wall_s"] = (session.game.time() - start) / wall;
  state.counters["throws"] = static_cast<double>(session.prefs->questInfo[0].Pun_21);
  state.counters["nodes_built"] = static_cast<double>(session.game.nodesCreated() - nodesBefore);
  state.counters["bodies"] = static_cast<double>(session.world->bodyCount());
}
// The fixed iteration count plays the same number of frames in each run, so the throw and node
// totals can be compared.
BENCHMARK(BM_HomePlayAtFastestTapRate)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
