/*
 * Builds the set of services the game runs on and owns them until exit, choosing for each run
 * between windowed implementations and headless ones that need no network, player or real clock.
 * ConfigFor turns the options into folders and a start time, and Open creates the services in
 * dependency order, putting each object in Owned and a plain pointer to it in the table the scenes
 * use. Only a save that cannot be opened makes Open fail; the other failures it checks are logged
 * and a fallback is used. After that the main loop calls AfterFrame once per tick, and DrainOnline
 * at exit gives pending calls time to answer.
 */
#include "app/AppServices.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/DeferredAlert.h"
#include "app/audio/SdlAudioOut.h"
#include "core/StoreProducts.h"
#include "platform/AccountClient.h"
#include "platform/Application.h"
#include "platform/ChatClient.h"
#include "platform/Clock.h"
#include "platform/CurlHttpClient.h"
#include "platform/DataFolder.h"
#include "platform/DesktopBrowser.h"
#include "platform/FolderTextResources.h"
#include "platform/GameServiceClient.h"
#include "platform/Links.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalMessaging.h"
#include "platform/LocalMobileKit.h"
#include "platform/LocalServer.h"
#include "platform/OfflineHttpClient.h"
#include "platform/RecordingAudioOut.h"
#include "platform/SandboxAdsKit.h"
#include "platform/SaveBackups.h"
#include "platform/ScriptedAdsKit.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/StorePageSettings.h"
#include "platform/TrustedClock.h"

