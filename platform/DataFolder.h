#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/Expected.h"

namespace platform {

// Looks up one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The real process environment.
std::optional<std::string> SystemEnvironment(const std::string& name);

// The player's data folder: $TUGRA_DATA_DIR when set, else $XDG_DATA_HOME/tugra, else
// ~/.local/share/tugra.
class DataFolder {
 public:
  static constexpr const char* kSaveFileName = "save.db";

  // Where the folder is; touches nothing on disk.
  static base::Expected<DataFolder> Locate(
      const EnvironmentLookup& environment = SystemEnvironment);
  // Locates the folder and creates it (readable by the player only) when it is missing.
  static base::Expected<DataFolder> Prepare(
      const EnvironmentLookup& environment = SystemEnvironment);

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path SaveFile() const { return path_ / kSaveFileName; }

 private:
  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
};

}  // namespace platform
