/*
 * Turns the command line into an admin command, the usage text or a serving run. Serving goes
 * settings, log, storage, optional bots, limiters, router, as later steps use what earlier ones
 * made. Bad settings end the process with 2; a failure of storage, bots or serving ends it with 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "server/Admin.h"
#include "server/HttpServer.h"
#include "server/Settings.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The word counts only as the first argument; after any other argument it goes to loadSettings()
  // like the rest.
  if (!args.empty() && args[0] == "admin") {
    return server::runAdminCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << "usage: tugra-server [--config FILE] [settings]\n"
                 "       tugra-server admin [settings] COMMAND ...\n"
                 "settings (also TUGRA_SERVER_NAME variables and NAME = VALUE lines):\n"
              << server::settingsHelp();
    return 0;
  }
  auto settings = server::loadSettings(args, server::processEnvironment());
  if (!settings) {
    std::cerr << "tugra-server: " << settings.error().message << "\n";
    return 2;
  }
  server::Logger log(std::cerr, server::parseLogLevel(settings->logLevel));
  const int workers = server::effectiveWorkers(*settings);
  auto storage = server::openStorage(settings->storage, workers);
  if (!storage) {
    log.error("cannot open storage", {{"error", storage.error().message}});
    return 1;
  }
  log.info("storage ready", {{"backend", (*storage)->backendName()}});
  if (settings->bots > 0) {
    auto added = server::ensureBots(**storage, settings->bots, settings->rankingTables,
                                    server::wallClockMillis());
    if (!added) {
      log.error("cannot create bots", {{"error", added.error().message}});
      return 1;
    }
    log.info("bots ready", {{"added", *added}});
  }
  server::RateLimiter players(settings->rateLimitPerSecond, settings->rateLimitBurst);
  // With 5 a second and a burst of 20 for players, addresses get 50 and 200.
  server::RateLimiter addresses(settings->rateLimitPerSecond * 10, settings->rateLimitBurst * 10);
  // Locals are destroyed in reverse order, so storage, settings, log and limiters must stay
  // declared above the router to outlive it.
  server::Router router(
      server::Services{**storage, *settings, log, players, addresses, server::wallClockMillis});
  auto served = server::serveHttp(*settings, router, log);
  if (!served) {
    log.error("cannot serve", {{"error", served.error().message}});
    return 1;
  }
  return 0;
}
