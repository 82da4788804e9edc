// What the game takes from a service's answers: names and messages cut to fit texts, numbers
// only within their field's range, a build read by key with its defaults, the toughness
// table's exponent scores and the cloud copy's format.
#include <gtest/gtest.h>

#include <limits>

#include "online/CloudCopy.h"
#include "online/PlayFabLogin.h"
#include "online/PlayNANOOExample.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/RemoteValues.h"

namespace online {
namespace {

TEST(RemoteValues, NamesAndMessagesAreCutToWholeCharactersWithoutControls) {
  // The default limit is 48 bytes, not characters. In the escape sequence only \x1b is a control,
  // so the printable "[31m" stays. \xc2\x85 is the UTF-8 form of the control U+0085 and goes as a
  // whole, while \xff and \xfe never occur in valid UTF-8 and are dropped without harming the text
  // around them.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"맷집왕", "맷집왕"},
      {"\"quoted\"", "quoted"},
      {"a\nb\tc\x1b[31m", "abc[31m"},
      {"\xc2\x85next\x7f", "next"},
      {"bad\xff\xfe bytes", "bad bytes"},
      {std::string(60, 'x'), std::string(48, 'x')},
      // 17 three-byte syllables are 51 bytes: the cut keeps 16 whole ones.
      {"가나다라마바사아자차카타파하가나다", "가나다라마바사아자차카타파하가나"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(platform::RemoteText(c.in), c.out);
  }
  // Line breaks survive only on request; the same character was removed from "a\nb" above.
  EXPECT_EQ(platform::RemoteText("line\none", 48, /*keepLineBreaks=*/true), "line\none");
}

TEST(RemoteValues, NumbersOutsideTheirRangeReadAsTheFallback) {
  using platform::RemoteWhole;
  // The fallback lies outside the accepted range in these calls, so a refused number cannot be
  // mistaken for one that was read.
  EXPECT_EQ(RemoteWhole("30", 1, 1000000000, 0), 30);
  EXPECT_EQ(RemoteWhole("\"30\"", 1, 1000000000, 0), 30);
  EXPECT_EQ(RemoteWhole(" 7 ", 1, 10, 0), 7);
  // 1000000001 is one above the maximum. Fractions, exponents and trailing letters are refused
  // whole instead of being read up to the first odd character, and the twenty-digit number exceeds
  // 64 bits, so it must not wrap into the range.
  for (const char* bad :
       {"", "0", "1000000001", "3.5", "1e3", "12abc", "-4", "99999999999999999999"}) {
    EXPECT_EQ(RemoteWhole(bad, 1, 1000000000, -1), -1) << bad;
  }
  EXPECT_EQ(RemoteWhole(42.0, 0, 100, -1), 42);
  // NaN compares false with both limits, so a plain "below or above" test would let it through.
  EXPECT_EQ(RemoteWhole(std::numeric_limits<double>::quiet_NaN(), 0, 100, -1), -1);
  EXPECT_EQ(RemoteWhole(std::numeric_limits<double>::infinity(), 0, 100, -1), -1);
  EXPECT_EQ(RemoteWhole(4.5, 0, 100, -1), -1);
  // Reals accept the exponent form that whole numbers refuse.
  EXPECT_DOUBLE_EQ(platform::RemoteReal("1.5E+07", 0, 1e30, -1), 1.5e7);
  for (const char* bad : {"nan", "inf", "1e999", "-1", "x"}) {
    EXPECT_EQ(platform::RemoteReal(bad, 0, 3.4e38, -1), -1) << bad;
  }
}

TEST(RemoteValues, ABuildIsReadByKeyWithItsDefaults) {
  const struct {
    const char* key;
    // Keeps an absent key apart from one that is present but empty; the absent one is passed on as
    // a null pointer.
    std::optional<std::string> value;
    const char* read;
  } cases[] = {
      {"ACC", "2", "2"},           {"ACC", "9", "3"},
      {"ACC", std::nullopt, "3"},  {"ATK", "1234567", "1234567"},
      {"ATK", "1e999", "1"},       {"ATK", "lots", "1"},
      {"BACK_GND", "646", "646"},  {"BACK_GND", "120", "5"},
      {"CRC", "12.500", "12.500"}, {"CRC", "101", "1"},
      {"HP", std::nullopt, "646"}, {"HP_REC", "0.40", "0.40"},
      {"MATT", "-5", "1"},         {"UNIFORM", "6", "6"},
      {"UNIFORM", "7", "2"},       {"userName", "\"홍\"\n길동", "홍길동"},
      {"userName", "", "unknown"}, {"userName", std::nullopt, "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.value_or("<absent>"));
    // An accepted value keeps its own spelling, so "12.500" is not shortened. A value outside the
    // key's range gives that key's default: ACC "9" reads as "3", CRC "101" as "1" and UNIFORM "7"
    // as "2".
    EXPECT_EQ(BuildValue(c.key, c.value ? &*c.value : nullptr), c.read);
  }
}

TEST(RemoteValues, ExponentToughnessScoresReadAsDigits) {
  // The mantissa has 14 digits. An exponent of 15 needs 16 digits, so two zeros are added; 14
  // needs one and 13 none. Text without an exponent passes unchanged.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"1.2345678901234E+15", "1234567890123400"},
      {"1.2345678901234E+14", "123456789012340"},
      {"1.2345678901234E+13", "12345678901234"},
      {"98765", "98765"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToughnessScoreText(c.in), c.out) << c.in;
}

TEST(CloudCopyFormat, DecodesWhatItEncodesAndRefusesWhatItCannotWrite) {
  // A snapshot of an empty store: every field its absent value.
  platform::MemoryKeyValueStore store;
  auto snapshot = core::EncodeSnapshot({core::SnapshotOfStore(store)});
  ASSERT_TRUE(snapshot);
  CloudCopy copy{
      *snapshot, 1735689600000, "4321", {{"Pet_PVP_Speed_Lv", "3"}, {"Booster_AUTO", "20250101"}}};
  const std::string text = EncodeCloudCopy(copy);
  auto read = DecodeCloudCopy(text);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->copy.savedAtMs, 1735689600000);
  EXPECT_EQ(read->copy.extra, copy.extra);
  // The toughness went in as the text "4321" and comes back in the summary as a number.
  EXPECT_DOUBLE_EQ(SummaryOfCopy(*read).toughness, 4321.0);
  EXPECT_EQ(SummaryOfCopy(*read).keys, 20);
  // The snapshot alone (an older copy) reads too.
  EXPECT_TRUE(DecodeCloudCopy(*snapshot));

  // Apart from the first, each text begins with a valid snapshot, so the refusal can come only
  // from what is appended. One bad line refuses the whole copy; it is not skipped.
  const struct {
    const char* name;
    std::string text;
  } bad[] = {
      {"not a snapshot", "hello"},
      {"a foreign extra record", *snapshot + "\nsomething else"},
      {"a key the copy does not carry", *snapshot + "\ntugra-cloud 1\ngold=999999"},
      {"a number that is none", *snapshot + "\ntugra-cloud 1\nPet_PVP_Speed_Lv=lots"},
      {"a mission list that is none", *snapshot + "\ntugra-cloud 1\nquestInfo6=AAAA"},
      {"a line without a value", *snapshot + "\ntugra-cloud 1\nPet_PVP_Speed_Lv"},
  };
  for (const auto& b : bad) EXPECT_FALSE(DecodeCloudCopy(b.text)) << b.name;
}

TEST(CloudCopyFormat, TheDeviceIsAheadWhenTougherHigherOrSyncedLater) {
  SaveSummary cloud;
  cloud.atMs = 1000;
  cloud.toughness = 500;
  cloud.floor = 10;
  // One lead is enough, even when the other values are far behind, and each comparison is strict:
  // 501 beats 500, floor 11 beats 10 and a sync at 1001 beats a copy from 1000, while equal values
  // do not count as ahead.
  const struct {
    const char* name;
    double toughness;
    int floor;
    std::int64_t lastSync;
    bool ahead;
  } cases[] = {
      {"behind", 100, 5, 0, false},
      {"equal", 500, 10, 1000, false},
      {"tougher", 501, 1, 0, true},
      {"higher", 0, 11, 0, true},
      {"synced a later copy", 0, 1, 1001, true},
  };
  for (const auto& c : cases) {
    SaveSummary device;
    device.toughness = c.toughness;
    device.floor = c.floor;
    EXPECT_EQ(DeviceIsAhead(device, cloud, c.lastSync), c.ahead) << c.name;
  }
}

}  // namespace
}  // namespace online
