/*
 * Checks how numbers become text, with rounding in two steps: first to 15 significant digits for
 * doubles or 7 for floats, then to the decimals asked for, halves going away from zero. The tables
 * pair a value with its exact text, and many values are chosen so that the first step changes what
 * the second one sees. One test instead compares the direct route for whole numbers with
 * FormatFixed, so it relies on FormatFixed's own table being right.
 */
#include "core/NumberText.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace core {
namespace {

struct DoubleCase {
  double value;
  std::string expected;
};

// Lets a case state its whole text: a double near 1e308 has 309 digits, and after the first 15
// they are zeros.
std::string Zeros(std::size_t n) { return std::string(n, '0'); }

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatF0Test, RoundsTo15DigitsThenToWholeHalvesAwayFromZero) {
  // Zero has no sign, even when a small negative value rounds to it. 999999999999999.5 needs 16
  // digits, so the first step already carries it to 10^15; 2^60 = 1152921504606846976 keeps
  // 115292150460685 and is filled up with zeros.
  const std::vector<DoubleCase> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {-0.4, "0"},
      {0.5, "1"},
      {1.5, "2"},
      {2.5, "3"},
      {-2.5, "-3"},
      {7.0, "7"},
      {-7.0, "-7"},
      {1e14, "100000000000000"},
      // 0.49999999999999994 is 0.500000000000000 to 15 digits, and that half rounds up.
      {0.49999999999999994, "1"},
      {1e-300, "0"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.5, "1000000000000000"},
      {1152921504606846976.0, "1152921504606850000"},  // 2^60
      {123456789012345678.0, "123456789012346000"},
      {1e308, "1" + Zeros(308)},
      {kLargest, "179769313486232" + Zeros(294)},
      {-kLargest, "-179769313486232" + Zeros(294)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatF0(c.value), c.expected);
  }
}

TEST(FormatGeneralTest, PlainBelow1E15AndExponentFormFromIt) {
  // The form is chosen after the rounding: 999999999999999.4 rounds to fifteen nines and stays
  // plain, while .5 reaches 10^15 and takes the exponent. Small values in the table stay plain,
  // even one near 1.2e-05.
  const std::vector<DoubleCase> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {7.0, "7"},
      {12345.678, "12345.678"},
      {0.000001, "0.000001"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.5, "1E+15"},  // rounding to 15 digits reaches 10^15
      {1e15, "1E+15"},
      {1.5e20, "1.5E+20"},
      {-1.5e20, "-1.5E+20"},
      {1.23456789e17, "1.23456789E+17"},
      {123456789012345678.0, "1.23456789012346E+17"},
      // An exact tie in the 16th digit rounds away from zero, not to even.
      {1234567890123445.0, "1.23456789012345E+15"},
      {1.239776611328125e-05, "0.0000123977661132813"},
      // Exactly 1.243492671439134999999964...: below the half, though its 17-digit text
      // 1.2434926714391350 looks like one.
      {1.243492671439135, "1.24349267143913"},
      {1e100, "1E+100"},
      {1e308, "1E+308"},
      {kLargest, "1.79769313486232E+308"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatGeneral(c.value), c.expected);
  }
}

