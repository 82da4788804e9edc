#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// A text log in the player's data folder, one line per record: a UTC time stamp, then the
// text, with control characters written as spaces and a long text cut, so a record stays
// one readable line. The log is bounded: when it would grow past its limit it is renamed to
// "<file>.1" (replacing the older one) and a new file is started, so the two never hold more than
// about twice the limit.
class LocalLogFile {
 public:
  // Unix seconds for a record's stamp. Headless runs pass their virtual clock, so that a
  // repeated run writes the same log.
  using Clock = std::function<std::int64_t()>;

  static constexpr std::uintmax_t kDefaultMaxBytes = 512 * 1024;
  static constexpr std::size_t kMaxRecordBytes = 2048;

  // Without a clock the machine's own is used.
  explicit LocalLogFile(std::filesystem::path path, Clock clock = {},
                        std::uintmax_t maxBytes = kDefaultMaxBytes);

  const std::filesystem::path& path() const { return path_; }
  // Where the records before the last rotation are.
  std::filesystem::path previousPath() const;
  // Opens the file for appending (creating it) and closes it again; an error names the file.
  base::Status CheckWritable() const;
  base::Status Append(std::string_view text) const;

 private:
  std::filesystem::path path_;
  Clock clock_;
  std::uintmax_t maxBytes_;
};

}  // namespace platform
