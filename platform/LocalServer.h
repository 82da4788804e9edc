#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Expected.h"

namespace platform {

// The game's own server run beside the game when no server address is configured: a child
// process on a loopback port it picks itself, over a SQLite file in the player's data
// folder, with bot opponents for a new install. It is stopped when this object goes, and it
// stops by itself when the game dies, so no server outlives its game.
class LocalServer {
 public:
  struct Options {
    std::filesystem::path program;     // the tugra-server program
    std::filesystem::path dataFolder;  // its database, port file and log go here
    int bots = 30;
    std::string titleId;
    std::vector<std::string> rankingTables;  // toughness, tower, mini game
  };
  static constexpr const char* kDatabaseName = "server.db";
  static constexpr const char* kLogName = "server.log";

  // Starts the server and waits (at most `wait`) until it listens. An error says why it did
  // not: no program, it exited (with the end of its log), or it did not listen in time.
  static base::Expected<std::unique_ptr<LocalServer>> Start(
      const Options& options, std::chrono::milliseconds wait = std::chrono::seconds(10));

  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // "http://127.0.0.1:PORT", the base address of both of its services.
  std::string baseUrl() const;
  std::uint16_t port() const { return port_; }
  // Asks it to stop and waits for it (it lets the calls under way finish); kills it after
  // 15 s. Returns its exit status, -1 when it had to be killed or was gone already.
  int Stop();

 private:
  LocalServer(pid_t pid, std::uint16_t port) : pid_(pid), port_(port) {}

  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

// The server program: $TUGRA_SERVER_PROGRAM, else beside the running program, else in the
// build's server folder next to its app folder.
base::Expected<std::filesystem::path> FindServerProgram(const std::filesystem::path& executable);

}  // namespace platform
