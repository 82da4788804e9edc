#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/DataFolder.h"
#include "platform/TextResources.h"

namespace platform {

// The game's text resources as files of its data folder: "MainGameDam" is MainGameDam.csv
// (or MainGameDam.txt) in that folder.
class FolderTextResources final : public TextResources {
 public:
  // A data folder is one that holds this resource.
  static constexpr std::string_view kMarkerResource = "MainGameDam";
  // Larger files are refused rather than read into memory: no table of the game is near it.
  static constexpr std::size_t kMaxResourceBytes = 16u << 20;

  explicit FolderTextResources(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The folder named by $TUGRA_GAME_DATA when set (which must then exist); else the first
  // "data" folder holding the marker resource beside the executable or up to three levels
  // above it (an installed game, a build tree); else the data folder of the source tree this
  // file was built from.
  static base::Expected<FolderTextResources> Locate(
      const EnvironmentLookup& environment = SystemEnvironment,
      const std::filesystem::path& executable = CurrentExecutable());

  // This program's own file, or an empty path when the system does not say.
  static std::filesystem::path CurrentExecutable();

  // Resource names are plain words (letters, digits, '_' and '-'), so a name can never
  // reach outside the folder. A UTF-8 byte-order mark at the start is dropped.
  base::Expected<std::string> Load(std::string_view name) const override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace platform
