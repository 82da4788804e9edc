/*
 * Checks how the game's data folder is chosen from environment variables and then created. The
 * variables come from a lookup function built out of a map, so the real environment of the test
 * process plays no part. Locate only works out the path, while Prepare also makes the folders on
 * disk, which is why its tests run inside a temporary folder and read permissions back.
 */
#include "platform/DataFolder.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using Variables = std::map<std::string, std::string>;

// The closure owns its copy of the map, so it stays valid after the argument is gone. A missing
// name gives nullopt while a variable set to "" gives an empty string, a difference the "is unset"
// cases depend on.
EnvironmentLookup Environment(Variables variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DataFolder, IsFoundFromTheEnvironment) {
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    const char* name;
    Variables variables;
    std::string folder;
  };
  // TUGRA_DATA_DIR is used as the folder itself, made absolute and normalised, while "tugra" is
  // appended below XDG_DATA_HOME and ".local/share/tugra" below HOME.
  const std::vector<Case> cases = {
      {"own variable first",
       {{"TUGRA_DATA_DIR", "/srv/t"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
       "/srv/t"},
      {"own variable, relative", {{"TUGRA_DATA_DIR", "saves/./a"}}, cwd + "/saves/a"},
      {"empty own variable is unset",
       {{"TUGRA_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}},
       "/x/tugra"},
      {"XDG data home", {{"XDG_DATA_HOME", "/home/p/data/"}, {"HOME", "/h"}}, "/home/p/data/tugra"},
      {"relative XDG is ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/h"}},
       "/h/.local/share/tugra"},
      {"empty XDG is unset", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/tugra"},
      {"home", {{"HOME", "/home/player"}}, "/home/player/.local/share/tugra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto folder = DataFolder::Locate(Environment(c.variables));
    ASSERT_TRUE(folder) << folder.error().message;
    EXPECT_EQ(folder->Path(), std::filesystem::path(c.folder));
    EXPECT_EQ(folder->SaveFile(), std::filesystem::path(c.folder) / "save.db");
  }
}

TEST(DataFolder, ARelativeHomeIsAnError) {
  auto folder = DataFolder::Locate(Environment({{"HOME", "relative/home"}}));
  ASSERT_FALSE(folder);
  // With no usable variable left, the message has to name the one the player can set.
  EXPECT_THAT(folder.error().message, HasSubstr("TUGRA_DATA_DIR"));
}

mode_t Permissions(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type bits of st_mode, leaving a value that compares directly with
  // 0700.
  return info.st_mode & 07777;
}

TEST(DataFolder, PrepareMakesMissingFoldersForThePlayerOnly) {
  testing::TempFolder temp;
  ::chmod(temp.Path().c_str(), 0755);
  // Both "share" and "tugra" are missing, so Prepare has to create two levels, each with mode
  // 0700.
  const auto target = temp / "share" / "tugra";
  auto folder = DataFolder::Prepare(Environment({{"XDG_DATA_HOME", (temp / "share").string()}}));
  ASSERT_TRUE(folder) << folder.error().message;
  EXPECT_EQ(folder->Path(), target);
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(Permissions(temp / "share"), 0700u);
  EXPECT_EQ(Permissions(target), 0700u);
  EXPECT_EQ(Permissions(temp.Path()), 0755u) << "an existing folder was changed";

  // Preparing again finds the folder as it is.
  ::chmod(target.c_str(), 0750);
  // 0750 differs from the 0700 given to new folders, so resetting the mode here would be noticed.
  ASSERT_TRUE(DataFolder::Prepare(Environment({{"TUGRA_DATA_DIR", target.string()}})));
  EXPECT_EQ(Permissions(target), 0750u);
}

TEST(DataFolder, PrepareReportsAFileInTheWay) {
  testing::TempFolder temp;
  testing::WriteBytes(temp / "tugra", "not a folder");
  // The plain file sits where a parent of the wanted folder should be, so "x" cannot be created
  // below it.
  auto folder =
      DataFolder::Prepare(Environment({{"TUGRA_DATA_DIR", (temp / "tugra" / "x").string()}}));
  ASSERT_FALSE(folder);
  EXPECT_THAT(folder.error().message, HasSubstr((temp / "tugra").string()));
  EXPECT_THAT(folder.error().message, HasSubstr("is not a folder"));
}

}  // namespace
}  // namespace platform
