#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/SavedRecords.h"
#include "platform/KeyValueStore.h"

namespace core {

// The saved record lists (the 100 weapons, the six mission lists, the uniforms) held in memory,
// and their stored texts. Each list is empty until loaded; its ready flag is set once it is.
// Saving writes a list's text; the save commits it with everything else at the end of the tick.
class SavedLists {
 public:
  // The store must outlive the object.
  explicit SavedLists(platform::KeyValueStore& store) : lists_store_(store) {}
  SavedLists(const SavedLists&) = delete;
  SavedLists& operator=(const SavedLists&) = delete;

  // The add operations of weapons and uniforms only append; the quest ones append one
  // all-zero record and save that list.
  void AddWeaponData(std::int32_t wl, std::string wc, float we, bool unlock);
  base::Status AddQuestData();
  base::Status AddQuestData2();
  base::Status AddQuestData3();
  base::Status AddQuestData4();
  base::Status AddQuestData5();
  base::Status AddQuestData6();
  void AdduniformData(std::int32_t Uniform_LV, double Uniform_Price, std::int32_t Skill_LV,
                      double Skill_Price);
  // Encode the list and write its key; all but the uniform list then set their ready flag. A
  // list that cannot be encoded is returned as the error and its key is left as it was.
  base::Status SaveWeaponInfo();
  base::Status SavequestInfo();
  base::Status SavequestInfo2();
  base::Status SavequestInfo3();
  base::Status SavequestInfo4();
  base::Status SavequestInfo5();
  base::Status SavequestInfo6();
  base::Status SaveuniformData();
  // An absent or empty text leaves the list as it is and sets the ready flag. A text that
  // does not decode is returned as the error: the list, the flag and the store stay as they
  // were.
  base::Status LoadWeaponInfo();
  base::Status LoadquestInfo();
  base::Status LoadquestInfo2();
  base::Status LoadquestInfo3();
  base::Status LoadquestInfo4();
  base::Status LoadquestInfo5();
  base::Status LoadquestInfo6();
  base::Status LoaduniformData();
  void DiaBuyWeaponListSave(std::string_view text);
  std::vector<std::string> DiaBuyWeaponListLoad();

  // What QuarantineListText did with a list text that does not load.
  struct ListRecovery {
    std::string key;        // the list's key
    std::string backupKey;  // where its text is kept now
    std::string reason;     // why it did not load
  };
  // For a list text that does not load: keeps the text under key + "_unreadable" (then
  // "_unreadable2" ..., never over an earlier backup), removes it from the list's key, logs
  // it, empties the list and sets its ready flag, so that start-up creates the list afresh.
  // A key that is no list, or a text that loads or is absent, is refused and nothing changes.
  base::Expected<ListRecovery> QuarantineListText(std::string_view key);

  // The mission counters of weapon index 0 ... 99: how often it was thrown ("Pun_01" for
  // weapon 0) and its special-mission step ("Pun_01_Cnt"), in whichever list holds them.
  // Null for an index outside 0 ... 99 or while that list has no record.
  std::int64_t* WeaponUses(std::int32_t weapon);
  std::int64_t* WeaponSpecialStep(std::int32_t weapon);

  std::vector<WeaponEntry> weaponInfo;
  bool isReadyWeapon = false;
  std::vector<QuestEntry> questInfo;
  bool isReadyQuest = false;
  std::vector<QuestEntry2> questInfo2;
  bool isReadyQuest2 = false;
  std::vector<QuestEntry3> questInfo3;
  bool isReadyQuest3 = false;
  std::vector<QuestEntry4> questInfo4;
  bool isReadyQuest4 = false;
  std::vector<QuestEntry5> questInfo5;
  bool isReadyQuest5 = false;
  std::vector<QuestEntry6> questInfo6;
  bool isReadyQuest6 = false;
  std::vector<UniformEntry> uniformInfo;

 private:
  template <class Fn>
  auto WithList(std::size_t slot, Fn&& fn);
  std::int64_t* WeaponCounter(std::int32_t weapon, bool step);

  platform::KeyValueStore& lists_store_;
  // Change counter of each saved list (weapons, quests 1-6, uniforms): as loaded, plus one
  // per record added since.
  std::array<std::int32_t, 8> listVersions_{};
};

}  // namespace core
