/*
 * Works out the player's data folder from the environment and, when asked, creates it. Locate
 * tries its sources in a fixed order and stops at the first that gives an answer, returning a
 * lexically normalised path; Prepare takes that path and makes whatever is missing from the root
 * downwards. Variables are read through a function the caller can replace, while the password
 * database is asked directly and only as the last resort.
 */
#include "platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// Empty counts as unset, as the XDG base-directory rules ask.
std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const char* name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<std::string> HomeFromPasswordFile() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no size, and the fixed size is used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both have to be tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] == '\0') {
    return std::nullopt;
  }
  // pw_dir points into buffer, which ends with this function, so the text is copied out.
  return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::string> SystemEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

base::Expected<DataFolder> DataFolder::Locate(const EnvironmentLookup& environment) {
  if (auto own = NonEmpty(environment, "TUGRA_DATA_DIR")) {
    std::error_code ec;
    // A relative value is resolved against the current working directory: "saves" with the program
    // started in /home/p becomes /home/p/saves.
    std::filesystem::path path = std::filesystem::absolute(*own, ec);
    if (ec)
      return base::Error{"TUGRA_DATA_DIR '" + *own + "' is not a usable path: " + ec.message()};
    return DataFolder(path.lexically_normal());
  }
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (auto xdg = NonEmpty(environment, "XDG_DATA_HOME"); xdg && xdg->front() == '/') {
    return DataFolder((std::filesystem::path(*xdg) / "tugra").lexically_normal());
  }
  std::optional<std::string> home = NonEmpty(environment, "HOME");
  // Replaces only an unset or empty HOME. A relative HOME is kept and ends in the error below.
  if (!home) home = HomeFromPasswordFile();
  if (!home || home->front() != '/') {
    return base::Error{
        "cannot find the data folder: HOME is not set to an absolute path (set TUGRA_DATA_DIR)"};
  }
  return DataFolder(
      (std::filesystem::path(*home) / ".local" / "share" / "tugra").lexically_normal());
}

base::Expected<DataFolder> DataFolder::Prepare(const EnvironmentLookup& environment) {
  auto located = Locate(environment);
  if (!located) return located;
  const std::filesystem::path& folder = located->Path();

  // Each missing folder on the way is made 0700: the save is the player's business only.
  // Folders that already exist keep their permissions.
  std::filesystem::path partial;
  // For /home/p/.local the parts are "/", "home", "p" and ".local", so every parent exists before
  // its child is made.
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    struct stat info {};
    // stat follows symbolic links, so a link to a folder passes as a folder.
    if (::stat(partial.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) {
        return base::Error{"data folder '" + folder.string() + "' cannot be made: '" +
                           partial.string() + "' is not a folder"};
      }
      continue;
    }
    if (errno != ENOENT) {
      return base::Error{"data folder '" + folder.string() + "' cannot be made: '" +
                         partial.string() + "': " + std::strerror(errno)};
    }
    if (::mkdir(partial.c_str(), 0700) == 0) {
      ::chmod(partial.c_str(), 0700);  // whatever the umask
    } else if (errno != EEXIST) {      // EEXIST: another process made it meanwhile, as good
      return base::Error{"data folder '" + folder.string() + "' cannot be made: '" +
                         partial.string() + "': " + std::strerror(errno)};
    }
  }
  return located;
}

}  // namespace platform
