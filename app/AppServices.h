#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/Options.h"
#include "base/Expected.h"
#include "engine/Time.h"
#include "platform/Services.h"

namespace platform {
class SqliteKeyValueStore;
class ManualClock;
class SandboxAdsKit;
class LocalMobileKit;
class BasicApplication;
class LocalServer;
}  // namespace platform

namespace app {

class DeferredAlert;

// The version the game reports (support mails, the store page's version check).
inline constexpr std::string_view kGameVersion = "1.0.0";

// Why every purchase of a headless run fails.
inline constexpr std::string_view kNoStoreHeadless = "no store in a headless run";

// Headless runs start their wall clock here unless told otherwise (2025-01-01 00:00 UTC)
// and keep the player's calendar on Korean time.
inline constexpr std::int64_t kHeadlessClockStart = 1735689600;
inline constexpr int kKoreaUtcOffsetSeconds = 9 * 3600;

// Every outside service of one run of the program, owned in one place, and the
// platform::Services that lists them for the game. The object stays where it was made (it
// is only ever held by unique_ptr), so the list's address holds for the whole run and must
// outlive the game that uses it.
//
// A headless run gets what keeps it repeatable: virtual wall-clock time, no network (every
// request fails at once), no sound, dialogs closed without a choice, no ad ever ready and no
// store (every purchase fails at the next frame); the windowed game gets the trusted clock (our
// server's time when GAME_SERVER is set, else the machine's as it read at the start, carried on
// by the monotonic clock), libcurl, SDL_mixer, SDL's message box, the ads and purchase
// sandbox, which the player answers on its panels in the window, and, unless links.conf names
// the online services' addresses, the game's own server as a child process on loopback over
// server.db in the data folder (stopped with these services).
class AppServices {
 public:
  using Log = std::function<void(std::string_view)>;
  // Bot opponents the game's own server makes sure of, so a new install has someone to fight.
  static constexpr int kLocalBots = 30;

  struct Config {
    bool headless = false;
    std::filesystem::path saveFile;
    // The player's local files beside the save: the game-services account, the analytics
    // and messaging logs, links.conf.
    std::filesystem::path dataFolder;
    std::int64_t clockStartUnixSeconds = kHeadlessClockStart;  // headless only
    // The game's tables; empty: looked up beside the program, then in the source tree.
    std::filesystem::path gameData;
    // Where the services report what they could not do; never null at run time.
    Log log;
  };

  // The save and data folder of --save DIR (created when missing), or the player's data
  // folder.
  static base::Expected<Config> ConfigFor(const Options& options, Log log);

  // Opens the save (an error when it cannot be opened; the file is then left as it was) and
  // makes every other service. A service that cannot start is logged and left out, and the
  // game runs without it. The windowed game needs SDL started first (its audio).
  static base::Expected<std::unique_ptr<AppServices>> Open(Config config);

  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  platform::Services& services() { return services_; }
  platform::SqliteKeyValueStore& store();
  // The headless run's clock, which the loop moves with game time; null in the window.
  platform::ManualClock* manualClock();
  // The window's ads and purchase sandbox, whose panels the app draws; null when headless.
  platform::SandboxAdsKit* sandboxAds();
  // The banner and consent the game set.
  platform::LocalMobileKit& localMobileKit();
  // Between two frames, with the time the frame took: ads count down their watch time, the
  // player's answers to the sandbox and the dialogs are delivered.
  void AfterFrame(engine::Micros elapsed);
  // The game asked to end (the quit dialog's "종료").
  bool quitRequested() const;
  // After the game quit: delivers the answers of the online calls still under way (the quit's
  // cloud upload) until none is left or `limit` has passed; returns how many were given up.
  // Run it with the game current, as its callbacks expect.
  std::size_t DrainOnline(std::chrono::milliseconds limit);
  // The game's own server on this machine; null when the services are configured elsewhere,
  // in a headless run, or when it could not start.
  const platform::LocalServer* localServer() const;

  const Config& config() const { return config_; }

 private:
  struct Owned;
  explicit AppServices(Config config);
  static void OpenClock(const Config& config, Owned& owned, const Log& log);

  Config config_;
  std::unique_ptr<Owned> owned_;
  platform::Services services_;
};

}  // namespace app
