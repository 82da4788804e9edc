/*
 * Keeps the record lists and the resource tables behind the manager. Lists travel between memory
 * and the store as encoded text that also carries a change counter from listVersions_. Adding an
 * entry raises that counter; the mission adders save at once, while weapon and uniform entries
 * wait for their own save call. A text that does not decode leaves the list in memory alone, and
 * QuarantineListText can move it to a backup key so that the list starts empty. ReadResourceTables
 * must run before InitMegaDamData and InitMuganData, which copy table cells into the arrays.
 */
#include "core/PlayerPrefsManager.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CSVReader.h"
#include "core/RecordLists.h"
#include "engine/Log.h"

namespace core {
namespace {

// The saved lists in the order of PlayerPrefsManager::listVersions_.
enum ListSlot : std::size_t {
  kWeapons = 0,
  kQuest1,
  kQuest2,
  kQuest3,
  kQuest4,
  kQuest5,
  kQuest6,
  kUniforms,
};
// Indexed by ListSlot: kQuest3 is 3 and gives "questInfo3", kUniforms is 7 and gives
// "uniformInfo". A new list needs a slot, a key at the same place, an element of listVersions_ and
// a case in WithList, whose default branch would otherwise hand out the uniform list.
constexpr std::array<std::string_view, 8> kListKeys = {
    "weaponInfo", "questInfo",  "questInfo2", "questInfo3",
    "questInfo4", "questInfo5", "questInfo6", "uniformInfo",
};

constexpr std::string_view kDiaBuyKey = "diaBuyWeaponList";
// Must hold before the next line, which uses the index to reach into the table.
static_assert(SavedKeyIndex(kDiaBuyKey) < kSavedKeys.size());
constexpr std::string_view kDiaBuyDefault = kSavedKeys[SavedKeyIndex(kDiaBuyKey)].defaultText;
// The first field of a "diaBuyWeaponList" that was never written.
constexpr std::string_view kDiaBuyUnset = "646";
constexpr std::size_t kWeaponCount = 100;

constexpr std::string_view kDamageTable = "MainGameDam";
constexpr std::string_view kTowerTable = "MuganTopCSV";
constexpr std::size_t kDamageEntries = 99;  // the last weapon has no next one to fight
constexpr std::size_t kFloors = 200;

constexpr std::string_view kBackupSuffix = "_unreadable";
// Bounds the search for a free backup key in QuarantineListText.
constexpr int kMaxBackups = 1000;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Calls fn(list, readyFlag) with the list of a slot; the uniform list has no flag.
template <class Fn>
auto WithList(PlayerPrefsManager& prefs, std::size_t slot, Fn&& fn) {
  // The return type is deduced from all the branches together, so fn must return the same type for
  // every list type.
  switch (slot) {
    case kWeapons:
      return fn(prefs.weaponInfo, &prefs.isReadyWeapon);
    case kQuest1:
      return fn(prefs.questInfo, &prefs.isReadyQuest);
    case kQuest2:
      return fn(prefs.questInfo2, &prefs.isReadyQuest2);
    case kQuest3:
      return fn(prefs.questInfo3, &prefs.isReadyQuest3);
    case kQuest4:
      return fn(prefs.questInfo4, &prefs.isReadyQuest4);
    case kQuest5:
      return fn(prefs.questInfo5, &prefs.isReadyQuest5);
    case kQuest6:
      return fn(prefs.questInfo6, &prefs.isReadyQuest6);
    default:
      return fn(prefs.uniformInfo, static_cast<bool*>(nullptr));
  }
}

// Puts one list into the store and flushes. Encoding comes first, so a list that cannot be encoded
// leaves the stored text, the flag and the store untouched.
template <class T>
base::Status SaveList(platform::KeyValueStore& store, std::string_view key,
                      const std::vector<T>& list, std::int32_t version, bool* ready) {
  const base::Expected<std::string> text = EncodeRecordList(list, version);
  if (!text) return base::Error{Quoted(key) + " not saved: " + text.error().message};
  store.SetString(key, *text);
  // Set once the text is in the store, before the flush: after a failed flush the list still
  // counts as ready, and the error says that it was written but not flushed.
  if (ready) *ready = true;
  const base::Status flushed = store.Flush();
  if (!flushed)
    return base::Error{Quoted(key) + " written but not flushed: " + flushed.error().message};
  return base::Ok();
}

// The text of a list key, or empty when there is none to read.
std::string ListText(const platform::KeyValueStore& store, std::string_view key) {
  return store.HasKey(key) ? store.GetString(key, "") : std::string();
}

// Having no text is no error: the list and its counter stay as they are and the flag is still set.
// With a text, the list is replaced as a whole, not appended to, so loading twice does not double
// the entries.
template <class T>
base::Status LoadList(const platform::KeyValueStore& store, std::string_view key,
                      std::vector<T>& list, std::int32_t& version, bool* ready) {
  const std::string text = ListText(store, key);
  if (!text.empty()) {
    // Decoded into a separate value, so a text that fails halfway changes neither the list nor the
    // counter, and the ready flag is not set either.
    base::Expected<StoredList<T>> decoded = DecodeRecordList<T>(text);
    if (!decoded) return base::Error{Quoted(key) + " does not load: " + decoded.error().message};
    list = std::move(decoded.value().items);
    version = decoded.value().version;
  }
  if (ready) *ready = true;
  return base::Ok();
}

// Collects what a table lacks, to report the first problem and how many there were.
class TableProblems {
 public:
  explicit TableProblems(std::string_view table) : table_(table) {}
  void Add(std::string problem) {
    // The old count is compared, so only the first problem is stored while the later ones are
    // merely counted.
    if (count_++ == 0) first_ = std::move(problem);
  }
  base::Status Result() const {
    if (count_ == 0) return base::Ok();
    std::string message = Quoted(table_) + ": " + first_;
    // With three problems the message ends in "(3 problems in all)"; a single one is reported
    // without a count.
    if (count_ > 1) message += " (" + std::to_string(count_) + " problems in all)";
    return base::Error{message};
  }

