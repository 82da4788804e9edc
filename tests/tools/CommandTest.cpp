/*
 * Checks how the words of a command line become a Command, and what is said about those that do
 * not fit. The first two tests call the parser directly, one for accepted lines and the other for
 * refusals with their reasons. The last runs the tool itself to see that a refusal reaches the
 * exit status and the error output.
 */
#include "tools/tugra-save/Command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/ToolTestSupport.h"

namespace tugra_save {
namespace {

// Taking a vector lets the tests write the words as a braced list. The views point to string
// literals, which stay valid after the vector is gone.
base::Expected<Command> Parse(std::vector<std::string_view> args) { return ParseCommand(args); }

TEST(Command, ReadsEachVerbWithItsOperands) {
  auto keys = Parse({"keys", "/saves/a"});
  ASSERT_TRUE(keys) << keys.error().message;
  EXPECT_EQ(keys->verb, Verb::Keys);
  EXPECT_EQ(keys->folder, "/saves/a");

  auto encode = Parse({"encode", "QuestEntry3", "--version", "12", "--any-count"});
  ASSERT_TRUE(encode) << encode.error().message;
  EXPECT_EQ(encode->verb, Verb::Encode);
  EXPECT_EQ(encode->kind, "QuestEntry3");
  EXPECT_EQ(encode->version, 12);
  EXPECT_TRUE(encode->anyCount);

  auto decode = Parse({"decode", "GPGSsavedPrefList"});
  ASSERT_TRUE(decode) << decode.error().message;
  EXPECT_EQ(decode->verb, Verb::Decode);
  // A version that was not given is kept apart from version 0, which is a valid value, as the last
  // case of this test shows.
  EXPECT_FALSE(decode->version.has_value());

  auto import = Parse({"import", "dir", "-"});
  ASSERT_TRUE(import) << import.error().message;
  EXPECT_EQ(import->verb, Verb::Import);
  EXPECT_EQ(import->folder, "dir");
  // A lone dash is taken as the file operand and not as an option.
  EXPECT_EQ(import->file, "-");

  auto restore = Parse({"restore", "dir", "2"});
  ASSERT_TRUE(restore) << restore.error().message;
  EXPECT_EQ(restore->verb, Verb::Restore);
  EXPECT_EQ(restore->folder, "dir");
  EXPECT_EQ(restore->backup, 2u);

  // The number may follow an equals sign as well as stand in the next word, as it does in the
  // first encode case.
  auto version = Parse({"encode", "WeaponEntry", "--version=0"});
  ASSERT_TRUE(version) << version.error().message;
  EXPECT_EQ(version->version, 0);
}

TEST(Command, RefusesWrongCommandLinesWithTheReason) {
  struct Case {
    std::vector<std::string_view> args;
    // Only a part of the full message, so a case can name the text that matters to it, such as the
    // rejected value.
    std::string message;
  };
  // The version cases cover a missing number, a negative one, one with trailing letters, and
  // 2147483648, which is one more than a signed 32-bit integer can hold. Record class names are
  // matched by case, and backups count from 1, so 0 is refused just like a word.
  const std::vector<Case> cases = {
      {{}, "no command given"},
      {{"show", "dir"}, "unknown command 'show'"},
      {{"keys"}, "usage: tugra-save keys DIR"},
      {{"export", "dir"}, "usage: tugra-save export DIR FILE"},
      {{"decode", "QuestEntry7"},
       "unknown record class 'QuestEntry7'; the classes are WeaponEntry"},
      {{"decode", "weaponentry"}, "unknown record class 'weaponentry'"},
      {{"encode", "WeaponEntry", "--version"}, "--version needs a number"},
      {{"encode", "WeaponEntry", "--version", "-1"}, "not '-1'"},
      {{"encode", "WeaponEntry", "--version", "2147483648"}, "not '2147483648'"},
      {{"encode", "WeaponEntry", "--version=7x"}, "not '7x'"},
      {{"decode", "WeaponEntry", "--any-count"}, "belong to encode only"},
      {{"import", "dir", "file", "--kept"}, "--kept belongs to export only"},
      {{"keys", "dir", "--force"}, "unknown option '--force'"},
      {{"backups"}, "usage: tugra-save backups DIR"},
      {{"restore", "dir"}, "usage: tugra-save restore DIR N"},
      {{"restore", "dir", "0"}, "not '0'"},
      {{"restore", "dir", "newest"}, "not 'newest'"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseCommand(c.args);
    ASSERT_FALSE(parsed) << c.message;
    EXPECT_NE(parsed.error().message.find(c.message), std::string::npos) << parsed.error().message;
  }
}

TEST(Command, AWrongCommandLineExitsWithTheUsageStatus) {
  const testing::Outcome wrong = testing::RunTool({"keys"});
  EXPECT_EQ(wrong.status, kExitUsage);
  // The usage text goes to the error output alone, so a program reading the tool's normal output
  // gets nothing it could mistake for a result.
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("usage: tugra-save keys DIR"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace tugra_save
