/*
 * Checks how the command line becomes an Options value or an error message. Each test hands a list
 * of arguments to Parse() and looks at the fields that were set or at a fragment of the message.
 * Options that were not given stay empty, so the program can tell a missing value from a zero.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

base::Expected<Options> Parse(std::vector<std::string_view> args) { return ParseOptions(args); }

TEST(OptionsTest, ReadsEveryOption) {
  // The value may follow as its own argument or after an equals sign, as in --until=2.5. The seed
  // is 2^32 - 1, the largest that fits 32 unsigned bits.
  auto options = Parse({"--headless", "--save", "/tmp/s", "--script", "play.txt", "--until=2.5",
                        "--dump-store", "--screenshot", "out.png", "--seed", "4294967295", "--font",
                        "f.ttf", "--art", "art", "--clock-start", "1700000000"});
  ASSERT_TRUE(options) << options.error().message;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->saveDir->string(), "/tmp/s");
  EXPECT_EQ(options->script->string(), "play.txt");
  EXPECT_DOUBLE_EQ(*options->untilSeconds, 2.5);
  EXPECT_TRUE(options->dumpStore);
  EXPECT_EQ(options->screenshot->string(), "out.png");
  EXPECT_EQ(*options->seed, 4294967295u);
  EXPECT_EQ(options->font->string(), "f.ttf");
  EXPECT_EQ(options->artDir->string(), "art");
  EXPECT_EQ(*options->clockStart, 1700000000);
}

TEST(OptionsTest, NoArgumentsOpenTheWindowWithDefaults) {
  auto options = Parse({});
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_FALSE(options->saveDir);
  EXPECT_FALSE(options->seed);
}

TEST(OptionsTest, RefusesBadCommandLines) {
  struct Case {
    std::vector<std::string_view> args;
    std::string fragment;
  };
  // Numbers are refused in two steps, each with its own message. Text such as "3s" or "inf" is not
  // accepted as a number, while "-1" and "1e9" are read and then fall outside the range. A seed of
  // 4294967296 is one past the largest, whereas "-3" already fails as a whole number.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"save"}, "unknown option"},
      {{"--headless"}, "needs --until SECONDS or --script FILE"},
      {{"--headless", "--until"}, "--until: needs a value"},
      {{"--headless", "--until", "abc"}, "not a number of seconds"},
      {{"--headless", "--until", "-1"}, "between 0 and"},
      {{"--headless", "--until", "inf"}, "not a number of seconds"},
      {{"--headless", "--until", "nan"}, "not a number of seconds"},
      {{"--headless", "--until", "1e9"}, "between 0 and"},
      {{"--headless", "--until", "3s"}, "not a number of seconds"},
      {{"--headless", "--until", "1", "--until", "2"}, "given more than once"},
      {{"--seed", "-3"}, "not a whole number"},
      {{"--seed", "4294967296"}, "out of range"},
      {{"--seed", "12x"}, "not a whole number"},
      {{"--save", ""}, "non-empty path"},
      {{"--save"}, "needs a value"},
      {{"--headless=yes", "--until", "1"}, "takes no value"},
      {{"--clock-start", "5"}, "only applies to --headless"},
      {{"--headless", "--until", "1", "--clock-start", "-5"}, "between 0 and"},
  };
  for (const Case& c : cases) {
    auto options = Parse(c.args);
    // A wrongly accepted case has no error to read, so the test stops here. The message allows for
    // an empty argument list before it prints the first one.
    ASSERT_FALSE(options) << "accepted: " << (c.args.empty() ? "" : c.args[0]);
    EXPECT_NE(options.error().message.find(c.fragment), std::string::npos)
        << options.error().message << " (wanted: " << c.fragment << ")";
  }
}

}  // namespace
}  // namespace app
