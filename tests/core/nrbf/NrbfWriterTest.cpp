/*
 * Checks the writer that turns a ListValue into a binary object stream, mostly by comparing bytes
 * or by reading the result back. Test structs pass through a RecordMap, whose ToList builds the
 * ListValue; WriteList gives the raw stream and WriteListText its Base64 form. ReadList or
 * ReadListText and then FromList lead the way back to structs. The exact bytes come from the
 * hand-built WeaponStream, so a mistake shared by writer and reader still shows there. Objects are
 * numbered from 1: the list, the library, the array, then the records.
 */
#include "core/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "core/nrbf/Base64.h"
#include "core/nrbf/NrbfReader.h"
#include "tests/core/nrbf/WeaponStream.h"

namespace core::nrbf {
namespace {

using nrbf_test::Bytes;
using nrbf_test::WeaponStream;

TEST(NrbfWriter, WritesExactlyTheSerializersBytes) {
  // Both rounds must give the same stream: without a given capacity, two records grow the list to
  // 4, which is what the first round states outright.
  for (std::optional<int32_t> capacity : {std::optional<int32_t>(4), std::optional<int32_t>()}) {
    auto bytes = WriteList(nrbf_test::WeaponMap().ToList(nrbf_test::TwoWeapons(), 2, capacity));
    ASSERT_TRUE(bytes) << bytes.error().message;
    const Bytes expected = WeaponStream().Join();
    // The sizes must match first, because the std::mismatch below has no end for the expected
    // bytes and would run past them on a longer result.
    ASSERT_EQ(bytes->size(), expected.size());
    const auto diff = std::mismatch(bytes->begin(), bytes->end(), expected.begin());
    EXPECT_EQ(diff.first, bytes->end())
        << "first difference at byte " << (diff.first - bytes->begin());
  }
}

TEST(NrbfWriter, StoredTextIsTheStreamZeroFilledToTheWritersBuffer) {
  // Each buffer is a power of two that holds the stream: 371 bytes go into 512, 525 no longer fit
  // there and take 1024, and 3560 take 4096.
  struct Case {
    size_t weapons;
    size_t buffer;
  };
  // Streams of 371, 525 and 3560 bytes.
  for (const Case c : {Case{0, 512}, Case{2, 1024}, Case{100, 4096}}) {
    std::vector<nrbf_test::WeaponEntry> weapons(c.weapons, {1, "10", 0.1f, true});
    const ListValue list = nrbf_test::WeaponMap().ToList(weapons, 0);
    auto text = WriteListText(list);
    ASSERT_TRUE(text);
    auto stream = WriteList(list);
    auto decoded = DecodeBase64(*text);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), c.buffer) << c.weapons << " weapons, stream " << stream->size();
    EXPECT_TRUE(std::equal(stream->begin(), stream->end(), decoded->begin()));
    // Everything after the stream's own length must be zero; for two weapons that is 1024 - 525 =
    // 499 bytes.
    EXPECT_TRUE(std::all_of(decoded->begin() + static_cast<std::ptrdiff_t>(stream->size()),
                            decoded->end(), [](uint8_t b) { return b == 0; }));
    // The reader has to accept the zero tail after the end record, since stored text carries it.
    auto back = ReadListText(*text);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->items.size(), c.weapons);
  }
}

TEST(NrbfWriter, GrowsCapacityLikeAListFilledOneByOne) {
  // The first item makes room for 4 and each overflow doubles it. The pairs sit on both sides of a
  // step: 4 items stay at 4 but 5 need 8, and 128 stay at 128 but 129 need 256. An empty list
  // keeps capacity 0.
  const std::pair<size_t, int32_t> cases[] = {{0, 0},     {1, 4},     {4, 4},    {5, 8},
                                              {100, 128}, {128, 128}, {129, 256}};
  for (auto [size, capacity] : cases) EXPECT_EQ(GrownCapacity(size), capacity) << size;
}

