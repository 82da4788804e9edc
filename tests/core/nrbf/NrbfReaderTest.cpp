/*
 * Reads valid weapon list streams and checks the result at two levels: the generic list that
 * ReadList returns, and the typed weapons that WeaponMap makes from it. One test looks at the
 * plain stream field by field. Another rewrites parts of it into equivalent forms and expects the
 * same weapons, apart from a cost that a variant sets itself. The last goes through Base64 text,
 * the form ReadListText takes.
 */
#include "core/nrbf/NrbfReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/nrbf/Base64.h"
#include "tests/core/nrbf/WeaponStream.h"

namespace core::nrbf {
namespace {

using nrbf_test::Bytes;
using nrbf_test::Cat;
using nrbf_test::Chars;
using nrbf_test::WeaponStream;

TEST(NrbfReader, ReadsTheSerializersWeaponList) {
  auto list = ReadList(WeaponStream().Join());
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->className, "PlayerPrefsManager+WeaponEntry");
  EXPECT_EQ(list->libraryName, kGameLibraryName);
  EXPECT_EQ(list->elementTypeName,
            "PlayerPrefsManager+WeaponEntry, " + std::string(kGameLibraryName));
  // The capacity is the number of array slots, including the two null ones, so it is larger than
  // the item count of 2.
  EXPECT_EQ(list->capacity, 4);
  EXPECT_EQ(list->version, 2);
  ASSERT_EQ(list->items.size(), 2u);

  const Record& first = list->items[0];
  ASSERT_EQ(first.members.size(), 4u);
  EXPECT_EQ(first.members[0].name, "weaponLevel");
  // The comparison covers the type as well as the number, so the expected value is spelled as
  // int32_t. A text is an optional string because the format allows null there.
  EXPECT_EQ(first.members[0].value, Value(int32_t{3}));
  EXPECT_EQ(first.members[1].name, "weaponCost");
  EXPECT_EQ(first.members[1].value, Value(std::optional<std::string>("1500")));
  EXPECT_EQ(first.members[2].value, Value(2.5f));
  EXPECT_EQ(first.members[3].name, "isUnlock");
  EXPECT_EQ(first.members[3].value, Value(true));

