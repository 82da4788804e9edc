#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/SavedRecords.h"
#include "core/nrbf/ListValue.h"

namespace core::nrbf {
template <class S>
class RecordMap;
}

namespace core {

// How each saved record class maps to its struct: the class name the stored texts carry
// ("PlayerPrefsManager+WeaponEntry") and its members by name, type and declared order.
// Defined for WeaponEntry, UniformEntry and QuestEntry ... QuestEntry6.
template <class T>
const nrbf::RecordMap<T>& RecordMapOf();
template <>
const nrbf::RecordMap<WeaponEntry>& RecordMapOf<WeaponEntry>();
template <>
const nrbf::RecordMap<UniformEntry>& RecordMapOf<UniformEntry>();
template <>
const nrbf::RecordMap<QuestEntry>& RecordMapOf<QuestEntry>();
template <>
const nrbf::RecordMap<QuestEntry2>& RecordMapOf<QuestEntry2>();
template <>
const nrbf::RecordMap<QuestEntry3>& RecordMapOf<QuestEntry3>();
template <>
const nrbf::RecordMap<QuestEntry4>& RecordMapOf<QuestEntry4>();
template <>
const nrbf::RecordMap<QuestEntry5>& RecordMapOf<QuestEntry5>();
template <>
const nrbf::RecordMap<QuestEntry6>& RecordMapOf<QuestEntry6>();

// A list as the store keeps it: the records and the list's change counter.
template <class T>
struct StoredList {
  std::vector<T> items;
  std::int32_t version = 0;
};

// The stored text of a list (Base64 of its serialization stream, zero-filled as the game's
// writer leaves it). The item array has the capacity of a list grown one record at a time.
template <class T>
base::Expected<std::string> EncodeRecordList(const std::vector<T>& items, std::int32_t version);

// Reads a stored text back. Bad Base64, a truncated or foreign stream, a list of another
// class or a record of the wrong shape is an error that says which and where.
template <class T>
base::Expected<StoredList<T>> DecodeRecordList(std::string_view text);

// One member of a record class as the stream types it: "Boolean", "Int32", "Int64",
// "Single", "Double" or "String".
struct RecordField {
  std::string name;
  std::string_view typeName;
};

// A record class described for tools that handle every list the same way.
struct RecordKind {
  std::string_view kind;       // "WeaponEntry"
  std::string_view className;  // "PlayerPrefsManager+WeaponEntry"
  std::string_view storeKey;   // the key of its list in the store: "weaponInfo"
  std::vector<RecordField> fields;
  // Checks that a decoded list holds records of this class with exactly these members.
  std::function<base::Status(const nrbf::ListValue&)> check;
  // Writes a list of records with these members (any class and library names on the list
  // are replaced by the game's) as a stored text.
  std::function<base::Expected<std::string>(const nrbf::ListValue&)> encode;
};

// WeaponEntry, UniformEntry, QuestEntry, QuestEntry2 ... QuestEntry6, in that order.
std::span<const RecordKind> RecordKinds();
// By kind name ("QuestEntry3"); null when there is none.
const RecordKind* FindRecordKind(std::string_view kind);

// A stored text read as a generic list and checked against the kind.
base::Expected<nrbf::ListValue> DecodeRecordListValue(const RecordKind& kind,
                                                      std::string_view text);

}  // namespace core
