/*
 * Turns bytes into padded Base64 text and back. Both directions rest on one alphabet string, from
 * which the decode table is built at compile time, so they cannot disagree. Decoding reads the
 * text twice: the first pass rejects malformed input with an error, and the second assembles bytes
 * without checking again.
 */
#include "core/nrbf/Base64.h"

#include <array>

namespace core::nrbf {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The markers are negative so that they cannot collide with the digit values 0 to 63.
constexpr int8_t kWhiteSpace = -2;
constexpr int8_t kFill = -3;
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
  table[' '] = table['\t'] = table['\r'] = table['\n'] = kWhiteSpace;
  table['='] = kFill;
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

std::string DescribeChar(unsigned char c) {
  if (c >= 0x21 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15];
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  // One leftover byte gives two digits and "==", two give three digits and "=". The single byte
  // 0x4D becomes 19, 16 and so "TQ==".
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

base::Expected<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  // First pass: check every character and count the significant ones, so the output is sized
  // from what the text really holds.
  size_t significant = 0;
  size_t fill = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int8_t code = kDecode[c];
    if (code == kWhiteSpace) continue;
    if (code == kInvalid) {
      return base::Error{"Base64: invalid character " + DescribeChar(c) + " at position " +
                         std::to_string(i)};
    }
    if (code == kFill) {
      ++fill;
    } else if (fill > 0) {
      return base::Error{"Base64: '=' fill before the end of the text (character at position " +
                         std::to_string(i) + ")"};
    }
    // Fill counts as well, since a padded group must also be four characters long.
    ++significant;
  }
  // Empty or all-blank text passes with a count of 0 and decodes to no bytes.
  if (significant % 4 != 0) {
    return base::Error{"Base64: " + std::to_string(significant) +
                       " characters (white space not counted), not a multiple of 4"};
  }
  if (fill > 2) {
    return base::Error{"Base64: " + std::to_string(fill) +
                       " '=' fill characters, at most 2 allowed"};
  }

  std::vector<uint8_t> out;
  out.reserve(significant / 4 * 3);
  uint32_t group = 0;
  int count = 0;
  for (const char ch : text) {
    const int8_t code = kDecode[static_cast<unsigned char>(ch)];
    if (code == kWhiteSpace) continue;
    // Fill adds six zero bits, so the last group still yields three bytes: "TQ==" gives 4D 00 00.
    group = (group << 6) | static_cast<uint32_t>(code < 0 ? 0 : code);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(group >> 16));
      out.push_back(static_cast<uint8_t>(group >> 8));
      out.push_back(static_cast<uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  // Drops one zero byte per fill character, leaving 4D in that example. The subtraction cannot
  // wrap: fill is at most 2, and text with fill has at least one full group, hence three bytes.
  out.resize(out.size() - fill);
  return out;
}

}  // namespace core::nrbf
