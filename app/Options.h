#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Expected.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> saveDir;  // default: the player's data folder
  std::optional<std::filesystem::path> script;
  std::optional<double> untilSeconds;  // unscaled game time
  bool dumpStore = false;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::uint32_t> seed;
  std::optional<std::filesystem::path> font;    // else $TUGRA_FONT, else NanumGothic
  std::optional<std::filesystem::path> artDir;  // else $TUGRA_ART_DIR, else the built-in one
  std::optional<std::int64_t> clockStart;       // headless: Unix seconds of the first frame
  bool help = false;
};

// The longest run a command line may ask for, and the most a play script may wait in all:
// about four months of game time.
inline constexpr double kMaxRunSeconds = 1e7;

// Reads the arguments after the program name. Every option may be given once.
base::Expected<Options> ParseOptions(std::span<const std::string_view> args);

std::string UsageText();

}  // namespace app