// The unused slots after the last record reference (object 3 + size) up to the first record.
TEST(NrbfWriter, EncodesUnusedSlotsAsTheShortestNullRecord) {
  struct Case {
    size_t size;
    int32_t capacity;
    Bytes nulls;
  };
  // The null count is capacity minus size. One null is the single byte 0x0A, 2 to 255 use 0x0D
  // with a one-byte count, and more use 0x0E with a four-byte little-endian count: 300 - 1 = 299 =
  // 0x12B, written 2B 01 00 00. A full array writes no null record at all.
  const Case cases[] = {{4, 4, {}},
                        {3, 4, {0x0A}},
                        {2, 4, {0x0D, 0x02}},
                        {1, 256, {0x0D, 0xFF}},
                        {1, 300, {0x0E, 0x2B, 0x01, 0x00, 0x00}},
                        {2, 1, {0x0D, 0x02}}};  // a capacity below the size is grown
  for (const Case& c : cases) {
    std::vector<nrbf_test::WeaponEntry> weapons(c.size, {1, "1", 1, true});
    auto bytes = WriteList(nrbf_test::WeaponMap().ToList(weapons, 0, c.capacity));
    ASSERT_TRUE(bytes);
    // The pattern starts at the last reference so that it pins the nulls from both sides: an extra
    // or split null record would break the match. With size 3 the last record is object 6. The id
    // fits one byte because the sizes here stay at 4 or less.
    Bytes pattern = {0x09, static_cast<uint8_t>(3 + c.size), 0x00, 0x00, 0x00};
    pattern.insert(pattern.end(), c.nulls.begin(), c.nulls.end());
    pattern.push_back(0x05);  // the first record follows at once
    EXPECT_NE(std::search(bytes->begin(), bytes->end(), pattern.begin(), pattern.end()),
              bytes->end())
        << c.size << " of " << c.capacity;
    auto back = ReadList(*bytes);
    ASSERT_TRUE(back) << back.error().message;
    // For size 2 and capacity 1 this expects max(1, 4) = 4, while size 1 with capacity 300 keeps
    // its 300.
    EXPECT_EQ(back->capacity, std::max<int32_t>(c.capacity, GrownCapacity(c.size)));
  }
}

TEST(NrbfWriter, RefusesRecordsOfDifferentShapes) {
  ListValue list;
  list.className = "PlayerPrefsManager+WeaponEntry";
  // Both records name the same member but differ in its integer width. Records after the first
  // refer back to the first one's class description, so a different type could not be expressed in
  // the stream.
  list.items = {{{{"weaponLevel", int32_t{1}}}, 0}, {{{"weaponLevel", int64_t{1}}}, 0}};
  auto typed = WriteList(list);
  ASSERT_FALSE(typed);
  EXPECT_NE(typed.error().message.find("'weaponLevel' (Int64), record 0 has 'weaponLevel' (Int32)"),
            std::string::npos)
      << typed.error().message;

  // The first member now agrees in name and type, so the member count is the one difference left
  // to report. The added string is null, which still counts as a member.
  list.items[1] = {{{"weaponLevel", int32_t{1}}, {"weaponCost", std::optional<std::string>()}}, 0};
  auto counted = WriteList(list);
  ASSERT_FALSE(counted);
  EXPECT_NE(counted.error().message.find("record 1 has 2 members, record 0 has 1"),
            std::string::npos)
      << counted.error().message;
}

// Holds one field for each kind of value these round trips cover; string and optional string are
// separate because only the latter can be null.
struct AllTypes {
  bool flag = false;
  int32_t count = 0;
  int64_t total = 0;
  float rate = 0;
  double price = 0;
  std::string name;
  std::optional<std::string> note;
};

// Floats compare by bits so that NaN and -0 must survive exactly.
bool Same(const AllTypes& a, const AllTypes& b) {
  // As numbers, NaN differs from itself and -0.0f equals 0.0f, although their bits are 0x80000000
  // and 0x00000000. The optional note compares unequal between null and an empty string, so losing
  // that difference fails as well.
  return a.flag == b.flag && a.count == b.count && a.total == b.total &&
         std::bit_cast<uint32_t>(a.rate) == std::bit_cast<uint32_t>(b.rate) &&
         std::bit_cast<uint64_t>(a.price) == std::bit_cast<uint64_t>(b.price) && a.name == b.name &&
         a.note == b.note;
}

const RecordMap<AllTypes>& AllTypesMap() {
  // Built once and shared by reference. The order of the Field calls is the order of the members
  // in each record.
  static const auto map = RecordMap<AllTypes>("PlayerPrefsManager+AllTypes")
                              .Field("flag", &AllTypes::flag)
                              .Field("count", &AllTypes::count)
                              .Field("total", &AllTypes::total)
                              .Field("rate", &AllTypes::rate)
                              .Field("price", &AllTypes::price)
                              .Field("name", &AllTypes::name)
                              .Field("note", &AllTypes::note);
  return map;
}

