#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "engine/Components.h"

namespace app {

// One line of a play script. See app/README.md for the format.
struct ScriptCommand {
  enum class Kind { Wait, Click, Press, Release, Tap, Drag, Back, Screenshot };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0.0;        // Wait
  std::string target;          // Click, Press, Release: a scene object name or path
  engine::Vec2 point;          // Tap, Drag: a screen point
  engine::Vec2 to;             // Drag: where the pointer is lifted
  std::filesystem::path file;  // Screenshot
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// The longest single wait a script may ask for.
inline constexpr double kMaxWaitSeconds = 1e6;

// All or nothing: the first bad line is an error naming its number and quoting it (cut,
// without control characters). The waits of a script add up to at most the longest run
// (kMaxRunSeconds).
base::Expected<Script> ParseScript(std::string_view text);
base::Expected<Script> LoadScript(const std::filesystem::path& file);

std::string_view CommandName(ScriptCommand::Kind kind);

}  // namespace app
