#include "flow/GameStart.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/SavedValueReview.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Report.h"
#include "flow/TutorialManager.h"
#include "online/GPGS_Linker.h"
#include "platform/KeyValueStore.h"
#include "progression/CharacterManager.h"
#include "progression/OfflineManager.h"
#include "progression/QuestManager.h"
#include "shell/AudioManager.h"
#include "shell/ConfigManager.h"
#include "shell/MobileKitInitializer.h"
#include "shell/NamePickGui.h"
#include "shell/VIPManager.h"
#include "training/FlagManager.h"
#include "training/GroggyManager.h"
#include "training/PunchManager.h"
#include "training/TapToSpawnLimit.h"

namespace flow {
namespace {

using core::PlayerPrefsManager;

constexpr int kFrameRate = 60;
constexpr std::string_view kConfigObject = "ConfigManager";
constexpr std::string_view kScriptsObject = "Scripts";

// A complete weapon list holds 100 weapons whose first upgrade costs 10, 20, ... 1000 gupbap.
// Older versions of the game shipped 50, then 70, 80 and 90 of them.
constexpr int kCostStep = 10;
constexpr std::size_t kUniformCount = 7;

struct ListLoad {
  std::string_view key;
  base::Status (core::SavedLists::*load)();
};
// In the order the lists are loaded.
constexpr std::array<ListLoad, 8> kListLoads{{
    {"weaponInfo", &core::SavedLists::LoadWeaponInfo},
    {"questInfo", &core::SavedLists::LoadquestInfo},
    {"uniformInfo", &core::SavedLists::LoaduniformData},
    {"questInfo2", &core::SavedLists::LoadquestInfo2},
    {"questInfo3", &core::SavedLists::LoadquestInfo3},
    {"questInfo4", &core::SavedLists::LoadquestInfo4},
    {"questInfo5", &core::SavedLists::LoadquestInfo5},
    {"questInfo6", &core::SavedLists::LoadquestInfo6},
}};

// In the order the start-up waits for them; the uniform list has no flag.
constexpr std::array<bool core::SavedLists::*, 7> kReadyFlags{
    &core::SavedLists::isReadyQuest,  &core::SavedLists::isReadyWeapon,
    &core::SavedLists::isReadyQuest2, &core::SavedLists::isReadyQuest3,
    &core::SavedLists::isReadyQuest4, &core::SavedLists::isReadyQuest5,
    &core::SavedLists::isReadyQuest6,
};

struct Level {
  std::int32_t (core::SavedPrefs::*get)() const;
  void (core::SavedPrefs::*set)(std::int32_t);
};
constexpr std::array<Level, 4> kCappedLevels{{
    {&core::SavedPrefs::ATK_Lv, &core::SavedPrefs::set_ATK_Lv},
    {&core::SavedPrefs::Mat_HP_Lv, &core::SavedPrefs::set_Mat_HP_Lv},
    {&core::SavedPrefs::Recov_Lv, &core::SavedPrefs::set_Recov_Lv},
    {&core::SavedPrefs::Mattzip_Lv, &core::SavedPrefs::set_Mattzip_Lv},
}};

// The percents recomputed from the upgrade levels by the stat panel, in the order written.
constexpr std::array<void (core::SavedPrefs::*)(std::string_view), 8> kPercentSetters{
    &core::SavedPrefs::set_HP_PER_UP,     &core::SavedPrefs::set_ATK_PER_UP,
    &core::SavedPrefs::set_Dia_HP_PER_UP, &core::SavedPrefs::set_Dia_ATK_PER_UP,
    &core::SavedPrefs::set_CRC_UP,        &core::SavedPrefs::set_CRD_UP,
    &core::SavedPrefs::set_Dia_CRC_UP,    &core::SavedPrefs::set_Dia_CRD_UP,
};

void LogProblem(std::string_view what, const base::Status& status) {
  engine::ReportIfFailed("GameStart: " + std::string(what), status);
}

// A double outside the float range would make the narrowing undefined; the diamonds stay at
// the largest float instead.
float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(value)) return 0.0f;
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

// The amount a text key holds. A text that is no amount is logged and left where it is, so a
// broken save can still be looked at and mended.
base::Expected<double> ReadAmount(const PlayerPrefsManager& prefs, std::string_view key,
                                  std::string_view fallback) {
  const std::string text = prefs.Store().GetString(key, fallback);
  base::Expected<double> value = prefs.dts.PanByulGi(text);
  if (!value) {
    engine::LogError("GameStart: \"" + std::string(key) + "\" holds \"" + text +
                     "\", which is no amount (" + value.error().message + "); it is left as it is");
  }
  return value;
}

// The diamonds of saves older than the float copy live only in the text.
void DiamondsFromText(PlayerPrefsManager& prefs) {
  if (const base::Expected<double> text = ReadAmount(prefs, "diamond", "0")) {
    prefs.set_dDiamond(NarrowToFloat(*text));
  }
}

}  // namespace