namespace app {

// Members are destroyed in reverse order of declaration, so each must stand below what it refers
// to: the trusted clock below the device clock and its time client, the account and game service
// clients below http. The struct lives on the heap, which keeps addresses such as that of links
// valid in the services table.
struct AppServices::Owned {
  std::unique_ptr<platform::SqliteKeyValueStore> store;
  // The device's clock, and the trusted one over it with its own client for our server.
  std::unique_ptr<platform::Clock> deviceClock;
  // Not owning: points into deviceClock in a headless run and stays null in a window.
  platform::ManualClock* manualClock = nullptr;
  // Separate from http, so a time request is not among the calls DrainOnline waits for; stays null
  // unless a game server is configured.
  std::unique_ptr<platform::HttpClient> timeHttp;
  std::unique_ptr<platform::TrustedClock> clock;
  std::unique_ptr<platform::FolderTextResources> resources;
  std::unique_ptr<platform::AdsKit> ads;
  // This pointer and the next are not owning; both look into ads. Open sets exactly one of them,
  // and AfterFrame tests them to know which kit it is driving.
  platform::SandboxAdsKit* sandboxAds = nullptr;    // the window's: the player answers it
  platform::ScriptedAdsKit* scriptedAds = nullptr;  // a headless run's: nothing to answer
  // Before the HTTP client, so it stops only after the client has let go of its calls.
  std::unique_ptr<platform::LocalServer> localServer;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<platform::AccountClient> account;
  std::unique_ptr<platform::GameServiceClient> gameService;
  std::unique_ptr<platform::LocalGameServices> gameServices;
  std::unique_ptr<platform::BasicApplication> application;
  platform::LinkSettings links;
  platform::StorePageSettings storePage;
  std::unique_ptr<platform::DesktopBrowser> browser;
  std::unique_ptr<DeferredAlert> alert;
  std::unique_ptr<platform::AudioOut> audio;
  std::unique_ptr<platform::LocalMobileKit> mobileKit;
  std::unique_ptr<platform::LocalAnalytics> analytics;
  std::unique_ptr<platform::LocalMessaging> messaging;
  std::unique_ptr<platform::LocalChatClient> chat;
};

namespace {

// The window's own message box; it blocks the loop until the player chooses, as a phone's
// dialog holds the game.
int AskWithMessageBox(const platform::AlertRequest& request, const AppServices::Log& log) {
  // The second number of each entry is the id SDL reports back, so the result is the index into
  // request.buttons: 0 for the first, 1 for the second. The texts are borrowed from the request,
  // which outlives the blocking call.
  const SDL_MessageBoxButtonData buttons[] = {
      {0, 0, request.buttons[0].c_str()},
      {0, 1, request.buttons[1].c_str()},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                               nullptr,
                               request.title.c_str(),
                               request.message.c_str(),
                               2,
                               buttons,
                               nullptr};
  // -1 means no choice, the same value the failure path returns, so the caller handles a box that
  // could not be shown like one closed without an answer.
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    log(std::string("alert \"") + request.title + "\" could not be shown (" + SDL_GetError() +
        "): closed without a choice");
    return -1;
  }
  return chosen;
}

// Lets a path be appended without a double slash: a base ending in "//" loses both, and adding
// "/v1/time" then gives a single one. An address made only of slashes becomes empty and so counts
// as not configured.
std::string WithoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

// Where the two services are: the configured addresses, and for any left empty the game's own
// server, started here. A headless run stays off the network (its client fails every call),
// so it starts none.
void OpenOnlineServices(const AppServices::Config& c, const platform::LinkSettings& links,
                        platform::HttpClient& http, std::unique_ptr<platform::LocalServer>& local,
                        std::unique_ptr<platform::AccountClient>& account,
                        std::unique_ptr<platform::GameServiceClient>& game,
                        const AppServices::Log& log) {
  std::string accountBase = WithoutTrailingSlash(links.ACCOUNT_SERVER);
  std::string gameBase = WithoutTrailingSlash(links.GAME_SERVER);
  // One empty address is enough to start the server, but only the empty one is pointed at it: with
  // the account server configured and the game server not, accounts still go to the configured
  // address.
  if ((accountBase.empty() || gameBase.empty()) && !c.headless) {
    std::string ownBase = "http://127.0.0.1:1";  // nothing listens: every call fails plainly
    auto program = platform::FindServerProgram(platform::FolderTextResources::CurrentExecutable());
    if (program) {
      auto started = platform::LocalServer::Start(
          {*program,
           c.dataFolder,
           AppServices::kLocalBots,
           links.TITLE_ID,
           {links.RANKING_MATTZIP, links.RANKING_MUGANTOP, links.RANKING_MINIGAME}});
      if (started) {
        // The server moves into the caller's slot, a member of Owned, so it keeps running after
        // this function returns.
        local = std::move(started).value();
        ownBase = local->baseUrl();
      } else {
        log("local server: " + started.error().message + "; the game plays offline");
      }
    } else {
      log("local server: " + program.error().message + "; the game plays offline");
    }
    if (accountBase.empty()) accountBase = ownBase;
    if (gameBase.empty()) gameBase = ownBase;
  }
  // A headless run skips the block above and gets its placeholder here, so both clients are still
  // built with a non-empty base.
  if (accountBase.empty()) accountBase = "http://127.0.0.1:1";
  if (gameBase.empty()) gameBase = "http://127.0.0.1:1";
  // Both clients are handed the same http object, so DrainOnline sees the calls of both in one
  // pending count.
  account = std::make_unique<platform::AccountClient>(http, accountBase, links.TITLE_ID);
  game = std::make_unique<platform::GameServiceClient>(http, gameBase);
}

// The store's products as the sandbox's payment dialog lists them.
std::vector<platform::SandboxAdsKit::Product> SandboxCatalogue() {
  std::vector<platform::SandboxAdsKit::Product> catalogue;
  for (const core::StoreProduct& product : core::kStoreProducts) {
    catalogue.push_back(
        {std::string(product.name), std::string(product.title), std::string(product.price)});
  }
  return catalogue;
}

// The scripted kit needs only the names; titles and prices matter to the sandbox's dialog alone.
std::vector<std::string> StoreProductNames() {
  std::vector<std::string> names;
  for (const core::StoreProduct& product : core::kStoreProducts) names.emplace_back(product.name);
  return names;
}

// Without game tables there is no resource folder to look in, so the sounds come from the folder
// set at build time.
std::filesystem::path SoundFolder(const platform::FolderTextResources* resources) {
  if (resources) return resources->folder() / "sound";
  return std::filesystem::path(TUGRA_DATA_DIR) / "sound";
}

}  // namespace

// A headless run keeps virtual time: the device's clock is the one the loop moves, which also
// carries the trusted clock on, and there is no server. The window trusts our server's time
// when one is configured, else the machine's clock as it read at the start, carried on by
// the monotonic clock.
void AppServices::OpenClock(const Config& c, Owned& o, const Log& log) {
  // Needs o.links already loaded, since the window's time server comes from there.
  if (c.headless) {
    auto manual = std::make_unique<platform::ManualClock>(
        c.clockStartUnixSeconds * engine::kMicrosPerSecond, kKoreaUtcOffsetSeconds);
    // The address is taken before ownership moves to deviceClock. Moving the unique_ptr leaves the
    // clock itself in place, so the pointer stays good for the lambda and for manualClock().
    platform::ManualClock* moved = manual.get();
    o.manualClock = moved;
    o.deviceClock = std::move(manual);
    o.clock = std::make_unique<platform::TrustedClock>(*o.deviceClock,
                                                       [moved] { return moved->NowUnixMicros(); });
    return;
  }
  o.deviceClock = std::make_unique<platform::SystemClock>();
  platform::TimeServer server;
  // Reads the configured address, not the one OpenOnlineServices settled on, so a locally started
  // server is never asked for the time. With nothing configured, server stays default-made and no
  // time client is created.
  if (std::string base = WithoutTrailingSlash(o.links.GAME_SERVER); !base.empty()) {
    o.timeHttp = std::make_unique<platform::CurlHttpClient>();
    server = {o.timeHttp.get(), base + "/v1/time"};
  }
  o.clock = std::make_unique<platform::TrustedClock>(*o.deviceClock, platform::MonotonicMicros,
                                                     server, log);
}

