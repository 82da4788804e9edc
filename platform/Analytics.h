#pragma once

#include <string_view>

#include "base/Expected.h"

namespace platform {

// Usage analytics of the game's analytics service.
class Analytics {
 public:
  // The standard event name of a sign-in.
  static constexpr std::string_view kEventLogin = "login";

  virtual ~Analytics() = default;
  // Whether the service can run here; the error says what is missing.
  virtual base::Status CheckDependencies() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace platform
