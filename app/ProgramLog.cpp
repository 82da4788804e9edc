#include "app/ProgramLog.h"

#include <iostream>
#include <string>

#include "platform/PrintableText.h"

namespace app {
namespace {

// One report on standard error: long enough for any message, short enough to read.
constexpr std::size_t kMaxShownBytes = 4096;

}  // namespace

ProgramLog::ProgramLog() { logger_.SetSink(sink()); }

void ProgramLog::UseFolder(const std::filesystem::path& folder, bool virtualClock) {
  platform::LocalLogFile::Clock clock;
  if (virtualClock) clock = [this] { return virtualNow_.load(); };
  file_.emplace(folder / kFileName, std::move(clock));
  fileFailed_ = false;
}

void ProgramLog::ToFile(engine::LogLevel level, std::string_view text) const {
  if (!file_ || level == engine::LogLevel::Info) return;
  const std::string record =
      "[" + std::string(engine::LogLevelName(level)) + "] " + std::string(text);
  if (base::Status written = file_->Append(record); !written && !fileFailed_) {
    // Said once: a folder that takes no log must not double every later line.
    fileFailed_ = true;
    std::cerr << "tugra: the log file cannot be written (" << written.error().message
              << "); reports go to standard error only\n";
  }
}

void ProgramLog::Write(engine::LogLevel level, std::string_view text) const {
  // A report may quote a stored value or a script's name: never let it steer the terminal.
  engine::WriteToStandardError(level, platform::Printable(text, kMaxShownBytes));
  ToFile(level, text);
}

void ProgramLog::Fail(std::string_view text) const {
  std::cerr << "tugra: " << platform::Printable(text, kMaxShownBytes) << '\n';
  ToFile(engine::LogLevel::Error, text);
}

engine::Logger::Sink ProgramLog::sink() const {
  return [this](engine::LogLevel level, std::string_view text) { Write(level, text); };
}

AppServices::Log ProgramLog::warnings() const {
  return [this](std::string_view text) { Write(engine::LogLevel::Warning, text); };
}

}  // namespace app
