/*
 * Tests how link settings are loaded, how text is escaped for links, which addresses may be
 * opened, and how the desktop browser starts its opener. Settings tests write a file into a
 * temporary folder and pass a made-up environment, so nothing depends on the machine's own
 * variables. Browser tests run a real script as the opener and read back what it wrote, which
 * shows the arguments as the child process received them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Browser.h"
#include "platform/DesktopBrowser.h"
#include "platform/Links.h"
#include "tests/platform/TempFolder.h"

namespace shelltest {
namespace {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::WriteBytes;

// The lambda holds its own copy of the map, so the lookup may outlive the argument. A missing name
// gives nullopt, whereas a name with an empty value still counts as set.
platform::EnvironmentLookup Env(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(LinkSettings, DefaultsWithoutFileOrEnvironment) {
  TempFolder folder;
  auto settings = platform::LoadLinkSettings(folder.Path(), Env({}));
  ASSERT_TRUE(settings) << settings.error().message;
  EXPECT_EQ(settings->SUPPORT_EMAIL, platform::LinkSettings{}.SUPPORT_EMAIL);
  EXPECT_EQ(settings->HELP_LINK, platform::LinkSettings{}.HELP_LINK);
}

// HELP_LINK stands in both places and the environment wins; DOCUMENT_A stands in neither and keeps
// its default. The file also mixes a comment, a blank line, spaces around the equals sign, a CRLF
// ending and a value with a space inside.
TEST(LinkSettings, FileThenEnvironmentOverrideTheDefaults) {
  TempFolder folder;
  WriteBytes(folder / platform::kLinkSettingsFileName,
             "# release links\n"
             "\n"
             "SUPPORT_EMAIL = help@tugra.example\n"
             "HELP_LINK=https://tugra.example/help\r\n"
             "BUNDLE_ID = kr.tugra.game\n"
             "APP_NAME = 투그라 정식판\n");
  // A variable is named by the prefix TUGRA_ and then the field's name in its exact case, as
  // DebugNickname shows.
  auto settings = platform::LoadLinkSettings(
      folder.Path(),
      Env({{"TUGRA_HELP_LINK", "https://env.example/help"}, {"TUGRA_DebugNickname", "tester"}}));
  ASSERT_TRUE(settings) << settings.error().message;
  EXPECT_EQ(settings->SUPPORT_EMAIL, "help@tugra.example");
  EXPECT_EQ(settings->HELP_LINK, "https://env.example/help");
  EXPECT_EQ(settings->BUNDLE_ID, "kr.tugra.game");
  EXPECT_EQ(settings->APP_NAME, "투그라 정식판");
  EXPECT_EQ(settings->DebugNickname, "tester");
  EXPECT_EQ(settings->DOCUMENT_A, platform::LinkSettings{}.DOCUMENT_A);
}

TEST(LinkSettings, BadFileLinesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases{
      {"HELP_LINK = https://ok.example\nnonsense\n", "line 2: expected KEY = value"},
      {"COLOUR = red\n", "line 1: unknown setting \"COLOUR\""},
      {"HELP_LINK = javascript:alert(1)\n", "line 1: HELP_LINK: must be an http or https"},
      {"DOCUMENT_A = file:///etc/passwd\n", "DOCUMENT_A: must be an http or https"},
      {"BUNDLE_ID = com.x/../../y\n", "BUNDLE_ID: an id may only use"},
      {"FACEBOOK_ID = a&b=c\n", "FACEBOOK_ID: an id may only use"},
      {"SUPPORT_EMAIL = a@b.com?bcc=c@d.com\n", "SUPPORT_EMAIL: not a mail address"},
      {"APP_NAME =\n", "APP_NAME: may not be empty"}};
  for (const Case& c : cases) {
    TempFolder folder;
    WriteBytes(folder / platform::kLinkSettingsFileName, c.text);
    auto settings = platform::LoadLinkSettings(folder.Path(), Env({}));
    ASSERT_FALSE(settings) << c.text;
    EXPECT_NE(settings.error().message.find(c.error), std::string::npos)
        << settings.error().message;
  }
}

// The space makes the link invalid. The message has to give the full variable name, since there is
// no file line to point to.
TEST(LinkSettings, ABadEnvironmentValueNamesTheVariable) {
  TempFolder folder;
  auto settings = platform::LoadLinkSettings(folder.Path(),
                                             Env({{"TUGRA_HELP_LINK", "https://a.example/x y"}}));
  ASSERT_FALSE(settings);
  EXPECT_NE(settings.error().message.find("TUGRA_HELP_LINK"), std::string::npos);
}

// Escaping works on bytes, not characters: "투" is three bytes in UTF-8 and so becomes three
// escapes, %ED%88%AC. A space becomes %20 and never a plus, and a real plus becomes %2B.
TEST(Escaping, EscapesEverythingButUnreservedCharacters) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  for (const Case& c : std::vector<Case>{{"", ""},
                                         {"AZaz09-_.~", "AZaz09-_.~"},
                                         {"a b", "a%20b"},
                                         {"a+b", "a%2Bb"},
                                         {"&=?#/%", "%26%3D%3F%23%2F%25"},
                                         {"투", "%ED%88%AC"},
                                         {std::string("\n\x7f", 2), "%0A%7F"}}) {
    EXPECT_EQ(platform::EscapeUrl(c.text), c.escaped) << c.text;
  }
}

// The scheme is matched without regard to case and must be followed by something. Spaces, line
// breaks and non-ASCII letters are refused even in web addresses, and so is a leading dash, which
// an opener could read as an option. The last address is 5020 characters long and fails for its
// length alone.
TEST(Escaping, OnlyPlainWebAndMailAddressesAreOpenable) {
  struct Case {
    std::string address;
    bool openable;
  };
  for (const Case& c :
       std::vector<Case>{{"https://example.com/a?b=c&d=e", true},
                         {"HTTP://example.com", true},
                         {"mailto:a@b.com?subject=x%20y", true},
                         {"https://", false},
                         {"", false},
                         {"-n https://example.com", false},
                         {"--help", false},
                         {"file:///etc/passwd", false},
                         {"javascript:alert(1)", false},
                         {"https://example.com/a b", false},
                         {"https://example.com/\nrm", false},
                         {"https://example.com/투", false},
                         {"https://example.com/" + std::string(5000, 'a'), false}}) {
    EXPECT_EQ(static_cast<bool>(platform::CheckOpenableAddress(c.address)), c.openable)
        << c.address;
  }
}

// The opener is a script that writes down how many arguments it got and each of them.
class DesktopBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = folder / "opener.sh";
    // The shell's printf repeats its format for each argument, so the file holds the count on the
    // first line and then one argument per line. An address split in two would show as a count of
    // 2.
    WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out\"\n");
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::string Output() { return ReadBytes(script.string() + ".out"); }

  TempFolder folder;
  std::filesystem::path script;
};

TEST_F(DesktopBrowserTest, PassesTheAddressAsOneUninterpretedArgument) {
  platform::DesktopBrowser browser(script.string());
  // If a shell read this address, the touch command in it would create the file "pwned". ${IFS}
  // takes the place of a space, because an address with a real space would be refused before the
  // opener ran.
  const std::string address =
      "https://example.com/?q=$(touch${IFS}" + (folder / "pwned").string() + ")&x=';id;'`id`";
  ASSERT_TRUE(browser.Open(address));
  // The opener is a separate process, so it has to be finished before its output is read; a count
  // of 0 says that none is left.
  EXPECT_EQ(browser.Reap(true), 0u);
  EXPECT_EQ(Output(), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

// The script writes its output file whenever it runs, so a missing file proves that no process was
// started.
TEST_F(DesktopBrowserTest, RefusedAddressesStartNothing) {
  platform::DesktopBrowser browser(script.string());
  for (const char* address : {"--version", "file:///etc/passwd", "https://a.example/x y"}) {
    EXPECT_FALSE(browser.Open(address)) << address;
  }
  EXPECT_EQ(browser.Reap(true), 0u);
  EXPECT_FALSE(std::filesystem::exists(script.string() + ".out"));
}

// The failure to start must come back from Open itself and not be left for Reap to discover.
TEST_F(DesktopBrowserTest, AMissingOpenerIsAnError) {
  platform::DesktopBrowser browser((folder / "no-such-opener").string());
  base::Status opened = browser.Open("https://example.com");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("cannot start"), std::string::npos);
}

}  // namespace
}  // namespace shelltest
