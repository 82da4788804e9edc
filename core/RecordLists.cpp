/*
 * Turns vectors of saved records into stored texts and back, with a generic list value as the
 * halfway form. One RecordMap per record type, built from that type's field list, converts between
 * structs and generic lists for both the typed functions and the RecordKind table. Code that knows
 * the struct calls the templates; code that has just a kind name finds its RecordKind and works
 * through the functions held there.
 */
#include "core/RecordLists.h"

#include <array>
#include <utility>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/RecordMap.h"

namespace core {

// The member's saved name is the field's own name, so the two cannot drift apart.
#define TUGRA_MAP_FIELD(type, name, ...) map.Field(#name, &Record::name);
// Defines one RecordMapOf specialisation, whose map is built on the first call and then kept until
// the program ends. #Type makes the class name, so WeaponEntry gives
// "PlayerPrefsManager+WeaponEntry": renaming a struct or a field changes the names used in saved
// data. The Record alias is what TUGRA_MAP_FIELD refers to.
#define TUGRA_RECORD_MAP(Type, fields)                          \
  template <>                                                   \
  const nrbf::RecordMap<Type>& RecordMapOf<Type>() {            \
    using Record = Type;                                        \
    static const nrbf::RecordMap<Record> kMap = [] {            \
      nrbf::RecordMap<Record> map("PlayerPrefsManager+" #Type); \
      fields(TUGRA_MAP_FIELD) return map;                       \
    }();                                                        \
    return kMap;                                                \
  }

// A further record type needs a line here, an entry in RecordKinds with the array size raised, and
// a TUGRA_RECORD_LIST line below.
TUGRA_RECORD_MAP(WeaponEntry, TUGRA_WEAPON_ENTRY_FIELDS)
TUGRA_RECORD_MAP(UniformEntry, TUGRA_UNIFORM_ENTRY_FIELDS)
TUGRA_RECORD_MAP(QuestEntry, TUGRA_QUEST_ENTRY_FIELDS)
TUGRA_RECORD_MAP(QuestEntry2, TUGRA_QUEST_ENTRY2_FIELDS)
TUGRA_RECORD_MAP(QuestEntry3, TUGRA_QUEST_ENTRY3_FIELDS)
TUGRA_RECORD_MAP(QuestEntry4, TUGRA_QUEST_ENTRY4_FIELDS)
TUGRA_RECORD_MAP(QuestEntry5, TUGRA_QUEST_ENTRY5_FIELDS)
TUGRA_RECORD_MAP(QuestEntry6, TUGRA_QUEST_ENTRY6_FIELDS)

#undef TUGRA_RECORD_MAP
#undef TUGRA_MAP_FIELD

template <class T>
base::Expected<std::string> EncodeRecordList(const std::vector<T>& items, std::int32_t version) {
  // The version is written as given; a caller that counts changes must raise it beforehand.
  return nrbf::WriteListText(RecordMapOf<T>().ToList(items, version));
}

template <class T>
base::Expected<StoredList<T>> DecodeRecordList(std::string_view text) {
  base::Expected<nrbf::ListValue> list = nrbf::ReadListText(text);
  if (!list) return list.error();
  base::Expected<std::vector<T>> items = RecordMapOf<T>().FromList(*list);
  if (!items) return items.error();
  return StoredList<T>{std::move(items).value(), list->version};
}

namespace {

// Hides T behind a plain RecordKind: the lambdas capture nothing and name T in their bodies. The
// kind and storeKey views are stored uncopied, so they need text that outlives the table, such as
// literals.
template <class T>
RecordKind MakeKind(std::string_view kind, std::string_view storeKey) {
  const nrbf::RecordMap<T>& map = RecordMapOf<T>();
  RecordKind out;
  out.kind = kind;
  out.className = map.className();
  out.storeKey = storeKey;
  // A default record carries every member with its type, in declared order.
  for (const nrbf::Member& member : map.ToRecord(T{}).members) {
    out.fields.push_back({member.name, nrbf::TypeName(member.value)});
  }
  // The conversion itself is the test; the records it yields are dropped.
  out.check = [](const nrbf::ListValue& list) -> base::Status {
    base::Expected<std::vector<T>> items = RecordMapOf<T>().FromList(list);
    if (!items) return items.error();
    return base::Ok();
  };
  out.encode = [](const nrbf::ListValue& list) -> base::Expected<std::string> {
    // Works on a copy so the caller's list keeps its names. Going through the structs makes a list
    // with the wrong members fail here, and gives the text the same route as the typed encoder.
    nrbf::ListValue named = list;
    named.className = RecordMapOf<T>().className();
    named.libraryName = std::string(nrbf::kGameLibraryName);
    named.elementTypeName.clear();
    base::Expected<std::vector<T>> items = RecordMapOf<T>().FromList(named);
    if (!items) return items.error();
    return EncodeRecordList<T>(*items, list.version);
  };
  return out;
}

}  // namespace

// The table is static, so the span and the pointers FindRecordKind takes from it stay valid after
// the call.
std::span<const RecordKind> RecordKinds() {
  static const std::array<RecordKind, 8> kinds = {
      MakeKind<WeaponEntry>("WeaponEntry", "weaponInfo"),
      MakeKind<UniformEntry>("UniformEntry", "uniformInfo"),
      MakeKind<QuestEntry>("QuestEntry", "questInfo"),
      MakeKind<QuestEntry2>("QuestEntry2", "questInfo2"),
      MakeKind<QuestEntry3>("QuestEntry3", "questInfo3"),
      MakeKind<QuestEntry4>("QuestEntry4", "questInfo4"),
      MakeKind<QuestEntry5>("QuestEntry5", "questInfo5"),
      MakeKind<QuestEntry6>("QuestEntry6", "questInfo6"),
  };
  return kinds;
}

// Matches the kind name exactly, not the store key: "QuestEntry3" is found, "questInfo3" gives
// null.
const RecordKind* FindRecordKind(std::string_view kind) {
  for (const RecordKind& candidate : RecordKinds()) {
    if (candidate.kind == kind) return &candidate;
  }
  return nullptr;
}

base::Expected<nrbf::ListValue> DecodeRecordListValue(const RecordKind& kind,
                                                      std::string_view text) {
  base::Expected<nrbf::ListValue> list = nrbf::ReadListText(text);
  if (!list) return list.error();
  if (base::Status fits = kind.check(*list); !fits) return fits.error();
  return list;
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated here.
#define TUGRA_RECORD_LIST(T)                                                                     \
  template base::Expected<std::string> EncodeRecordList<T>(const std::vector<T>&, std::int32_t); \
  template base::Expected<StoredList<T>> DecodeRecordList<T>(std::string_view);
TUGRA_RECORD_LIST(WeaponEntry)
TUGRA_RECORD_LIST(UniformEntry)
TUGRA_RECORD_LIST(QuestEntry)
TUGRA_RECORD_LIST(QuestEntry2)
TUGRA_RECORD_LIST(QuestEntry3)
TUGRA_RECORD_LIST(QuestEntry4)
TUGRA_RECORD_LIST(QuestEntry5)
TUGRA_RECORD_LIST(QuestEntry6)
#undef TUGRA_RECORD_LIST

}  // namespace core
