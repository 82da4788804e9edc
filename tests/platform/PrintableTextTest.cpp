/*
 * Runs Printable over a table of texts, checking how control characters are escaped and where long
 * texts are cut.
 */
#include "platform/PrintableText.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Printable, ShowsTextOnOneLineWithoutControlsAndCutsItAtACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    std::string shown;
  };
  // The limit counts bytes as shown: "가나다" has 3 bytes a character, so 7 leaves room for two, and
  // "\x1B" needs 4 where only 2 are left. The note gives the original size.
  const std::vector<Case> cases = {
      {"plain", "click ClikMe", 80, "click ClikMe"},
      {"Korean stays as written", "확인 버튼", 80, "확인 버튼"},
      {"a terminal escape", "tap \x1b[2J\x1b]0;x\x07", 80, "tap \\x1B[2J\\x1B]0;x\\x07"},
      {"line breaks, tabs, DEL", "a\r\nb\tc\x7f", 80, "a\\x0D\\x0Ab\\x09c\\x7F"},
      {"a C1 control in UTF-8",
       "a\xc2\x9b"
       "31m",
       80, "a\\u009B31m"},
      {"cut", std::string(300000, 'w'), 10, "wwwwwwwwww… (300000 bytes)"},
      {"cut never splits a character", "가나다", 7, "가나… (9 bytes)"},
      {"cut never splits an escape", "ab\x1b", 4, "ab… (3 bytes)"},
      {"exactly the limit", "abcd", 4, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Printable(c.text, c.maxBytes), c.shown);
  }
}

}  // namespace
}  // namespace platform