void GameStart::Awake() {
  (void)game().SetTargetFrameRate(kFrameRate);
  if (audioManager) audioManager->AudioInit();
  if (!isDebugMode) {
    game().log().SetEnabled(false);
    game().screenNeverSleeps = true;
  }
}

void GameStart::Start() {
  // The cover stays while the save is brought into shape.
  if (tutorialManager) tutorialManager->FakeloadingOn();
  StartRoutine(SetPart_01());
}

void GameStart::RateMePlz() {
  if (configManager) {
    configManager->RateApp();
  } else {
    engine::LogWarning("GameStart: no ConfigManager to open the store page with");
  }
}

void GameStart::Email() {
  if (configManager) {
    configManager->ContactUs();
  } else {
    engine::LogWarning("GameStart: no ConfigManager to write to support with");
  }
}

// The one place that fixes the order of the start-up: every manager reads the save only after
// the lists are loaded and the keys are migrated, and some read what an earlier one set up.
engine::Routine GameStart::SetPart_01() {
  co_await engine::NextFrame{};

  for (engine::Node* object : AllObject) {
    if (object) object->SetActive(true);
  }
  for (engine::Node* object : AllObject) {
    if (object) object->SetActive(false);
  }

  if (auto* ads = node().GetBehaviour<shell::MobileKitInitializer>()) ads->AdmobInit();
  if (auto* linker = node().GetBehaviour<online::GPGS_Linker>()) {
    LogProblem("game-services linker", linker->Init());
  }
  if (audioManager) audioManager->AudioSetting();

  PlayerPrefsManager* prefs = &prefs_;
  // Before anything reads the save: what it cannot use is set aside for support.
  core::ReviewSavedValues(prefs->Store());
  LoadRecordLists(*prefs);
  for (bool core::SavedLists::*ready : kReadyFlags) {
    const core::SavedLists& lists = *prefs;
    while (!(lists.*ready)) co_await engine::NextFixedStep{};
  }

  CreateWeaponList(*prefs);
  CreateMissingLists(*prefs);
  MigrateLevelsAndBoosters(*prefs);
  if (!isDebugMode) {
    engine::Node* config = game().Find(kConfigObject);
    configManager = config ? config->GetBehaviour<shell::ConfigManager>() : nullptr;
    if (!configManager) engine::LogWarning("GameStart: no scene object \"ConfigManager\"");
  }
  if (tutorialManager) {
    tutorialManager->node().SetActive(true);
    const bool storyDone = prefs->isFristGameStart();
    tutorialManager->TutoStart();
    if (storyDone) tutorialManager->RealSkipBtn();  // a returning player goes on in this frame
  }
  MigrateAndNormalise(*prefs);

  // The flags first: every stat the panel writes counts their bonuses.
  if (flagManager) flagManager->InitFlags();
  if (charactherMang) charactherMang->Characther_UP_Update();
  if (groggyManager) groggyManager->PowerUP_Init();
  if (groggyManager) groggyManager->HP_AutoReco(true);
  if (offlineManager) offlineManager->OfflineInit();
  if (questManager) questManager->SpecialMissonImgInit();
  StartRoutine(MissionChechecak());
  if (punchManager) punchManager->PunchInit();
  if (tapToSpawnLimit) tapToSpawnLimit->PunchIndexUpdate(prefs->PunchIndex());
  if (vipManager) vipManager->VIPINIT();
  if (wallet) (void)wallet->ShowAllMoney();  // it logs its own problems
  if (groggyManager) LogProblem("HP bar", groggyManager->HP_barInit());
  if (charactherMang) charactherMang->UniformInit();
  if (!isDebugMode) {
    engine::Node* scripts = game().Find(kScriptsObject);
    if (auto* chat = scripts ? scripts->GetBehaviour<shell::NamePickGui>() : nullptr) {
      chat->AutoStartChat();
    }
  }
  startUpDone_ = true;
}

