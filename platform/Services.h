#pragma once

#include <filesystem>

namespace platform {

class KeyValueStore;
class Clock;
class AdsKit;
class TextResources;
class HttpClient;
class GameServices;
class Application;
class AudioOut;
class Browser;
class NativeAlert;
class MobileKit;
class Analytics;
class Messaging;
class ChatClient;
class AccountClient;
class GameServiceClient;
struct StorePageSettings;
struct LinkSettings;

// The outside world as one game sees it. The app (or a test) owns the implementations and
// hands the game this set of non-owning references; a member that is null is a service
// this build runs without.
struct Services {
  KeyValueStore* store = nullptr;
  Clock* clock = nullptr;
  AdsKit* ads = nullptr;                         // rewarded ads, purchases, review prompt
  TextResources* resources = nullptr;            // the tables that come with the build
  HttpClient* http = nullptr;                    // web pages (the store page's version)
  GameServices* gameServices = nullptr;          // sign-in, player id and name
  Application* application = nullptr;            // the running version, quitting
  const StorePageSettings* storePage = nullptr;  // null: the default store page
  AudioOut* audio = nullptr;                     // music, effects and voice
  Browser* browser = nullptr;                    // store, help and mail links
  NativeAlert* alert = nullptr;                  // the system's two-button dialog
  const LinkSettings* links = nullptr;           // null: the built-in placeholder links
  MobileKit* mobileKit = nullptr;                // the ads kit's runtime: consent, banner
  Analytics* analytics = nullptr;
  Messaging* messaging = nullptr;  // push messages
  ChatClient* chat = nullptr;
  // The online services over http: the account service and the game service (the game
  // polls `http` for their answers).
  AccountClient* account = nullptr;
  GameServiceClient* gameService = nullptr;
  // The game's pictures and the lists that name them (items.csv); empty: the art folder of
  // the data folder the game finds for itself.
  std::filesystem::path artFolder;
};

}  // namespace platform
