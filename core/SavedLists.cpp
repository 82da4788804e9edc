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
#include "engine/Log.h"

namespace core {
namespace {

// The saved lists in the order of SavedLists::listVersions_.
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
constexpr std::array<std::string_view, 8> kListKeys = {
    "weaponInfo", "questInfo",  "questInfo2", "questInfo3",
    "questInfo4", "questInfo5", "questInfo6", "uniformInfo",
};

constexpr std::string_view kDiaBuyKey = "diaBuyWeaponList";
static_assert(SavedKeyIndex(kDiaBuyKey) < kSavedKeys.size());
constexpr std::string_view kDiaBuyDefault = kSavedKeys[SavedKeyIndex(kDiaBuyKey)].defaultText;
// The first field of a "diaBuyWeaponList" that was never written.
constexpr std::string_view kDiaBuyUnset = "646";
constexpr std::size_t kWeaponCount = 100;

constexpr std::string_view kBackupSuffix = "_unreadable";
constexpr int kMaxBackups = 1000;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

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

template <class T>
base::Status LoadList(const platform::KeyValueStore& store, std::string_view key,
                      std::vector<T>& list, std::int32_t& version, bool* ready) {
  const std::string text = ListText(store, key);
  if (!text.empty()) {
    base::Expected<StoredList<T>> decoded = DecodeRecordList<T>(text);
    if (!decoded) return base::Error{Quoted(key) + " does not load: " + decoded.error().message};
    list = std::move(decoded.value().items);
    version = decoded.value().version;
  }
  if (ready) *ready = true;
  return base::Ok();
}

}  // namespace

// Calls fn(list, readyFlag) with the list of a slot; the uniform list has no flag.
template <class Fn>
auto SavedLists::WithList(std::size_t slot, Fn&& fn) {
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
      return fn(uniformInfo, static_cast<bool*>(nullptr));
  }
}

void SavedLists::AddWeaponData(std::int32_t wl, std::string wc, float we, bool unlock) {
  weaponInfo.push_back(WeaponEntry{wl, std::move(wc), we, unlock});
  ++listVersions_[kWeapons];
}

base::Status SavedLists::AddQuestData() {
  questInfo.emplace_back();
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
base::Status SavedLists::SaveuniformData() {
  return SaveList(lists_store_, kListKeys[kUniforms], uniformInfo, listVersions_[kUniforms],
                  nullptr);
}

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

void SavedLists::DiaBuyWeaponListSave(std::string_view text) {
  lists_store_.SetString(kDiaBuyKey, text);
}

std::vector<std::string> SavedLists::DiaBuyWeaponListLoad() {
  const std::string text = lists_store_.GetString(kDiaBuyKey, kDiaBuyDefault);
  engine::Log("로드 : " + text);
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t star = text.find('*'); star != std::string::npos; star = text.find('*', start)) {
    fields.push_back(text.substr(start, star - start));
    start = star + 1;
  }
  fields.push_back(text.substr(start));
  if (fields.front() == kDiaBuyUnset) return std::vector<std::string>(kWeaponCount, "0*");
  return fields;
}

base::Expected<SavedLists::ListRecovery> SavedLists::QuarantineListText(std::string_view key) {
  std::size_t slot = 0;
  while (slot < kListKeys.size() && kListKeys[slot] != key) ++slot;
  if (slot == kListKeys.size()) return base::Error{Quoted(key) + " is not a saved record list"};

  const std::string text = ListText(lists_store_, key);
  if (text.empty()) return base::Error{Quoted(key) + " holds no list text; nothing to put aside"};
  const base::Status loads = WithList(slot, [&](auto& list, bool*) -> base::Status {
    using Entry = typename std::decay_t<decltype(list)>::value_type;
    base::Expected<StoredList<Entry>> decoded = DecodeRecordList<Entry>(text);
    if (!decoded) return decoded.error();
    return base::Ok();
  });
  if (loads) return base::Error{Quoted(key) + " loads; nothing to put aside"};

  std::string backupKey;
  for (int n = 1; n <= kMaxBackups && backupKey.empty(); ++n) {
    std::string candidate = std::string(key) + std::string(kBackupSuffix);
    if (n > 1) candidate += std::to_string(n);
    if (!lists_store_.HasKey(candidate)) backupKey = std::move(candidate);
  }
  if (backupKey.empty()) {
    return base::Error{
        "every backup key of " + Quoted(key) + " up to " +
        Quoted(std::string(key) + std::string(kBackupSuffix) + std::to_string(kMaxBackups)) +
        " is taken; nothing changed"};
  }

  lists_store_.SetString(backupKey, text);
  lists_store_.DeleteKey(key);
  WithList(slot, [](auto& list, bool* ready) {
    list.clear();
    if (ready) *ready = true;
    return 0;
  });
  listVersions_[slot] = 0;
  engine::LogError(Quoted(key) + " does not load (" + loads.error().message + "); its " +
                   std::to_string(text.size()) + " characters are kept under " + Quoted(backupKey) +
                   " and the list starts afresh");
  return ListRecovery{std::string(key), backupKey, loads.error().message};
}

}  // namespace core
