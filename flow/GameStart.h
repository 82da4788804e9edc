#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}
namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace training {
class FlagManager;
class GroggyManager;
class PunchManager;
class TapToSpawnLimit;
}  // namespace training
namespace shell {
class AudioManager;
class ConfigManager;
class VIPManager;
}  // namespace shell
namespace progression {
class CharacterManager;
class OfflineManager;
class QuestManager;
}  // namespace progression

namespace flow {

class TutorialManager;

// Takes over once the main scene is loaded: brings the save into a known shape (record lists
// loaded or created, old saves migrated, amounts normalised), then lets every manager set
// itself up from it in a fixed order, and keeps the mission lists fresh twice a second. Its
// scene object is "GameStartManager"; other managers read isDebugMode there.
class GameStart : public engine::Behaviour {
 public:
  static constexpr std::string_view kObjectName = "GameStartManager";
  // Written into a migration marker once its migration has run.
  static constexpr std::int32_t kMigrationDone = 646;
  // Upgrade levels of saves from before the level cap are cut to it once.
  static constexpr std::int32_t kLevelCap = 9999;
  // A weapon's special-mission step never goes past the last step.
  static constexpr std::int64_t kLastSpecialStep = 19;
  static constexpr double kMissionRefreshSeconds = 0.5;

  // The save must outlive the start-up.
  explicit GameStart(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  // Scene content: debug builds keep logging and the sleep setting and skip the look-ups of
  // "ConfigManager" and "Scripts".
  bool isDebugMode = false;
  // Shown and hidden again at start-up, so their own set-up runs while they stay hidden.
  std::vector<engine::Node*> AllObject;
  // The managers the start-up hands over to, wired by the scene builder.
  progression::CharacterManager* charactherMang = nullptr;
  TutorialManager* tutorialManager = nullptr;
  training::GroggyManager* groggyManager = nullptr;
  training::PunchManager* punchManager = nullptr;
  training::TapToSpawnLimit* tapToSpawnLimit = nullptr;
  shell::AudioManager* audioManager = nullptr;
  training::FlagManager* flagManager = nullptr;
  core::UserWallet* wallet = nullptr;
  shell::VIPManager* vipManager = nullptr;
  progression::QuestManager* questManager = nullptr;
  progression::OfflineManager* offlineManager = nullptr;
  shell::ConfigManager* configManager = nullptr;  // found by name at start-up
  core::DoubleToStringNum dts;

  void Awake() override;
  void Start() override;

  // Buttons of the settings window.
  void RateMePlz();
  void Email();

  engine::Routine SetPart_01();
  engine::Routine MissionChechecak();

  // The mission refreshes run so far.
  std::int64_t missionRefreshCount() const { return missionRefreshes_; }
  // SetPart_01 has handed over to the last manager.
  bool isStartUpDone() const { return startUpDone_; }

 private:
  void LoadRecordLists(core::PlayerPrefsManager& prefs);
  void CreateWeaponList(core::PlayerPrefsManager& prefs);
  void CreateMissingLists(core::PlayerPrefsManager& prefs);
  void MigrateLevelsAndBoosters(core::PlayerPrefsManager& prefs);
  void MigrateAndNormalise(core::PlayerPrefsManager& prefs);
  void NormaliseAmounts(core::PlayerPrefsManager& prefs);
  void CapSpecialMissionSteps(core::PlayerPrefsManager& prefs);

  core::PlayerPrefsManager& prefs_;
  std::int64_t missionRefreshes_ = 0;
  bool startUpDone_ = false;
};

}  // namespace flow
