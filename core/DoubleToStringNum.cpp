#include "core/DoubleToStringNum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "core/EnumNumber.h"
#include "core/NumberText.h"

// How texts are read (PanByulGi):
// - "0" is 0. A text with "E+" is the exponent form: mantissa "-?D+(.D+)?", then "E+" and
//   the power of ten, at least 3 (the game writes this form only from 1E+15; below 1E+03 no
//   unit exists). It is first cut to its unit text, as the display does.
// - A text with one point is a unit text I.DDDU: I is "-?D+", DDD exactly three digits, and
//   U any letters; letters that are no unit add no zeros, so "12.345" reads 12345 and
//   "1.234x" reads 1234. More than one point, fewer than three characters after the point
//   or a missing integer part (".500A") is no number.
// - Anything else must be "-?D+". No blanks, no "+" sign, no "1e5", "NaN" or "inf".
// - A value beyond the largest double is an error, never infinity.
// Sums and products beyond 1.79769313486231E+308 are kept at it (shown as 100.000CX), so a
// stored amount always reads back instead of becoming "Infinity".

namespace core {
namespace {

constexpr std::size_t kUnitDecimals = 3;
constexpr int kUnitMantissaDigits = 4;  // whole numbers keep four digits in their unit text
constexpr int kSmallestUnitExponent = 3;
constexpr int kLargestExponentDigits = 4;
constexpr std::size_t kQuotedLength = 40;
constexpr double kLargestAmount = 1.79769313486231e308;

base::Error NotANumber(std::string_view text, std::string_view why) {
  std::string shown(text.substr(0, kQuotedLength));
  if (text.size() > kQuotedLength) shown += "...";
  return base::Error{"not a number: \"" + shown + "\" (" + std::string(why) + ")"};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// "-?D+"
bool IsWholeText(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return AllDigits(s);
}

// "-?D+(.D+)?"
bool IsDecimalText(std::string_view s) {
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) return IsWholeText(s);
  return IsWholeText(s.substr(0, point)) && AllDigits(s.substr(point + 1));
}

// Reads a text already checked against one of the shapes above.
base::Expected<double> ReadChecked(std::string_view checked, std::string_view original) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(checked.data(), checked.data() + checked.size(), value);
  if (ec == std::errc::result_out_of_range) return NotANumber(original, "out of range");
  if (ec != std::errc() || end != checked.data() + checked.size()) {
    return NotANumber(original, "malformed");
  }
  return value == 0.0 ? 0.0 : value;  // "-0" is 0
}

// Keeps a result within the largest amount whose 15-digit text still reads back (the largest
// double itself rounds up to 1.79769313486232E+308, which is beyond it).
double Saturate(double value) {
  if (value > kLargestAmount) return kLargestAmount;
  if (value < -kLargestAmount) return -kLargestAmount;
  return value;
}

bool HasPlus(std::string_view s) { return s.find('+') != std::string_view::npos; }

std::string_view LettersOf(std::int32_t unit_value) {
  const std::optional<EnumNumber> unit = EnumNumberFromValue(unit_value);
  return unit ? UnitLetters(*unit) : std::string_view{};
}

// Unit text of a whole number written in full ("-?D+"): four digits kept, the rest cut.
std::string UnitTextOfWhole(std::string_view text) {
  std::string out;
  if (text.front() == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const int n = static_cast<int>(text.size());
  if (n < kUnitMantissaDigits) return out.append(text);
  const std::string_view d = text.substr(0, kUnitMantissaDigits);
  // Digits before the point: 1, 2 or 3, as the digit count steps through a unit.
  const int whole = n % 3 == 1 ? 1 : (n % 3 == 2 ? 2 : 3);
  const int unit_value = n - (whole - 1);
  out.append(d.substr(0, whole));
  out.push_back('.');
  out.append(d.substr(whole));
  out.append(kUnitDecimals - (kUnitMantissaDigits - whole), '0');
  out.append(LettersOf(unit_value));
  return out;
}

// Unit text of the exponent form mE+X: the mantissa is scaled into the unit and rounded to
// three decimals.
base::Expected<std::string> UnitTextOfExponent(std::string_view text) {
  const std::size_t e = text.find("E+");
  if (e == std::string_view::npos) return NotANumber(text, "sign without exponent");
  const std::string_view mantissa_text = text.substr(0, e);
  const std::string_view exponent_text = text.substr(e + 2);
  if (!IsDecimalText(mantissa_text)) return NotANumber(text, "malformed mantissa");
  if (!AllDigits(exponent_text)) return NotANumber(text, "malformed exponent");
  const std::size_t leading_zeros =
      std::min(exponent_text.find_first_not_of('0'), exponent_text.size() - 1);
  if (exponent_text.size() - leading_zeros > kLargestExponentDigits) {
    return NotANumber(text, "exponent too large for any unit");
  }
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  if (exponent < kSmallestUnitExponent) return NotANumber(text, "exponent below 3");

  const base::Expected<double> mantissa = ReadChecked(mantissa_text, text);
  if (!mantissa) return mantissa.error();
  const int n = exponent + 1;
  double scaled = *mantissa;
  int unit_value = n;
  if (n % 3 == 2) {
    scaled *= 10;
    unit_value = exponent;
  } else if (n % 3 == 0) {
    scaled *= 100;
    unit_value = exponent - 1;
  }
  const std::string_view letters = LettersOf(unit_value);
  if (letters.empty()) return NotANumber(text, "too large for any unit");
  if (!std::isfinite(scaled)) return NotANumber(text, "mantissa out of range");

  std::string out = FormatFixed(scaled, kUnitDecimals);
  // The largest double would read 179.769CX; it is shown, and read back, as 100.000CX.
  const bool negative = out.front() == '-';
  if (letters == "CX" && out.find('.') - (negative ? 1 : 0) >= 3) {
    out = negative ? "-100.000" : "100.000";
  }
  return out.append(letters);
}

// The unit text of a value (fraction dropped).
std::string UnitTextOfValue(double value) {
  const std::string general = FormatGeneral(std::trunc(Saturate(value)));
  if (!HasPlus(general)) return UnitTextOfWhole(general);
  // Finite doubles stay within 1E+308, which always has a unit.
  base::Expected<std::string> unit = UnitTextOfExponent(general);
  return unit ? std::move(unit).value() : general;
}

}  // namespace

int DoubleToStringNum::GetEnumNumber(std::string_view tmp) const {
  const std::optional<EnumNumber> unit = EnumNumberFromLetters(tmp);
  return unit ? static_cast<int>(*unit) : 0;
}

base::Expected<double> DoubleToStringNum::PanByulGi(std::string_view str) const {
  if (str == "0") return 0.0;
  if (str.empty()) return NotANumber(str, "empty");

  std::string unit_text;
  std::string_view text = str;
  if (str.find("E+") != std::string_view::npos) {
    base::Expected<std::string> unit = UnitTextOfExponent(str);
    if (!unit) return unit.error();
    unit_text = std::move(unit).value();
    text = unit_text;
  }

  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) {
    if (!IsWholeText(text)) return NotANumber(str, "not a whole number or unit text");
    return ReadChecked(text, str);
  }
  if (text.find('.', point + 1) != std::string_view::npos) {
    return NotANumber(str, "more than one point");
  }
  const std::string_view whole = text.substr(0, point);
  const std::string_view after = text.substr(point + 1);
  if (after.size() < kUnitDecimals) return NotANumber(str, "fewer than three digits after point");
  const std::string_view decimals = after.substr(0, kUnitDecimals);
  if (!IsWholeText(whole) || !AllDigits(decimals)) return NotANumber(str, "malformed unit text");