 private:
  // Only a view: the name must outlive this object, as the table name constants do.
  std::string_view table_;
  std::string first_;
  int count_ = 0;
};

}  // namespace

PlayerPrefsManager::PlayerPrefsManager(platform::KeyValueStore& store, BestResultReporter& reporter,
                                       platform::TextResources& resources)
    : PlayerPrefsManager(store, reporter) {
  resources_ = &resources;
}

void PlayerPrefsManager::Awake() { ReadResourceTables(); }

base::Status PlayerPrefsManager::ReadResourceTables() {
  if (!resources_) {
    const base::Error none{"no text resources: the tables " + Quoted(kDamageTable) + " and " +
                           Quoted(kTowerTable) + " stay empty"};
    engine::LogError(none.message);
    return none;
  }
  // Both tables are tried even when the first fails; each failure is logged, and the first one is
  // what the caller gets.
  std::optional<base::Error> first;
  const auto read = [&](std::string_view name, std::vector<CsvRow>& rows) {
    base::Expected<std::vector<CsvRow>> table = CSVReader::Read(*resources_, name);
    if (table) {
      // Reached only after a successful read, so a failed one keeps the rows that were there
      // before.
      rows = std::move(table).value();
      return;
    }
    engine::LogError(table.error().message);
    if (!first) first = table.error();
  };
  read(kDamageTable, magaDamageData);
  read(kTowerTable, muganTopCollData);
  if (first) return *first;
  return base::Ok();
}

// Changes memory only. The entry reaches the store with the next SaveWeaponInfo, which also writes
// the raised counter.
void PlayerPrefsManager::AddWeaponData(std::int32_t wl, std::string wc, float we, bool unlock) {
  weaponInfo.push_back(WeaponEntry{wl, std::move(wc), we, unlock});
  ++listVersions_[kWeapons];
}

// Appends a default entry, counts the change and saves the list. The entry stays in memory even if
// saving fails, so the way to try again is to save, not to add once more. The numbered variants
// below do the same; in each, the list, the slot and the save call must belong together.
base::Status PlayerPrefsManager::AddQuestData() {
  questInfo.emplace_back();
  ++listVersions_[kQuest1];
  return SavequestInfo();
}
base::Status PlayerPrefsManager::AddQuestData2() {
  questInfo2.emplace_back();
  ++listVersions_[kQuest2];
  return SavequestInfo2();
}
base::Status PlayerPrefsManager::AddQuestData3() {
  questInfo3.emplace_back();
  ++listVersions_[kQuest3];
  return SavequestInfo3();
}
base::Status PlayerPrefsManager::AddQuestData4() {
  questInfo4.emplace_back();
  ++listVersions_[kQuest4];
  return SavequestInfo4();
}
base::Status PlayerPrefsManager::AddQuestData5() {
  questInfo5.emplace_back();
  ++listVersions_[kQuest5];
  return SavequestInfo5();
}
base::Status PlayerPrefsManager::AddQuestData6() {
  questInfo6.emplace_back();
  ++listVersions_[kQuest6];
  return SavequestInfo6();
}

// Like AddWeaponData, it leaves the saving to the caller, here through SaveuniformData.
void PlayerPrefsManager::AdduniformData(std::int32_t Uniform_LV, double Uniform_Price,
                                        std::int32_t Skill_LV, double Skill_Price) {
  uniformInfo.push_back(UniformEntry{Uniform_LV, Uniform_Price, Skill_LV, Skill_Price});
  ++listVersions_[kUniforms];
}

base::Status PlayerPrefsManager::SaveWeaponInfo() {
  return SaveList(store_, kListKeys[kWeapons], weaponInfo, listVersions_[kWeapons], &isReadyWeapon);
}
// In these wrappers the key, list, counter and flag must all name the same list. The compiler
// checks none of that: a wrong slot would write one list's text under the key of another.
base::Status PlayerPrefsManager::SavequestInfo() {
  return SaveList(store_, kListKeys[kQuest1], questInfo, listVersions_[kQuest1], &isReadyQuest);
}
base::Status PlayerPrefsManager::SavequestInfo2() {
  return SaveList(store_, kListKeys[kQuest2], questInfo2, listVersions_[kQuest2], &isReadyQuest2);
}
base::Status PlayerPrefsManager::SavequestInfo3() {
  return SaveList(store_, kListKeys[kQuest3], questInfo3, listVersions_[kQuest3], &isReadyQuest3);
}
base::Status PlayerPrefsManager::SavequestInfo4() {
  return SaveList(store_, kListKeys[kQuest4], questInfo4, listVersions_[kQuest4], &isReadyQuest4);
}
base::Status PlayerPrefsManager::SavequestInfo5() {
  return SaveList(store_, kListKeys[kQuest5], questInfo5, listVersions_[kQuest5], &isReadyQuest5);
}
base::Status PlayerPrefsManager::SavequestInfo6() {
  return SaveList(store_, kListKeys[kQuest6], questInfo6, listVersions_[kQuest6], &isReadyQuest6);
}
// The uniform list has no ready flag; SaveList and LoadList skip a null one.
base::Status PlayerPrefsManager::SaveuniformData() {
  return SaveList(store_, kListKeys[kUniforms], uniformInfo, listVersions_[kUniforms], nullptr);
}

// The load wrappers pair key, list, counter and flag just as the save wrappers do. The restore of
// a snapshot calls them after writing new texts, to bring memory in line with the store.
base::Status PlayerPrefsManager::LoadWeaponInfo() {
  return LoadList(store_, kListKeys[kWeapons], weaponInfo, listVersions_[kWeapons], &isReadyWeapon);
}
base::Status PlayerPrefsManager::LoadquestInfo() {
  return LoadList(store_, kListKeys[kQuest1], questInfo, listVersions_[kQuest1], &isReadyQuest);
}
base::Status PlayerPrefsManager::LoadquestInfo2() {
  return LoadList(store_, kListKeys[kQuest2], questInfo2, listVersions_[kQuest2], &isReadyQuest2);
}
base::Status PlayerPrefsManager::LoadquestInfo3() {
  return LoadList(store_, kListKeys[kQuest3], questInfo3, listVersions_[kQuest3], &isReadyQuest3);
}
base::Status PlayerPrefsManager::LoadquestInfo4() {
  return LoadList(store_, kListKeys[kQuest4], questInfo4, listVersions_[kQuest4], &isReadyQuest4);
}
base::Status PlayerPrefsManager::LoadquestInfo5() {
  return LoadList(store_, kListKeys[kQuest5], questInfo5, listVersions_[kQuest5], &isReadyQuest5);
}
base::Status PlayerPrefsManager::LoadquestInfo6() {
  return LoadList(store_, kListKeys[kQuest6], questInfo6, listVersions_[kQuest6], &isReadyQuest6);
}
base::Status PlayerPrefsManager::LoaduniformData() {
  return LoadList(store_, kListKeys[kUniforms], uniformInfo, listVersions_[kUniforms], nullptr);
}

// Stores the text unchecked and flushes at once; DiaBuyWeaponListLoad later splits it at the
// stars.
base::Status PlayerPrefsManager::DiaBuyWeaponListSave(std::string_view text) {
  store_.SetString(kDiaBuyKey, text);
  return store_.Flush();
}

std::vector<std::string> PlayerPrefsManager::DiaBuyWeaponListLoad() {
  const std::string text = store_.GetString(kDiaBuyKey, kDiaBuyDefault);
  engine::Log("로드 : " + text);
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Cuts at each star and adds the rest after the loop, so there is one field more than there are
  // stars: "1*0*1" gives three fields, and a star at the end gives an empty last field.
  for (std::size_t star = text.find('*'); star != std::string::npos; star = text.find('*', start)) {
    fields.push_back(text.substr(start, star - start));
    start = star + 1;
  }
  fields.push_back(text.substr(start));
  // The first field alone decides. If it is the unset marker, all the fields are dropped and 100
  // entries of "0*" are returned instead, each with its star.
  if (fields.front() == kDiaBuyUnset) return std::vector<std::string>(kWeaponCount, "0*");
  return fields;
}

base::Status PlayerPrefsManager::InitMegaDamData() {
  TableProblems problems(kDamageTable);
  for (std::size_t i = 0; i < kDamageEntries; ++i) {
    // Entry i is taken from row i + 1: entry 0 from row 1 and entry 98 from row 99. Row 0 is
    // skipped, so the 99 entries need 100 rows.
    if (i + 1 >= magaDamageData.size()) {
      problems.Add("has " + std::to_string(magaDamageData.size()) + " data rows, " +
                   std::to_string(kDamageEntries + 1) + " needed");
      // Once a row is missing, all later ones are too, so the shortage is reported once. The
      // entries copied so far stay.
      break;
    }
    const CsvRow& row = magaDamageData[i + 1];
    const auto damage = row.find("Damage");
    if (damage == row.end()) {
      problems.Add("data row " + std::to_string(i + 1) + " has no \"Damage\" column");
      // A row without the column costs only its own entry, which keeps its former text; the rows
      // after it are still read.
      continue;
    }
    megaDamColl[i] = CsvValueText(damage->second);
  }
  return problems.Result();
}

base::Status PlayerPrefsManager::InitMuganData() {
  TableProblems problems(kTowerTable);
  // The order is also the first index of muganTopColl: 0 holds the phase damage and 1 the boss HP.
  constexpr std::array<std::string_view, 2> kColumns = {"PhaseDamage", "BossHp"};
  for (std::size_t floor = 0; floor < kFloors; ++floor) {
    if (floor >= muganTopCollData.size()) {
      problems.Add("has " + std::to_string(muganTopCollData.size()) + " data rows, " +
                   std::to_string(kFloors) + " needed");
      break;
    }
    // Here the row number is the floor index itself, without the shift that InitMegaDamData uses.
    const CsvRow& row = muganTopCollData[floor];
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      const auto cell = row.find(std::string(kColumns[column]));
      if (cell == row.end()) {
        problems.Add("data row " + std::to_string(floor) + " has no " + Quoted(kColumns[column]) +
                     " column");
        continue;
      }
      const std::string text = CsvValueText(cell->second);
      // The cell is stored in the form this conversion returns. A text it refuses is reported with
      // its row and column, and the array cell keeps what it had.
      const base::Expected<std::string> cut = dts.fDoubleToStringNumber(text);
      if (!cut) {
        problems.Add("data row " + std::to_string(floor) + ", " + Quoted(kColumns[column]) +
                     " holds " + Quoted(text) + ": " + cut.error().message);
        continue;
      }
      muganTopColl[column][floor] = *cut;
    }
  }
  return problems.Result();
}

