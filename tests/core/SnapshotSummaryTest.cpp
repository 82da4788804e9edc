/*
 * Checks the one-line save summary, six fields joined by '*', in both directions: built from the
 * stored values and the clock, and split again into the six Z_ keys. The number formatting that
 * its diamond field relies on is tested first by itself. The fixture runs a manager directly on a
 * memory store, without a scene, and a manual clock fixes the date so that whole summaries can be
 * compared as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "platform/Clock.h"
#include "platform/MemoryKeyValueStore.h"

namespace core {
namespace {

// 2020-05-17 04:05:09 UTC.
constexpr std::int64_t kSavedAt = 1589688309LL * 1000000;
// Seconds ahead of UTC: 04:05:09 plus nine hours gives the 13-05-09 in the expected summaries.
constexpr int kSeoul = 9 * 3600;

// Seven significant digits are kept, rounded, and trailing zeros are dropped: 12345678 becomes
// 1.234568E+07 and 3.0e38 becomes 3E+38. The exponent has a sign and at least two digits.
TEST(FormatFloatGeneralTest, SevenDigitsAndTheExponentFormFromTenToTheSeven) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "0"},
      {150.0f, "150"},
      {0.5f, "0.5"},
      {2.75f, "2.75"},
      {9999999.0f, "9999999"},
      {10000000.0f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {123456789012.0f, "1.234568E+11"},
      {3.0e38f, "3E+38"},
      // 9999999.5 is not a float; the next float up, 10000000, is.
      {9999999.0f + 1.0f, "1E+07"},
      // 0.1f is 0.100000001490116...: seven digits give 0.1.
      {0.1f, "0.1"},
      {1234.5678f, "1234.568"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(FormatFloatGeneral(value), expected) << expected;
  }
}

class SnapshotSummaryTest : public ::testing::Test {
 protected:
  // The clock is declared after `prefs`, so it is handed over here, once both exist.
  void SetUp() override { prefs.SetClock(&clock); }

  platform::MemoryKeyValueStore store;
  NoBestResultReporter reporter;
  // Has to stay below `store` and `reporter`: members are built in the order of declaration, and
  // this one is constructed from both.
  PlayerPrefsManager prefs{store, reporter};
  platform::ManualClock clock{kSavedAt, kSeoul};
};

TEST_F(SnapshotSummaryTest, LocalTimeThenToughnessDiamondsGupbapRiceAndKeys) {
  struct Case {
    const char* what;
    float diamonds;
    float toughnessHit;
    std::string gupbap;
    std::string rice;
    std::int32_t keys;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a new player", 0.0f, 0.0f, "", "", -1, "2020-05-17-13-05-09*0*0*0*0*20"},
      {"the shape of the example", 150.0f, 12345.0f, "30000", "0", 20,
       "2020-05-17-13-05-09*12345*150*30000*0*20"},
      {"12345678 diamonds", 12345678.0f, 1.0f, "7", "8", 2000000000,
       "2020-05-17-13-05-09*1*1.234568E+07*7*8*2000000000"},
      {"amounts re-formatted as f0", 5.0f, 0.0f, "1.5E+20", "012", 3,
       "2020-05-17-13-05-09*0*5*150000000000000000000*12*3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One manager serves all the cases, so the keys of the previous case must go first. That also
    // lets the first case show the defaults, which include 20 keys on an empty store.
    store.DeleteAll();
    // A value of 0, an empty text or -1 keys means that the key stays unset, so the summary has to
    // fall back to its default for that field.
    if (c.diamonds != 0.0f) prefs.set_dDiamond(c.diamonds);
    if (c.toughnessHit != 0.0f) prefs.set_Mat_Mattzip_Hit(c.toughnessHit);
    if (!c.gupbap.empty()) prefs.set_gupbap(c.gupbap);
    if (!c.rice.empty()) prefs.set_ssalbap(c.rice);
    if (c.keys >= 0) prefs.set_key(c.keys);
    const base::Expected<std::string> summary = prefs.ZZoGGoMiDataSave();
    ASSERT_TRUE(summary) << summary.error().message;
    // Diamonds keep the float form with its exponent, while the two food amounts are written out
    // as whole numbers: "1.5E+20" becomes 150000000000000000000 and "012" becomes 12.
    EXPECT_EQ(*summary, c.expected);
  }
}

TEST_F(SnapshotSummaryTest, TheDateIsZeroPaddedLocalTime) {
  // 2009-01-02 03:04:05 in Seoul is 2009-01-01 18:04:05 UTC.
  clock.Set(1230833045LL * 1000000);
  const base::Expected<std::string> summary = prefs.ZZoGGoMiDataSave();
  ASSERT_TRUE(summary);
  // The date takes 19 characters and the separator one. The nine hours carry the time past
  // midnight, so the day has to change along with the hour.
  EXPECT_EQ(summary->substr(0, 20), "2009-01-02-03-04-05*");
}

// The message must name the field, so that a damaged amount can be traced to its key.
TEST_F(SnapshotSummaryTest, AGupbapTextThatIsNoAmountIsAnError) {
  prefs.set_gupbap("soup");
  const base::Expected<std::string> summary = prefs.ZZoGGoMiDataSave();
  ASSERT_FALSE(summary);
  EXPECT_NE(summary.error().message.find("gupbap"), std::string::npos) << summary.error().message;
}

TEST_F(SnapshotSummaryTest, ADownloadedSummaryGoesToTheSixKeysAndIsCommitted) {
  const base::Status loaded =
      prefs.ZZoGGoMiDataLoad("2020-05-17-13-05-09*12345*1.234568E+07*30000*0*20");
  ASSERT_TRUE(loaded) << loaded.error().message;
  // The load by itself is not relied on to flush; the entries are read back from the flushed side
  // after this commit.
  ASSERT_TRUE(prefs.Commit());
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"Z_Date", "2020-05-17-13-05-09"},
      {"Z_Mattzip", "12345"},
      {"Z_Dia", "1.234568E+07"},
      {"Z_Gup", "30000"},
      {"Z_SSal", "0"},
      {"Z_Key", "20"},
  };
  for (const auto& [key, value] : expected) {
    const auto flushed = store.FlushedEntry(key);
    ASSERT_TRUE(flushed) << key;
    // Fields are stored as the text that came in, so the diamonds stay "1.234568E+07" and are not
    // turned back into a number.
    EXPECT_EQ(flushed->textValue, value) << key;
  }
}

TEST_F(SnapshotSummaryTest, ASummaryWithoutSixFieldsIsRefusedAndWritesNothing) {
  // No text, one field, five fields, seven fields, and six followed by a separator, which counts
  // as a seventh, empty field.
  const std::vector<std::string> bad = {"", "2020-05-17-13-05-09", "a*b*c*d*e", "a*b*c*d*e*f*g",
                                        "a*b*c*d*e*f*"};
  for (const std::string& text : bad) {
    const base::Status loaded = prefs.ZZoGGoMiDataLoad(text);
    EXPECT_FALSE(loaded) << text;
    // The store starts empty and no setter runs here, so a single entry would mean that fields
    // were written before the count was checked.
    EXPECT_TRUE(store.Entries().empty()) << text;
  }
}

}  // namespace
}  // namespace core