  std::string digits;
  digits.reserve(whole.size() + kUnitDecimals + 320);
  digits.append(whole).append(decimals);
  const int unit_value = GetEnumNumber(after.substr(kUnitDecimals));
  if (unit_value > 4) digits.append(static_cast<std::size_t>(unit_value - 4), '0');
  return ReadChecked(digits, str);
}

base::Expected<std::string> DoubleToStringNum::AddStringDouble(std::string_view add1,
                                                               std::string_view add2) const {
  const base::Expected<double> sum = AddDouble(add1, add2);
  if (!sum) return sum.error();
  return FormatF0(*sum);
}

std::string DoubleToStringNum::AddStringDouble(double add1, double add2) const {
  return FormatF0(Saturate(add1 + add2));
}

base::Expected<double> DoubleToStringNum::AddDouble(std::string_view add1,
                                                    std::string_view add2) const {
  const base::Expected<double> a = add1 == "0" ? base::Expected<double>(0.0) : PanByulGi(add1);
  if (!a) return a.error();
  const base::Expected<double> b = add2 == "0" ? base::Expected<double>(0.0) : PanByulGi(add2);
  if (!b) return b.error();
  return Saturate(*a + *b);
}

base::Expected<std::string> DoubleToStringNum::SubStringDouble(std::string_view sub1,
                                                               std::string_view sub2) const {
  const base::Expected<double> b = sub2 == "0" ? base::Expected<double>(0.0) : PanByulGi(sub2);
  if (!b) return b.error();
  return SubStringDouble(sub1, *b);
}