// Builds the same records for the same count, with the edge values placed by index, so a failure
// message naming a record number can be reproduced.
std::vector<AllTypes> MakeRecords(size_t count) {
  // Zeros of both signs, the smallest subnormal, infinity, NaN, the largest finite float and a
  // plain value. There are seven floats and five doubles, so the pairs repeat only after 35
  // records and the 100-record case meets every combination.
  constexpr float kFloats[] = {0.0f,
                               -0.0f,
                               1.5e-45f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               3.4028235e38f,
                               -7.25f};
  constexpr double kDoubles[] = {0.0, -1e308, 5e-324, std::numeric_limits<double>::quiet_NaN(),
                                 1234567.891};
  std::vector<AllTypes> records;
  // The name repeats a 12-byte text i % 60 times, so record 10 has 120 bytes and record 11, with
  // 132, is the first to need the two-byte length.
  for (size_t i = 0; i < count; ++i) {
    AllTypes r;
    r.flag = i % 2 == 1;
    r.count = i == 0 ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(i * 7919);
    // The minus applies before the shift, so record 2 gets -2 * 2^40 = -2199023255552, which needs
    // more than 32 bits. Record 1 takes the largest int64 instead.
    r.total = i == 1 ? std::numeric_limits<int64_t>::max() : -static_cast<int64_t>(i) << 40;
    r.rate = kFloats[i % std::size(kFloats)];
    r.price = kDoubles[i % std::size(kDoubles)];
    // Korean text of growing length: past 127 bytes the length takes two bytes.
    for (size_t k = 0; k < i % 60; ++k) r.name += "강철주먹";
    // Cycles through the three states of an optional string: record 0 keeps null, record 1 gets an
    // empty string and record 2 gets text ending in its index.
    if (i % 3 != 0) r.note = i % 3 == 1 ? "" : "녹다운 " + std::to_string(i);
    records.push_back(r);
  }
  return records;
}

TEST(NrbfWriter, RoundTripsListsOfEverySize) {
  struct Case {
    size_t size;
    int32_t capacity;
  };
  // No capacity is passed to ToList below, so these are the grown values: 0 for an empty list, 4
  // for one or three records and 128 for a hundred.
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{3, 4}, Case{100, 128}}) {
    const std::vector<AllTypes> records = MakeRecords(c.size);
    // The version depends on the size and is never 0, so a version that is dropped or defaulted on
    // the way shows up.
    auto text = WriteListText(AllTypesMap().ToList(records, static_cast<int32_t>(c.size) + 5));
    ASSERT_TRUE(text) << text.error().message;
    auto list = ReadListText(*text);
    ASSERT_TRUE(list) << c.size << ": " << list.error().message;
    EXPECT_EQ(list->capacity, c.capacity);
    EXPECT_EQ(list->items.size(), c.size);
    EXPECT_EQ(list->version, static_cast<int32_t>(c.size) + 5);
    auto back = AllTypesMap().FromList(*list);
    ASSERT_TRUE(back) << back.error().message;
    // Stops here on a wrong size, because the loop below indexes both vectors up to c.size.
    ASSERT_EQ(back->size(), c.size);
    for (size_t i = 0; i < c.size; ++i) EXPECT_TRUE(Same((*back)[i], records[i])) << "record " << i;

    // Written again, the list read back gives the identical stream.
    auto again = WriteList(*list);
    auto original = WriteList(AllTypesMap().ToList(records, static_cast<int32_t>(c.size) + 5));
    ASSERT_TRUE(again && original);
    EXPECT_EQ(*again, *original) << c.size;
  }
}

// Mission records keep their weapon counters in arrays; accessors map them to members.
struct Missions {
  std::array<int64_t, 3> Pun{};
  int64_t All_Mugan = 0;
};

TEST(NrbfRecordMap, MapsArrayElementsThroughAccessors) {
  auto map = RecordMap<Missions>("PlayerPrefsManager+QuestEntry2");
  for (size_t i = 0; i < 3; ++i) {
    // The accessor returns a reference and takes its object as auto&, so the same lambda reads
    // from a const Missions and writes into a mutable one. The index is captured by value because
    // the map outlives the loop variable.
    map.Field<int64_t>(
        "Pun_0" + std::to_string(i + 1), [i](auto& m) -> auto& { return m.Pun[i]; });
  }
  map.Field("All_Mugan", &Missions::All_Mugan);

  const Missions missions{{11, 22, 33}, 44};
  const Record record = map.ToRecord(missions);
  // Three array elements plus All_Mugan make four members, in the order they were mapped, so index
  // 1 is the second element.
  ASSERT_EQ(record.members.size(), 4u);
  EXPECT_EQ(record.members[1].name, "Pun_02");
  EXPECT_EQ(*record.Find("Pun_03"), Value(int64_t{33}));

  auto bytes = WriteList(map.ToList({missions}, 1));
  ASSERT_TRUE(bytes);
  auto list = ReadList(*bytes);
  ASSERT_TRUE(list) << list.error().message;
  auto back = map.FromList(*list);
  ASSERT_TRUE(back) << back.error().message;
  ASSERT_EQ(back->size(), 1u);
  // The three different numbers would expose elements swapped between their members on the way
  // back.
  EXPECT_EQ((*back)[0].Pun, missions.Pun);
  EXPECT_EQ((*back)[0].All_Mugan, 44);
}

}  // namespace
}  // namespace core::nrbf