engine::Routine GameStart::MissionChechecak() {
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::Seconds{kMissionRefreshSeconds};
    if (questManager) questManager->MissionInit();
    ++missionRefreshes_;
  }
}

void GameStart::LoadRecordLists(PlayerPrefsManager& prefs) {
  LogProblem("damage table", prefs.InitMegaDamData());
  LogProblem("tower table", prefs.InitMuganData());
  for (const ListLoad& list : kListLoads) {
    const base::Status loaded = (static_cast<core::SavedLists&>(prefs).*list.load)();
    if (loaded) continue;
    // A list that does not load would hold the start-up forever: its text is kept aside and
    // the list starts afresh, so the game runs and support can still recover the old one.
    const base::Expected<PlayerPrefsManager::ListRecovery> recovered =
        prefs.QuarantineListText(list.key);
    if (!recovered) {
      engine::LogError("GameStart: " + loaded.error().message +
                       "; it could not be put aside: " + recovered.error().message);
    }
  }
}

void GameStart::CreateWeaponList(PlayerPrefsManager& prefs) {
  const auto add = [&](int firstCost, int lastCost, bool unlockFirst) {
    for (int cost = firstCost; cost <= lastCost; cost += kCostStep) {
      const std::string plain = std::to_string(cost);
      prefs.AddWeaponData(0, dts.fDoubleToStringNumber(plain).value_or(plain), 0.0f,
                          unlockFirst && cost == firstCost);
    }
  };
  // One pass, each test on the count the previous one left: 0 -> 50 -> 70 -> 80 -> 90 -> 100.
  if (prefs.weaponInfo.empty()) add(10, 500, true);
  if (prefs.weaponInfo.size() == 50 || prefs.weaponInfo.size() == 65) add(510, 700, false);
  if (prefs.weaponInfo.size() == 70) add(710, 800, false);
  if (prefs.weaponInfo.size() == 80) add(810, 900, false);
  if (prefs.weaponInfo.size() == 90) {
    add(910, 1000, false);
    LogProblem("weapon list", prefs.SaveWeaponInfo());
  }
}

void GameStart::CreateMissingLists(PlayerPrefsManager& prefs) {
  if (prefs.uniformInfo.empty()) {
    for (std::size_t i = 0; i < kUniformCount; ++i) prefs.AdduniformData(0, 0.0, 0, 0.0);
    LogProblem("uniform list", prefs.SaveuniformData());
  }
  if (prefs.questInfo.empty()) LogProblem("mission list 1", prefs.AddQuestData());
  if (prefs.questInfo2.empty()) LogProblem("mission list 2", prefs.AddQuestData2());
  if (prefs.questInfo3.empty()) LogProblem("mission list 3", prefs.AddQuestData3());
  if (prefs.questInfo4.empty()) LogProblem("mission list 4", prefs.AddQuestData4());
  if (prefs.questInfo5.empty()) LogProblem("mission list 5", prefs.AddQuestData5());
  if (prefs.questInfo6.empty()) LogProblem("mission list 6", prefs.AddQuestData6());
}

