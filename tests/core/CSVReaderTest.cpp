/*
 * Checks the CSV reader from the inside out: cutting text into lines and lines into fields,
 * turning one field into a typed value, and building rows from them. The two splitting steps are
 * compared with regular expressions over all short texts of a small alphabet, which covers
 * combinations that nobody would list by hand. Cell tests check the type as well as the value,
 * because an integer and a float of equal size are different results.
 */
#include "core/CSVReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace core {
namespace {

// Copies the pieces so that they can be compared with the strings from RegexSplit. The text that
// was split must still be alive at this point, since a view owns no characters.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

// Splits the way a regular-expression split does: the pieces between the matches, empty
// ones included.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& pattern) {
  // The result has one piece more than there are matches. Splitting ",a" at commas finds a match
  // at 0, which gives "" and then "a"; a text without a match comes back whole, and an empty text
  // gives one empty piece.
  std::vector<std::string> out;
  std::size_t start = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    const auto at = static_cast<std::size_t>(it->position());
    out.push_back(text.substr(start, at - start));
    start = at + static_cast<std::size_t>(it->length());
  }
  out.push_back(text.substr(start));
  return out;
}

// Every text of up to `length` characters drawn from `alphabet`.
std::vector<std::string> AllTexts(std::string_view alphabet, int length) {
  std::vector<std::string> texts = {""};
  std::size_t from = 0;
  for (int l = 1; l <= length; ++l) {
    // The end is fixed before the inner loop because the list grows while it is read. The range
    // from..to holds just the texts of the previous length, each of which gets one more character.
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i) {
      for (char c : alphabet) texts.push_back(texts[i] + c);
    }
    from = to;
  }
  return texts;
}

TEST(CSVReaderSplit, LinesBreakAtAllFourFormsLikeTheTablePattern) {
  // A pair of different break characters counts as one break, taken from the left. In "a\n\r\nb"
  // the first two form a pair and the last "\n" stands alone, which leaves an empty line between
  // them.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a\r\nb", {"a", "b"}},       {"a\n\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},         {"a\rb", {"a", "b"}},
      {"a\n\r\nb", {"a", "", "b"}}, {"a\r\r\nb", {"a", "", "b"}},
      {"a\n", {"a", ""}},           {"", {""}},
  };
  for (const auto& [text, lines] : cases) {
    EXPECT_EQ(Strings(CSVReader::SplitLines(text)), lines) << testing::PrintToString(text);
  }
  // The pairs must come before the single characters: the first alternative that matches wins, so
  // "\r\n" would otherwise be split as two breaks.
  const std::regex pattern("\r\n|\n\r|\n|\r");
  // Three characters and lengths 0 to 7 make 3280 texts.
  for (const std::string& text : AllTexts("a\r\n", 7)) {
    ASSERT_EQ(Strings(CSVReader::SplitLines(text)), RegexSplit(text, pattern))
        << testing::PrintToString(text);
  }
}

TEST(CSVReaderSplit, CommasInsideQuotesDoNotSplitLikeTheTablePattern) {
  // Fields keep their quotes here; removing them is left to ParseCell.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"5,\"1,2\",x", {"5", "\"1,2\"", "x"}},
      {",a", {"", "a"}},
      {"a,", {"a", ""}},
      {"\"a,b\"\"c,d\"", {"\"a,b\"\"c,d\""}},
      // An unbalanced quote: only commas with an even number of quotes after them split.
      {"a,\"b,c", {"a,\"b", "c"}},
  };
  for (const auto& [line, fields] : cases) {
    EXPECT_EQ(Strings(CSVReader::SplitFields(line)), fields) << line;
  }
  // The lookahead accepts a comma only if an even number of quotes follows it. In a,"b,c one quote
  // follows the first comma, so it stays in the field; none follows the second, so it splits.
  const std::regex pattern(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
  // The 9841 lines include the unbalanced ones, where counting quotes from the left or from the
  // right can give different splits.
  for (const std::string& line : AllTexts("a,\"", 8)) {
    ASSERT_EQ(Strings(CSVReader::SplitFields(line)), RegexSplit(line, pattern)) << line;
  }
}

TEST(CSVReaderSplit, LongQuotedLineSplitsWithoutBacktracking) {
  std::string line;
  // Makes 400,000 commas in a line of about 1.2 million characters, half of them inside quotes.
  // Looking ahead to the end of the line from each comma, as the pattern does, would take
  // quadratic time.
  for (int i = 0; i < 200000; ++i) line += "\"x,y\",";
  line += "end";
  const auto fields = CSVReader::SplitFields(line);
  ASSERT_EQ(fields.size(), 200001u);
  EXPECT_EQ(fields.front(), "\"x,y\"");
  EXPECT_EQ(fields.back(), "end");
}

// The type given in expected matters: 5 selects the integer alternative, 5.0f the float and a
// std::string the text.
struct CellCase {
  const char* field;
  CsvValue expected;
};

