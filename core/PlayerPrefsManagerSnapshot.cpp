/*
 * Packs the save into one encoded record and restores it from there. Saving reads each key of
 * kSnapshotFields into a record and encodes a list of that one record. Restoring decodes the text,
 * checks the list texts, writes them and loads them into memory, then writes the other fields and
 * marks the data as loaded. All checks come before the first write, so a rejected snapshot leaves
 * the store alone. The same field table drives both directions. A short summary of six
 * star-separated fields is made and stored apart from this.
 */
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/GPGSsavedPrefList.h"
#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/RecordLists.h"
#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/RecordMap.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace core {
namespace {

using Record = GPGSsavedPrefList;

// Joins several lambdas into one callable, so std::visit picks the one for the member's type. A
// field type with no fitting lambda fails to compile instead of being skipped.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// A snapshot the game writes is a list that was built with its one record; its change
// counter says so, whatever was in the list before, so that the text depends on the store
// alone.
constexpr std::int32_t kSnapshotListVersion = 1;

constexpr std::string_view kDataLoadedKey = "isDataLoaded";
constexpr std::size_t kSummaryFields = 6;
// In the order in which ZZoGGoMiDataSave joins the fields; ZZoGGoMiDataLoad pairs them by position
// alone.
constexpr std::array<std::string_view, kSummaryFields> kSummaryKeys = {
    "Z_Date", "Z_Mattzip", "Z_Dia", "Z_Gup", "Z_SSal", "Z_Key"};

// Gives null for a key outside the snapshot. The callers below dereference the result directly,
// which holds only for the keys of kWrittenFirst, proved present by a compile-time check.
constexpr const SnapshotField* FieldOfKey(std::string_view key) {
  for (const SnapshotField& field : kSnapshotFields) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

// Every field's key is a saved key of the same store type (a 0/1 flag counts as an int).
consteval bool FieldsMatchTheSavedKeys() {
  for (const SnapshotField& field : kSnapshotFields) {
    const std::size_t index = SavedKeyIndex(field.key);
    // The table's size is the answer for an unknown key, so it is tested before the index is used.
    if (index == kSavedKeys.size()) return false;
    const SavedType type = kSavedKeys[index].type;
    const bool fits =
        std::visit(Overloaded{[&](std::int32_t Record::*) {
                                return type == SavedType::Int || type == SavedType::Bool;
                              },
                              [&](float Record::*) { return type == SavedType::Float; },
                              [&](std::string Record::*) { return type == SavedType::Text; }},
                   field.member);
    if (!fits) return false;
  }
  return true;
}
static_assert(FieldsMatchTheSavedKeys(), "a snapshot field names a key the store does not save");
// The next asserts also prove that the keys exist: an unknown one would index past the table,
// which a constant expression does not allow.
static_assert(kSavedKeys[SavedKeyIndex(kDataLoadedKey)].type == SavedType::Bool);
static_assert(kSavedKeys[SavedKeyIndex(kSnapshotStoreKey)].type == SavedType::Text);
static_assert(kSavedKeys[SavedKeyIndex(kKeptSnapshotKey)].type == SavedType::Text);

// Decodes the text only to learn whether it would load, and throws the result away.
template <class T>
base::Status CheckListText(std::string_view text) {
  if (text.empty()) return base::Ok();  // the phone had no such list yet
  base::Expected<StoredList<T>> list = DecodeRecordList<T>(text);
  if (!list) return list.error();
  return base::Ok();
}

// The keys that the restore writes first, in this order, and then loads as record lists
// (AllMoneyData is plain text and only goes along).
struct WrittenFirst {
  std::string_view key;
  // One function per entry type, because each list has to be decoded as its own record type.
  base::Status (*check)(std::string_view text);  // null: not a record list
};
constexpr std::array<WrittenFirst, 8> kWrittenFirst = {{
    {"weaponInfo", &CheckListText<WeaponEntry>},
    {"questInfo", &CheckListText<QuestEntry>},
    {"questInfo2", &CheckListText<QuestEntry2>},
    {"questInfo3", &CheckListText<QuestEntry3>},
    {"questInfo4", &CheckListText<QuestEntry4>},
    {"questInfo5", &CheckListText<QuestEntry5>},
    {"AllMoneyData", nullptr},
    {"uniformInfo", &CheckListText<UniformEntry>},
}};

// By index and by copy: pointers into the table are no constant expressions under the
// sanitizers.
consteval bool WrittenFirstAreTextFields() {
  for (const WrittenFirst first : kWrittenFirst) {
    std::size_t index = 0;
    while (index < kSnapshotFields.size() && kSnapshotFields[index].key != first.key) ++index;
    if (index == kSnapshotFields.size()) return false;
    const SnapshotField field = kSnapshotFields[index];
    // TextOf fetches the member as a string and would throw for another type, so this is settled
    // at compile time for every key in the list.
    if (!std::holds_alternative<std::string Record::*>(field.member)) return false;
  }
  return true;
}
static_assert(WrittenFirstAreTextFields());

bool IsWrittenFirst(std::string_view key) {
  for (const WrittenFirst& first : kWrittenFirst) {
    if (first.key == key) return true;
  }
  return false;
}

// Returns a reference into the record, so the record must outlive its use.
const std::string& TextOf(const Record& record, const SnapshotField& field) {
  return record.*std::get<std::string Record::*>(field.member);
}

// What a list field writes to its key. A snapshot of a phone that never saved the list
// carries the field's absent value, which for "questInfo5" is "1" and no list text; such a
// field restores as an empty text, that is as no list, so that the start-up creates one.
std::string_view ListTextToWrite(const Record& record, const SnapshotField& field) {
  const std::string& text = TextOf(record, field);
  // With "questInfo5" absent, the record holds "1"; that equals the absent value, so an empty text
  // is written, which CheckListText also accepts. Any other text is passed on as a view into the
  // record.
  if (text == std::get<std::string_view>(field.absent)) return {};
  return text;
}

// The counterpart of SnapshotOfStore: the type of the member chooses the setter, so a 0/1 flag is
// written as an int.
void WriteField(platform::KeyValueStore& store, const Record& record, const SnapshotField& field) {
  std::visit(Overloaded{[&](std::int32_t Record::*m) { store.SetInt(field.key, record.*m); },
                        [&](float Record::*m) { store.SetFloat(field.key, record.*m); },
                        [&](std::string Record::*m) { store.SetString(field.key, record.*m); }},
             field.member);
}

// First step of a restore: the list texts and AllMoneyData.
void WriteFirstFields(platform::KeyValueStore& store, const Record& record) {
  for (const WrittenFirst& first : kWrittenFirst) {
    const SnapshotField& field = *FieldOfKey(first.key);
    // The list texts go through the same function that CheckSnapshotLists uses, so what is written
    // is exactly what was checked. AllMoneyData has no check and is written as it stands.
    store.SetString(field.key, first.check ? ListTextToWrite(record, field)
                                           : std::string_view(TextOf(record, field)));
  }
}

// The other fields, in table order.
void WriteOtherFields(platform::KeyValueStore& store, const Record& record) {
  for (const SnapshotField& field : kSnapshotFields) {
    // Leaving these out is more than saving work: WriteField would store the raw member and so put
    // the "1" of an absent "questInfo5" back over the empty text.
    if (!IsWrittenFirst(field.key)) WriteField(store, record, field);
  }
}

// The version is written into the list and so becomes part of the text: the same records with
// another version are not the same snapshot.
base::Expected<std::string> EncodeSnapshotList(const std::vector<Record>& records,
                                               std::int32_t version) {
  base::Expected<std::string> text =
      nrbf::WriteListText(RecordMapOf<Record>().ToList(records, version));
  if (!text) return base::Error{"snapshot not written: " + text.error().message};
  return text;
}

base::Expected<std::vector<Record>> RecordsOfList(const nrbf::ListValue& list) {
  base::Expected<std::vector<Record>> records = RecordMapOf<Record>().FromList(list);
  if (!records) return base::Error{"snapshot: " + records.error().message};
  // A list without records is refused here, so whoever gets a result may call front() on it.
  if (records->empty()) return base::Error{"snapshot: the list holds no record"};
  return records;
}

}  // namespace

template <>
const nrbf::RecordMap<GPGSsavedPrefList>& RecordMapOf<GPGSsavedPrefList>() {
  // Built on the first call and shared from then on. One generic lambda registers members of all
  // three types, so a new row in the field table reaches the map without a change here.
  static const nrbf::RecordMap<Record> kMap = [] {
    nrbf::RecordMap<Record> map{std::string(kSnapshotClassName)};
    for (const SnapshotField& field : kSnapshotFields) {
      std::visit([&](auto member) { map.Field(std::string(field.name), member); }, field.member);
    }
    return map;
  }();
  return kMap;
}

const RecordKind& SnapshotRecordKind() {
  static const RecordKind kKind = [] {
    RecordKind kind;
    kind.kind = "GPGSsavedPrefList";
    kind.className = kSnapshotClassName;
    kind.storeKey = kSnapshotStoreKey;
    // The field names and types are taken from a default record run through the map, so this
    // description cannot drift away from what is really encoded.
    for (const nrbf::Member& member : RecordMapOf<Record>().ToRecord(Record{}).members) {
      kind.fields.push_back({member.name, nrbf::TypeName(member.value)});
    }
    kind.check = [](const nrbf::ListValue& list) -> base::Status {
      base::Expected<std::vector<Record>> records = RecordsOfList(list);
      if (!records) return records.error();
      return base::Ok();
    };
    kind.encode = [](const nrbf::ListValue& list) -> base::Expected<std::string> {
      // Works on a copy because the argument is const. The class and library names are set to the
      // game's own before the records are read, whatever names the list came with.
      nrbf::ListValue named = list;
      named.className = std::string(kSnapshotClassName);
      named.libraryName = std::string(nrbf::kGameLibraryName);
      named.elementTypeName.clear();
      base::Expected<std::vector<Record>> records = RecordsOfList(named);
      if (!records) return records.error();
      // Keeps the list's own version, whereas EncodeSnapshot always writes kSnapshotListVersion.
      return EncodeSnapshotList(*records, list.version);
    };
    return kind;
  }();
  return kKind;
}

// Reads the store alone, not the lists in memory, so unsaved list changes are missing unless they
// are saved first. A key that is not stored gives the field's absent value, whose type in the
// table must match the member's, or std::get throws.
GPGSsavedPrefList SnapshotOfStore(const platform::KeyValueStore& store) {
  Record record;
  for (const SnapshotField& field : kSnapshotFields) {
    std::visit(Overloaded{[&](std::int32_t Record::*m) {
                            record.*m =
                                store.GetInt(field.key, std::get<std::int32_t>(field.absent));
                          },
                          [&](float Record::*m) {
                            record.*m = store.GetFloat(field.key, std::get<float>(field.absent));
                          },
                          [&](std::string Record::*m) {
                            record.*m = store.GetString(field.key,
                                                        std::get<std::string_view>(field.absent));
                          }},
               field.member);
  }
  return record;
}

base::Expected<std::string> EncodeSnapshot(const std::vector<GPGSsavedPrefList>& records) {
  return EncodeSnapshotList(records, kSnapshotListVersion);
}

// Returns at least one record or an error. Further records are decoded too, but the restore uses
// only the first.
base::Expected<std::vector<GPGSsavedPrefList>> DecodeSnapshot(std::string_view text) {
  if (text.empty()) return base::Error{"snapshot: the text is empty"};
  base::Expected<nrbf::ListValue> list = nrbf::ReadListText(text);
  if (!list) return base::Error{"snapshot: " + list.error().message};
  return RecordsOfList(*list);
}

// Tests the texts a restore would write, without writing any. It stops at the first that does not
// load and names both its key and its field.
base::Status CheckSnapshotLists(const GPGSsavedPrefList& record) {
  for (const WrittenFirst& first : kWrittenFirst) {
    if (!first.check) continue;
    const SnapshotField& field = *FieldOfKey(first.key);
    if (base::Status fits = first.check(ListTextToWrite(record, field)); !fits) {
      return base::Error{"snapshot: the \"" + std::string(field.key) + "\" text of " +
                         std::string(field.name) + " does not load: " + fits.error().message};
    }
  }
  return base::Ok();
}

// Restores into a bare store, with no manager and no lists in memory. Nothing is flushed here, so
// that remains for the caller.
base::Status ApplySnapshotToStore(platform::KeyValueStore& store, std::string_view text) {
  base::Expected<std::vector<Record>> records = DecodeSnapshot(text);
  if (!records) return records.error();
  const Record& record = records->front();
  if (base::Status lists = CheckSnapshotLists(record); !lists) return lists;
  WriteFirstFields(store, record);
  WriteOtherFields(store, record);
  // Comes last, so that nothing written from the record can replace it.
  store.SetInt(kDataLoadedKey, 1);
  return base::Ok();
}

base::Expected<std::string> PlayerPrefsManager::SaveAllPrefsData() {
  using Save = base::Status (SavedLists::*)();
  // The uniform list is not among these, so the snapshot carries it as it was last saved.
  constexpr std::array<Save, 7> kSaves = {
      &SavedLists::SaveWeaponInfo, &SavedLists::SavequestInfo,  &SavedLists::SavequestInfo2,
      &SavedLists::SavequestInfo3, &SavedLists::SavequestInfo4, &SavedLists::SavequestInfo5,
      &SavedLists::SavequestInfo6,
  };
  // Must run before the snapshot, which reads the store. The first failure ends the call with
  // listGPGS and the kept text as they were.
  for (Save save : kSaves) {
    if (base::Status saved = (static_cast<SavedLists&>(*this).*save)(); !saved) {
      return base::Error{"SaveAllPrefsData: " + saved.error().message};
    }
  }
  // Replaces whatever an earlier save or download left, so record 0 is the fresh one.
  listGPGS.assign(1, SnapshotOfStore(store_));
  base::Expected<std::string> text = EncodeSnapshot(listGPGS);
  if (!text) return base::Error{"SaveAllPrefsData: " + text.error().message};
  // Written without a flush of its own; the next commit takes it along.
  store_.SetString(kSnapshotStoreKey, *text);
  return text;
}

base::Status PlayerPrefsManager::ApplySnapshotRecord(const GPGSsavedPrefList& record) {
  // Everything is checked before the first write, so a bad snapshot changes nothing. The
  // loads below decode the very texts just checked, with the same decoder, so they cannot
  // fail on them.
  if (base::Status lists = CheckSnapshotLists(record); !lists) return lists;

  // Must precede the loads, which read their texts back from the store.
  WriteFirstFields(store_, record);

  using Load = base::Status (SavedLists::*)();
  constexpr std::array<Load, 6> kSnapshotLoads = {
      &SavedLists::LoadWeaponInfo, &SavedLists::LoadquestInfo,  &SavedLists::LoadquestInfo2,
      &SavedLists::LoadquestInfo3, &SavedLists::LoadquestInfo4, &SavedLists::LoadquestInfo5,
  };
  for (Load load : kSnapshotLoads) {
    if (base::Status loaded = (static_cast<SavedLists&>(*this).*load)(); !loaded) {
      // The new list texts are already in the store at this point, hence the wording of the
      // message.
      return base::Error{"snapshot partly restored: " + loaded.error().message};
    }
  }
  // The sixth mission list is the phone's own and not in the snapshot; an unreadable one is
  // the start-up's to mend and does not stop the restore.
  if (base::Status own = LoadquestInfo6(); !own) {
    engine::LogWarning("InitAllGameData: " + own.error().message);
  }
  if (base::Status loaded = LoaduniformData(); !loaded) {
    return base::Error{"snapshot partly restored: " + loaded.error().message};
  }

  WriteOtherFields(store_, record);
  set_isDataLoaded(true);  // the next offline-earnings check pays nothing
  return base::Ok();
}

// listGPGS is replaced only after the restore has succeeded; on an error it keeps the records of
// the snapshot before.
base::Status PlayerPrefsManager::RestoreSnapshot(std::string_view text) {
  base::Expected<std::vector<GPGSsavedPrefList>> records = DecodeSnapshot(text);
  if (!records) return records.error();
  if (base::Status applied = ApplySnapshotRecord(records->front()); !applied) return applied;
  listGPGS = std::move(records).value();
  return base::Ok();
}

// Works on the record that a save, a download or RestoreSnapshot left in listGPGS, so one of these
// has to come first.
base::Status PlayerPrefsManager::InitAllGameData() {
  if (listGPGS.empty()) return base::Error{"InitAllGameData: no snapshot has been read"};
  if (base::Status applied = ApplySnapshotRecord(listGPGS.front()); !applied) return applied;
  // Every manager must start again from the restored keys. A manager outside the running
  // game's scene (a save tool's) has no scene to reload.
  engine::Game* game = engine::CurrentGame();
  // Both tests are needed: a game may be running while this manager is not the one in its scene,
  // and then reloading would restart the wrong one.
  if (game == nullptr || GetInstance() != this) return base::Ok();
  if (base::Status reloaded = game->ReloadActiveScene(); !reloaded) {
    return base::Error{
        "InitAllGameData: the snapshot was restored but the main scene did not reload: " +
        reloaded.error().message};
  }
  return base::Ok();  // this manager may be gone now: nothing after the reload may touch it
}

base::Status PlayerPrefsManager::LoadAllPrefsData(std::string_view text) {
  if (text.empty()) {
    engine::Log("LoadAllPrefsData :: Faill");
    return base::Error{"LoadAllPrefsData :: Faill: the snapshot text is empty"};
  }
  base::Expected<std::vector<GPGSsavedPrefList>> records = DecodeSnapshot(text);
  // The record is looked at only when decoding succeeded; otherwise the decoding error itself
  // becomes the status.
  base::Status usable =
      records ? CheckSnapshotLists(records->front()) : base::Status(records.error());
  if (!usable) {
    engine::LogError("LoadAllPrefsData :: Faill: " + usable.error().message);
    return usable;
  }
  // Reached only with a usable snapshot, so a bad download does not push out the one held in
  // memory. It must come before InitAllGameData, which takes its record from this list.
  listGPGS = std::move(records).value();
  if (base::Status restored = InitAllGameData(); !restored) {
    engine::LogError("LoadAllPrefsData :: Faill: " + restored.error().message);
    return restored;
  }
  // A successful reload may already have destroyed this manager, so nothing from here on may use a
  // member.
  engine::Log("LoadAllPrefsData :: Success");
  return base::Ok();
}

base::Expected<std::string> PlayerPrefsManager::ZZoGGoMiDataSave() {
  platform::SystemClock systemClock;
  // The machine's clock is a local of the whole function, so the reference stays valid until the
  // return.
  platform::Clock& clock = clock_ ? *clock_ : systemClock;
  const platform::CivilTime now = clock.LocalTime(clock.NowUnixMicros());
  std::array<char, 64> date{};
  // Padded with zeros, so 7 o'clock is written "07" and every part keeps its place. The separator
  // is a dash because the star divides the summary's fields.
  std::snprintf(date.data(), date.size(), "%04d-%02d-%02d-%02d-%02d-%02d", now.year, now.month,
                now.day, now.hour, now.minute, now.second);

  // Both amounts are fetched before anything is joined, so a bad one gives an error and no
  // half-built summary.
  const base::Expected<std::string> gup = gupbap();
  if (!gup) return base::Error{"ZZoGGoMiDataSave: " + gup.error().message};
  const base::Expected<std::string> rice = ssalbap();
  if (!rice) return base::Error{"ZZoGGoMiDataSave: " + rice.error().message};
  // Five stars make the six fields that ZZoGGoMiDataLoad expects. A part that held a star itself
  // would raise the count and make the text unreadable there.
  return std::string(date.data()) + "*" + Mat_Mattzip() + "*" + FormatFloatGeneral(dDiamond()) +
         "*" + *gup + "*" + *rice + "*" + std::to_string(key());
}

base::Status PlayerPrefsManager::ZZoGGoMiDataLoad(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t star = text.find('*'); star != std::string_view::npos;
       star = text.find('*', start)) {
    fields.push_back(text.substr(start, star - start));
    start = star + 1;
  }
  // The rest after the last star is a field too, so even an empty text counts as one field and is
  // refused below.
  fields.push_back(text.substr(start));
  // Only the number of fields is checked, not what they hold. The test stands before the first
  // write, so a text with four stars, which makes five fields, leaves all six keys alone.
  if (fields.size() != kSummaryFields) {
    return base::Error{"ZZoGGoMiDataLoad: the summary \"" + std::string(text) + "\" has " +
                       std::to_string(fields.size()) + " fields, expected " +
                       std::to_string(kSummaryFields)};
  }
  // The fields are views into the caller's text and are written one by one without a flush; the
  // next commit covers all six.
  for (std::size_t i = 0; i < kSummaryFields; ++i) store_.SetString(kSummaryKeys[i], fields[i]);
  return base::Ok();
}

}  // namespace core
