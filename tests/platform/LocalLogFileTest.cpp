/*
 * Appends records to a log file and reads the bytes back to check their format and the limits on
 * size. The clock is passed in as a function returning seconds, so each stamp is known beforehand.
 */
#include "platform/LocalLogFile.h"

#include <cstdint>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempFolder;

TEST(LocalLogFile, EachRecordIsOneStampedLineOfBoundedLength) {
  TempFolder folder;
  std::int64_t now = 1735689600;  // 2025-01-01 00:00:00 UTC
  // The clock reads now by reference, so adding 61 below moves the next stamp from 00:00:00 to
  // 00:01:01.
  const LocalLogFile log(folder / "tugra.log", [&] { return now; });
  ASSERT_TRUE(log.Append("gold held \"abc\"\nand more"));
  now += 61;
  ASSERT_TRUE(log.Append(std::string(100000, 'x')));
  const std::string written = ReadBytes(log.path());
  // The first line takes 46 bytes, with its inner line break turned into a space; the 47th is the
  // "2" that starts the next stamp.
  EXPECT_EQ(written.substr(0, 47), "2025-01-01T00:00:00Z gold held \"abc\" and more\n2");
  const std::size_t second = written.find('\n') + 1;
  EXPECT_EQ(written.substr(second, 21), "2025-01-01T00:01:01Z ");
  EXPECT_LT(written.size() - second, LocalLogFile::kMaxRecordBytes + 64);
  EXPECT_THAT(written, HasSubstr("… (100000 bytes)\n"));
}

// However much a game logs, the two files together stay bounded and the newest records are
// in the current one.
TEST(LocalLogFile, ALogPastItsLimitRollsOverToOnePreviousFile) {
  TempFolder folder;
  constexpr std::uintmax_t kLimit = 4096;
  const LocalLogFile log(
      folder / "tugra.log", [] { return 0; }, kLimit);
  // Each record takes 30 to 32 bytes, 31890 in all, which is over seven times the limit and forces
  // several rollovers.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(log.Append("record " + std::to_string(i)));
  const std::string current = ReadBytes(log.path());
  const std::string previous = ReadBytes(log.previousPath());
  EXPECT_LE(current.size(), kLimit);
  EXPECT_LE(previous.size(), kLimit);
  // A previous file over half full shows that the log does not roll over too early.
  EXPECT_GT(previous.size(), kLimit / 2);
  EXPECT_THAT(current, HasSubstr("record 999\n"));
  EXPECT_THAT(previous, ::testing::Not(HasSubstr("record 999\n")));
  EXPECT_FALSE(std::filesystem::exists(folder / "tugra.log.2"));
}

}  // namespace
}  // namespace platform
