/*
 * Appends time-stamped records to a size-limited log file. Append builds the whole line first,
 * because its length decides whether the file is rotated before the write. The file is opened and
 * closed within each call, so no handle is held between records.
 */
#include "platform/LocalLogFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Clock.h"
#include "platform/PrintableText.h"

namespace platform {
namespace {

base::Error CannotWrite(const std::filesystem::path& path, int error) {
  return base::Error{"cannot write " + path.string() + ": " + std::strerror(error)};
}

}  // namespace

LocalLogFile::LocalLogFile(std::filesystem::path path, Clock clock, std::uintmax_t maxBytes)
    : path_(std::move(path)),
      clock_(clock ? std::move(clock) : Clock(UnixSecondsNow)),
      maxBytes_(maxBytes) {}

std::filesystem::path LocalLogFile::previousPath() const {
  std::filesystem::path previous = path_;
  previous += ".1";
  return previous;
}

base::Status LocalLogFile::CheckWritable() const {
  // A stream need not set errno, so it is cleared first to keep an older error out of the message;
  // EIO stands in when none is set.
  errno = 0;
  std::ofstream out(path_, std::ios::app);
  if (!out) return CannotWrite(path_, errno ? errno : EIO);
  return base::Ok();
}

base::Status LocalLogFile::Append(std::string_view text) const {
  std::string oneLine(text);
  for (char& ch : oneLine) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) ch = ' ';
  }
  const std::string line =
      FormatUtc(clock_(), "%Y-%m-%dT%H:%M:%SZ ") + Printable(oneLine, kMaxRecordBytes) + "\n";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path_, ec);
  // With the default limit of 524288, a file of 524200 bytes is rotated before a 100-byte line. An
  // empty file is not, so an oversized record is still written.
  if (!ec && size > 0 && size + line.size() > maxBytes_) {
    // Another game on the same folder may rotate at the same moment; either way the log
    // stays bounded and the newest records are in the file.
    std::filesystem::rename(path_, previousPath(), ec);
  }
  errno = 0;
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) return CannotWrite(path_, errno ? errno : EIO);
  out << line;
  // Brings out a failure of the buffered write before the check below.
  out.flush();
  if (!out) return CannotWrite(path_, errno ? errno : EIO);
  return base::Ok();
}

}  // namespace platform
