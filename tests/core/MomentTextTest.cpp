/*
 * Checks two text forms of a time: the packed moment, a decimal 64-bit number whose top two bits
 * tell the kind and whose other bits count 100 ns ticks, and the 14-digit calendar text. The
 * moment tests pack a value and read it back as Unix microseconds, with Korean time as the
 * player's offset. Reading a moment has three outcomes that the tests keep apart: a moment, not
 * set, and an error.
 */
#include "core/MomentText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace core {
namespace {

// 2024-05-06 07:08:09.123456 UTC.
constexpr std::int64_t kMoment = 1'714'979'289'123'456;
constexpr int kKorea = 9 * 3600;

// A failed read is recorded as a test failure and then returned as nullopt, so texts that are
// meant to fail go to ReadMomentText directly.
std::optional<std::int64_t> Read(std::string_view text, int offset = kKorea) {
  base::Expected<std::optional<std::int64_t>> read = ReadMomentText(text, offset);
  EXPECT_TRUE(read) << text << ": " << (read ? "" : read.error().message);
  return read ? *read : std::nullopt;
}

TEST(MomentText, WritesTheUtcKindAndReadsItBack) {
  const std::string text = MomentText(kMoment);
  // 638505760891234560 ticks since 0001-01-01, the UTC bit above them.
  EXPECT_EQ(text, std::to_string((std::int64_t{1} << 62) | 638'505'760'891'234'560));
  EXPECT_EQ(Read(text), kMoment);
  // Unix time 0 is written as its ticks since year 1 with the UTC bit, which keeps it apart from
  // the text "0", meaning not set.
  EXPECT_EQ(Read(MomentText(0)), 0);
}

TEST(MomentText, ReadsEveryKind) {
  const std::int64_t ticks = 638'505'760'891'234'560;  // kMoment as UTC ticks
  // Nine hours are 32,400 s x 10,000,000 = 324,000,000,000 ticks ahead of UTC.
  const std::int64_t localTicks = ticks + std::int64_t{kKorea} * 10'000'000;
  const struct {
    const char* name;
    std::int64_t packed;
  } cases[] = {
      // The local kind stores UTC ticks; the player's offset does not matter.
      {"local", static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | (1ull << 63))},
      {"local, ambiguous hour",
       static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | (3ull << 62))},
      // The unspecified kind counts the wall clock: Korean time here.
      {"unspecified", localTicks},
  };
  // With the top bit set the packed value is negative, so the two local kinds also check that a
  // leading minus sign is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(std::to_string(c.packed)), kMoment);
  }
}

TEST(MomentText, NotSetAndUnreadableTexts) {
  EXPECT_EQ(Read("0"), std::nullopt);
  EXPECT_EQ(Read(""), std::nullopt);
  for (const char* bad : {"abc", "12 34", "5249654767713144320x", "99999999999999999999", "-",
                          " 5249654767713144320", "4611686018427387904999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadMomentText(bad, kKorea));
  }
  // UTC ticks past 9999-12-31 are no date.
  const std::int64_t pastTheEnd = (std::int64_t{1} << 62) | 3'155'378'976'000'000'000;
  // The tick count is midnight at the start of year 10000, the first one outside the range.
  EXPECT_FALSE(ReadMomentText(std::to_string(pastTheEnd), kKorea));
}

TEST(MomentText, CalendarTexts) {
  const platform::CivilTime time{2024, 2, 29, 23, 59, 58};
  EXPECT_EQ(CivilText(time), "20240229235958");
  base::Expected<platform::CivilTime> read = ReadCivilText("20240229235958");
  ASSERT_TRUE(read);
  EXPECT_EQ(CivilSeconds(*read), CivilSeconds(time));
  EXPECT_EQ(CivilSeconds({1970, 1, 2, 0, 0, 1}), 86'401);

  const platform::CivilTime next = NextMidnight(time);
  EXPECT_EQ(CivilText(next), "20240301000000");
  // A time that is already midnight moves on by a whole day, here across the end of the year.
  EXPECT_EQ(CivilText(NextMidnight({2024, 12, 31, 0, 0, 0})), "20250101000000");

  // These fail on their length (13 and 15 characters), on a day, month, hour or minute out of
  // range, on a letter O among the digits and on year 0.
  for (const char* bad :
       {"", "2024022923595", "202402292359580", "20230229000000", "20241301000000",
        "20240101240000", "20240101006000", "2024O101000000", "00000101000000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadCivilText(bad));
  }
  EXPECT_EQ(CivilSeconds(next) - CivilSeconds(time), 2);
}

}  // namespace
}  // namespace core