// Takes the log by value and moves it into the config. The gameData field is left at its default
// here.
base::Expected<AppServices::Config> AppServices::ConfigFor(const Options& options, Log log) {
  Config config;
  config.headless = options.headless;
  // Filled in for windowed runs too, although Open uses it only when headless.
  config.clockStartUnixSeconds = options.clockStart.value_or(kHeadlessClockStart);
  config.log = std::move(log);
  if (options.saveDir) {
    std::error_code error;
    // A folder that already exists is no error here, so a save folder can be used again from run
    // to run.
    std::filesystem::create_directories(*options.saveDir, error);
    if (error) {
      return base::Error{"cannot make the save folder " + options.saveDir->string() + ": " +
                         error.message()};
    }
    config.dataFolder = *options.saveDir;
  } else {
    auto folder = platform::DataFolder::Prepare();
    if (!folder) return base::Error{"cannot find the data folder: " + folder.error().message};
    config.dataFolder = folder->Path();
  }
  // The save sits directly in the data folder, whichever branch chose it.
  config.saveFile = config.dataFolder / platform::DataFolder::kSaveFileName;
  return config;
}

// An absent log is replaced by one that does nothing, so the code below can call it without
// checking.
AppServices::AppServices(Config config)
    : config_(std::move(config)), owned_(std::make_unique<Owned>()) {
  if (!config_.log) config_.log = [](std::string_view) {};
}

// Defined here because Owned is complete only in this source, and destroying the unique_ptr to it
// needs the full type.
AppServices::~AppServices() = default;

// The order of the steps matters: the links are loaded before the store page, the online services
// and the clock that read them, and http before the clients built on it. On an early return, made
// destroys whatever was opened so far.
base::Expected<std::unique_ptr<AppServices>> AppServices::Open(Config config) {
  std::unique_ptr<AppServices> made(new AppServices(std::move(config)));
  // The parameter has been moved from by now, so the settings are read from the copy inside made.
  const Config& c = made->config_;
  const Log& log = c.log;
  Owned& o = *made->owned_;
  platform::Services& s = made->services_;

  auto store = platform::SqliteKeyValueStore::Open(c.saveFile, log);
  if (!store) return base::Error{"cannot open the save: " + store.error().message};
  o.store = std::move(store).value();
  s.store = o.store.get();
  // A headless run dates its backups by its own clock, so that it repeats exactly.
  const std::int64_t now = c.headless ? c.clockStartUnixSeconds : platform::UnixSecondsNow();
  // Runs before any scene has the store, so the backup holds the save as the previous run left it.
  if (auto backup = platform::KeepDailyBackup(*o.store, now); !backup) {
    log("backup: " + backup.error().message + "; the game goes on without a new one");
  }

  base::Expected<platform::FolderTextResources> resources =
      c.gameData.empty() ? platform::FolderTextResources::Locate()
                         : base::Expected<platform::FolderTextResources>(
                               platform::FolderTextResources(c.gameData));
  // On failure s.resources and s.artFolder keep their initial values, and SoundFolder later gets a
  // null pointer and uses its own fallback.
  if (resources) {
    o.resources = std::make_unique<platform::FolderTextResources>(std::move(resources).value());
    s.resources = o.resources.get();
    s.artFolder = o.resources->folder() / "art";
  } else {
    log("no game tables: " + resources.error().message);
  }

  // The raw pointer is saved before the move because ads holds the kit only as the general AdsKit,
  // which does not offer the calls AfterFrame makes.
  if (c.headless) {
    auto scripted = std::make_unique<platform::ScriptedAdsKit>();
    scripted->SetProductNames(StoreProductNames());
    o.scriptedAds = scripted.get();
    o.ads = std::move(scripted);
  } else {
    auto sandbox = std::make_unique<platform::SandboxAdsKit>(SandboxCatalogue());
    o.sandboxAds = sandbox.get();
    o.ads = std::move(sandbox);
  }
  s.ads = o.ads.get();

  if (c.headless) {
    o.http = std::make_unique<platform::OfflineHttpClient>();
  } else {
    o.http = std::make_unique<platform::CurlHttpClient>();
  }
  s.http = o.http.get();

  o.gameServices = std::make_unique<platform::LocalGameServices>(c.dataFolder);
  s.gameServices = o.gameServices.get();

  o.application = std::make_unique<platform::BasicApplication>(platform::RuntimePlatform::Desktop,
                                                               std::string(kGameVersion));
  s.application = o.application.get();

  // On failure o.links keeps the values it was constructed with, and these are what the later
  // steps read.
  if (auto links = platform::LoadLinkSettings(c.dataFolder); links) {
    o.links = std::move(links).value();
  } else {
    log("link settings: " + links.error().message + "; the built-in links are used");
  }
  s.links = &o.links;
  if (auto page = platform::LoadStorePageSettings(o.links); page) {
    o.storePage = std::move(page).value();
  } else {
    log("store page: " + page.error().message + "; the store page of the links is used");
    o.storePage = platform::LoadStorePageSettings(o.links, nullptr).value();
  }
  s.storePage = &o.storePage;

  OpenOnlineServices(c, o.links, *o.http, o.localServer, o.account, o.gameService, log);
  s.account = o.account.get();
  s.gameService = o.gameService.get();

  OpenClock(c, o, log);
  s.clock = o.clock.get();

  o.browser = std::make_unique<platform::DesktopBrowser>();
  s.browser = o.browser.get();

  if (c.headless) {
    o.alert = std::make_unique<DeferredAlert>(DismissingAnswerer(log));
    o.audio = std::make_unique<platform::RecordingAudioOut>();
  } else {
    // The lambda holds its own copy of the log, so it does not depend on the local reference after
    // Open returns.
    o.alert = std::make_unique<DeferredAlert>(
        [log](const platform::AlertRequest& request) { return AskWithMessageBox(request, log); });
    o.audio = std::make_unique<SdlAudioOut>(SoundFolder(o.resources.get()), log);
  }
  s.alert = o.alert.get();
  s.audio = o.audio.get();

  o.mobileKit = std::make_unique<platform::LocalMobileKit>();
  s.mobileKit = o.mobileKit.get();
  o.analytics = std::make_unique<platform::LocalAnalytics>(c.dataFolder);
  s.analytics = o.analytics.get();
  o.messaging = std::make_unique<platform::LocalMessaging>(c.dataFolder);
  s.messaging = o.messaging.get();
  o.chat = std::make_unique<platform::LocalChatClient>();
  s.chat = o.chat.get();
  return made;
}

