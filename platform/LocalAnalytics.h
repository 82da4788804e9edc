#pragma once

#include <filesystem>

#include "platform/Analytics.h"
#include "platform/LocalLogFile.h"

namespace platform {

// Analytics that stay on the machine: each event becomes a line of a log file in the data
// folder (a write failure is kept for CheckDependencies and otherwise dropped: analytics
// never stop the game).
class LocalAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.log";

  explicit LocalAnalytics(const std::filesystem::path& dataFolder) : log_(dataFolder / kFileName) {}

  base::Status CheckDependencies() override { return log_.CheckWritable(); }
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(std::string_view name) override;

  bool collectionEnabled() const { return enabled_; }
  const std::filesystem::path& path() const { return log_.path(); }

 private:
  LocalLogFile log_;
  bool enabled_ = false;
};

}  // namespace platform
