#pragma once

#include <string>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// The text files that come with the game's build, loaded by name ("MainGameDam",
// "MuganTopCSV").
class TextResources {
 public:
  virtual ~TextResources() = default;

  // The whole text of the named resource; an error naming it when the build has none or it
  // cannot be read.
  virtual base::Expected<std::string> Load(std::string_view name) const = 0;
};

}  // namespace platform
