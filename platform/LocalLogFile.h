#pragma once

#include <filesystem>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// A text log in the player's data folder, one line per record: a UTC time stamp, then the
// text. Control characters in the text are written as spaces so a record stays one line.
class LocalLogFile {
 public:
  explicit LocalLogFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  // Opens the file for appending (creating it) and closes it again; an error names the file.
  base::Status CheckWritable() const;
  base::Status Append(std::string_view text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace platform