base::Expected<PlayerPrefsManager::ListRecovery> PlayerPrefsManager::QuarantineListText(
    std::string_view key) {
  // The slot is needed besides the key because it selects the list, its flag and its counter.
  // Running off the end means that the key belongs to none of the lists.
  std::size_t slot = 0;
  while (slot < kListKeys.size() && kListKeys[slot] != key) ++slot;
  if (slot == kListKeys.size()) return base::Error{Quoted(key) + " is not a saved record list"};

  const std::string text = ListText(store_, key);
  if (text.empty()) return base::Error{Quoted(key) + " holds no list text; nothing to put aside"};
  // Tries the decoding without touching the list in memory. If it succeeds the call is refused, so
  // a readable list cannot be put aside by mistake.
  const base::Status loads = WithList(*this, slot, [&](auto& list, bool*) -> base::Status {
    using Entry = typename std::decay_t<decltype(list)>::value_type;
    base::Expected<StoredList<Entry>> decoded = DecodeRecordList<Entry>(text);
    if (!decoded) return decoded.error();
    return base::Ok();
  });
  if (loads) return base::Error{Quoted(key) + " loads; nothing to put aside"};

  std::string backupKey;
  // Tries "weaponInfo_unreadable", then "weaponInfo_unreadable2" and so on up to 1000, and takes
  // the first free key. A backup made earlier is therefore not overwritten.
  for (int n = 1; n <= kMaxBackups && backupKey.empty(); ++n) {
    std::string candidate = std::string(key) + std::string(kBackupSuffix);
    if (n > 1) candidate += std::to_string(n);
    if (!store_.HasKey(candidate)) backupKey = std::move(candidate);
  }
  if (backupKey.empty()) {
    return base::Error{
        "every backup key of " + Quoted(key) + " up to " +
        Quoted(std::string(key) + std::string(kBackupSuffix) + std::to_string(kMaxBackups)) +
        " is taken; nothing changed"};
  }

  // The copy is written before the original is deleted, and both changes go out with the one flush
  // at the end.
  store_.SetString(backupKey, text);
  store_.DeleteKey(key);
  WithList(*this, slot, [](auto& list, bool* ready) {
    // Memory must match the deleted key: entries left here would return to the store with the next
    // save.
    list.clear();
    if (ready) *ready = true;
    return 0;
  });
  listVersions_[slot] = 0;
  engine::LogError(Quoted(key) + " does not load (" + loads.error().message + "); its " +
                   std::to_string(text.size()) + " characters are kept under " + Quoted(backupKey) +
                   " and the list starts afresh");

  ListRecovery recovery{std::string(key), backupKey, loads.error().message, std::nullopt};
  // A failed flush does not turn the call into an error, since the list has already been reset and
  // the text moved; it is handed back inside the recovery.
  if (const base::Status flushed = store_.Flush(); !flushed) recovery.flushError = flushed.error();
  return recovery;
}

}  // namespace core
