/*
 * Sends each message to the logger of the game running on this thread, or straight to standard
 * error when there is none, in which case info lines are not filtered.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

#include "engine/Game.h"
#include "engine/GameContext.h"

namespace engine {

namespace {

void WriteCurrent(LogLevel level, std::string_view text) {
  if (Game* game = CurrentGame()) {
    game->log().Write(level, text);
  } else {
    WriteToStandardError(level, text);
  }
}

}  // namespace

void WriteToStandardError(LogLevel level, std::string_view text) {
  // A string_view need not end in a null, so the lengths are passed as precisions, which printf
  // takes as int.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
               LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

Logger::Logger() : sink_(WriteToStandardError) {}

// Calling an empty std::function throws, so sink_ is kept non-empty and Write can call it
// unchecked.
void Logger::SetSink(Sink sink) { sink_ = sink ? std::move(sink) : Sink(WriteToStandardError); }

void Logger::Write(LogLevel level, std::string_view text) const {
  if (enabled_ || level != LogLevel::Info) sink_(level, text);
}

void Log(std::string_view text) { WriteCurrent(LogLevel::Info, text); }
void LogWarning(std::string_view text) { WriteCurrent(LogLevel::Warning, text); }
void LogError(std::string_view text) { WriteCurrent(LogLevel::Error, text); }

}  // namespace engine
