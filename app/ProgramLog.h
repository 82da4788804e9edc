#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/AppServices.h"
#include "engine/Log.h"
#include "platform/LocalLogFile.h"

namespace app {

// Where every report of a run goes, the game's own and the program's: standard error, and
// for warnings and errors also the bounded log "tugra.log" in the save folder, in every
// build. The file's stamps come from the machine's clock, or in a headless run from its
// virtual clock, so that a repeated headless run writes the same log.
class ProgramLog {
 public:
  static constexpr const char* kFileName = "tugra.log";

  ProgramLog();
  ProgramLog(const ProgramLog&) = delete;
  ProgramLog& operator=(const ProgramLog&) = delete;

  // From now on warnings and errors also go to the log file in `folder`; with `virtualClock`
  // its stamps are SetVirtualNow's.
  void UseFolder(const std::filesystem::path& folder, bool virtualClock);
  void SetVirtualNow(std::int64_t unixSeconds) { virtualNow_ = unixSeconds; }

  void Write(engine::LogLevel level, std::string_view text) const;
  // A failure that ends the run: "tugra: text" on standard error, an error in the file.
  void Fail(std::string_view text) const;

  // For the game's logger and the program's own reports.
  engine::Logger::Sink sink() const;
  // For the services, whose reports are warnings.
  AppServices::Log warnings() const;
  const engine::Logger& logger() const { return logger_; }

 private:
  void ToFile(engine::LogLevel level, std::string_view text) const;

  std::optional<platform::LocalLogFile> file_;
  std::atomic<std::int64_t> virtualNow_ = 0;
  mutable bool fileFailed_ = false;
  engine::Logger logger_;
};

}  // namespace app