  auto weapons = nrbf_test::WeaponMap().FromList(*list);
  ASSERT_TRUE(weapons) << weapons.error().message;
  EXPECT_EQ(*weapons, nrbf_test::TwoWeapons());
}

// Other writers, and the same writer on other data, may use any form the format allows; each
// variant below must read to the same two weapons.
struct Variant {
  const char* name;
  std::function<void(WeaponStream&)> change;
  // Cost expected for the second weapon; the variant with the shared string changes it to the
  // first weapon's "1500".
  std::string secondCost = "100";
};

TEST(NrbfReader, ReadsEveryFormTheFormatAllows) {
  // Each change starts from a fresh stream. For the zero fill, the reader has to stop at the end
  // record and ignore the bytes after it.
  const Variant variants[] = {
      {"another library name",
       [](WeaponStream& s) {
         s.library = Cat({{0x0C, 0x02, 0x00, 0x00, 0x00, 0x04}, Chars("Game")});
       }},
      {"trailing zero fill after the end record", [](WeaponStream& s) { s.end.resize(200, 0x00); }},
      {"equal strings shared by reference (interned literal)",
       [](WeaponStream& s) {
         // weaponCost of item 1 points back at string 6 instead of a new string.
         s.second = Cat({{0x01, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
                         {0x00, 0x00, 0x00, 0x00},
                         {0x09, 0x06, 0x00, 0x00, 0x00},
                         {0x00, 0x00, 0x00, 0x3F},
                         {0x00}});
       },
       "1500"},
      {"a string defined after the record that refers to it",
       [](WeaponStream& s) {
         // The cost refers to string 9, which only comes after the record, in the end part below.
         // A reference can therefore be resolved only once later records have been read.
         s.second = Cat({{0x01, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
                         {0x00, 0x00, 0x00, 0x00},
                         {0x09, 0x09, 0x00, 0x00, 0x00},
                         {0x00, 0x00, 0x00, 0x3F},
                         {0x00}});
         s.end = Cat({{0x06, 0x09, 0x00, 0x00, 0x00, 0x03}, Chars("100"), {0x0B}});
       }},
      {"padding as two single ObjectNull records",
       [](WeaponStream& s) {
         s.nulls = {0x0A, 0x0A};
       }},
      {"padding as ObjectNullMultiple",
       [](WeaponStream& s) {
         // Same two nulls as a run with a four-byte count.
         s.nulls = {0x0E, 0x02, 0x00, 0x00, 0x00};
       }},
      {"items in an ArraySingleObject",
       [](WeaponStream& s) { s.array = {0x10, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}; }},
      {"records written inline in the array",
       [](WeaponStream& s) {
         // The records take the place of the references inside the array. Their own parts must
         // then be emptied, or objects 4 and 5 would be defined twice.
         s.references = Cat({s.first, s.second});
         s.first.clear();
         s.second.clear();
       }},
      {"records without member types (ClassWithMembers, typed values)",
       [](WeaponStream& s) {
         // This record form lists member names without types, so each primitive value states its
         // own: 08 08 03 00 00 00 is the Int32 3, and 08 0B 00 00 20 40 is the Single 2.5. The
         // text needs no such prefix, being a string record already.
         s.first = Cat({{0x03, 0x04, 0x00, 0x00, 0x00, 0x1E},
                        Chars("PlayerPrefsManager+WeaponEntry"),
                        {0x04, 0x00, 0x00, 0x00},
                        {0x0B},
                        Chars("weaponLevel"),
                        {0x0A},
                        Chars("weaponCost"),
                        {0x0C},
                        Chars("weaponEffect"),
                        {0x08},
                        Chars("isUnlock"),
                        {0x02, 0x00, 0x00, 0x00},
                        {0x08, 0x08, 0x03, 0x00, 0x00, 0x00},
                        {0x06, 0x06, 0x00, 0x00, 0x00, 0x04},
                        Chars("1500"),
                        {0x08, 0x0B, 0x00, 0x00, 0x20, 0x40},
                        {0x08, 0x01, 0x01}});
         // The second record shares that class description, so its values have to carry their
         // types as well.
         s.second = Cat({{0x01, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
                         {0x08, 0x08, 0x00, 0x00, 0x00, 0x00},
                         {0x06, 0x07, 0x00, 0x00, 0x00, 0x03},
                         Chars("100"),
                         {0x08, 0x0B, 0x00, 0x00, 0x00, 0x3F},
                         {0x08, 0x01, 0x00}});
       }},
      {"the library announced again right before a record",
       [](WeaponStream& s) {
         // The extra library has its own id, 7, and the weapon class still refers to library 2.
         // The reader must accept the record between the array and the first weapon without taking
         // it for an object.
         s.first = Cat({{0x0C, 0x07, 0x00, 0x00, 0x00, 0x01}, Chars("X"), s.first});
       }},
  };
  for (const Variant& v : variants) {
    WeaponStream stream;
    v.change(stream);
    auto list = ReadList(stream.Join());
    ASSERT_TRUE(list) << v.name << ": " << list.error().message;
    auto weapons = nrbf_test::WeaponMap().FromList(*list);
    ASSERT_TRUE(weapons) << v.name << ": " << weapons.error().message;
    auto expected = nrbf_test::TwoWeapons();
    expected[1].weaponCost = v.secondCost;
    EXPECT_EQ(*weapons, expected) << v.name;
    // However the two empty slots are written, they count towards the capacity.
    EXPECT_EQ(list->capacity, 4) << v.name;
  }
}

TEST(NrbfReader, ReadsAStoredText) {
  const Bytes bytes = WeaponStream().Join();
  auto list = ReadListText(EncodeBase64(bytes));
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->items.size(), 2u);

  // The '*' is outside the Base64 alphabet, so the text fails before any record is read, and the
  // message has to name that stage.
  auto bad = ReadListText("AAEAAAD/////AQAAAAAAAAA*");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("Base64"), std::string::npos) << bad.error().message;
}

}  // namespace
}  // namespace core::nrbf
