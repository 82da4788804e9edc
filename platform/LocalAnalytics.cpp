#include "platform/LocalAnalytics.h"

#include <string>

namespace platform {

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  enabled_ = enabled;
  (void)log_.Append(enabled ? "collection enabled" : "collection disabled");
}

void LocalAnalytics::LogEvent(std::string_view name) {
  // Like the real service: nothing is collected until the game enables it.
  if (!enabled_) return;
  (void)log_.Append("event " + std::string(name));
}

}  // namespace platform