platform::SqliteKeyValueStore& AppServices::store() { return *owned_->store; }

// Null in a window. The headless loop uses it unchecked, relying on OpenClock having set it, and
// moves it on after each frame.
platform::ManualClock* AppServices::manualClock() { return owned_->manualClock; }

// Null in a headless run, which is how the caller knows not to install the sandbox's panels.
platform::SandboxAdsKit* AppServices::sandboxAds() { return owned_->sandboxAds; }

platform::LocalMobileKit& AppServices::localMobileKit() { return *owned_->mobileKit; }

// Call once after each game tick, with the time since the last call; headless callers set the
// manual clock first. A negative elapsed counts as zero, so -500 microseconds does not run the
// ads' watch time backwards.
void AppServices::AfterFrame(engine::Micros elapsed) {
  if (platform::SandboxAdsKit* sandbox = owned_->sandboxAds) {
    sandbox->Tick(std::chrono::microseconds(std::max<engine::Micros>(elapsed, 0)));
  }
  if (platform::ScriptedAdsKit* scripted = owned_->scriptedAds) {
    // No one is there to pay: every purchase fails at the next frame (one started by a
    // failure's handler waits for the frame after).
    for (std::size_t open = scripted->openPurchaseCount(); open > 0; --open) {
      (void)scripted->FailPurchase(kNoStoreHeadless);
    }
  }
  // Comes last, after the kits have run their handlers for this frame.
  owned_->alert->Deliver();
}

bool AppServices::quitRequested() const { return owned_->application->quitRequested(); }

// Polls on the calling thread until nothing is pending or the limit passes, then returns how many
// calls are still open, 0 meaning all were answered. The count is read again each round, so a call
// started by an answer is waited for too, under the same deadline. A limit of zero returns the
// count without polling.
std::size_t AppServices::DrainOnline(std::chrono::milliseconds limit) {
  platform::HttpClient& http = *owned_->http;
  // The steady clock keeps the wait right even if the system time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (http.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    http.Poll();
    // Keeps the wait from using a full core; it can overrun the limit by about one such pause plus
    // a poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return http.PendingCount();
}

// Null in a headless run, when both addresses are configured, or when the server could not be
// found or started.
const platform::LocalServer* AppServices::localServer() const { return owned_->localServer.get(); }

}  // namespace app
