#include "shell/FirebaseInit.h"

#include <string>

#include "engine/Log.h"

namespace shell {

void FirebaseInit::Start() {
  if (base::Status ready = analytics_.CheckDependencies(); !ready) {
    engine::LogError("Could not resolve all Firebase dependencies: " + ready.error().message);
    return;
  }
  Login();
}

void FirebaseInit::Login() {
  analytics_.SetAnalyticsCollectionEnabled(true);
  analytics_.LogEvent(platform::Analytics::kEventLogin);
  // Subscribed so the service delivers; the game itself does nothing with either yet.
  messaging_.SubscribeTokenReceived([](std::string_view) {});
  messaging_.SubscribeMessageReceived([](const platform::Messaging::Message&) {});
}

}  // namespace shell