TEST(CSVReaderCell, IntegerFirstThenFloatElseText) {
  const float inf = std::numeric_limits<float>::infinity();
  // Quotes at both ends and all backslashes go before the number is tried, so "42" in quotes is an
  // integer and 1\2 is 12. One above the largest 32-bit integer turns into a float. A number too
  // large for a float, such as 1e39, stays text, while one too small, such as 1e-50, becomes zero.
  const std::vector<CellCase> cases = {
      {"5", 5},
      {" 7\t", 7},
      {"+3", 3},
      {"-0", 0},
      {"007", 7},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"2147483648", 2147483648.0f},
      {"123456789012", 123456789012.0f},
      {"1.5", 1.5f},
      {" -2.25 ", -2.25f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"1E+3", 1000.0f},
      {"2.5e-1", 0.25f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-50", 0.0f},
      {"1e-400", 0.0f},
      {"Infinity", inf},
      {"-Infinity", -inf},
      {"\"42\"", 42},
      {"\"\"\"9\"\"", 9},
      {"1\\2", 12},
      {"1e39", std::string("1e39")},
      {"1e400", std::string("1e400")},
      {"1,2", std::string("1,2")},
      {"1e", std::string("1e")},
      {"e5", std::string("e5")},
      {".", std::string(".")},
      {"-", std::string("-")},
      {"+-1", std::string("+-1")},
      {"0x10", std::string("0x10")},
      {"1 2", std::string("1 2")},
      {"infinity", std::string("infinity")},
      {"abc", std::string("abc")},
      {"", std::string("")},
      {"\"\"", std::string("")},
      {"a\\b\\", std::string("ab")},
  };
  for (const CellCase& c : cases) {
    const CsvValue got = CSVReader::ParseCell(c.field);
    // Compared on its own so that a failure shows whether the type or only the value is wrong.
    EXPECT_EQ(got.index(), c.expected.index()) << c.field;
    EXPECT_TRUE(got == c.expected) << c.field << " read as " << CsvValueText(got);
  }
  // NaN is not equal to itself, and -0.0 equals 0.0, so neither can be checked by the table above.
  const CsvValue nan = CSVReader::ParseCell("NaN");
  ASSERT_TRUE(std::holds_alternative<float>(nan));
  EXPECT_TRUE(std::isnan(std::get<float>(nan)));
  const CsvValue negativeZero = CSVReader::ParseCell("-0.0");
  ASSERT_TRUE(std::holds_alternative<float>(negativeZero));
  EXPECT_TRUE(std::signbit(std::get<float>(negativeZero)));
}

TEST(CSVReaderCell, WrittenBackAsTheRuntimeWritesItsType) {
  // Floats are written with at most seven significant digits. Plain notation runs from 0.0001 up
  // to below 1E+07; outside that range an exponent with a sign and at least two digits is used.
  // Negative zero loses its sign.
  const std::vector<std::pair<CsvValue, const char*>> cases = {
      {123456789012.0f, "1.234568E+11"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {1234567.0f, "1234567"},
      {100.0f, "100"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1.5e-20f, "1.5E-20"},
      {123456.79f, "123456.8"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-5, "-5"},
      {std::string("x"), "x"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(CsvValueText(value), text);
}

TEST(CSVReaderRead, RowsMapColumnNamesToCells) {
  // The comma inside the quotes neither splits the field nor lets it be read as a number, so the
  // cell is the text 1,2 without quotes.
  const auto rows = CSVReader::Read("a,b,c\n5,\"1,2\",x");
  ASSERT_EQ(rows.size(), 1u);
  const CsvRow expected = {{"a", 5}, {"b", std::string("1,2")}, {"c", std::string("x")}};
  EXPECT_TRUE(rows[0] == expected);
}

TEST(CSVReaderRead, TableShapes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<CsvRow> expected;
  };
  // A row is skipped when its first field is empty as written. A field of two quotes is not,
  // although its value is empty, so that row stays. Missing cells leave their column out of the
  // row instead of adding an empty value.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"header only", "a,b", {}},
      {"header and line break", "a,b\n", {}},
      {"line starting with a comma is skipped", "a,b\n,1\n2,3", {{{"a", 2}, {"b", 3}}}},
      {"empty lines are skipped", "a\n\n1\r\n\r\n2", {{{"a", 1}}, {{"a", 2}}}},
      {"all four line breaks",
       "a\r\n1\n\r2\n3\r4",
       {{{"a", 1}}, {{"a", 2}}, {{"a", 3}}, {{"a", 4}}}},
      {"short line fills the first columns", "a,b,c\n1", {{{"a", 1}}}},
      {"extra cells are dropped", "a\n1,2,3", {{{"a", 1}}}},
      {"quoted names keep their quotes", "\"a\",b\n1,2", {{{"\"a\"", 1}, {"b", 2}}}},
      {"repeated name keeps the last cell", "a,a\n1,2", {{{"a", 2}}}},
      {"a quoted empty first cell is not empty",
       "a,b\n\"\",2",
       {{{"a", std::string("")}, {"b", 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = CSVReader::Read(c.text);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(rows.size(), c.expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i] == c.expected[i]) << i;
  }
}

}  // namespace
}  // namespace core