// Whole numbers take a shorter road to their text; it must write what the rounding writes.
// FormatFixed with no decimals still goes the long way, so it is the reference here.
TEST(FormatF0Test, WholeNumbersReadAsTheRoundedTextDoes) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(20250101);
  // Several of these sit around 10^15, where whole numbers outgrow 15 digits: 10^15 + 2 has to
  // become 1000000000000000, and 2^53 = 9007199254740992 has to become 9007199254740990.
  std::vector<double> values = {1.0,  -1.0,  9.0,        10.0,
                                99.0, 100.0, 1e15 - 1.0, -(1e15 - 1.0),
                                1e15, -1e15, 1e15 + 2.0, 9007199254740992.0};
  // Each bound from 10^1 to 10^17 gives 50 numbers and their negatives, so both sides of the
  // 15-digit limit are covered. A 0 among them also brings in -0.0.
  for (int digits = 1; digits <= 17; ++digits) {
    const double top = std::pow(10.0, digits);
    for (int i = 0; i < 50; ++i) {
      const double whole = std::floor(std::uniform_real_distribution<double>(0.0, top)(random));
      values.push_back(whole);
      values.push_back(-whole);
    }
  }
  for (const double value : values) {
    SCOPED_TRACE(value);
    const std::string rounded = FormatFixed(value, 0);
    EXPECT_EQ(FormatF0(value), rounded);
    // Below 10^15 the general text writes the same digits.
    if (std::fabs(value) < 1e15) {
      EXPECT_EQ(FormatGeneral(value), rounded);
    }
  }
}

TEST(FormatFixedTest, RoundsTo15DigitsFirstThenToTheDecimals) {
  struct Case {
    double value;
    int decimals;
    std::string expected;
  };
  // The double 1.005 lies slightly below its name; 15 digits make it 1.00500000000000, and that
  // half rounds to 1.01. In 999.9995 the carry runs on into a fourth whole digit. The last row
  // shows the number of decimals held at 99.
  const std::vector<Case> cases = {
      {1.2345, 3, "1.235"},  // the double is 1.23449999..., 15 digits make it a half
      {1.005, 2, "1.01"},
      {1.125, 2, "1.13"},
      {0.0005, 3, "0.001"},
      {0.0004999, 3, "0.000"},
      {-0.0001, 3, "0.000"},
      {-1.2345, 3, "-1.235"},
      {12.0, 3, "12.000"},
      {999.9995, 3, "1000.000"},
      {999.9994, 3, "999.999"},
      {150.0, 3, "150.000"},
      {2.5, 0, "3"},
      {1.5, -2, "2"},  // negative decimal counts write no fraction
      {1.0, 100, "1." + Zeros(99)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
  }
}

TEST(FormatFloatTest, FloatsKeepSevenSignificantDigits) {
  struct Case {
    float value;
    int decimals;
    std::string expected;
  };
  // The limit holds for whole digits too: 1234567890 becomes 1234568 followed by three zeros.
  // Decimals beyond the seventh digit are filled with zeros, as in 1.23456800.
  const std::vector<Case> cases = {
      {1.23456789e9f, 0, "1234568000"},
      {16777217.0f, 0, "16777220"},  // the float is 16777216
      {0.5f, 0, "1"},
      {2.5f, 0, "3"},
      {-2.5f, 0, "-3"},
      {0.1f, 3, "0.100"},
      {0.1f, 9, "0.100000000"},  // 0.100000001490116... cut to 7 digits
      {1.23456789f, 8, "1.23456800"},
      {3.14159265f, 4, "3.1416"},
      {1e30f, 0, "1000000" + Zeros(24)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // FormatFloatF0 must agree with FormatFloatFixed at zero decimals, so these rows go through
    // both.
    if (c.decimals == 0) {
      EXPECT_EQ(FormatFloatF0(c.value), c.expected);
    }
    EXPECT_EQ(FormatFloatFixed(c.value, c.decimals), c.expected);
  }
}

TEST(NumberTextTest, NonFiniteValuesAreNamedNotWrittenAsDigits) {
  const double nan = std::nan("");
  // The plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto format :
       {+[](double v) { return FormatF0(v); }, +[](double v) { return FormatGeneral(v); },
        +[](double v) { return FormatFixed(v, 3); },
        +[](double v) { return FormatFloatF0(static_cast<float>(v)); }}) {
    EXPECT_EQ(format(nan), "NaN");
    EXPECT_EQ(format(kInf), "Infinity");
    EXPECT_EQ(format(-kInf), "-Infinity");
  }
}

}  // namespace
}  // namespace core
