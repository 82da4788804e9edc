/*
 * Finds the folder that holds the game's text tables and reads single tables from it. Locate
 * settles the folder once, from an override, the surroundings of the executable or the source
 * tree, and remembers the places it tried for its error message. Load then maps a plain name to a
 * file in that folder, checks the size and returns the text.
 */
#include "platform/FolderTextResources.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// The order matters: when both files exist, Load returns the .csv.
constexpr std::array<std::string_view, 2> kExtensions = {".csv", ".txt"};
constexpr std::size_t kMaxNameLength = 64;
// Levels above the executable's folder searched for "data": bin/, build-x/app/ and the like.
constexpr int kLevelsUp = 3;

// Neither '.' nor '/' is accepted, so "../x" fails here before a path is built from it.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool HoldsMarker(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::string_view extension : kExtensions) {
    const std::filesystem::path file =
        folder / (std::string(FolderTextResources::kMarkerResource) + std::string(extension));
    // The error_code overload does not throw; a file that cannot be examined counts as absent.
    if (std::filesystem::is_regular_file(file, ec)) return true;
  }
  return false;
}

// The source tree's data folder, from where this file was compiled.
std::optional<std::filesystem::path> SourceTreeData() {
  // __FILE__ may be relative, depending on how the compiler was called, and would then depend on
  // the working directory. An absolute /src/platform/FolderTextResources.cpp gives /src/data.
  const std::filesystem::path self(__FILE__);
  if (!self.is_absolute()) return std::nullopt;
  return self.parent_path().parent_path() / "data";
}

}  // namespace

std::filesystem::path FolderTextResources::CurrentExecutable() {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

base::Expected<FolderTextResources> FolderTextResources::Locate(
    const EnvironmentLookup& environment, const std::filesystem::path& executable) {
  // An explicit setting is final: a wrong folder is an error, with no fall back to the search, and
  // the marker resource is not required in it.
  if (std::optional<std::string> own = environment("TUGRA_GAME_DATA"); own && !own->empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*own, ec)) {
      return base::Error{"TUGRA_GAME_DATA '" + *own + "' is not a folder"};
    }
    return FolderTextResources(std::filesystem::path(*own).lexically_normal());
  }

  std::vector<std::filesystem::path> tried;
  if (!executable.empty()) {
    std::filesystem::path dir = executable.parent_path();
    // For /g/build/app/game this tries /g/build/app/data, /g/build/data, /g/data and /data, with
    // up running from 0 to 3.
    for (int up = 0; up <= kLevelsUp && !dir.empty(); ++up) {
      tried.push_back(dir / "data");
      if (HoldsMarker(tried.back())) return FolderTextResources(tried.back().lexically_normal());
      // The root is its own parent; without this stop /data would be tried again.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  if (std::optional<std::filesystem::path> source = SourceTreeData()) {
    tried.push_back(*source);
    if (HoldsMarker(*source)) return FolderTextResources(source->lexically_normal());
  }

  std::string message = "cannot find the game's data folder (set TUGRA_GAME_DATA); looked for " +
                        std::string(kMarkerResource) + ".csv in";
  if (tried.empty()) message += " nothing";
  for (const auto& path : tried) message += " " + path.string();
  return base::Error{message};
}

base::Expected<std::string> FolderTextResources::Load(std::string_view name) const {
  const std::string quoted = "text resource \"" + std::string(name) + "\"";
  if (!IsPlainName(name)) {
    return base::Error{quoted + ": not a resource name (letters, digits, '_' and '-' only)"};
  }
  for (std::string_view extension : kExtensions) {
    const std::filesystem::path file = folder_ / (std::string(name) + std::string(extension));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return base::Error{quoted + ": cannot read " + file.string() + ": " + ec.message()};
    // Checked before any byte is read. The limit is 16 * 2^20 = 16777216 bytes, and a file of
    // exactly that size is still accepted.
    if (size > kMaxResourceBytes) {
      return base::Error{quoted + ": " + file.string() + " has " + std::to_string(size) +
                         " bytes, more than the limit " + std::to_string(kMaxResourceBytes)};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) return base::Error{quoted + ": cannot read " + file.string()};
    // The file can change between the size check and the read, so the text actually read is
    // measured too.
    if (text.size() > kMaxResourceBytes) {
      return base::Error{quoted + ": " + file.string() + " grew beyond the limit while read"};
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(text).starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
  }
  return base::Error{quoted + ": no " + std::string(name) + ".csv or " + std::string(name) +
                     ".txt in " + folder_.string()};
}

}  // namespace platform
