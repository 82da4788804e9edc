#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace core {
namespace {

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// From this power of ten on, the general text switches to the exponent form.
constexpr int kGeneralExponentFrom = 15;
// Longest fraction FormatFixed writes; larger requests are cut to it.
constexpr int kMaxDecimals = 99;
// Every double's exact decimal expansion has at most 767 significant digits, so this many
// digits after the first one reproduce it exactly.
constexpr int kExactPrecision = 766;
// Digits past the kept ones that usually decide the rounding without the exact expansion.
constexpr int kGuardDigits = 8;

// A value rounded to a number of significant digits: 0.digits x 10^point. `digits` has no
// leading or trailing zeros and is empty for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// Scientific digits of |value| with `precision` digits after the first one (the shortest
// round-trip digits for a negative precision).
// Returns the digit string (no point) and the decimal exponent of the first digit.
template <std::size_t N>
std::pair<std::string_view, int> ScientificDigits(double magnitude, int precision,
                                                  std::array<char, N>& buffer, std::string& out) {
  const auto result = precision < 0
                          ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific)
                          : std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific, precision);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  out.clear();
  for (char c : text.substr(0, e)) {
    if (c != '.') out.push_back(c);
  }
  int exponent = 0;
  const std::string_view exp_text = text.substr(e + 1);
  const char* first = exp_text.data() + (exp_text.front() == '+' ? 1 : 0);
  std::from_chars(first, exp_text.data() + exp_text.size(), exponent);
  return {out, exponent};
}

// Adds one unit in the last place of `digits`; a carry out of the first digit moves the point.
void Increment(Decimal& d) {
  int i = static_cast<int>(d.digits.size()) - 1;
  while (i >= 0 && d.digits[i] == '9') {
    d.digits[i] = '0';
    --i;
  }
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    ++d.point;
  }
}

void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Keeps `keep` digits of d (counted from its first digit), halves away from zero. The digits
// of d are exact, so a dropped first digit of 5 or more is at least a half.
void RoundAt(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) Increment(d);
  TrimTrailingZeros(d);
}

// The finite value rounded to `significant` digits, deciding halves on its exact value.
Decimal RoundSignificant(double value, int significant) {
  Decimal d;
  d.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) {
    d.negative = false;
    return d;
  }
  std::array<char, 64> small;
  std::string digits;
  if (significant >= kDoubleDigits) {
    // A double's shortest round-trip text lies within half an ulp of it, and 15-digit
    // decimals are more than an ulp apart: a shortest text of at most 15 digits is the
    // rounded value itself. (Not so for floats and 7 digits near 2^33.)
    auto [shortest, shortest_exponent] = ScientificDigits(magnitude, -1, small, digits);
    if (static_cast<int>(shortest.size()) <= significant) {
      d.digits.assign(shortest);
      d.point = shortest_exponent + 1;
      TrimTrailingZeros(d);
      return d;
    }
  }
  auto [shown, exponent] =
      ScientificDigits(magnitude, significant + kGuardDigits - 1, small, digits);
  const std::string_view tail = shown.substr(static_cast<std::size_t>(significant));
  // A correctly rounded tail of 5000... may hide an exact value just below or above the half:
  // only the exact expansion tells.
  const bool looks_like_half =
      tail.front() == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos;
  std::string exact;
  if (looks_like_half) {
    std::array<char, kExactPrecision + 16> big;
    auto [all, exact_exponent] = ScientificDigits(magnitude, kExactPrecision, big, exact);
    d.digits.assign(all);
    exponent = exact_exponent;
  } else {
    d.digits.assign(shown);
  }
  d.point = exponent + 1;
  TrimTrailingZeros(d);
  RoundAt(d, significant);
  return d;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// Fixed-point text of d with `decimals` digits after the point, rounded there first.
std::string WriteFixed(Decimal d, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  RoundAt(d, d.point + decimals);
  std::string out;
  if (d.negative && !d.digits.empty()) out.push_back('-');
  const int size = static_cast<int>(d.digits.size());
  if (d.point <= 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i < d.point; ++i) out.push_back(i < size ? d.digits[i] : '0');
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = d.point; i < d.point + decimals; ++i) {
      out.push_back(i >= 0 && i < size ? d.digits[i] : '0');
    }
  }
  return out;
}

// The general text of d: exponent form from 10^exponentFrom on, else written out in full.
std::string WriteGeneral(const Decimal& d, int exponentFrom) {
  if (d.digits.empty()) return "0";
  std::string out;
  if (d.negative) out.push_back('-');
  const int size = static_cast<int>(d.digits.size());
  if (d.point > exponentFrom) {
    out.push_back(d.digits[0]);
    if (size > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    const int exponent = d.point - 1;
    out.append("E+");
    if (exponent < 10) out.push_back('0');
    out.append(std::to_string(exponent));
    return out;
  }
  if (d.point <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-d.point), '0');
    out.append(d.digits);
  } else if (size <= d.point) {
    out.append(d.digits);
    out.append(static_cast<std::size_t>(d.point - size), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(d.point));
    out.push_back('.');
    out.append(d.digits, static_cast<std::size_t>(d.point));
  }
  return out;
}

// Gold and stats are mostly whole numbers, written several times a coin. Below 10^15 fifteen
// significant digits hold a whole number exactly, so its text is its integer's: the same as
// the rounding below writes, without the digit strings.
constexpr double kWholeTextBelow = 1e15;

bool IsSmallWhole(double value) {
  return std::fabs(value) < kWholeTextBelow && std::trunc(value) == value;
}

std::string WholeText(double value) {
  return std::to_string(static_cast<long long>(value));  // -0 becomes 0, as rounded
}

}  // namespace

std::string FormatF0(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (IsSmallWhole(value)) return WholeText(value);
  return WriteFixed(RoundSignificant(value, kDoubleDigits), 0);
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  return WriteFixed(RoundSignificant(value, kDoubleDigits), decimals);
}

// Values below 1E+15 are always written out in full, however small: amounts are whole
// numbers, and the parser reads no negative exponents.
std::string FormatGeneral(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (IsSmallWhole(value)) return WholeText(value);
  return WriteGeneral(RoundSignificant(value, kDoubleDigits), kGeneralExponentFrom);
}

std::string FormatFloatGeneral(float value) {
  const double exact = value;  // every float is exactly a double
  if (!std::isfinite(exact)) return NonFinite(exact);
  return WriteGeneral(RoundSignificant(exact, kFloatDigits), kFloatDigits);
}

std::string GeneralTextOfFloat(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return FormatGeneral(std::strtod(buffer, nullptr));
}

std::string FormatFloatF0(float value) { return FormatFloatFixed(value, 0); }

std::string FormatFloatFixed(float value, int decimals) {
  const double exact = value;  // every float is exactly a double
  if (!std::isfinite(exact)) return NonFinite(exact);
  return WriteFixed(RoundSignificant(exact, kFloatDigits), decimals);
}

}  // namespace core
