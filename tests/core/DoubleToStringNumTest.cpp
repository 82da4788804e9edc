/*
 * Checks the conversion between amounts as doubles, as plain digits, as exponent texts and as
 * short texts with unit letters, and the arithmetic done on such texts. The unit tests come first
 * because reading and writing both rest on the step of three digits between units. Arithmetic
 * reads its operands, computes in double and writes whole digits, so it inherits the rounding, the
 * upper limit and the failures of the reading step. Many expected values therefore differ from
 * exact arithmetic on purpose.
 */
#include "core/DoubleToStringNum.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EnumNumber.h"
#include "core/NumberText.h"

namespace core {
namespace {

// Rounded to 15 digits the largest double would be 1.79769313486232E+308, which is already too
// large to read back. The limit used for texts therefore ends in 231 instead of 232.
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest amount whose "f0" text reads back; sums beyond it stay there.
const std::string kLargestF0 = "179769313486231" + std::string(294, '0');

class DoubleToStringNumTest : public ::testing::Test {
 protected:
  DoubleToStringNum dts;
};

// ---- units ----

TEST(EnumNumberTest, HasOneHundredFourUnitsThreeDigitsApart) {
  struct Case {
    EnumNumber unit;
    int value;
    const char* letters;
  };
  // A unit's number is the digit count of its smallest amount: A is 4 because 1000 has four
  // digits, and CX is 307 for 10^306.
  const std::vector<Case> cases = {
      {EnumNumber::num_A, 4, "A"},     {EnumNumber::num_B, 7, "B"},
      {EnumNumber::num_E, 16, "E"},    {EnumNumber::num_U, 64, "U"},
      {EnumNumber::num_Z, 79, "Z"},    {EnumNumber::num_AA, 82, "AA"},
      {EnumNumber::num_AZ, 157, "AZ"}, {EnumNumber::num_BA, 160, "BA"},
      {EnumNumber::num_CG, 256, "CG"}, {EnumNumber::num_CX, 307, "CX"},
      {EnumNumber::num_CZ, 313, "CZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    EXPECT_EQ(static_cast<int>(c.unit), c.value);
    EXPECT_EQ(UnitLetters(c.unit), c.letters);
    EXPECT_EQ(EnumNumberFromLetters(c.letters), c.unit);
    EXPECT_EQ(EnumNumberFromValue(c.value), c.unit);
  }
  // Unit k has the number 4 + 3 * k. The first 26 have one letter; the other 78 have two, starting
  // with A, B or C.
  for (int k = 0; k < kEnumNumberCount; ++k) {
    const EnumNumber unit = EnumNumberAt(k);
    ASSERT_EQ(static_cast<int>(unit), 4 + 3 * k);
    const std::string_view letters = UnitLetters(unit);
    ASSERT_EQ(letters.size(), k < 26 ? 1u : 2u) << k;
    ASSERT_EQ(EnumNumberFromLetters(letters), unit) << letters;
  }
}

TEST(EnumNumberTest, OtherLettersAndValuesAreNoUnit) {
  for (const char* letters : {"", "a", "ca", "DA", "AAA", "A1", "1", "Z ", " A", "num_A"}) {
    EXPECT_EQ(EnumNumberFromLetters(letters), std::nullopt) << '"' << letters << '"';
  }
  // -2, 1, 316 and 319 fit the step of three but lie outside A to CZ; the others fall between two
  // units.
  for (int value : {-2, 0, 1, 3, 5, 6, 316, 319}) {
    EXPECT_EQ(EnumNumberFromValue(value), std::nullopt) << value;
  }
  // An enum can hold a number without a unit through a cast, and the letters are then empty.
  EXPECT_EQ(UnitLetters(static_cast<EnumNumber>(5)), "");
  EXPECT_EQ(UnitLetters(static_cast<EnumNumber>(316)), "");
}

// ---- writing unit texts ----

TEST_F(DoubleToStringNumTest, UnitTextOfDoubles) {
  struct Case {
    double value;
    std::string expected;
  };
  // Below 1E+15 four digits are kept and the rest is cut: 12345 becomes 12.340A. From there on the
  // mantissa is rounded to three decimals, so 1.23456789e17 gives 123.457E. Beyond 1E+308 the text
  // stays at 100.000CX, also for infinity. A negative amount that is cut to zero loses its sign.
  const std::vector<Case> cases = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {999.99, "999"},  // the fraction is dropped, not rounded
      {1000, "1.000A"},
      {1234, "1.234A"},
      {1234.9, "1.234A"},
      {12345, "12.340A"},
      {123456, "123.400A"},
      {999999, "999.900A"},
      {1000000, "1.000B"},
      {1234567, "1.234B"},
      {999999999, "999.900B"},
      {1e9, "1.000C"},
      {999999999999, "999.900C"},
      {1e12, "1.000D"},
      {999999999999999, "999.900D"},
      {1e15, "1.000E"},
      {1.2345e15, "1.235E"},   // from 1E+15 the mantissa is rounded, not cut
      {9.9995e15, "10.000E"},  // the mantissa 9.9995 rounds up to the next digit count
      {1.23456789e17, "123.457E"},
      {9.999994e17, "999.999E"},
      {9.999995e17, "1000.000E"},
      {9.999996e17, "1000.000E"},  // a rounded-up mantissa keeps its unit
      {1e18, "1.000F"},
      {1.5e20, "150.000F"},
      {1e78, "1.000Z"},
      {1e81, "1.000AA"},
      {1e305, "100.000CW"},
      {1e306, "1.000CX"},
      {1e308, "100.000CX"},
      {kLargest, "100.000CX"},
      {kInf, "100.000CX"},
      {-1234, "-1.234A"},
      {-1.5e20, "-150.000F"},
      {-kLargest, "-100.000CX"},
      {-0.5, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(dts.fDoubleToStringNumber(c.value), c.expected);
  }
  EXPECT_EQ(dts.fDoubleToStringNumber(std::nan("")), "NaN");
}

TEST_F(DoubleToStringNumTest, UnitTextOfTexts) {
  struct Case {
    std::string text;
    std::string gold;    // fDoubleToGoldOutPut
    std::string cut_to;  // fDoubleToStringNumber(text)
  };
  // The last column is the middle one written out in digits, so what the display drops is lost
  // there too: 12345 shows as 12.340A and is written as 12340. The 19-digit text shows as 1.235F,
  // which is 1235 followed by 15 zeros.
  const std::vector<Case> cases = {
      {"0", "0", "0"},
      {"510", "510", "510"},
      {"1000", "1.000A", "1000"},
      {"12345", "12.340A", "12340"},
      {"999999", "999.900A", "999900"},
      {"1.234A", "1.234A", "1234"},
      {"12.345A", "12.340A", "12340"},
      {"1234567890123456789", "1.235F", "1235000000000000000"},
      {"1.5E+20", "150.000F", "150000000000000000000"},
      {"1.2345E+15", "1.235E", "1235000000000000"},
      {"1.23456789E+17", "123.457E", "123457000000000000"},
      {"9.999996E+17", "1000.000E", "1000000000000000000"},
      {"1E+308", "100.000CX", "1" + std::string(308, '0')},
      {"1.79769313486232E+308", "100.000CX", "1" + std::string(308, '0')},
      {"12E+20", "1200.000F", "1200000000000000000000"},  // unnormalised mantissa, same value
      {"-1234", "-1.234A", "-1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const base::Expected<std::string> gold = dts.fDoubleToGoldOutPut(c.text);
    ASSERT_TRUE(gold.has_value()) << gold.error().message;
    EXPECT_EQ(*gold, c.gold);
    // For a text that is not empty both methods must give the same unit text; the empty one is
    // tested separately.
    const base::Expected<std::string> unit = dts.fPanbyulgi(c.text);
    ASSERT_TRUE(unit.has_value()) << unit.error().message;
    EXPECT_EQ(*unit, c.gold);
    const base::Expected<std::string> cut = dts.fDoubleToStringNumber(std::string_view(c.text));
    ASSERT_TRUE(cut.has_value()) << cut.error().message;
    EXPECT_EQ(*cut, c.cut_to);
  }
}

TEST_F(DoubleToStringNumTest, EmptyTextIsZeroForDisplayButAnErrorForFPanbyulgi) {
  // The fallback "?" is no possible result, so an error cannot pass for a value in these checks.
  EXPECT_EQ(dts.fDoubleToGoldOutPut("").value_or("?"), "0");
  EXPECT_EQ(dts.fDoubleToStringNumber(std::string_view()).value_or("?"), "0");
  EXPECT_FALSE(dts.fPanbyulgi("").has_value());
}

TEST_F(DoubleToStringNumTest, UnitTextsBeyondADoubleAreShownButDoNotReadBack) {
  // CY and CZ exist for display of exponent texts; their values overflow a double.
  EXPECT_EQ(dts.fPanbyulgi("1E+310").value_or("?"), "10.000CY");
  // 314 is two above the 312 of CZ, hence the mantissa 100. Only the exponent is needed for this,
  // while the calls below need the amount itself and fail.
  EXPECT_EQ(dts.fPanbyulgi("1E+314").value_or("?"), "100.000CZ");
  EXPECT_FALSE(dts.fDoubleToStringNumber(std::string_view("1E+310")).has_value());
  EXPECT_FALSE(dts.PanByulGi("1E+310").has_value());
  EXPECT_FALSE(dts.PanByulGi("1.000CY").has_value());
  EXPECT_FALSE(dts.fPanbyulgi("1E+315").has_value());  // past CZ
}

// ---- reading ----

TEST_F(DoubleToStringNumTest, PanByulGiReadsEveryForm) {
  struct Case {
    const char* text;
    double expected;
  };
  // A unit text is read by dropping the point, keeping three decimals and adding the unit's number
  // minus four zeros. 123.457E becomes 123457 with 16 - 4 = 12 zeros. For A no zeros are added,
  // which is why 1.234 with an unknown unit reads the same as 1.234A.
  const std::vector<Case> cases = {
      {"0", 0},
      {"00", 0},
      {"-0", 0},
      {"7", 7},
      {"007", 7},
      {"-5", -5},
      {"1152921504606850000", 1152921504606850000.0},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"1.234A", 1234},
      {"12.340A", 12340},
      {"123.400A", 123400},
      {"1.000B", 1000000},
      {"123.457E", 123457000000000000.0},
      {"1000.000E", 1e18},
      {"-1.234A", -1234},
      {"100.000CX", 1e308},
      {"1.000CW", 1e303},
      // A point without a known unit adds no zeros.
      {"12.345", 12345},
      {"1.2345", 1234},
      {"1.234a", 1234},
      {"1.234ZZ", 1234},
      // The exponent form is read through its unit text: six digits at most survive.
      {"1.5E+20", 1.5e20},
      {"1E+5", 100000},
      {"1E+015", 1e15},
      {"-1.5E+20", -1.5e20},
      {"1.23456789E+17", 123457000000000000.0},
      {"1.79769313486232E+308", 1e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const base::Expected<double> value = dts.PanByulGi(c.text);
    ASSERT_TRUE(value.has_value()) << value.error().message;
    EXPECT_EQ(*value, c.expected);
    // Zero must come back without a sign, also for "-0"; dividing by it would otherwise give minus
    // infinity.
    EXPECT_FALSE(std::signbit(*value) && *value == 0.0);
  }
}

TEST_F(DoubleToStringNumTest, PanByulGiRejectsWhatIsNoNumber) {
  // The form is strict: no blanks, no leading plus, a capital E followed by a plus, and three
  // decimals after a point. 1E+2 fails although 1E+5 is read, since exponent texts go through a
  // unit and the smallest one is 10^3.
  const std::vector<std::string> cases = {
      "",
      "-",
      "abc",
      "12abc",
      " 12",
      "12 ",
      "+5",
      "1e5",
      "1E5",
      "1E-5",
      "NaN",
      "nan",
      "inf",
      "Infinity",
      "0x10",
      "1,000",
      // unit texts
      "1.23",
      ".5A",
      ".500A",
      "-.500A",
      "1.",
      "1..234A",
      "1.234.5A",
      "1.2a4A",
      "1-2.345A",
      "1.-23A",
      "A.234B",
      // exponent texts
      "E+20",
      "1.5E+",
      "1.5E+2x",
      "abcE+20",
      "1.5.0E+20",
      "1E+2",
      "1E+00",
      "1E+5E+5",
      "1E+99999999999999999999",
      // beyond the largest double
      "1" + std::string(400, '0'),
      "999.999CZ",
      "1E+400",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE('"' + text + '"');
    const base::Expected<double> value = dts.PanByulGi(text);
    ASSERT_FALSE(value.has_value()) << *value;
    EXPECT_FALSE(value.error().message.empty());
    // Every text operation passes the failure on instead of computing with it.
    EXPECT_FALSE(dts.AddStringDouble(text, "1").has_value());
    // The bad text is the second operand here and the first one in the calls around it, so both
    // positions are covered.
    EXPECT_FALSE(dts.SubStringDouble("1", text).has_value());
    EXPECT_FALSE(dts.DevideStringDouble(text, "1").has_value());
    EXPECT_FALSE(dts.fPanbyulgi(text).has_value());
    // The empty text is left out because this method shows it as "0" instead of failing.
    if (!text.empty()) {
      EXPECT_FALSE(dts.fDoubleToGoldOutPut(text).has_value());
    }
  }
}

TEST_F(DoubleToStringNumTest, ErrorsQuoteTheTextShortened) {
  const base::Expected<double> value = dts.PanByulGi("12abc");
  ASSERT_FALSE(value.has_value());
  EXPECT_NE(value.error().message.find("\"12abc\""), std::string::npos);
  // The text has 5001 characters, so a message below 100 can only hold a part of it.
  const base::Expected<double> long_text = dts.PanByulGi(std::string(5000, '9') + "x");
  ASSERT_FALSE(long_text.has_value());
  EXPECT_LT(long_text.error().message.size(), 100u);
}

// Every unit text with a mantissa the display keeps reads back and writes the same text.
TEST_F(DoubleToStringNumTest, UnitTextsRoundTripThroughTheirValue) {
  // Each text must survive the way through a double and the direct way through fPanbyulgi. The
  // mantissas are chosen to have no digits that the display would drop, or the texts could not
  // match.
  for (int k = 0; k < kEnumNumberCount; ++k) {
    const EnumNumber unit = EnumNumberAt(k);
    if (unit > EnumNumber::num_CX) break;  // CY and CZ overflow a double
    const std::string letters(UnitLetters(unit));
    std::vector<std::string> mantissas = {"1.000", "12.340", "100.000"};
    if (unit != EnumNumber::num_CX) mantissas.push_back("999.900");  // 10^308 is as far as CX goes
    if (unit >= EnumNumber::num_E) {
      // From 10^15 the display keeps six digits.
      mantissas.insert(mantissas.end(), {"5.005", "99.999"});
      // 123.457CX would still fit a double but is shown as 100.000CX, so it cannot come back
      // unchanged.
      if (unit != EnumNumber::num_CX) mantissas.push_back("123.457");
    }
    for (const auto& mantissa : mantissas) {
      const std::string text = mantissa + letters;
      SCOPED_TRACE(text);
      const base::Expected<double> value = dts.PanByulGi(text);
      ASSERT_TRUE(value.has_value()) << value.error().message;
      EXPECT_EQ(dts.fDoubleToStringNumber(*value), text);
      EXPECT_EQ(dts.fPanbyulgi(text).value_or("?"), text);
    }
  }
  // The largest mantissa in CX is shown as 100.000CX.
  EXPECT_EQ(dts.fPanbyulgi("179.769CX").value_or("?"), "100.000CX");
}

TEST_F(DoubleToStringNumTest, UnknownUnitLettersAddNoZeros) {
  // The unit lookup only knows the upper-case letters of the units.
  EXPECT_EQ(dts.PanByulGi("1.000Q").value_or(-1), 1e51);
  // Without a known unit only the digits remain: 1000 for "1.000q". With Q, whose number is 52, 48
  // zeros follow them and give 1E+51.
  EXPECT_EQ(dts.PanByulGi("1.000q").value_or(-1), 1000);
  EXPECT_EQ(dts.PanByulGi("1.000DA").value_or(-1), 1000);
  EXPECT_EQ(dts.PanByulGi("1.000AAA").value_or(-1), 1000);
}

// ---- arithmetic ----

TEST_F(DoubleToStringNumTest, AddStringDouble) {
  struct Case {
    std::string a, b, expected;
  };
  // Sums are written with 15 significant digits followed by zeros, so 2^60 ends in 6850000 instead
  // of 6846976. A sum beyond the largest double stops at the limit and does not become infinity.
  const std::vector<Case> cases = {
      {"0", "0", "0"},
      {"1", "2", "3"},
      {"1.234A", "1", "1235"},
      {"0", "1.5E+20", "150000000000000000000"},
      {"999999999999999", "1", "1000000000000000"},
      {"1152921504606846976", "0", "1152921504606850000"},
      {"-5", "3", "-2"},
      {"100.000CX", "100.000CX", kLargestF0},  // the sum stays at the largest double
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " + " + c.b);
    const base::Expected<std::string> sum = dts.AddStringDouble(c.a, c.b);
    ASSERT_TRUE(sum.has_value()) << sum.error().message;
    EXPECT_EQ(*sum, c.expected);
  }
  // 1.5 and 2.5 are both exact halves. The results 2 and 3 show rounding away from zero; rounding
  // to the even neighbour would give 2 for both.
  EXPECT_EQ(dts.AddStringDouble(0.5, 1.0), "2");
  EXPECT_EQ(dts.AddStringDouble(2.0, 0.5), "3");
  EXPECT_EQ(dts.AddStringDouble(1e308, 1e308), kLargestF0);
  EXPECT_EQ(dts.AddStringDouble(std::nan(""), 1.0), "NaN");
  // The upper limit must be readable again, or an amount that has reached it could no longer be
  // added to.
  EXPECT_EQ(dts.AddStringDouble(kLargestF0, "0").value_or("?"), kLargestF0);
  EXPECT_EQ(dts.AddStringDouble(kLargest, 0), kLargestF0);
  // AddDouble is the same sum, unformatted: 2^60 keeps all its digits.
  EXPECT_EQ(dts.AddDouble("1152921504606846976", "0").value_or(0), 1152921504606846976.0);
  EXPECT_EQ(dts.AddDouble("1.234A", "1").value_or(0), 1235);
  EXPECT_EQ(dts.AddDouble("100.000CX", "100.000CX").value_or(0), 1.79769313486231e308);
  EXPECT_FALSE(dts.AddDouble("1", "x").has_value());
}

TEST_F(DoubleToStringNumTest, SubStringDoubleSignalsNotEnoughWithMinusOne) {
  struct Case {
    std::string a, b, expected;
  };
  // "-1" stands for any shortfall, whatever its size: 100 - 250 gives it and so does 0 - 5. Equal
  // amounts give "0". Only the comparison decides, so -5 minus -10 is an ordinary 5.
  const std::vector<Case> cases = {
      {"100", "250", "-1"},
      {"250", "250", "0"},
      {"250", "100", "150"},
      {"0", "0", "0"},
      {"0", "5", "-1"},
      {"5", "0", "5"},
      {"1.000A", "1", "999"},
      {"1.000A", "1000", "0"},
      {"999", "1.000A", "-1"},
      {"1.5E+20", "1.000A", "150000000000000000000"},  // 1000 is below the 15th digit
      {"-5", "-10", "5"},
      {"100.000CX", "-100.000CX", kLargestF0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " - " + c.b);
    const base::Expected<std::string> rest = dts.SubStringDouble(c.a, c.b);
    ASSERT_TRUE(rest.has_value()) << rest.error().message;
    EXPECT_EQ(*rest, c.expected);
    // The overload with a double must agree with the one for two texts. If the text could not be
    // read, NaN makes the call fail and the comparison with it.
    const double b = dts.PanByulGi(c.b).value_or(std::nan(""));
    EXPECT_EQ(dts.SubStringDouble(c.a, b).value_or("?"), c.expected);
  }
  // Infinity is more than any amount, so it counts as a shortfall. NaN cannot be compared and is
  // an error.
  EXPECT_EQ(dts.SubStringDouble("1", kInf).value_or("?"), "-1");
  EXPECT_FALSE(dts.SubStringDouble("1", std::nan("")).has_value());
}

TEST_F(DoubleToStringNumTest, DevideStringDouble) {
  EXPECT_EQ(dts.DevideStringDouble("1", "4").value_or(0), 0.25);
  EXPECT_EQ(dts.DevideStringDouble("1.000A", "10").value_or(0), 100);
  // Division by zero is not an error but follows floating-point rules. "-0" is read as plain zero,
  // so the result is positive infinity there too, and 0 / 0 is NaN held in a successful result.
  EXPECT_EQ(dts.DevideStringDouble("5", "0").value_or(0), kInf);
  EXPECT_EQ(dts.DevideStringDouble("5", "-0").value_or(0), kInf);
  EXPECT_EQ(dts.DevideStringDouble("0", "7").value_or(-1), 0.0);
  EXPECT_TRUE(std::isnan(dts.DevideStringDouble("0", "0").value_or(0)));
  EXPECT_FALSE(dts.DevideStringDouble("1", "x").has_value());
}

TEST_F(DoubleToStringNumTest, MultipleStringDoubleNeverGivesLessThanOne) {
  struct Case {
    std::string mul;
    double times;
    std::string expected;
  };
  // Products below one are raised to "1", also for zero and for negative ones: -3 * 2 = -6 gives
  // "1". The text is read as an ordinary decimal number, unlike in PanByulGi, so 12.5 is twelve
  // and a half, and a small e or a negative exponent is accepted.
  const std::vector<Case> cases = {
      {"0", 5, "1"},
      {"3", 0.5, "2"},  // 1.5, half away from zero
      {"5", 0.5, "3"},
      {"1000", 1.5, "1500"},
      {"-3", 2, "1"},
      {"12.5", 2, "25"},  // a plain fraction, not a unit text
      {"1.5E+20", 2, "300000000000000000000"},
      {"1e3", 2, "2000"},
      {"1E-1", 30, "3"},
      {"1E+308", 10, kLargestF0},
      {"7", kInf, kLargestF0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mul);
    const base::Expected<std::string> product = dts.multipleStringDouble(c.mul, c.times);
    ASSERT_TRUE(product.has_value()) << product.error().message;
    EXPECT_EQ(*product, c.expected);
  }
  // Unit texts are refused here although the other operations read them, so an amount such as
  // 1.000A has to be written out in digits first.
  for (const char* bad :
       {"", "1.000A", "1.234B", "abc", " 3", "3x", "1E", "1E+", ".5", "NaN", "inf", "1E+400"}) {
    EXPECT_FALSE(dts.multipleStringDouble(bad, 2).has_value()) << '"' << bad << '"';
  }
  EXPECT_FALSE(dts.multipleStringDouble("3", std::nan("")).has_value());
  EXPECT_FALSE(dts.multipleStringDouble("0", kInf).has_value());  // 0 x infinity
}

}  // namespace
}  // namespace core
