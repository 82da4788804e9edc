#include "core/CSVReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <type_traits>
#include <variant>

#include "platform/TextResources.h"

namespace core {
namespace {

// Significant digits of the runtime's general text of a float.
constexpr int kSingleDigits = 7;
// The general text switches to the exponent form below 1E-04 and from 1E+07 on.
constexpr int kSmallestFixedExponent = -4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The runtime's white space around numbers: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimWhite(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

// Adds a digit to a decimal exponent without overflowing: far beyond any float's range
// the exact value no longer matters.
int AddExponentDigit(int exponent, char digit) {
  constexpr int kCap = 100000000;
  return exponent >= kCap ? kCap : exponent * 10 + (digit - '0');
}

}  // namespace

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    const bool pair = i + 1 < text.size() &&
                      ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
    i += pair ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
  // A comma splits when an even number of quotes follows it on the line: count them all
  // once, then count down while walking.
  std::size_t quotesAfter = 0;
  for (char c : line) {
    if (c == '"') ++quotesAfter;
  }
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotesAfter;
    } else if (line[i] == ',' && quotesAfter % 2 == 0) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(line.substr(start));
  return fields;
}

CsvValue CSVReader::ParseCell(std::string_view field) {
  while (!field.empty() && field.front() == '"') field.remove_prefix(1);
  while (!field.empty() && field.back() == '"') field.remove_suffix(1);
  std::string text;
  text.reserve(field.size());
  for (char c : field) {
    if (c != '\\') text.push_back(c);
  }
  if (const auto whole = ParseInt32(text)) return *whole;
  if (const auto real = ParseSingle(text)) return *real;
  return text;
}

std::vector<CsvRow> CSVReader::Read(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  std::vector<CsvRow> rows;
  if (lines.size() <= 1) return rows;

  const std::vector<std::string_view> header = SplitFields(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> values = SplitFields(lines[i]);
    if (values.empty() || values[0].empty()) continue;
    CsvRow entry;
    for (std::size_t j = 0; j < header.size() && j < values.size(); ++j) {
      // A repeated column name keeps its last cell.
      entry.insert_or_assign(std::string(header[j]), ParseCell(values[j]));
    }
    rows.push_back(std::move(entry));
  }
  return rows;
}

base::Expected<std::vector<CsvRow>> CSVReader::Read(const platform::TextResources& resources,
                                                    std::string_view name) {
  const base::Expected<std::string> text = resources.Load(name);
  if (!text) return text.error();
  return Read(*text);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  text = TrimWhite(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The magnitude of INT32_MIN; anything beyond it is out of range for either sign.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<float> ParseSingle(std::string_view text) {
  text = TrimWhite(text);
  if (text == "Infinity") return std::numeric_limits<float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();

  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t bodyStart = i;

  // Where the first nonzero digit stands relative to the point, to tell an underflow from
  // an overflow when the value is beyond a double's range.
  std::optional<int> leadExponent;
  int integerDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++integerDigits) {
    if (!leadExponent && text[i] != '0') leadExponent = 0;
    if (leadExponent) ++*leadExponent;
  }
  int fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++fractionDigits) {
      if (!leadExponent && text[i] != '0') leadExponent = -fractionDigits;
    }
  }
  if (integerDigits + fractionDigits == 0) return std::nullopt;

  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      ++j;
    }
    const std::size_t digitsStart = j;
    for (; j < text.size() && IsDigit(text[j]); ++j) exponent = AddExponentDigit(exponent, text[j]);
    // An "e" without digits is not part of the number, so the text does not read.
    if (j == digitsStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
    i = j;
  }
  if (i != text.size()) return std::nullopt;

  const float sign = negative ? -1.0f : 1.0f;
  if (!leadExponent) return sign * 0.0f;

  const char* first = text.data() + bodyStart;
  const char* last = text.data() + text.size();
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Beyond a double either way: too small reads as zero, too large does not read.
    if (static_cast<long long>(*leadExponent) + exponent <= 0) return sign * 0.0f;
    return std::nullopt;
  }
  if (error != std::errc{} || end != last) return std::nullopt;
  // As the runtime does: read as a double, then narrow; a value the float cannot hold fails.
  const float narrowed = static_cast<float>(value);
  if (std::isinf(narrowed)) return std::nullopt;
  return sign * narrowed;
}

std::string SingleGeneralText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";

  std::array<char, 64> buffer{};
  const double magnitude = std::fabs(static_cast<double>(value));
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                     std::chars_format::scientific, kSingleDigits - 1);
  const std::string_view scientific(buffer.data(),
                                    static_cast<std::size_t>(written.ptr - buffer.data()));
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::string_view exponentText = scientific.substr(e + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string out = value < 0 ? "-" : "";
  if (exponent >= kSingleDigits || exponent < kSmallestFixedExponent) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int shown = exponent < 0 ? -exponent : exponent;
    if (shown < 10) out += '0';
    out += std::to_string(shown);
  } else if (exponent >= 0) {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::string CsvValueText(const CsvValue& value) {
  return std::visit(
      [](const auto& cell) -> std::string {
        using T = std::decay_t<decltype(cell)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
          return std::to_string(cell);
        } else if constexpr (std::is_same_v<T, float>) {
          return SingleGeneralText(cell);
        } else {
          return cell;
        }
      },
      value);
}

}  // namespace core
