#include "flow/GameStart.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "flow/TutorialManager.h"
#include "online/GPGS_Linker.h"
#include "platform/KeyValueStore.h"
#include "shell/AudioManager.h"
#include "shell/ConfigManager.h"
#include "shell/MobileKitInitializer.h"
#include "shell/NamePickGui.h"
#include "training/GroggyManager.h"
#include "training/TapToSpawnLimit.h"

namespace flow {
namespace {

using core::PlayerPrefsManager;

constexpr int kFrameRate = 60;
constexpr std::string_view kConfigObject = "ConfigManager";
constexpr std::string_view kScriptsObject = "Scripts";
constexpr std::string_view kUnreadableSuffix = "_unreadable";
constexpr int kMaxUnreadableCopies = 1000;

// A complete weapon list holds 100 weapons whose first upgrade costs 10, 20, ... 1000 gupbap.
// Older versions of the game shipped 50, then 70, 80 and 90 of them.
constexpr int kCostStep = 10;
constexpr std::size_t kUniformCount = 7;

struct ListLoad {
  std::string_view key;
  base::Status (PlayerPrefsManager::*load)();
};
// In the order the lists are loaded.
constexpr std::array<ListLoad, 8> kListLoads{{
    {"weaponInfo", &PlayerPrefsManager::LoadWeaponInfo},
    {"questInfo", &PlayerPrefsManager::LoadquestInfo},
    {"uniformInfo", &PlayerPrefsManager::LoaduniformData},
    {"questInfo2", &PlayerPrefsManager::LoadquestInfo2},
    {"questInfo3", &PlayerPrefsManager::LoadquestInfo3},
    {"questInfo4", &PlayerPrefsManager::LoadquestInfo4},
    {"questInfo5", &PlayerPrefsManager::LoadquestInfo5},
    {"questInfo6", &PlayerPrefsManager::LoadquestInfo6},
}};

// In the order the start-up waits for them; the uniform list has no flag.
constexpr std::array<bool PlayerPrefsManager::*, 7> kReadyFlags{
    &PlayerPrefsManager::isReadyQuest,  &PlayerPrefsManager::isReadyWeapon,
    &PlayerPrefsManager::isReadyQuest2, &PlayerPrefsManager::isReadyQuest3,
    &PlayerPrefsManager::isReadyQuest4, &PlayerPrefsManager::isReadyQuest5,
    &PlayerPrefsManager::isReadyQuest6,
};

struct Level {
  std::int32_t (PlayerPrefsManager::*get)() const;
  void (PlayerPrefsManager::*set)(std::int32_t);
};
constexpr std::array<Level, 4> kCappedLevels{{
    {&PlayerPrefsManager::ATK_Lv, &PlayerPrefsManager::set_ATK_Lv},
    {&PlayerPrefsManager::Mat_HP_Lv, &PlayerPrefsManager::set_Mat_HP_Lv},
    {&PlayerPrefsManager::Recov_Lv, &PlayerPrefsManager::set_Recov_Lv},
    {&PlayerPrefsManager::Mattzip_Lv, &PlayerPrefsManager::set_Mattzip_Lv},
}};

// The percents recomputed from the upgrade levels by the stat panel, in the order written.
constexpr std::array<void (PlayerPrefsManager::*)(std::string_view), 8> kPercentSetters{
    &PlayerPrefsManager::set_HP_PER_UP,     &PlayerPrefsManager::set_ATK_PER_UP,
    &PlayerPrefsManager::set_Dia_HP_PER_UP, &PlayerPrefsManager::set_Dia_ATK_PER_UP,
    &PlayerPrefsManager::set_CRC_UP,        &PlayerPrefsManager::set_CRD_UP,
    &PlayerPrefsManager::set_Dia_CRC_UP,    &PlayerPrefsManager::set_Dia_CRD_UP,
};

// The special-mission step of every weapon, by mission list.
constexpr std::array<std::int64_t core::QuestEntry::*, 50> kList1Steps = {
    &core::QuestEntry::Pun_01_Cnt, &core::QuestEntry::Pun_02_Cnt, &core::QuestEntry::Pun_03_Cnt,
    &core::QuestEntry::Pun_04_Cnt, &core::QuestEntry::Pun_05_Cnt, &core::QuestEntry::Pun_06_Cnt,
    &core::QuestEntry::Pun_07_Cnt, &core::QuestEntry::Pun_08_Cnt, &core::QuestEntry::Pun_09_Cnt,
    &core::QuestEntry::Pun_10_Cnt, &core::QuestEntry::Pun_11_Cnt, &core::QuestEntry::Pun_12_Cnt,
    &core::QuestEntry::Pun_13_Cnt, &core::QuestEntry::Pun_14_Cnt, &core::QuestEntry::Pun_15_Cnt,
    &core::QuestEntry::Pun_16_Cnt, &core::QuestEntry::Pun_17_Cnt, &core::QuestEntry::Pun_18_Cnt,
    &core::QuestEntry::Pun_19_Cnt, &core::QuestEntry::Pun_20_Cnt, &core::QuestEntry::Pun_21_Cnt,
    &core::QuestEntry::Pun_22_Cnt, &core::QuestEntry::Pun_23_Cnt, &core::QuestEntry::Pun_24_Cnt,
    &core::QuestEntry::Pun_25_Cnt, &core::QuestEntry::Pun_26_Cnt, &core::QuestEntry::Pun_27_Cnt,
    &core::QuestEntry::Pun_28_Cnt, &core::QuestEntry::Pun_29_Cnt, &core::QuestEntry::Pun_30_Cnt,
    &core::QuestEntry::Pun_31_Cnt, &core::QuestEntry::Pun_32_Cnt, &core::QuestEntry::Pun_33_Cnt,
    &core::QuestEntry::Pun_34_Cnt, &core::QuestEntry::Pun_35_Cnt, &core::QuestEntry::Pun_36_Cnt,
    &core::QuestEntry::Pun_37_Cnt, &core::QuestEntry::Pun_38_Cnt, &core::QuestEntry::Pun_39_Cnt,
    &core::QuestEntry::Pun_40_Cnt, &core::QuestEntry::Pun_41_Cnt, &core::QuestEntry::Pun_42_Cnt,
    &core::QuestEntry::Pun_43_Cnt, &core::QuestEntry::Pun_44_Cnt, &core::QuestEntry::Pun_45_Cnt,
    &core::QuestEntry::Pun_46_Cnt, &core::QuestEntry::Pun_47_Cnt, &core::QuestEntry::Pun_48_Cnt,
    &core::QuestEntry::Pun_49_Cnt, &core::QuestEntry::Pun_50_Cnt};
constexpr std::array<std::int64_t core::QuestEntry2::*, 20> kList2Steps = {
    &core::QuestEntry2::Pun_51_Cnt, &core::QuestEntry2::Pun_52_Cnt, &core::QuestEntry2::Pun_53_Cnt,
    &core::QuestEntry2::Pun_54_Cnt, &core::QuestEntry2::Pun_55_Cnt, &core::QuestEntry2::Pun_56_Cnt,
    &core::QuestEntry2::Pun_57_Cnt, &core::QuestEntry2::Pun_58_Cnt, &core::QuestEntry2::Pun_59_Cnt,
    &core::QuestEntry2::Pun_60_Cnt, &core::QuestEntry2::Pun_61_Cnt, &core::QuestEntry2::Pun_62_Cnt,
    &core::QuestEntry2::Pun_63_Cnt, &core::QuestEntry2::Pun_64_Cnt, &core::QuestEntry2::Pun_65_Cnt,
    &core::QuestEntry2::Pun_66_Cnt, &core::QuestEntry2::Pun_67_Cnt, &core::QuestEntry2::Pun_68_Cnt,
    &core::QuestEntry2::Pun_69_Cnt, &core::QuestEntry2::Pun_70_Cnt};
constexpr std::array<std::int64_t core::QuestEntry3::*, 10> kList3Steps = {
    &core::QuestEntry3::Pun_71_Cnt, &core::QuestEntry3::Pun_72_Cnt, &core::QuestEntry3::Pun_73_Cnt,
    &core::QuestEntry3::Pun_74_Cnt, &core::QuestEntry3::Pun_75_Cnt, &core::QuestEntry3::Pun_76_Cnt,
    &core::QuestEntry3::Pun_77_Cnt, &core::QuestEntry3::Pun_78_Cnt, &core::QuestEntry3::Pun_79_Cnt,
    &core::QuestEntry3::Pun_80_Cnt};
constexpr std::array<std::int64_t core::QuestEntry4::*, 10> kList4Steps = {
    &core::QuestEntry4::Pun_81_Cnt, &core::QuestEntry4::Pun_82_Cnt, &core::QuestEntry4::Pun_83_Cnt,
    &core::QuestEntry4::Pun_84_Cnt, &core::QuestEntry4::Pun_85_Cnt, &core::QuestEntry4::Pun_86_Cnt,
    &core::QuestEntry4::Pun_87_Cnt, &core::QuestEntry4::Pun_88_Cnt, &core::QuestEntry4::Pun_89_Cnt,
    &core::QuestEntry4::Pun_90_Cnt};
constexpr std::array<std::int64_t core::QuestEntry5::*, 10> kList5Steps = {
    &core::QuestEntry5::Pun_91_Cnt, &core::QuestEntry5::Pun_92_Cnt, &core::QuestEntry5::Pun_93_Cnt,
    &core::QuestEntry5::Pun_94_Cnt, &core::QuestEntry5::Pun_95_Cnt, &core::QuestEntry5::Pun_96_Cnt,
    &core::QuestEntry5::Pun_97_Cnt, &core::QuestEntry5::Pun_98_Cnt, &core::QuestEntry5::Pun_99_Cnt,
    &core::QuestEntry5::Pun_100_Cnt};

void LogProblem(std::string_view what, const base::Status& status) {
  if (!status) engine::LogError("GameStart: " + std::string(what) + ": " + status.error().message);
}

template <class Entry, std::size_t N>
void CapSteps(std::vector<Entry>& list, const std::array<std::int64_t Entry::*, N>& steps) {
  if (list.empty()) return;
  for (std::int64_t Entry::*step : steps) {
    if (list[0].*step >= GameStart::kLastSpecialStep) list[0].*step = GameStart::kLastSpecialStep;
  }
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

// Copies a text that is about to be overwritten under key + "_unreadable" (then
// "_unreadable2" ...), never over an earlier copy.
void KeepUnreadableText(platform::KeyValueStore& store, std::string_view key,
                        std::string_view text) {
  for (int n = 1; n <= kMaxUnreadableCopies; ++n) {
    std::string copy = std::string(key) + std::string(kUnreadableSuffix);
    if (n > 1) copy += std::to_string(n);
    if (store.HasKey(copy)) continue;
    store.SetString(copy, text);
    engine::LogError("GameStart: \"" + std::string(key) + "\" held \"" + std::string(text) +
                     "\", which is no amount; it is kept under \"" + copy + "\"");
    return;
  }
  engine::LogError("GameStart: \"" + std::string(key) + "\" held \"" + std::string(text) +
                   "\", which is no amount, and every copy key is taken");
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

  PlayerPrefsManager* prefs = PlayerPrefsManager::GetInstance();
  if (!prefs) {
    engine::LogError("GameStart: no PlayerPrefsManager in the scene; the start-up stops");
    co_return;
  }
  LoadRecordLists(*prefs);
  for (bool PlayerPrefsManager::*ready : kReadyFlags) {
    for (;;) {
      prefs = PlayerPrefsManager::GetInstance();
      if (!prefs) co_return;
      if (prefs->*ready) break;
      co_await engine::NextFixedStep{};
    }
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

  // Training flags (training::FlagManager): flagManager->InitFlags().
  // Character (progression::CharacterManager): charactherMang->Characther_UP_Update().
  // Stat upgrades (training::GroggyManager): groggyManager->PowerUP_Init().
  if (groggyManager) groggyManager->HP_AutoReco(true);
  // Offline earnings (progression::OfflineManager): offlineManager->OfflineInit().
  // Missions (progression::QuestManager): questManager->SpecialMissonImgInit().
  StartRoutine(MissionChechecak());
  // Weapons (training::PunchManager): punchManager->PunchInit().
  if (tapToSpawnLimit) tapToSpawnLimit->PunchIndexUpdate(prefs->PunchIndex());
  // VIP (shell::VIPManager): vipManager->VIPINIT().
  if (core::UserWallet* wallet = core::UserWallet::GetInstance()) {
    (void)wallet->ShowAllMoney();  // it logs its own problems, and flushes the store
  } else {
    engine::LogError("GameStart: no UserWallet in the scene; the save is flushed without it");
    LogProblem("save", prefs->Store().Flush());
  }
  if (groggyManager) LogProblem("HP bar", groggyManager->HP_barInit());
  // Uniforms (progression::CharacterManager): charactherMang->UniformInit().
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
    ++missionRefreshes_;
    // Missions (progression::QuestManager): questManager->MissionInit() refreshes the daily,
    // special and all-time lists.
  }
}

void GameStart::LoadRecordLists(PlayerPrefsManager& prefs) {
  LogProblem("damage table", prefs.InitMegaDamData());
  LogProblem("tower table", prefs.InitMuganData());
  for (const ListLoad& list : kListLoads) {
    const base::Status loaded = (prefs.*list.load)();
    if (loaded) continue;
    // A list that does not load would hold the start-up forever: its text is kept aside and
    // the list starts afresh, so the game runs and support can still recover the old one.
    const base::Expected<PlayerPrefsManager::ListRecovery> recovered =
        prefs.QuarantineListText(list.key);
    if (!recovered) {
      engine::LogError("GameStart: " + loaded.error().message +
                       "; it could not be put aside: " + recovered.error().message);
    } else if (recovered->flushError) {
      LogProblem("saving the put-aside \"" + std::string(list.key) + "\"", *recovered->flushError);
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
      if ((prefs.*level.get)() > kLevelCap) (prefs.*level.set)(kLevelCap);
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
    LogProblem("save", store.Flush());
  }
  if (prefs.dDiamond() == 0.0f) DiamondsFromText(prefs);

  for (auto set : kPercentSetters) (prefs.*set)("1");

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
  const std::string diamondText = prefs.diamond();
  if (!prefs.dts.PanByulGi(diamondText)) KeepUnreadableText(prefs.Store(), "diamond", diamondText);
  prefs.set_diamond(core::FormatFloatF0(diamonds));
  if (gupbap) prefs.set_gupbap(core::FormatF0(*gupbap));
}

void GameStart::CapSpecialMissionSteps(PlayerPrefsManager& prefs) {
  // In memory only: the missions save the lists with their next change.
  CapSteps(prefs.questInfo, kList1Steps);
  CapSteps(prefs.questInfo2, kList2Steps);
  CapSteps(prefs.questInfo3, kList3Steps);
  CapSteps(prefs.questInfo4, kList4Steps);
  CapSteps(prefs.questInfo5, kList5Steps);
}

}  // namespace flow
