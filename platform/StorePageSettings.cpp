/*
 * Picks the store page address: a value from the environment lookup wins, and without one the
 * address is joined from the links.
 */
#include "platform/StorePageSettings.h"

#include "platform/HttpClient.h"

namespace platform {

base::Expected<StorePageSettings> LoadStorePageSettings(const LinkSettings& links,
                                                        const EnvironmentLookup& environment) {
  // Calling an empty std::function would throw, so without a lookup the links decide.
  if (environment) {
    if (std::optional<std::string> value = environment(kStorePageEnvironment)) {
      if (!IsFetchableAddress(*value)) {
        return base::Error{std::string("environment ") + kStorePageEnvironment +
                           ": not an http or https address"};
      }
      return StorePageSettings{*value};
    }
  }
  return StorePageSettings{links.PLAYSTORE_LINK + links.BUNDLE_ID};
}

}  // namespace platform
