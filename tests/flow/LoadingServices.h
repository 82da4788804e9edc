#pragma once

#include <string>

#include "platform/Application.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/ScriptedGameServices.h"
#include "platform/ScriptedHttpClient.h"
#include "platform/Services.h"
#include "platform/StorePageSettings.h"

namespace flow::testing {

inline constexpr const char* kStoreUrl = "https://store.example/apps/details?id=com.example.tugra";

// The store page as it names the version on offer.
inline std::string StorePage(const std::string& version) {
  return "<html><div class=\"hAyfc\"><span class=\"htlgb\"><div class=\"IQ1z0d\">"
         "<span class=\"htlgb\">" +
         version + "</span></div></span></div></html>";
}

// What the loading scene reaches out to, as test doubles: a store in memory, a store page
// that offers `offered` to a game running version 1.0.4, and game services that sign in.
struct LoadingServices {
  platform::MemoryKeyValueStore store;
  platform::ScriptedHttpClient http;
  platform::ScriptedGameServices kit;
  platform::BasicApplication app{platform::RuntimePlatform::Desktop, "1.0.4"};
  platform::StorePageSettings storePage{kStoreUrl};
  platform::Services services;

  explicit LoadingServices(const std::string& offered = "1.0.4") {
    http.Script(kStoreUrl, StorePage(offered));
    services.store = &store;
    services.http = &http;
    services.gameServices = &kit;
    services.application = &app;
    services.storePage = &storePage;
  }
};

}  // namespace flow::testing
