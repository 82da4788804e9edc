/*
 * Moves the game's record lists between memory and their stored texts, and finds a weapon's
 * mission counters inside them. The public save and load methods pass one list's key, vector,
 * version and ready flag to the shared templates SaveList and LoadList, with ListSlot tying key
 * and version together. A table built at compile time maps a weapon index to a mission list and
 * field, and WeaponCounter uses it to hand out pointers into the records. A mission list therefore
 * needs a record, loaded or added, before its counters exist. QuarantineListText deals with a text
 * that does not decode.
 */
#include "core/SavedLists.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RecordLists.h"
#include "core/SavedKeys.h"
#include "core/SavedValueReview.h"
#include "engine/Log.h"

namespace core {
namespace {

// The saved lists in the order of SavedLists::listVersions_.
enum ListSlot : std::size_t {
  // These values index kListKeys and listVersions_ and select the case in WithList, so all of them
  // must change together. A mismatch would save one list under another list's key or version.
  kWeapons = 0,
  kQuest1,
  kQuest2,
  kQuest3,
  kQuest4,
  kQuest5,
  kQuest6,
  kUniforms,
};
// Positions follow ListSlot: kQuest2 is 2 and finds "questInfo2".
constexpr std::array<std::string_view, 8> kListKeys = {
    "weaponInfo", "questInfo",  "questInfo2", "questInfo3",
    "questInfo4", "questInfo5", "questInfo6", "uniformInfo",
};

constexpr std::string_view kDiaBuyKey = "diaBuyWeaponList";
// Guards the next line, which indexes the table with this position: if the key left the list, the
// build would stop here with a clear cause.
static_assert(SavedKeyIndex(kDiaBuyKey) < kSavedKeys.size());
constexpr std::string_view kDiaBuyDefault = kSavedKeys[SavedKeyIndex(kDiaBuyKey)].defaultText;
// The first field of a "diaBuyWeaponList" that was never written.
constexpr std::string_view kDiaBuyUnset = "646";
// How many entries DiaBuyWeaponListLoad returns when the list was never written.
constexpr std::size_t kWeaponCount = 100;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Encodes before it touches the store, so a failure leaves both the old text and the ready flag as
// they were. The version is written into the text beside the records; ready is null for a list
// without a flag.
template <class T>
base::Status SaveList(platform::KeyValueStore& store, std::string_view key,
                      const std::vector<T>& list, std::int32_t version, bool* ready) {
  const base::Expected<std::string> text = EncodeRecordList(list, version);
  if (!text) return base::Error{Quoted(key) + " not saved: " + text.error().message};
  store.SetString(key, *text);
  if (ready) *ready = true;
  return base::Ok();
}

// The text of a list key, or empty when there is none to read.
std::string ListText(const platform::KeyValueStore& store, std::string_view key) {
  return store.HasKey(key) ? store.GetString(key, "") : std::string();
}

// Decodes into a separate object and replaces list and version only on success, so a bad text
// cannot leave them half filled. With no text both keep their values, yet the flag is set, because
// having nothing stored is a normal first start and not a failure.
template <class T>
base::Status LoadList(const platform::KeyValueStore& store, std::string_view key,
                      std::vector<T>& list, std::int32_t& version, bool* ready) {
  const std::string text = ListText(store, key);
  if (!text.empty()) {
    base::Expected<StoredList<T>> decoded = DecodeRecordList<T>(text);
    if (!decoded) return base::Error{Quoted(key) + " does not load: " + decoded.error().message};
    list = std::move(decoded.value().items);
    // Only the items were moved out above, so the version can still be read from the decoded
    // value.
    version = decoded.value().version;
  }
  if (ready) *ready = true;
  return base::Ok();
}

// The weapon a mission field counts for, from its name: "Pun_07" and "Pun_07_Cnt" are weapon
// index 6; 0 for any other field.
constexpr int WeaponNumber(std::string_view name) {
  // The result is the number in the name, counted from 1, which leaves 0 free to mean "no weapon".
  // For "Pun_07_Cnt" the loop starts behind the prefix, reads 0 and then 7, stops at the
  // underscore and gives 7; Place subtracts 1 to get the index.
  if (!name.starts_with("Pun_")) return 0;
  int number = 0;
  for (std::size_t i = 4; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// Where one weapon's counter lives: the mission list (1 ... 5) and the member of its record.
struct WeaponCounterPlace {
  // 0 means not placed. The member cannot serve as that mark, since 0 is a valid position in a
  // table.
  int list = 0;
  std::size_t member = 0;  // index into that list's table below
};

// Pairs a field's name with a pointer to that member, so a counter found by name at compile time
// can be reached in a record at run time.
template <class Entry>
struct CounterField {
  std::string_view name;
  std::int64_t Entry::*member;
};

// The int64 fields of each mission record, made from its field list.
#define TUGRA_I64_FIELD_i64(Entry, name) CounterField<Entry>{#name, &Entry::name},
// An i32 field expands to nothing. Positions in a table therefore count the int64 fields alone and
// are not positions in the record.
#define TUGRA_I64_FIELD_i32(Entry, name)
#define TUGRA_I64_FIELD(type, name, ...) TUGRA_I64_FIELD_##type(Record, name)
#define TUGRA_COUNTER_TABLE(table, Type, fields) \
  using Record = Type;                           \
  constexpr CounterField<Type> table[] = {fields(TUGRA_I64_FIELD)};
namespace list1 {
// Each table sits in its own namespace because the macro defines the same two names every time:
// kFields, and the alias Record through which the field macro learns its record type.
TUGRA_COUNTER_TABLE(kFields, QuestEntry, TUGRA_QUEST_ENTRY_FIELDS)
}
namespace list2 {
TUGRA_COUNTER_TABLE(kFields, QuestEntry2, TUGRA_QUEST_ENTRY2_FIELDS)
}
namespace list3 {
TUGRA_COUNTER_TABLE(kFields, QuestEntry3, TUGRA_QUEST_ENTRY3_FIELDS)
}
namespace list4 {
TUGRA_COUNTER_TABLE(kFields, QuestEntry4, TUGRA_QUEST_ENTRY4_FIELDS)
}
namespace list5 {
TUGRA_COUNTER_TABLE(kFields, QuestEntry5, TUGRA_QUEST_ENTRY5_FIELDS)
}
#undef TUGRA_COUNTER_TABLE
#undef TUGRA_I64_FIELD
#undef TUGRA_I64_FIELD_i32
#undef TUGRA_I64_FIELD_i64

// Raising this needs a "Pun_" field and its "_Cnt" partner for each added weapon in lists 1 to 5,
// or the static_assert below fails.
constexpr std::size_t kCountedWeapons = 100;

// For every weapon, where its use counter and its special-mission step are.
struct WeaponCounterTable {
  std::array<WeaponCounterPlace, kCountedWeapons> uses{};
  std::array<WeaponCounterPlace, kCountedWeapons> steps{};
};

// Enters the weapon fields of one mission list into the table. "Pun_07_Cnt" in list 1 sets
// steps[6] and "Pun_07" sets uses[6], each to {1, position in the field table}. Were a name to
// occur in two lists, the one placed later would win.
template <class Entry, std::size_t N>
constexpr void Place(WeaponCounterTable& table, int list, const CounterField<Entry> (&fields)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    const int number = WeaponNumber(fields[i].name);
    // Skips fields that belong to no weapon, which give 0, and keeps the index below within the
    // arrays.
    if (number < 1 || number > static_cast<int>(kCountedWeapons)) continue;
    auto& places = fields[i].name.ends_with("_Cnt") ? table.steps : table.uses;
    places[static_cast<std::size_t>(number - 1)] = {list, i};
  }
}

// The numbers 1 to 5 must agree with the cases in WeaponCounter. The sixth mission list is not
// searched.
constexpr WeaponCounterTable MakeWeaponCounterTable() {
  WeaponCounterTable table;
  Place(table, 1, list1::kFields);
  Place(table, 2, list2::kFields);
  Place(table, 3, list3::kFields);
  Place(table, 4, list4::kFields);
  Place(table, 5, list5::kFields);
  return table;
}
constexpr WeaponCounterTable kWeaponCounters = MakeWeaponCounterTable();

// Every weapon has both counters somewhere.
constexpr bool EveryWeaponCounted() {
  for (std::size_t i = 0; i < kCountedWeapons; ++i) {
    if (kWeaponCounters.uses[i].list == 0 || kWeaponCounters.steps[i].list == 0) return false;
  }
  return true;
}
// Stops the build when a renamed or removed field leaves a weapon without a counter, which would
// otherwise show up as a null pointer at run time.
static_assert(EveryWeaponCounted(), "a weapon lacks its mission counters");

// Counters live in the first record of a list; later records are not looked at. The pointer leads
// into the vector, so adding a record, loading or clearing the list can leave it dangling: use it
// at once and do not keep it.
template <class Entry, std::size_t N>
std::int64_t* CounterIn(std::vector<Entry>& list, const CounterField<Entry> (&fields)[N],
                        std::size_t member) {
  if (list.empty()) return nullptr;
  return &(list.front().*fields[member].member);
}

}  // namespace

// Writing through the pointer changes the record in memory; the list's own save method has to run
// before the store sees it.
std::int64_t* SavedLists::WeaponUses(std::int32_t weapon) { return WeaponCounter(weapon, false); }
std::int64_t* SavedLists::WeaponSpecialStep(std::int32_t weapon) {
  return WeaponCounter(weapon, true);
}

// Looks up the place and then picks the vector and field table of that list. The two must belong
// together, because place.member has a meaning only in the table it was taken from.
std::int64_t* SavedLists::WeaponCounter(std::int32_t weapon, bool step) {
  if (weapon < 0 || static_cast<std::size_t>(weapon) >= kCountedWeapons) return nullptr;
  const auto& places = step ? kWeaponCounters.steps : kWeaponCounters.uses;
  const WeaponCounterPlace place = places[static_cast<std::size_t>(weapon)];
  switch (place.list) {
    case 1:
      return CounterIn(questInfo, list1::kFields, place.member);
    case 2:
      return CounterIn(questInfo2, list2::kFields, place.member);
    case 3:
      return CounterIn(questInfo3, list3::kFields, place.member);
    case 4:
      return CounterIn(questInfo4, list4::kFields, place.member);
    case 5:
      return CounterIn(questInfo5, list5::kFields, place.member);
    default:
      return nullptr;
  }
}

// Calls fn(list, readyFlag) with the list of a slot; the uniform list has no flag.
template <class Fn>
auto SavedLists::WithList(std::size_t slot, Fn&& fn) {
  // The branches must all give the same return type, since it is deduced. A slot beyond the enum
  // would land on the uniforms, so callers check the range first.
  switch (slot) {
    case kWeapons:
      return fn(weaponInfo, &isReadyWeapon);
    case kQuest1:
      return fn(questInfo, &isReadyQuest);
    case kQuest2:
      return fn(questInfo2, &isReadyQuest2);
    case kQuest3:
      return fn(questInfo3, &isReadyQuest3);
    case kQuest4:
      return fn(questInfo4, &isReadyQuest4);
    case kQuest5:
      return fn(questInfo5, &isReadyQuest5);
    case kQuest6:
      return fn(questInfo6, &isReadyQuest6);
    default:
      // The cast gives fn a bool pointer here as in the other branches, and fn has to test it for
      // null.
      return fn(uniformInfo, static_cast<bool*>(nullptr));
  }
}

void SavedLists::AddWeaponData(std::int32_t wl, std::string wc, float we, bool unlock) {
  weaponInfo.push_back(WeaponEntry{wl, std::move(wc), we, unlock});
  // The record is in memory only until SaveWeaponInfo runs; the raised version goes into the text
  // then.
  ++listVersions_[kWeapons];
}

base::Status SavedLists::AddQuestData() {
  questInfo.emplace_back();
  // Counted before saving so that the stored text carries the new version: an empty list at
  // version 0 is saved with one record and version 1. If the save fails, the record and the count
  // stay in memory and the error is returned.
  ++listVersions_[kQuest1];
  return SavequestInfo();
}
base::Status SavedLists::AddQuestData2() {
  questInfo2.emplace_back();
  ++listVersions_[kQuest2];
  return SavequestInfo2();
}
base::Status SavedLists::AddQuestData3() {
  questInfo3.emplace_back();
  ++listVersions_[kQuest3];
  return SavequestInfo3();
}
base::Status SavedLists::AddQuestData4() {
  questInfo4.emplace_back();
  ++listVersions_[kQuest4];
  return SavequestInfo4();
}
base::Status SavedLists::AddQuestData5() {
  questInfo5.emplace_back();
  ++listVersions_[kQuest5];
  return SavequestInfo5();
}
base::Status SavedLists::AddQuestData6() {
  questInfo6.emplace_back();
  ++listVersions_[kQuest6];
  return SavequestInfo6();
}

void SavedLists::AdduniformData(std::int32_t Uniform_LV, double Uniform_Price,
                                std::int32_t Skill_LV, double Skill_Price) {
  uniformInfo.push_back(UniformEntry{Uniform_LV, Uniform_Price, Skill_LV, Skill_Price});
  ++listVersions_[kUniforms];
}

base::Status SavedLists::SaveWeaponInfo() {
  return SaveList(lists_store_, kListKeys[kWeapons], weaponInfo, listVersions_[kWeapons],
                  &isReadyWeapon);
}
base::Status SavedLists::SavequestInfo() {
  return SaveList(lists_store_, kListKeys[kQuest1], questInfo, listVersions_[kQuest1],
                  &isReadyQuest);
}
base::Status SavedLists::SavequestInfo2() {
  return SaveList(lists_store_, kListKeys[kQuest2], questInfo2, listVersions_[kQuest2],
                  &isReadyQuest2);
}
base::Status SavedLists::SavequestInfo3() {
  return SaveList(lists_store_, kListKeys[kQuest3], questInfo3, listVersions_[kQuest3],
                  &isReadyQuest3);
}
base::Status SavedLists::SavequestInfo4() {
  return SaveList(lists_store_, kListKeys[kQuest4], questInfo4, listVersions_[kQuest4],
                  &isReadyQuest4);
}
base::Status SavedLists::SavequestInfo5() {
  return SaveList(lists_store_, kListKeys[kQuest5], questInfo5, listVersions_[kQuest5],
                  &isReadyQuest5);
}
base::Status SavedLists::SavequestInfo6() {
  return SaveList(lists_store_, kListKeys[kQuest6], questInfo6, listVersions_[kQuest6],
                  &isReadyQuest6);
}
// Passes null because the uniforms have no ready flag, so only the returned status tells whether
// the save worked.
base::Status SavedLists::SaveuniformData() {
  return SaveList(lists_store_, kListKeys[kUniforms], uniformInfo, listVersions_[kUniforms],
                  nullptr);
}

// Here the version is an output: a decoded text replaces it, and later additions count on from
// there.
base::Status SavedLists::LoadWeaponInfo() {
  return LoadList(lists_store_, kListKeys[kWeapons], weaponInfo, listVersions_[kWeapons],
                  &isReadyWeapon);
}
base::Status SavedLists::LoadquestInfo() {
  return LoadList(lists_store_, kListKeys[kQuest1], questInfo, listVersions_[kQuest1],
                  &isReadyQuest);
}
base::Status SavedLists::LoadquestInfo2() {
  return LoadList(lists_store_, kListKeys[kQuest2], questInfo2, listVersions_[kQuest2],
                  &isReadyQuest2);
}
base::Status SavedLists::LoadquestInfo3() {
  return LoadList(lists_store_, kListKeys[kQuest3], questInfo3, listVersions_[kQuest3],
                  &isReadyQuest3);
}
base::Status SavedLists::LoadquestInfo4() {
  return LoadList(lists_store_, kListKeys[kQuest4], questInfo4, listVersions_[kQuest4],
                  &isReadyQuest4);
}
base::Status SavedLists::LoadquestInfo5() {
  return LoadList(lists_store_, kListKeys[kQuest5], questInfo5, listVersions_[kQuest5],
                  &isReadyQuest5);
}
base::Status SavedLists::LoadquestInfo6() {
  return LoadList(lists_store_, kListKeys[kQuest6], questInfo6, listVersions_[kQuest6],
                  &isReadyQuest6);
}
base::Status SavedLists::LoaduniformData() {
  return LoadList(lists_store_, kListKeys[kUniforms], uniformInfo, listVersions_[kUniforms],
                  nullptr);
}

// Stores the text as given. This key is not one of the record lists, so it has no version and no
// ready flag.
void SavedLists::DiaBuyWeaponListSave(std::string_view text) {
  lists_store_.SetString(kDiaBuyKey, text);
}

std::vector<std::string> SavedLists::DiaBuyWeaponListLoad() {
  const std::string text = lists_store_.GetString(kDiaBuyKey, kDiaBuyDefault);
  engine::Log("로드 : " + text);
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Cuts at each star, giving one field more than there are stars: "1*0*" becomes "1", "0" and an
  // empty last field.
  for (std::size_t star = text.find('*'); star != std::string::npos; star = text.find('*', start)) {
    fields.push_back(text.substr(start, star - start));
    start = star + 1;
  }
  // Adds what follows the last star, even when that is empty, so there is at least one field and
  // front() below is valid.
  fields.push_back(text.substr(start));
  // The default "646*" splits into "646" and an empty field, which marks the list as never
  // written; the caller then gets 100 entries of "0*".
  if (fields.front() == kDiaBuyUnset) return std::vector<std::string>(kWeaponCount, "0*");
  return fields;
}

// Works in two stages: the checks and the backup come first and can return an error, and memory is
// reset only after the backup succeeded. A failure at any check therefore leaves the list in use
// as it was.
base::Expected<SavedLists::ListRecovery> SavedLists::QuarantineListText(std::string_view key) {
  std::size_t slot = 0;
  while (slot < kListKeys.size() && kListKeys[slot] != key) ++slot;
  if (slot == kListKeys.size()) return base::Error{Quoted(key) + " is not a saved record list"};

  // A copy, so the text can still be measured for the log after its key has been dealt with.
  const std::string text = ListText(lists_store_, key);
  if (text.empty()) return base::Error{Quoted(key) + " holds no list text; nothing to put aside"};
  // A trial decode with the record type of this slot; the records are thrown away and only success
  // or the reason is kept.
  const base::Status loads = WithList(slot, [&](auto& list, bool*) -> base::Status {
    using Entry = typename std::decay_t<decltype(list)>::value_type;
    base::Expected<StoredList<Entry>> decoded = DecodeRecordList<Entry>(text);
    if (!decoded) return decoded.error();
    return base::Ok();
  });
  // A text that decodes is refused, so a healthy list cannot be emptied by mistake.
  if (loads) return base::Error{Quoted(key) + " loads; nothing to put aside"};

  platform::KeyValueStore::Entry entry;
  entry.key = std::string(key);
  entry.type = platform::KeyValueStore::Type::Text;
  entry.textValue = text;
  const base::Expected<std::string> aside = SetAside(lists_store_, entry);
  if (!aside) return base::Error{aside.error().message + "; nothing changed"};
  const std::string& backupKey = *aside;
  // Setting the flag on the emptied list lets start-up treat it like one that was never stored and
  // create it anew.
  WithList(slot, [](auto& list, bool* ready) {
    list.clear();
    if (ready) *ready = true;
    return 0;
  });
  // The old version belonged to the text put aside; the next added record makes it 1.
  listVersions_[slot] = 0;
  engine::LogError(Quoted(key) + " does not load (" + loads.error().message + "); its " +
                   std::to_string(text.size()) + " characters are kept under " + Quoted(backupKey) +
                   " and the list starts afresh");
  return ListRecovery{std::string(key), backupKey, loads.error().message};
}

}  // namespace core
