#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/BestResultReporter.h"
#include "core/GPGSsavedPrefList.h"
#include "core/GameTables.h"
#include "core/Purse.h"
#include "core/SavedKeys.h"
#include "core/SavedLists.h"
#include "core/SavedPrefs.h"
#include "core/SessionState.h"
#include "engine/SceneSingleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/TextResources.h"

namespace core {

// The game's one gateway to its save: a behaviour of the main scene that lives and dies with
// the scene. Behind its names stand the typed accessors of every saved key (SavedPrefs), the
// record lists (SavedLists), the tables of the build (GameTables) and the unsaved state the
// managers share (SessionState); here are the combat values computed from several keys and the
// snapshot of the whole save for the cloud.
//
// What a tick writes is committed at the end of that tick, in one transaction, before the
// frame that shows it is drawn; pause and quit commit durably. So a payment and the marker
// that says it was paid always reach the disk together.
class PlayerPrefsManager : public engine::SceneSingleton<PlayerPrefsManager>,
                           public SavedPrefs,
                           public SavedLists,
                           public GameTables,
                           public SessionState {
 public:
  using WeaponEntry = core::WeaponEntry;
  using UniformEntry = core::UniformEntry;
  using QuestEntry = core::QuestEntry;
  using QuestEntry2 = core::QuestEntry2;
  using QuestEntry3 = core::QuestEntry3;
  using QuestEntry4 = core::QuestEntry4;
  using QuestEntry5 = core::QuestEntry5;
  using QuestEntry6 = core::QuestEntry6;
  using GPGSsavedPrefList = core::GPGSsavedPrefList;

  // Cheap: reads nothing from the store. The references must outlive the manager; without
  // resources the two tables stay empty.
  PlayerPrefsManager(platform::KeyValueStore& store, BestResultReporter& reporter,
                     platform::TextResources* resources = nullptr);
  ~PlayerPrefsManager() override;

  using SavedPrefs::Store;
  // The one road by which the balances change.
  Purse& purse() { return purse_; }

  // Reads the two tables (see GameTables) and starts committing at the end of every tick.
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Reads "MainGameDam" and "MuganTopCSV" through the resources given on creation.
  base::Status ReadResourceTables();

  // The next commit also survives a power cut (a purchase).
  void RequestDurableCommit() { durableCommit_ = true; }
  // Commits what was written since the last commit; the end of every tick does this. A
  // failure is logged and the writes stay pending for the next commit.
  base::Status Commit();

  // Combat values computed from the keys at the moment of the call ----------------------------
  // Effective maximum HP: the stored base raised by the HP percents ("100" when no base is
  // stored). An error when the base or a percent text is no number.
  base::Expected<std::string> Mat_MaxHP() const;
  // Effective recovery from "Stat_Recov" ("1" until "Mat_Recov" is stored); keeps its
  // intermediates in tmp, ttmp, ttmmpp. An error when a text it reads is no number.
  base::Expected<std::string> Mat_Recov();
  // The stored factor lowered by 0.05 % per pet touch level (3 when none is stored).
  float Cilcked_Cnt_MattZip() const;
  // Toughness, from the hit, upgrade and artifact parts raised by the percents (the
  // selected weapon's included) and tripled by the toughness booster.
  std::string Mat_Mattzip() const;
  // Attack power; keeps _PlayerDPS, _PlayerDPSfloat and its intermediates. _PlayerDPS is
  // "0" when a text it reads is no number.
  base::Expected<std::string> PlayerDPS();
  // Critical attack power from the _PlayerDPSfloat of the last PlayerDPS() call (0 before
  // the first); keeps criDPS and _CriticalDPS.
  base::Expected<std::string> CriticalDPS();
  // Critical chance in percent with three decimals; keeps _Critical_Per.
  base::Expected<std::string> Critical_Per();

  // Save snapshot (core/PlayerPrefsManagerSnapshot.cpp) ---------------------------------------
  // Saves the weapon and mission lists, then takes the snapshot of the store as the one record
  // of listGPGS, keeps its text under "GAME_DATA_MATT" and returns it. A list that fails to
  // save is returned as the error, and no snapshot is taken.
  base::Expected<std::string> SaveAllPrefsData();
  // Restores a downloaded snapshot and reloads the main scene. An empty text only logs
  // "LoadAllPrefsData :: Faill"; any text that is not a whole, valid snapshot is returned as
  // the error and the store stays exactly as it was.
  base::Status LoadAllPrefsData(std::string_view text);
  // Writes record 0 of listGPGS back into the store and sets isDataLoaded, then reloads the
  // main scene when this manager is the running game's. Checks everything before writing.
  base::Status InitAllGameData();
  // The restore without the scene reload: decodes the text into listGPGS and writes its
  // record 0 back, all or nothing.
  base::Status RestoreSnapshot(std::string_view text);
  // "yyyy-MM-dd-HH-mm-ss*toughness*diamonds*gupbap*rice*keys" of the store now, in local
  // time. An error when an amount key holds no amount.
  base::Expected<std::string> ZZoGGoMiDataSave();
  // Stores the six fields of a summary text under "Z_Date" ... "Z_Key"; a text
  // of another number of fields is an error and writes nothing.
  base::Status ZZoGGoMiDataLoad(std::string_view text);
  // The clock of the summary's time; null (the default) is the machine's own clock. Must
  // outlive the manager.
  void SetClock(platform::Clock* clock) { clock_ = clock; }

  // The caches of the combat getters; the texts are empty until their getter first runs.
  std::string _CriticalDPS;
  float criDPS = 0.0f;
  std::string _Critical_Per;
  std::string _PlayerDPS;
  std::string AtkPercent;
  std::string CharaDps;
  std::string tmp1;
  float tmp2 = 0.0f;
  float _PlayerDPSfloat = 0.0f;
  float tmp = 0.0f;
  float ttmp = 0.0f;
  float ttmmpp = 0.0f;

  // The records of the last snapshot saved or read; only record 0 is ever used.
  std::vector<GPGSsavedPrefList> listGPGS;

 private:
  // Records that are not loaded yet count as level 0 and effect 0.
  std::int32_t UniformSkillLevel(std::size_t record) const;
  float SelectedWeaponEffect() const;
  // The restore's steps before the scene reload; all or nothing.
  base::Status ApplySnapshotRecord(const GPGSsavedPrefList& record);

  Purse purse_{*this};
  platform::Clock* clock_ = nullptr;  // the summary's clock; null: the machine's
  platform::TextResources* resources_ = nullptr;
  std::size_t commitHook_ = 0;
  bool durableCommit_ = false;
};

}  // namespace core
