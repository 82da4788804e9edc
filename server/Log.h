#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace server {

enum class LogLevel { Debug, Info, Warn, Error };

using LogValue = std::variant<std::string, std::int64_t, double, bool>;
using LogField = std::pair<std::string_view, LogValue>;

// One JSON object per line. Callers never pass tickets, custom ids, keys or passwords.
class Logger {
 public:
  Logger(std::ostream& out, LogLevel level) : out_(out), level_(level) {}

  // Whether a line of the level would be written: a hot path asks before building fields.
  bool enabled(LogLevel level) const { return level >= level_; }
  void write(LogLevel level, std::string_view message, std::initializer_list<LogField> fields);
  void debug(std::string_view m, std::initializer_list<LogField> f = {}) {
    write(LogLevel::Debug, m, f);
  }
  void info(std::string_view m, std::initializer_list<LogField> f = {}) {
    write(LogLevel::Info, m, f);
  }
  void warn(std::string_view m, std::initializer_list<LogField> f = {}) {
    write(LogLevel::Warn, m, f);
  }
  void error(std::string_view m, std::initializer_list<LogField> f = {}) {
    write(LogLevel::Error, m, f);
  }

 private:
  std::mutex mutex_;
  std::ostream& out_;
  LogLevel level_;
};

LogLevel parseLogLevel(std::string_view name);
// A JSON string literal of the text, quotes included.
std::string jsonQuote(std::string_view text);

}  // namespace server
