/*
 * Feeds script texts to the parser and checks the commands or the error message that come back.
 * Good input covers each command along with comments, blank lines and odd spacing. Bad input must
 * name its line, counted from 1, and quote it in a short form without control bytes. The total of
 * the waits is limited too, and a file that cannot be loaded is reported by its path.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ReadsEachCommand) {
  const auto script = ParseScript(
      "# a morning of training\n"
      "wait 1.5\r\n"
      "   click Canvas/Home/TapArea   # the home area\n"
      "press UpgradeButton\n"
      "release UpgradeButton\n"
      "click 확인 버튼\n"
      "\n"
      "tap 360 640\n"
      "drag 100 900 100 300\n"
      "back\n"
      "screenshot shots/home#1.png\n"
      "wait 0\n");
  ASSERT_TRUE(script) << script.error().message;
  const std::vector<ScriptCommand>& c = script->commands;
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::Click);
  EXPECT_EQ(c[1].target, "Canvas/Home/TapArea");
  EXPECT_EQ(c[2].kind, Kind::Press);
  EXPECT_EQ(c[3].kind, Kind::Release);
  EXPECT_EQ(c[4].target, "확인 버튼");  // names may hold blanks
  EXPECT_EQ(c[5].kind, Kind::Tap);
  EXPECT_EQ(c[5].point, (engine::Vec2{360.0f, 640.0f}));
  EXPECT_EQ(c[5].line, 8);
  EXPECT_EQ(c[6].kind, Kind::Drag);
  EXPECT_EQ(c[6].to, (engine::Vec2{100.0f, 300.0f}));
  EXPECT_EQ(c[7].kind, Kind::Back);
  EXPECT_EQ(c[8].kind, Kind::Screenshot);
  EXPECT_EQ(c[8].file.string(), "shots/home#1.png");  // no blank before the "#": no comment
  // Zero is a valid wait; the cases below refuse negative ones.
  EXPECT_EQ(c[9].seconds, 0.0);
}

TEST(ScriptTest, BadLinesNameTheirNumber) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  // A tap at x 720 is refused, so the right edge itself is already off the screen. The NUL case
  // passes its length, 9, because a string built from the bare literal would end at "click a".
  const std::vector<Case> cases = {
      {"jump", "script line 1: unknown command \"jump\""},
      {"wait 1\nwait", "script line 2: expected \"wait SECONDS\""},
      {"wait -1", "not a number of seconds"},
      {"wait 1e7", "not a number of seconds"},
      {"wait nan", "not a number of seconds"},
      {"wait 1 2", "expected \"wait SECONDS\""},
      {"wait 1.5s", "not a number of seconds"},
      {"# fine\n\nclick", "script line 3: expected \"click NAME\""},
      {"press   ", "expected \"press NAME\""},
      {"tap 10", "expected \"tap X Y\""},
      {"tap x 10", "is not a screen point"},
      {"tap 720 10", "off the 720x1280 screen"},
      {"tap 10 -1", "off the 720x1280 screen"},
      {"drag 1 2 3", "expected \"drag X1 Y1 X2 Y2\""},
      {"back now", "expected \"back\""},
      {"screenshot", "expected \"screenshot FILE\""},
      {std::string("click a\0b", 9), "NUL byte"},
  };
  for (const Case& c : cases) {
    const auto script = ParseScript(c.text);
    ASSERT_FALSE(script) << "accepted: " << c.text;
    EXPECT_NE(script.error().message.find(c.fragment), std::string::npos)
        << script.error().message << " (wanted: " << c.fragment << ")";
  }
}

// However many lines, a script plays no longer than the longest run a command line may ask.
TEST(ScriptTest, TheWaitsOfAScriptAddUpToTheLongestRunAtMost) {
  std::string tenMillion;
  for (int i = 0; i < 10; ++i) tenMillion += "wait 1000000\n";
  EXPECT_TRUE(ParseScript(tenMillion)) << "exactly the longest run";
  const auto longer = ParseScript(tenMillion + "click Ok\nwait 0.5\n");
  ASSERT_FALSE(longer);
  EXPECT_NE(longer.error().message.find("script line 12: the waits add up to more than 10000000"),
            std::string::npos)
      << longer.error().message;
}

TEST(ScriptTest, ABadLineIsQuotedOnOneLineAndCut) {
  struct Case {
    const char* name;
    std::string line;
    std::string quoted;  // what the message shows of the line
  };
  // The huge line has 4 + 300000 + 2 = 300006 bytes. The message keeps the first 80, which are
  // "tap " and 76 nines, and then gives the full size.
  const std::vector<Case> cases = {
      {"a plain line", "jump 3", "(the line: \"jump 3\")"},
      {"terminal escapes", "\x1b]0;owned\x07\x1b[2J", "\"\\x1B]0;owned\\x07\\x1B[2J\""},
      {"a huge line", "tap " + std::string(300000, '9') + " 1",
       "\"tap " + std::string(76, '9') + "… (300006 bytes)\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto script = ParseScript("wait 1\n" + c.line + "\n");
    ASSERT_FALSE(script);
    const std::string& message = script.error().message;
    EXPECT_EQ(message.rfind("script line 2: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.quoted), std::string::npos) << message;
    EXPECT_LT(message.size(), 300u);
    for (const char ch : message) {
      // Where char is signed, the UTF-8 bytes of "…" are negative and would wrongly count as below
      // 0x20 without the cast.
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "a control byte in " << message;
    }
  }
}

TEST(ScriptTest, AMissingFileIsAnError) {
  const auto script = LoadScript("/nonexistent/tugra/script.txt");
  ASSERT_FALSE(script);
  EXPECT_NE(script.error().message.find("/nonexistent/tugra/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace app
