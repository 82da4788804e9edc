#pragma once

// The stream the game's serializer writes for a List<PlayerPrefsManager.WeaponEntry> holding
// two weapons, built by hand record by record, plus the weapon record mapping the tests use.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/nrbf/RecordMap.h"

namespace nrbf_test {

using Bytes = std::vector<uint8_t>;

inline Bytes Chars(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct WeaponEntry {
  int32_t weaponLevel = 0;
  std::string weaponCost;
  float weaponEffect = 0;
  bool isUnlock = false;
  bool operator==(const WeaponEntry&) const = default;
};

inline const core::nrbf::RecordMap<WeaponEntry>& WeaponMap() {
  static const auto map = core::nrbf::RecordMap<WeaponEntry>("PlayerPrefsManager+WeaponEntry")
                              .Field("weaponLevel", &WeaponEntry::weaponLevel)
                              .Field("weaponCost", &WeaponEntry::weaponCost)
                              .Field("weaponEffect", &WeaponEntry::weaponEffect)
                              .Field("isUnlock", &WeaponEntry::isUnlock);
  return map;
}

// The two weapons of the stream; written with version 2 (two Adds) and capacity 4.
inline std::vector<WeaponEntry> TwoWeapons() {
  return {{3, "1500", 2.5f, true}, {0, "100", 0.5f, false}};
}

// The stream in pieces, so that tests can swap one record for a variant.
struct WeaponStream {
  // SerializationHeaderRecord: root object 1, header id -1, format 1.0.
  Bytes header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                  0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  // BinaryLibrary 2: the game's code library (70 characters).
  Bytes library =
      Cat({{0x0C, 0x02, 0x00, 0x00, 0x00, 0x46},
           Chars("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")});
  // SystemClassWithMembersAndTypes, object 1: the generic list (class name of 139 bytes, so a
  // two-byte length 0x8B 0x01), members _items, _size, _version; _items is of class
  // "PlayerPrefsManager+WeaponEntry[]" in library 2, the others Int32. Values: a reference to
  // object 3, _size 2, _version 2.
  Bytes list =
      Cat({{0x04, 0x01, 0x00, 0x00, 0x00, 0x8B, 0x01},
           Chars("System.Collections.Generic.List`1[[PlayerPrefsManager+WeaponEntry, "
                 "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]"),
           {0x03, 0x00, 0x00, 0x00},
           {0x06},
           Chars("_items"),
           {0x05},
           Chars("_size"),
           {0x08},
           Chars("_version"),
           {0x04, 0x00, 0x00},
           {0x20},
           Chars("PlayerPrefsManager+WeaponEntry[]"),
           {0x02, 0x00, 0x00, 0x00},
           {0x08, 0x08},
           {0x09, 0x03, 0x00, 0x00, 0x00},
           {0x02, 0x00, 0x00, 0x00},
           {0x02, 0x00, 0x00, 0x00}});
  // BinaryArray, object 3: single-dimensional, rank 1, length 4, items of class
  // "PlayerPrefsManager+WeaponEntry" in library 2.
  Bytes array = Cat({{0x07, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                      0x00, 0x04, 0x1E},
                     Chars("PlayerPrefsManager+WeaponEntry"),
                     {0x02, 0x00, 0x00, 0x00}});
  // Items 0 and 1: MemberReference to objects 4 and 5.
  Bytes references = {0x09, 0x04, 0x00, 0x00, 0x00, 0x09, 0x05, 0x00, 0x00, 0x00};
  // Items 2 and 3: ObjectNullMultiple256 with count 2.
  Bytes nulls = {0x0D, 0x02};
  // ClassWithMembersAndTypes, object 4: four members, types Primitive, String, Primitive,
  // Primitive with Int32, Single, Boolean, library 2. Values: 3, the BinaryObjectString 6
  // "1500", 2.5f (0x40200000), true.
  Bytes first = Cat({{0x05, 0x04, 0x00, 0x00, 0x00, 0x1E},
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
                     {0x00, 0x01, 0x00, 0x00},
                     {0x08, 0x0B, 0x01},
                     {0x02, 0x00, 0x00, 0x00},
                     {0x03, 0x00, 0x00, 0x00},
                     {0x06, 0x06, 0x00, 0x00, 0x00, 0x04},
                     Chars("1500"),
                     {0x00, 0x00, 0x20, 0x40},
                     {0x01}});
  // ClassWithId, object 5, class of object 4. Values: 0, the BinaryObjectString 7 "100",
  // 0.5f (0x3F000000), false.
  Bytes second = Cat({{0x01, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
                      {0x00, 0x00, 0x00, 0x00},
                      {0x06, 0x07, 0x00, 0x00, 0x00, 0x03},
                      Chars("100"),
                      {0x00, 0x00, 0x00, 0x3F},
                      {0x00}});
  Bytes end = {0x0B};  // MessageEnd

  Bytes Join() const {
    return Cat({header, library, list, array, references, nulls, first, second, end});
  }
};

}  // namespace nrbf_test