base::Expected<std::string> DoubleToStringNum::SubStringDouble(std::string_view sub1,
                                                               double sub2) const {
  if (std::isnan(sub2)) return base::Error{"cannot subtract NaN"};
  const base::Expected<double> a = sub1 == "0" ? base::Expected<double>(0.0) : PanByulGi(sub1);
  if (!a) return a.error();
  if (sub2 > *a) return std::string("-1");
  if (sub2 == *a) return std::string("0");
  return FormatF0(Saturate(*a - sub2));
}

base::Expected<double> DoubleToStringNum::DevideStringDouble(std::string_view add1,
                                                             std::string_view add2) const {
  const base::Expected<double> a = PanByulGi(add1);
  if (!a) return a.error();
  const base::Expected<double> b = PanByulGi(add2);
  if (!b) return b.error();
  return *a / *b;  // x / 0 is +infinity for x > 0 and NaN for 0 / 0
}

base::Expected<std::string> DoubleToStringNum::multipleStringDouble(std::string_view mul,
                                                                    double times) const {
  if (std::isnan(times)) return base::Error{"cannot multiply by NaN"};
  // Plain decimal, also in the exponent form the general text uses for large amounts.
  std::string_view mantissa = mul;
  std::string_view exponent;
  const std::size_t e = mul.find_first_of("Ee");
  if (e != std::string_view::npos) {
    mantissa = mul.substr(0, e);
    exponent = mul.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
      exponent.remove_prefix(1);
    }
    if (!AllDigits(exponent)) return NotANumber(mul, "malformed exponent");
  }
  if (!IsDecimalText(mantissa)) return NotANumber(mul, "not a plain decimal");
  // from_chars takes no "+" in the exponent; the sign is dropped, the rest is the same.
  std::string checked(mul);
  if (e != std::string_view::npos && checked.size() > e + 1 && checked[e + 1] == '+') {
    checked.erase(e + 1, 1);
  }
  const base::Expected<double> value = ReadChecked(checked, mul);
  if (!value) return value.error();
  const double product = *value * times;
  if (std::isnan(product))
    return base::Error{"product of " + std::string(mul) + " is not a number"};
  return FormatF0(Saturate(std::max(product, 1.0)));
}

std::string DoubleToStringNum::fDoubleToStringNumber(double dNumber) const {
  if (std::isnan(dNumber)) return "NaN";
  return UnitTextOfValue(dNumber);
}

base::Expected<std::string> DoubleToStringNum::fDoubleToGoldOutPut(std::string_view dNumber) const {
  if (dNumber.empty()) return std::string("0");
  return fPanbyulgi(dNumber);
}

base::Expected<std::string> DoubleToStringNum::fPanbyulgi(std::string_view dNumber) const {
  if (dNumber == "0") return std::string("0");
  if (HasPlus(dNumber)) return UnitTextOfExponent(dNumber);
  const base::Expected<double> value = PanByulGi(dNumber);
  if (!value) return value.error();
  return UnitTextOfValue(*value);
}

base::Expected<std::string> DoubleToStringNum::fDoubleToStringNumber(
    std::string_view dNumber) const {
  const base::Expected<std::string> unit = fDoubleToGoldOutPut(dNumber);
  if (!unit) return unit.error();
  const base::Expected<double> value = PanByulGi(*unit);
  if (!value) return value.error();
  return FormatF0(*value);
}

}  // namespace core
