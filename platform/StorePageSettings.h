#pragma once

#include <string>

#include "base/Expected.h"
#include "platform/DataFolder.h"
#include "platform/Links.h"

namespace platform {

// The store page that the loading screen reads to see whether a newer version is out.
struct StorePageSettings {
  std::string url;
};

// Overrides the address; must be an http or https address.
inline constexpr const char* kStorePageEnvironment = "TUGRA_STORE_PAGE_URL";

// The address from the environment when set there, else the game's page in the store of
// the links (PLAYSTORE_LINK + BUNDLE_ID). A bad address in the environment is an error
// naming the variable; the caller keeps the default then.
base::Expected<StorePageSettings> LoadStorePageSettings(
    const LinkSettings& links, const EnvironmentLookup& environment = SystemEnvironment);

}  // namespace platform
