/*
 * Turns text and numbers from a remote answer into values within the caller's limits. Text is
 * filtered and cut, while a number that does not parse fully or lies out of range gives the
 * fallback instead of being clamped. The text forms of the number readers share Unquoted, so a
 * number wrapped in quotes or blanks still reads.
 */
#include "platform/RemoteValues.h"

#include <charconv>
#include <cmath>

#include "platform/Utf8.h"

namespace platform {
namespace {

// The text without double quotes and without the blanks around it.
std::string Unquoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '"') out += c;
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // Trimming comes after the quotes are gone, so blanks just inside them go too: "\" 42 \""
  // becomes "42".
  std::size_t from = 0;
  while (from < out.size() && blank(out[from])) ++from;
  std::size_t to = out.size();
  while (to > from && blank(out[to - 1])) --to;
  return out.substr(from, to - from);
}

// C0 and C1 controls and DEL: they could move a cursor, ring or hide what follows.
bool IsControl(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte decides.
  return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string RemoteText(std::string_view text, std::size_t maxBytes, bool keepLineBreaks) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0) {
      ++i;  // a stray byte
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    i += length;
    if (sequence == "\"") continue;
    // Only "\n" can be kept; a tab or "\r" is dropped either way.
    if (IsControl(sequence) && !(keepLineBreaks && sequence == "\n")) continue;
    // Stops at the first character that does not fit, so none is split: with maxBytes 4, two
    // three-byte characters give only the first.
    if (out.size() + length > maxBytes) break;
    out += sequence;
  }
  return out;
}

std::int64_t RemoteWhole(std::string_view text, std::int64_t min, std::int64_t max,
                         std::int64_t fallback) {
  const std::string plain = Unquoted(text);
  std::int64_t value = 0;
  const char* end = plain.data() + plain.size();
  const auto [at, error] = std::from_chars(plain.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the end
  // check rejects it. A value too large for 64 bits sets error.
  if (plain.empty() || error != std::errc() || at != end) return fallback;
  return value < min || value > max ? fallback : value;
}

std::int64_t RemoteWhole(double value, std::int64_t min, std::int64_t max, std::int64_t fallback) {
  // Within 2^53 a double holds every whole number exactly, so the comparison is exact too.
  if (!std::isfinite(value) || value != std::floor(value) ||
      std::fabs(value) > 9007199254740992.0) {
    return fallback;
  }
  // The checks above come first because casting NaN or a double beyond the integer's range is
  // undefined.
  const auto whole = static_cast<std::int64_t>(value);
  return whole < min || whole > max ? fallback : whole;
}

double RemoteReal(std::string_view text, double min, double max, double fallback) {
  const std::string plain = Unquoted(text);
  double value = 0.0;
  const char* end = plain.data() + plain.size();
  const auto [at, error] = std::from_chars(plain.data(), end, value);
  // from_chars also accepts "inf" and "nan", and a NaN would pass both range comparisons below.
  if (plain.empty() || error != std::errc() || at != end || !std::isfinite(value)) return fallback;
  return value < min || value > max ? fallback : value;
}

}  // namespace platform
