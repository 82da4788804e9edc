#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// The diagnostic output of one game: the one way game code reports a problem. Release
// builds switch the info lines off; warnings and errors always reach the sink, which by
// default is standard error (the program adds its log file). Tests swap the sink to capture
// what was written.
class Logger {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  Logger();

  // Off: info lines are dropped, warnings and errors still go out.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  // An empty sink restores the default (standard error).
  void SetSink(Sink sink);

  void Write(LogLevel level, std::string_view text) const;
  void Info(std::string_view text) const { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) const { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) const { Write(LogLevel::Error, text); }

 private:
  bool enabled_ = true;
  Sink sink_;
};

// One line on standard error, as the default sink writes it: "[warning] text".
void WriteToStandardError(LogLevel level, std::string_view text);

// Writes to the logger of the game whose code is running; outside any game it goes to
// standard error, so a message is never lost silently.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace engine
