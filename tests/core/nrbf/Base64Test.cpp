/*
 * Checks the Base64 encoder and decoder against each other and against fixed texts. Decoding skips
 * white space but refuses foreign characters, wrong lengths and misplaced fill, and its error
 * message must say which of these it met.
 */
#include "core/nrbf/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core::nrbf {
namespace {

struct Vector {
  std::string bytes;
  std::string text;
};

// The RFC 4648 test vectors: every fill length.
TEST(Base64, EncodesAndDecodesStandardVectors) {
  const Vector vectors[] = {{"", ""},
                            {"f", "Zg=="},
                            {"fo", "Zm8="},
                            {"foo", "Zm9v"},
                            {"foob", "Zm9vYg=="},
                            {"fooba", "Zm9vYmE="},
                            {"foobar", "Zm9vYmFy"}};
  for (const Vector& v : vectors) {
    const std::vector<uint8_t> bytes(v.bytes.begin(), v.bytes.end());
    EXPECT_EQ(EncodeBase64(bytes), v.text) << v.bytes;
    auto decoded = DecodeBase64(v.text);
    ASSERT_TRUE(decoded) << v.text << ": " << decoded.error().message;
    EXPECT_EQ(*decoded, bytes) << v.text;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<uint8_t> bytes;
  // Counting down from 255 puts '/' at the very start, since FF FE FD encodes as "//79". The 256
  // bytes leave one over after groups of three, so the text also ends in "==".
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(255 - i));
  const std::string text = EncodeBase64(bytes);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  auto decoded = DecodeBase64(text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, IgnoresWhiteSpaceAnywhere) {
  // White space may even split the two fill characters, as in the last text, which decodes to
  // "foob"; the others give "foobar".
  for (const char* text : {" Zm9v YmFy", "Zm9v\r\nYmFy\r\n", "\tZ m 9 v Y m F y", "Zm9vYg=\n="}) {
    auto decoded = DecodeBase64(text);
    ASSERT_TRUE(decoded) << text << ": " << decoded.error().message;
    const std::string out(decoded->begin(), decoded->end());
    EXPECT_TRUE(out == "foobar" || out == "foob") << text << " -> " << out;
  }
}

struct BadText {
  std::string text;
  std::string message;
};

TEST(Base64, RejectsMalformedTextsWithAReason) {
  // Positions count from zero. The text with a zero byte needs its explicit length 8, or it would
  // end at that byte. "Z===" has a valid length of four, so only the count of its fill characters
  // can reject it.
  const BadText cases[] = {
      {"Zm9v!mFy", "invalid character '!' at position 4"},
      {"Zm9v-_==", "invalid character '-' at position 4"},
      {std::string("Zm9\0YmFy", 8), "invalid character byte 0x00 at position 3"},
      {"Zm9vY", "5 characters"},
      {"Zm9vYmF", "7 characters"},
      {"Zm=vYmFy", "'=' fill before the end"},
      {"Zg==Zg==", "'=' fill before the end"},
      {"Z===", "3 '=' fill characters"},
      {"====", "4 '=' fill characters"},
      {"\"Zm9v\"", "invalid character '\"' at position 0"},
  };
  for (const BadText& c : cases) {
    auto decoded = DecodeBase64(c.text);
    ASSERT_FALSE(decoded) << c.text;
    EXPECT_NE(decoded.error().message.find(c.message), std::string::npos)
        << c.text << ": " << decoded.error().message;
  }
}

}  // namespace
}  // namespace core::nrbf