void GameStart::MigrateLevelsAndBoosters(PlayerPrefsManager& prefs) {
  if (prefs.is0707shock() == 0) {
    prefs.set_is0707shock(kMigrationDone);
    for (const Level& level : kCappedLevels) {
      core::SavedPrefs& saved = prefs;
      if ((saved.*level.get)() > kLevelCap) (saved.*level.set)(kLevelCap);
    }
  }
  // A booster never outlives a restart; the boosters restore running ones from their end times.
  prefs.set_isGoldTriple(false);
  prefs.set_isBoosterMattzip(false);
}

void GameStart::MigrateAndNormalise(PlayerPrefsManager& prefs) {
  platform::KeyValueStore& store = prefs.Store();
  if (prefs.is0517shock() == 0) {
    DiamondsFromText(prefs);
    prefs.set_is0517shock(kMigrationDone);
  }
  if (prefs.dDiamond() == 0.0f) DiamondsFromText(prefs);

  core::SavedPrefs& saved = prefs;
  for (auto set : kPercentSetters) (saved.*set)("1");

  if (store.GetString("diaBuyWeaponList", "").empty()) prefs.set_diaBuyWeaponList("646*");
  if (!store.HasKey("InfiPersonalRecord") || store.GetString("InfiPersonalRecord", "") == "0") {
    prefs.set_InfiPersonalRecord("0*0*0*0*0*0*0*0*0*0*");
  }
  // Written as it is: the best-result setter would report a new tower record.
  if (store.GetInt("MaxGet_MuganTop2", 0) == 0) store.SetInt("MaxGet_MuganTop2", 1);

  NormaliseAmounts(prefs);

  if (!store.HasKey("ssalbap")) prefs.set_ssalbap("0");
  if (store.GetString("ssalbap", "0").empty()) prefs.set_ssalbap("0");

  CapSpecialMissionSteps(prefs);

  if (prefs.is0515shock() == 0) prefs.set_is0515shock(kMigrationDone);
}

void GameStart::NormaliseAmounts(PlayerPrefsManager& prefs) {
  const base::Expected<double> gold = ReadAmount(prefs, "gold", "0");
  const float diamonds = prefs.dDiamond();
  engine::LogWarning("dDia " + core::FormatFloatGeneral(diamonds));
  const base::Expected<double> gupbap = ReadAmount(prefs, "gupbap", "0");

  if (const base::Expected<double> maxHp = ReadAmount(prefs, "Mat_MaxHP", "100")) {
    prefs.set_Mat_MaxHP(core::FormatGeneral(*maxHp));
  }
  // Every run of the game starts at full health.
  if (const base::Expected<std::string> full = prefs.Mat_MaxHP()) {
    prefs.set_Mat_currentHP(*full);
  } else {
    LogProblem("\"Mat_currentHP\" is left as it is", full.error());
  }
  if (const base::Expected<double> recov = ReadAmount(prefs, "Mat_Recov", "1")) {
    prefs.set_Mat_Recov(core::FormatGeneral(*recov));
  }

  if (gold) prefs.set_gold(core::FormatF0(*gold));
  // The text copy follows the float, which every payment changes; an unreadable copy is kept.
  prefs.set_diamond(core::FormatFloatF0(diamonds));
  if (gupbap) prefs.set_gupbap(core::FormatF0(*gupbap));
}

void GameStart::CapSpecialMissionSteps(PlayerPrefsManager& prefs) {
  // In memory only: the missions save the lists with their next change.
  for (std::int32_t weapon = 0; weapon < prefs.punchAmont; ++weapon) {
    std::int64_t* step = prefs.WeaponSpecialStep(weapon);
    if (step && *step >= kLastSpecialStep) *step = kLastSpecialStep;
  }
}

}  // namespace flow
