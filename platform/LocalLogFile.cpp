#include "platform/LocalLogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace platform {
namespace {

base::Error CannotWrite(const std::filesystem::path& path, int error) {
  return base::Error{"cannot write " + path.string() + ": " + std::strerror(error)};
}

}  // namespace

base::Status LocalLogFile::CheckWritable() const {
  errno = 0;
  std::ofstream out(path_, std::ios::app);
  if (!out) return CannotWrite(path_, errno ? errno : EIO);
  return base::Ok();
}

base::Status LocalLogFile::Append(std::string_view text) const {
  std::string line;
  line.reserve(text.size() + 24);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  line.append(stamp, std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc));
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    line.push_back(c < 0x20 || c == 0x7F ? ' ' : ch);
  }
  line.push_back('\n');
  errno = 0;
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) return CannotWrite(path_, errno ? errno : EIO);
  out << line;
  out.flush();
  if (!out) return CannotWrite(path_, errno ? errno : EIO);
  return base::Ok();
}

}  // namespace platform
