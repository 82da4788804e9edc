#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/GameContext.h"
#include "engine/Scene.h"
#include "online/GPGSManager.h"
#include "online/PlayFabLogin.h"
#include "online/PlayNANOOExample.h"
#include "platform/AccountClient.h"
#include "platform/CurlHttpClient.h"
#include "platform/GameServiceClient.h"
#include "platform/Links.h"
#include "platform/ScriptedGameServices.h"
#include "platform/SqliteKeyValueStore.h"
#include "server/Storage.h"
#include "server/testkit/HttpClient.h"
#include "server/testkit/Process.h"
#include "tests/flow/MainSceneTestRun.h"

namespace online::testing {

inline constexpr const char* kAdminKey = "online-test-admin-key-0123";

// The game's server as a child process on a free loopback port, over a fresh SQLite file.
class OnlineServer {
 public:
  explicit OnlineServer(int bots = 0, std::vector<std::string> flags = {})
      : bots_(bots), flags_(std::move(flags)) {
    Start();
  }

  void Start() {
    std::vector<std::string> flags = {
        "--rate-limit", "1000",   "--rate-burst",        "1000",      "--admin-key",
        kAdminKey,      "--bots", std::to_string(bots_), "--workers", "4"};
    flags.insert(flags.end(), flags_.begin(), flags_.end());
    process_ = std::make_unique<server::testkit::ServerProcess>(storage(), dir_.path(), flags);
    ASSERT_TRUE(process_->start()) << process_->error();
    port_ = process_->port();
  }
  // Stops it (SIGTERM): nothing answers at its address any more.
  void Stop() { process_->stop(); }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string storage() const { return "sqlite:" + (dir_.path() / "game.db").string(); }

  nlohmann::json Admin(const std::string& path, const nlohmann::json& body) {
    server::testkit::HttpClient client(process_->port());
    auto reply = client.post(path, body.dump(), {{"X-Admin-Key", kAdminKey}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return nlohmann::json::parse(reply.body, nullptr, false);
  }
  // The database itself, for states no client can make (a reward code, an owed grant).
  std::unique_ptr<server::Storage> Direct() {
    auto storage = server::openStorage(this->storage(), 1);
    EXPECT_TRUE(storage) << (storage ? "" : storage.error().message);
    return storage ? std::move(storage).value() : nullptr;
  }

 private:
  int bots_;
  std::vector<std::string> flags_;
  server::testkit::TempDir dir_;
  std::unique_ptr<server::testkit::ServerProcess> process_;
  std::uint16_t port_ = 0;
};

// One player's game: the real main scene on a save of its own, with the sign-in of the
// given player, talking to the server over the real HTTP client. Answers arrive while the
// game runs frames, as they do on the main loop.
class OnlineGame {
 public:
  OnlineGame(const std::string& baseUrl, std::string playerId, std::string playerName,
             platform::KeyValueStore* save = nullptr)
      : account_(http_, baseUrl, links.TITLE_ID), gameService_(http_, baseUrl) {
    kit_.playerId = std::move(playerId);
    kit_.playerName = std::move(playerName);
    platform::KeyValueStore& store = save ? *save : run.store;
    run.services.store = &store;
    if (!store.HasKey("isFristGameStart")) store.SetInt("isFristGameStart", 1);
    run.services.http = &http_;
    run.services.account = &account_;
    run.services.gameService = &gameService_;
    run.services.links = &links;
    run.extend = [this](engine::Scene& scene, flow::GameStart&) {
      if (scene.Find("GPGSManager")) return;  // kept from the scene before a reload
      scene.AddNode("GPGSManager").AddBehaviour<GPGSManager>(&kit_);
    };
  }

  // Starts the main scene and waits until the player is known to both services.
  bool Start() {
    if (!run.RunStartUp(30)) return false;
    return RunUntil([this] { return nanoo().identified() && pvp().loggedIn(); }, 20.0);
  }

  // Runs frames until done() holds or `wallSeconds` of real time have passed. While a call
  // is under way, frames go slowly, so that the game's 15 s (of game time) for an answer
  // stays well beyond what a busy test machine takes.
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(wallSeconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
      run.harness.Step();
      engine::GameScope current(run.harness.game());
      if (done()) return true;
      std::this_thread::sleep_for(http_.PendingCount() > 0 ? std::chrono::microseconds(5000)
                                                           : std::chrono::microseconds(300));
    }
    return false;
  }
  // Runs until the one-second message shows the text.
  bool Says(std::string_view text, double wallSeconds = 10.0) {
    return RunUntil([&] { return run.harness.IsActive("WarnningPopUP") && Message() == text; },
                    wallSeconds);
  }
  std::string Message() { return run.harness.Text("WarnningText"); }
  bool Tap(std::string_view name) {
    base::Status tapped = run.harness.Tap(name);
    EXPECT_TRUE(tapped) << name << ": " << (tapped ? "" : tapped.error().message);
    run.harness.Step();
    return tapped.has_value();
  }
  bool OverlayShown() { return run.harness.IsActive("IN_APP"); }

  PlayNANOOExample& nanoo() { return *run.harness.Behaviour<PlayNANOOExample>("PlayNanoo"); }
  PlayFabLogin& pvp() { return *run.harness.Behaviour<PlayFabLogin>("PlayfabManager"); }
  core::PlayerPrefsManager& prefs() { return run.prefs(); }
  platform::KeyValueStore& store() { return *run.services.store; }
  const std::string& playerId() const { return kit_.playerId; }

  platform::LinkSettings links;

 private:
  // Before the game, which goes first.
  platform::CurlHttpClient http_;
  platform::AccountClient account_;
  platform::GameServiceClient gameService_;
  platform::ScriptedGameServices kit_;

 public:
  flow::testing::MainSceneRun run;
};

// A secret id of 32 hex digits for a test player.
inline std::string SecretId(int n) {
  std::string digits = std::to_string(n);
  return std::string(32 - digits.size(), 'a') + digits;
}

}  // namespace online::testing
