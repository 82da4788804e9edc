/*
 * Damages a valid weapon list stream in one way per case and checks that reading it fails with the
 * right reason and byte position. WeaponStream keeps the stream as separate parts, so a case edits
 * one part and Join puts the bytes together for ReadList. Further tests cut the stream at each
 * length and nest records too deeply. The last test covers the next stage: streams that ReadList
 * accepts but whose records the weapon map must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "tests/core/nrbf/WeaponStream.h"

namespace core::nrbf {
namespace {

using nrbf_test::Bytes;
using nrbf_test::Cat;
using nrbf_test::Chars;
using nrbf_test::WeaponStream;

// Replaces the first occurrence of `from` in `part`; the case fails loudly when it is missing
// so that a typo in a case cannot turn it into a test of the unchanged stream.
void Replace(Bytes& part, const Bytes& from, const Bytes& to) {
  // Only the first match changes, and the replacement may have another length, which shifts every
  // later byte. The assertion leaves just this helper, so callers that must stop have to check for
  // a fatal failure themselves.
  auto at = std::search(part.begin(), part.end(), from.begin(), from.end());
  ASSERT_NE(at, part.end()) << "pattern not found";
  at = part.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
  part.insert(at, to.begin(), to.end());
}

// Adds up the sizes of the parts before the wanted one, so the order table has to match the order
// in which Join writes them. Pass the changed stream to get positions that include the change.
size_t OffsetOf(const WeaponStream& s, const Bytes WeaponStream::*part) {
  const Bytes WeaponStream::*order[] = {
      &WeaponStream::header, &WeaponStream::library,    &WeaponStream::list,
      &WeaponStream::array,  &WeaponStream::references, &WeaponStream::nulls,
      &WeaponStream::first,  &WeaponStream::second,     &WeaponStream::end};
  size_t offset = 0;
  for (auto p : order) {
    if (p == part) return offset;
    offset += (s.*p).size();
  }
  return offset;
}

// One damaged stream: `change` edits a fresh copy, and `message` needs to be only a piece of the
// error text.
struct BadStream {
  const char* name;
  std::function<void(WeaponStream&)> change;
  std::string message;
  // The record part (and the byte in it) the error must point at; null: not checked.
  const Bytes WeaponStream::*part = nullptr;
  size_t byte = 0;
};

TEST(NrbfReader, ReportsWhatIsWrongAndWhere) {
  // Object ids in the unchanged stream: 1 is the list, 2 the library, 3 the array, 4 and 5 the two
  // records, 6 and 7 their cost texts. Numbers are little-endian. The list part ends with the two
  // four-byte integers _size and _version, so size() - 8 is the low byte of _size.
  const BadStream cases[] = {
      {"unknown record type", [](WeaponStream& s) { s.end = {0x13}; }, "unknown record type 0x13",
       &WeaponStream::end, 0},
      {"remote call record", [](WeaponStream& s) { s.end = {0x15}; },
       "unexpected MethodCall record outside any object", &WeaponStream::end, 0},
      {"no header", [](WeaponStream& s) { s.header[0] = 0x01; },
       "does not start with a SerializedStreamHeader", &WeaponStream::header, 0},
      {"other format version", [](WeaponStream& s) { s.header[9] = 0x02; },
       "format version 2.0, expected 1.0", &WeaponStream::header, 9},
      {"root never defined", [](WeaponStream& s) { s.header[1] = 0x09; },
       "names object 9 as the root", &WeaponStream::header, 1},
      {"root of another class",
       [](WeaponStream& s) { Replace(s.list, Chars("List`1"), Chars("Lisx`1")); },
       "expected a generic list", &WeaponStream::list, 0},
      {"root with other members",
       [](WeaponStream& s) { Replace(s.list, Chars("_size"), Chars("_sizz")); },
       "members (_items, _sizz, _version), expected (_items, _size, _version)", &WeaponStream::list,
       0},
      {"_items refers to the list itself",
       [](WeaponStream& s) {
         // 0x09 starts a reference record and the next byte is the low byte of the target id, so
         // _items now points at the list, object 1.
         Replace(s.list, {0x09, 0x03}, {0x09, 0x01});
       },
       "_items refers to object 1, a class record, not an array"},
      {"item refers to its own array",
       [](WeaponStream& s) {
         Replace(s.references, {0x09, 0x04}, {0x09, 0x03});
       },
       "item 0 of the list refers to object 3, an array, not a record", &WeaponStream::references,
       0},
      {"string member refers to its own record",
       [](WeaponStream& s) {
         // The cost starts at byte 13 of the second record: one byte of record type, four of
         // object id, four of class reference and four of weaponLevel. Its new target, object 5,
         // is the very record that holds it.
         Replace(s.second, Cat({{0x06, 0x07, 0x00, 0x00, 0x00, 0x03}, Chars("100")}),
                 {0x09, 0x05, 0x00, 0x00, 0x00});
       },
       "member 'weaponCost' of class 'PlayerPrefsManager+WeaponEntry' refers to object 5, a "
       "class record, not a string",
       &WeaponStream::second, 13},
      {"dangling item reference",
       [](WeaponStream& s) {
         // 0x63 is 99. Each reference takes five bytes, so the one for item 1 begins at byte 5 of
         // the part.
         Replace(s.references, {0x09, 0x05}, {0x09, 0x63});
       },
       "item 1 of the list refers to object 99, which the stream never defines",
       &WeaponStream::references, 5},
      {"dangling string reference",
       [](WeaponStream& s) {
         Replace(s.second, Cat({{0x06, 0x07, 0x00, 0x00, 0x00, 0x03}, Chars("100")}),
                 {0x09, 0x2A, 0x00, 0x00, 0x00});
       },
       "refers to object 42, which the stream never defines", &WeaponStream::second, 13},
      {"duplicate object id", [](WeaponStream& s) { s.second[1] = 0x04; },
       "object id 4 is defined twice", &WeaponStream::second, 0},
      {"ClassWithId before any class metadata", [](WeaponStream& s) { s.second[5] = 0x09; },
       "refers to the class of object 9, which no earlier class record defines",
       &WeaponStream::second, 0},
      {"class in an undefined library",
       [](WeaponStream& s) {
         // The longer pattern pins down the class's library id: it follows the primitive type
         // codes Int32, Single and Boolean of the members.
         Replace(s.first, {0x08, 0x0B, 0x01, 0x02}, {0x08, 0x0B, 0x01, 0x07});
       },
       "refers to library 7, which no earlier BinaryLibrary record defines"},
      {"_size beyond the array", [](WeaponStream& s) { s.list[s.list.size() - 8] = 0x05; },
       "_size is 5 but its _items array has 4 slots", &WeaponStream::list, 219},
      {"null slot inside the list", [](WeaponStream& s) { s.list[s.list.size() - 8] = 0x03; },
       "item 2 of the list is null", &WeaponStream::nulls, 0},
      {"huge string length",
       [](WeaponStream& s) {
         // String lengths carry seven bits per byte, lowest first, with the top bit meaning that
         // more follow. These five bytes give 0x7FFFFFF0, or 2147483632, far more than the stream
         // holds.
         Replace(s.first, Cat({{0x04}, Chars("1500")}),
                 Cat({{0xF0, 0xFF, 0xFF, 0xFF, 0x07}, Chars("1500")}));
       },
       "declares 2147483632 bytes but only"},
      {"string length of more than five bytes",
       [](WeaponStream& s) {
         // The fifth byte still has its top bit set, so the length would run into a sixth byte.
         Replace(s.first, Cat({{0x04}, Chars("1500")}), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
       },
       "overflows"},
      {"huge member count",
       [](WeaponStream& s) {
         // The closing 0x0B is the length of "weaponLevel", the first member name; it ties the
         // pattern to the member count and not to some other 4.
         Replace(s.first, {0x04, 0x00, 0x00, 0x00, 0x0B}, {0xFF, 0xFF, 0xFF, 0x7F, 0x0B});
       },
       "member count of class 'PlayerPrefsManager+WeaponEntry' is 2147483647, more than the limit"},
      {"huge array length",
       [](WeaponStream& s) {
         Replace(s.array, {0x04, 0x00, 0x00, 0x00, 0x04}, {0xFF, 0xFF, 0xFF, 0x7F, 0x04});
       },
       "an array length is 2147483647, more than the limit"},
      {"huge null run",
       [](WeaponStream& s) {
         // Two references already filled slots 0 and 1, so the run starts at item 2 with only two
         // slots left.
         s.nulls = {0x0E, 0xFF, 0xFF, 0xFF, 0x7F};
       },
       "a run of 2147483647 nulls overruns array 3 of 4 items at item 2", &WeaponStream::nulls, 0},
      {"negative null run",
       [](WeaponStream& s) {
         // The count is a signed number, so four 0xFF bytes mean -1.
         s.nulls = {0x0E, 0xFF, 0xFF, 0xFF, 0xFF};
       },
       "ObjectNullMultiple with count -1", &WeaponStream::nulls, 0},
      {"null run as a member value",
       [](WeaponStream& s) {
         // Even a run of a single null is refused here; runs belong in arrays, and one null member
         // has its own record, 0x0A.
         Replace(s.second, Cat({{0x06, 0x07, 0x00, 0x00, 0x00, 0x03}, Chars("100")}), {0x0D, 0x01});
       },
       "unexpected ObjectNullMultiple256 record as member 'weaponCost'", &WeaponStream::second, 13},
      {"end record inside the array", [](WeaponStream& s) { s.nulls = {0x0B}; },
       "unexpected MessageEnd record as array 3", &WeaponStream::nulls, 0},
      {"primitive type records do not use",
       [](WeaponStream& s) {
         Replace(s.first, {0x08, 0x0B, 0x01}, {0x08, 0x05, 0x01});
       },
       "member 'weaponEffect' of class 'PlayerPrefsManager+WeaponEntry' has primitive type "
       "Decimal, which saved records do not use"},
      {"unknown member type code",
       [](WeaponStream& s) {
         // The four bytes give the kind of each member: primitive, string, primitive, primitive.
         // The second one, weaponCost, gets a code the format does not define.
         Replace(s.first, {0x00, 0x01, 0x00, 0x00}, {0x00, 0x09, 0x00, 0x00});
       },
       "member 'weaponCost' has unknown type code 9"},
      {"member of a class type",
       [](WeaponStream& s) {
         // Kind 3 is a system class and needs its class name among the extra type data. That data
         // follows member order, so the name goes between Int32 (0x08) of weaponLevel and Single
         // (0x0B) of weaponEffect.
         Replace(s.first, {0x00, 0x01, 0x00, 0x00, 0x08, 0x0B},
                 Cat({{0x00, 0x03, 0x00, 0x00, 0x08, 0x0A}, Chars("System.Foo"), {0x0B}}));
       },
       "holds 'System.Foo'; saved records hold only primitive and string members"},
      {"string member holding a number",
       [](WeaponStream& s) {
         // Record 0x08 is a value that carries its own type: here type 0x08, Int32, with the value
         // 1.
         Replace(s.second, Cat({{0x06, 0x07, 0x00, 0x00, 0x00, 0x03}, Chars("100")}),
                 {0x08, 0x08, 0x01, 0x00, 0x00, 0x00});
       },
       "is declared a string but holds a value of type Int32"},
      {"items are primitive values",
       [](WeaponStream& s) {
         // A primitive array stores its values directly: four Int32 take the 16 zero bytes. The
         // null padding has to go because all four slots are filled.
         s.array = {0x0F, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x08};
         s.references = Bytes(16, 0x00);
         s.nulls.clear();
       },
       "the list's _items holds Int32 values, expected records", &WeaponStream::array, 0},
      {"items of two classes",
       [](WeaponStream& s) {
         // The copy brings its own class description. It takes object id 5 and string id 7 to
         // avoid defining 4 and 6 twice, and the new name has the same 11 letters, so the length
         // byte before it stays right.
         Bytes other = s.first;
         other[1] = 0x05;
         Replace(other, Chars("WeaponEntry"), Chars("UniformEntr"));
         Replace(other, {0x06, 0x06, 0x00, 0x00, 0x00}, {0x06, 0x07, 0x00, 0x00, 0x00});
         s.second = other;
       },
       "item 1 (class 'PlayerPrefsManager+UniformEntr') does not match item 0",
       &WeaponStream::second, 0},
      {"truncated in the middle of the last record",
       [](WeaponStream& s) {
         // Twelve bytes end one short of a complete weaponLevel. The end part is cleared too, or
         // its byte would be read as the missing one.
         s.second.resize(12);
         s.end.clear();
       },
       "stream ends after"},
  };
  for (const BadStream& c : cases) {
    WeaponStream stream;
    c.change(stream);
    // A pattern that Replace did not find ends only that helper; without this check the unchanged
    // stream would be tested.
    if (::testing::Test::HasFatalFailure()) return;
    auto list = ReadList(stream.Join());
    ASSERT_FALSE(list) << c.name;
    const std::string& message = list.error().message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    if (c.part) {
      // Computed from the changed stream, because an edit can move the parts behind it.
      const std::string at = "(at byte " + std::to_string(OffsetOf(stream, c.part) + c.byte) + ")";
      EXPECT_NE(message.find(at), std::string::npos)
          << c.name << ": " << message << ", want " << at;
    }
  }
}

TEST(NrbfReader, EveryTruncationIsAnErrorInsideTheBytesGiven) {
  const Bytes whole = WeaponStream().Join();
  // Runs from the empty stream to the one that lacks just its last byte.
  for (size_t size = 0; size < whole.size(); ++size) {
    const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    auto list = ReadList(prefix);
    ASSERT_FALSE(list) << "prefix of " << size << " bytes was accepted";
    const std::string& message = list.error().message;
    const size_t at = message.rfind("(at byte ");
    ASSERT_NE(at, std::string::npos) << message;
    // Nine is the length of "(at byte ", and stoul stops at the closing bracket. A position equal
    // to the size is allowed: it names the first byte that is not there.
    EXPECT_LE(std::stoul(message.substr(at + 9)), size) << message;
  }
}

// A chain of records, each holding the next inline, deeper than any saved list.
TEST(NrbfReader, RefusesNestingBeyondTheLimit) {
  // Stream header: record type 0, root object 1, header id -1, format version 1.0.
  Bytes stream = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                  0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  stream = Cat({stream, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x01}, Chars("N")});
  // Object 1, class "Nest" with one member "next" of type Object, library 2.
  stream = Cat({stream,
                {0x05, 0x01, 0x00, 0x00, 0x00, 0x04},
                Chars("Nest"),
                {0x01, 0x00, 0x00, 0x00, 0x04},
                Chars("next"),
                {0x02, 0x02, 0x00, 0x00, 0x00}});
  // Each nine-byte record reuses the class of object 1 and stands as the `next` value of the one
  // before. Ids 2 to 59 add 58 levels below object 1, well past 32.
  for (uint8_t id = 2; id < 60; ++id) {
    stream = Cat({stream, {0x01, id, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}});
  }
  // A null closes the chain and the end record follows, so depth is what the reader meets first,
  // not missing bytes.
  stream = Cat({stream, {0x0A, 0x0B}});
  auto list = ReadList(stream);
  ASSERT_FALSE(list);
  EXPECT_NE(list.error().message.find("nested more than 32 deep"), std::string::npos)
      << list.error().message;
}

struct Quest {
  int64_t All_PVPGame = 0;
  int64_t All_PVPGame_Cnt = 0;
};

TEST(NrbfRecordMap, RejectsRecordsOfAnotherShape) {
  ListValue quests;
  quests.className = "PlayerPrefsManager+QuestEntry6";
  quests.items.push_back({{{"All_PVPGame", int64_t{1}}, {"All_PVPGame_Cnt", int64_t{0}}}, 0});
  // A real list made by the writer, so only its class name and members differ from what the weapon
  // map wants.
  auto questBytes = WriteList(quests);
  ASSERT_TRUE(questBytes);

  struct Case {
    const char* name;
    Bytes stream;
    std::string message;
  };
  // Changing the first record is enough, as the second takes its member names from it. The new
  // name keeps the length, so no byte moves.
  WeaponStream renamed;
  Replace(renamed.first, Chars("weaponCost"), Chars("weaponCosx"));
  WeaponStream wider;
  // Code 0x09 is Int64. Both records share the class description, so weaponLevel must grow from
  // four to eight bytes in both; otherwise the bytes after it would be misread and ReadList would
  // fail before the map is reached.
  Replace(wider.first, {0x08, 0x0B, 0x01}, {0x09, 0x0B, 0x01});
  Replace(wider.first, {0x03, 0x00, 0x00, 0x00, 0x06}, {0x03, 0, 0, 0, 0, 0, 0, 0, 0x06});
  Replace(wider.second,
          {0x01, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
          {0x01, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});
  WeaponStream nullCost;
  Replace(nullCost.second, Cat({{0x06, 0x07, 0x00, 0x00, 0x00, 0x03}, Chars("100")}), {0x0A});
  // Offsets of the untouched stream fit here: the renaming moves nothing, and the null cost
  // changes bytes only after the start of the second record.
  const size_t first = OffsetOf(WeaponStream(), &WeaponStream::first);
  const size_t second = OffsetOf(WeaponStream(), &WeaponStream::second);

  const Case cases[] = {
      {"a mission list read as weapons", *questBytes,
       "the list holds records of class 'PlayerPrefsManager+QuestEntry6', expected "
       "'PlayerPrefsManager+WeaponEntry'"},
      {"a renamed member", renamed.Join(),
       "at byte " + std::to_string(first) + ": member 1 is 'weaponCosx', expected 'weaponCost'"},
      {"a wider integer", wider.Join(), "member 'weaponLevel' is Int64, expected Int32"},
      {"a null where a text must be", nullCost.Join(),
       "at byte " + std::to_string(second) +
           ": member 'weaponCost' is a null string, expected String"},
  };
  for (const Case& c : cases) {
    auto list = ReadList(c.stream);
    // Reading has to succeed, so that the error checked below comes from the map.
    ASSERT_TRUE(list) << c.name << ": " << list.error().message;
    auto weapons = nrbf_test::WeaponMap().FromList(*list);
    ASSERT_FALSE(weapons) << c.name;
    EXPECT_NE(weapons.error().message.find(c.message), std::string::npos)
        << c.name << ": " << weapons.error().message;
  }
}

}  // namespace
}  // namespace core::nrbf
