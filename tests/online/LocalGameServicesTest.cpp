/*
 * Checks the player's account and guest identity, which are kept as small text files in a folder.
 * A test builds LocalGameServices on a folder, calls Initialize and then looks at both the object
 * and the disk: the file's text, its permissions and what else lies beside it. A second object on
 * the same folder plays the part of a later start. Guests go through LoadOrCreateGuest, which
 * returns its error, while Initialize leaves one in lastError. The last tests take the field
 * format and the secret ids on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AccountFile.h"
#include "platform/LocalGameServices.h"
#include "tests/online/Folder.h"

namespace platform {
namespace {

using online::testing::Folder;
using online::testing::ReadText;
using online::testing::WriteText;

// The mask drops the file type bits that st_mode also carries, so the result compares directly
// with a mode such as 0600.
mode_t Permissions(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST(LocalGameServices, TheFirstStartCreatesAPrivateAccountThatLaterStartsSignInWith) {
  Folder folder;
  LocalGameServices first(folder.Path());
  EXPECT_FALSE(first.IsSignedIn());
  EXPECT_EQ(first.PlayerId(), "");
  first.Initialize();
  ASSERT_TRUE(first.IsSignedIn()) << first.lastError();
  const std::string id = first.PlayerId();
  // An id is written in hex and each character carries 4 bits, so 32 characters are the fewest
  // that pass.
  EXPECT_GE(id.size() * 4, 128u) << "at least 128 bits";
  EXPECT_TRUE(IsSecretId(id));
  EXPECT_TRUE(IsDisplayName(first.PlayerName()));
  const auto file = folder / LocalGameServices::kAccountFileName;
  EXPECT_EQ(Permissions(file), 0600u);
  const std::string written = ReadText(file);

  LocalGameServices later(folder.Path());
  later.Initialize();
  ASSERT_TRUE(later.IsSignedIn());
  EXPECT_EQ(later.PlayerId(), id);
  EXPECT_EQ(later.PlayerName(), first.PlayerName());
  EXPECT_EQ(ReadText(file), written) << "signing in rewrites nothing";
  // Listing the whole folder catches anything left over from writing the account, such as a
  // temporary file.
  std::vector<std::string> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    leftovers.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(leftovers, std::vector<std::string>{LocalGameServices::kAccountFileName});
}

TEST(LocalGameServices, TwoFoldersGetTwoDifferentAccounts) {
  Folder one;
  Folder two;
  LocalGameServices a(one.Path());
  LocalGameServices b(two.Path());
  a.Initialize();
  b.Initialize();
  ASSERT_TRUE(a.IsSignedIn());
  ASSERT_TRUE(b.IsSignedIn());
  EXPECT_NE(a.PlayerId(), b.PlayerId());
}

TEST(LocalGameServices, ADamagedAccountFileIsReportedAndLeftAsItIs) {
  // The error is a fragment looked up inside lastError, so the text around it may change freely.
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // A well-formed id, so the rows that use it fail only for the reason they name.
  const std::string id(64, 'b');
  // The control character row splits its literal because a hex escape takes in the hex digits
  // after it: unsplit, it would read as \x01b. The last row is an ordinary comment line of 5003
  // bytes, so its size is the only thing wrong.
  const std::vector<Case> cases = {
      {"not key=value", "garbage\n", "is damaged: line 1 is not key=value"},
      {"short id", "id=abc\nname=x\n", "no valid account id"},
      {"no name", "id=" + id + "\n", "no valid display name"},
      {"bad utf-8 name", "id=" + id + "\nname=\xff\xfe\n", "no valid display name"},
      {"repeated field", "id=" + id + "\nid=" + id + "\nname=x\n", "repeats the field id"},
      {"control character",
       "id=" + id +
           "\nname=a\x01"
           "b\n",
       "control character"},
      {"too large", "# " + std::string(5000, 'x') + "\n", "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const auto file = folder / LocalGameServices::kAccountFileName;
    WriteText(file, c.text);
    LocalGameServices kit(folder.Path());
    kit.Initialize();
    // Initialized and signed in are separate states: a damaged file ends the start-up without an
    // account.
    EXPECT_TRUE(kit.IsInitialized());
    EXPECT_FALSE(kit.IsSignedIn());
    EXPECT_EQ(kit.PlayerId(), "");
    EXPECT_NE(kit.lastError().find(c.error), std::string::npos) << kit.lastError();
    EXPECT_EQ(ReadText(file), c.text) << "nothing is overwritten";
  }
}

TEST(LocalGameServices, RefusesALinkOrAFolderInPlaceOfTheAccountFile) {
  Folder folder;
  Folder elsewhere;
  const auto target = elsewhere / "planted";
  // The target holds a well-formed account, so the link itself is the only reason to refuse it.
  WriteText(target, "id=" + std::string(64, 'c') + "\nname=planted\n");
  ASSERT_EQ(::symlink(target.c_str(), (folder / LocalGameServices::kAccountFileName).c_str()), 0);
  LocalGameServices linked(folder.Path());
  linked.Initialize();
  EXPECT_FALSE(linked.IsSignedIn());
  EXPECT_NE(linked.lastError().find("symbolic link"), std::string::npos);

  Folder other;
  std::filesystem::create_directory(other / LocalGameServices::kAccountFileName);
  LocalGameServices folderInstead(other.Path());
  folderInstead.Initialize();
  EXPECT_FALSE(folderInstead.IsSignedIn());
  EXPECT_NE(folderInstead.lastError().find("not a regular file"), std::string::npos);
}

TEST(LocalGameServices, AnAccountFileOthersCanReadIsMadePrivate) {
  Folder folder;
  const auto file = folder / LocalGameServices::kAccountFileName;
  WriteText(file, "id=" + std::string(64, 'd') + "\nname=맷집왕\n");
  // Sets the mode explicitly, so the starting point does not depend on the umask. Initialize then
  // tightens the file and still signs in, where a link or a folder is refused.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  LocalGameServices kit(folder.Path());
  kit.Initialize();
  ASSERT_TRUE(kit.IsSignedIn());
  EXPECT_EQ(kit.PlayerName(), "맷집왕");
  EXPECT_EQ(Permissions(file), 0600u);
}

TEST(LocalGameServices, AnUnwritableFolderLeavesThePlayerSignedOut) {
  LocalGameServices kit("/nonexistent-tugra-folder/deeper");
  kit.Initialize();
  EXPECT_FALSE(kit.IsSignedIn());
  EXPECT_NE(kit.lastError().find("cannot create"), std::string::npos) << kit.lastError();
}

TEST(LocalGameServices, TheGuestIsMadeOnceAndKeepsItsFirstNumber) {
  Folder folder;
  LocalGameServices first(folder.Path());
  auto made = first.LoadOrCreateGuest(4321);
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(IsSecretId(made->id));
  EXPECT_EQ(made->number, 4321);
  EXPECT_EQ(Permissions(folder / LocalGameServices::kGuestFileName), 0600u);

  LocalGameServices later(folder.Path());
  // The guest file already exists, so 99 is ignored and the stored number comes back.
  auto again = later.LoadOrCreateGuest(99);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, made->id);
  EXPECT_EQ(again->number, 4321);

  Folder otherFolder;
  LocalGameServices other(otherFolder.Path());
  auto third = other.LoadOrCreateGuest(4321);
  ASSERT_TRUE(third);
  EXPECT_NE(third->id, made->id) << "the same number never means the same guest";

  // This folder already has a valid guest, yet the call fails: a negative number is refused even
  // when a stored guest could have been returned.
  EXPECT_FALSE(first.LoadOrCreateGuest(-1));
}

TEST(LocalGameServices, ADamagedGuestFileIsAnError) {
  // In turn: a number that is not numeric, a missing number, and an id too short to be a secret
  // one.
  for (const std::string& text :
       {std::string("id=") + std::string(64, 'e') + "\nnumber=x\n",
        std::string("id=") + std::string(64, 'e') + "\n", std::string("id=u-12\nnumber=12\n")}) {
    Folder folder;
    WriteText(folder / LocalGameServices::kGuestFileName, text);
    LocalGameServices kit(folder.Path());
    auto guest = kit.LoadOrCreateGuest(5);
    EXPECT_FALSE(guest) << text;
    // The damaged file is kept, not replaced by a fresh guest, which would silently change who the
    // player is.
    EXPECT_EQ(ReadText(folder / LocalGameServices::kGuestFileName), text);
  }
}

TEST(LocalGameServices, TheLeaderboardNeedsTheAppsWindow) {
  Folder folder;
  LocalGameServices kit(folder.Path());
  EXPECT_FALSE(kit.ShowLeaderboard());
  int shown = 0;
  // The window is supplied as a callback. While it is unset the call returns false; once set, it
  // runs before ShowLeaderboard returns.
  kit.onShowLeaderboard = [&shown] { ++shown; };
  EXPECT_TRUE(kit.ShowLeaderboard());
  EXPECT_EQ(shown, 1);
}

TEST(AccountFields, FormatAndParseAgreeAndRefuseWhatCannotBeKept) {
  const AccountFields fields{{"id", std::string(64, 'f')}, {"name", "투그라0001"}};
  auto text = FormatAccountFields(fields, "a comment");
  ASSERT_TRUE(text);
  auto parsed = ParseAccountFields(*text);
  ASSERT_TRUE(parsed);
  // The comment passed to the formatter is absent from the parsed fields, or they would not equal
  // the originals.
  EXPECT_EQ(*parsed, fields);
  // Windows line ends, an empty line and a comment are all accepted. The carriage return must not
  // stay in the value, or name would be "x\r".
  auto crlf = ParseAccountFields("id=abc\r\n\r\n# note\r\nname=x\r\n");
  ASSERT_TRUE(crlf);
  EXPECT_EQ(crlf->at("name"), "x");

  EXPECT_FALSE(FormatAccountFields({{"Name", "x"}}, ""));
  // A line break in a value would spill into a second line, "lines", which is not key=value and
  // could not be read back.
  EXPECT_FALSE(FormatAccountFields({{"name", "two\nlines"}}, ""));
  EXPECT_FALSE(ParseAccountFields("=value\n"));
  EXPECT_FALSE(ParseAccountFields("ID=value\n"));
}

TEST(SecretId, NewIdsAreLongAndDistinct) {
  std::vector<std::string> ids;
  // Comparing each new id with the earlier ones covers all 28 pairs of the eight.
  for (int i = 0; i < 8; ++i) {
    auto id = NewSecretId();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 2 * kSecretIdBytes);
    EXPECT_TRUE(IsSecretId(*id));
    for (const auto& earlier : ids) EXPECT_NE(*id, earlier);
    ids.push_back(*id);
  }
}

}  // namespace
}  // namespace platform
