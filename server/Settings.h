#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Expected.h"

namespace server {

struct Settings {
  std::string listenHost = "127.0.0.1";
  std::uint16_t listenPort = 8642;
  std::string storage = "sqlite:tugra-server.db";
  // Empty turns the admin endpoints off; there is no built-in key.
  std::string adminKey;
  int workers = 0;  // 0: 64 on SQLite, else one per core (at least 4)
  std::size_t maxBodyBytes = 8u << 20;
  std::size_t maxHeaderBytes = 8u << 10;
  std::size_t maxStorageValueBytes = 6u << 20;
  double rateLimitPerSecond = 20;
  double rateLimitBurst = 40;
  std::int64_t sessionTtlSeconds = 86400;
  int bots = 0;
  std::string inviteBaseUrl = "https://tugra.invalid/invite";
  std::vector<std::string> rankingTables = {"mattzip", "mugantop", "minigame"};
  std::string titleId;  // when set, logins must name it
  std::string logLevel = "info";
  std::string portFile;  // the bound port is written here once listening
};

// Worker threads (on PostgreSQL also its connections): the setting, or 64 on SQLite, else
// one per core this process may use (at least 4).
int effectiveWorkers(const Settings& settings);
// The cores this process may run on.
int availableCores();

// Looks a variable up in the environment; tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
EnvLookup processEnvironment();

// Defaults, then the --config file (or TUGRA_SERVER_CONFIG), then TUGRA_SERVER_* variables,
// then the flags. Unknown names and bad values are errors that say which setting is wrong.
base::Expected<Settings> loadSettings(const std::vector<std::string>& args, const EnvLookup& env);

// The setting names, for the usage text.
std::string settingsHelp();

}  // namespace server
