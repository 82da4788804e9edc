#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/BestResultReporter.h"
#include "core/DoubleToStringNum.h"
#include "core/GPGSsavedPrefList.h"
#include "core/SavedRecords.h"
#include "engine/SceneSingleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/TextResources.h"

namespace engine {
class Node;
}

namespace core {

// How a key is kept in the store. A Bool is an int, 1 for true and 0 for false.
enum class SavedType { Int, Bool, Float, Text };

struct SavedKey {
  std::string_view name;  // the key in the store
  SavedType type;
  std::string_view defaultText;  // what the game reads for an absent key, as text
  bool hasDefault;               // false: the key is only ever read after it was written
  std::string_view property;     // its accessor on PlayerPrefsManager; empty when it has none
};

// Every key the game saves, whoever reads or writes it. The accessors of PlayerPrefsManager
// look their key up here at compile time, so a name or type that is not in this list does
// not build.
inline constexpr std::array kSavedKeys{
    SavedKey{"gold", SavedType::Text, "0", true, "gold"},
    SavedKey{"dDiamond", SavedType::Float, "0", true, "dDiamond"},
    SavedKey{"diamond", SavedType::Text, "0", true, "diamond"},
    SavedKey{"gupbap", SavedType::Text, "0", true, "gupbap"},
    SavedKey{"ssalbap", SavedType::Text, "0", true, "ssalbap"},
    SavedKey{"key", SavedType::Int, "20", true, "key"},
    SavedKey{"ticket", SavedType::Int, "5", true, "ticket"},
    SavedKey{"Mat_MaxHP", SavedType::Text, "100", true, "Mat_MaxHP"},
    SavedKey{"Mat_currentHP", SavedType::Text, "100", true, "Mat_currentHP"},
    SavedKey{"Mat_Recov", SavedType::Text, "1", true, "Mat_Recov"},
    SavedKey{"Stat_Recov", SavedType::Text, "", false, ""},
    SavedKey{"Stat_MaxHP", SavedType::Text, "0", true, "Stat_MaxHP"},
    SavedKey{"Arti_MaxHP", SavedType::Text, "0", true, "Arti_MaxHP"},
    SavedKey{"RawAttackDamage", SavedType::Text, "1", true, "RawAttackDamage"},
    SavedKey{"AttackPerPunch", SavedType::Float, "0", true, "AttackPunch"},
    SavedKey{"ATK_Lv", SavedType::Int, "0", true, "ATK_Lv"},
    SavedKey{"Mat_HP_Lv", SavedType::Int, "0", true, "Mat_HP_Lv"},
    SavedKey{"Recov_Lv", SavedType::Int, "0", true, "Recov_Lv"},
    SavedKey{"Mattzip_Lv", SavedType::Int, "0", true, "Mattzip_Lv"},
    SavedKey{"ATK_PER_UP_Lv", SavedType::Int, "0", true, "ATK_PER_UP_Lv"},
    SavedKey{"HP_PER_UP_Lv", SavedType::Int, "0", true, "HP_PER_UP_Lv"},
    SavedKey{"Dia_ATK_PER_UP_Lv", SavedType::Int, "0", true, "Dia_ATK_PER_UP_Lv"},
    SavedKey{"Dia_HP_PER_UP_Lv", SavedType::Int, "0", true, "Dia_HP_PER_UP_Lv"},
    SavedKey{"CRC_UP_Lv", SavedType::Int, "0", true, "CRC_UP_Lv"},
    SavedKey{"CRD_UP_Lv", SavedType::Int, "0", true, "CRD_UP_Lv"},
    SavedKey{"Dia_CRC_UP_Lv", SavedType::Int, "0", true, "Dia_CRC_UP_Lv"},
    SavedKey{"Dia_CRD_UP_Lv", SavedType::Int, "0", true, "Dia_CRD_UP_Lv"},
    SavedKey{"Gold_RECOV_UP_Lv", SavedType::Int, "0", true, "Gold_RECOV_UP_Lv"},
    SavedKey{"Dia_RECOV_UP_Lv", SavedType::Int, "0", true, "Dia_RECOV_UP_Lv"},
    SavedKey{"ATK_PER_UP", SavedType::Text, "1", true, "ATK_PER_UP"},
    SavedKey{"HP_PER_UP", SavedType::Text, "1", true, "HP_PER_UP"},
    SavedKey{"Dia_ATK_PER_UP", SavedType::Text, "1", true, "Dia_ATK_PER_UP"},
    SavedKey{"Dia_HP_PER_UP", SavedType::Text, "1", true, "Dia_HP_PER_UP"},
    SavedKey{"CRC_UP", SavedType::Text, "1", true, "CRC_UP"},
    SavedKey{"CRD_UP", SavedType::Text, "1", true, "CRD_UP"},
    SavedKey{"Dia_CRC_UP", SavedType::Text, "1", true, "Dia_CRC_UP"},
    SavedKey{"Dia_CRD_UP", SavedType::Text, "1", true, "Dia_CRD_UP"},
    SavedKey{"Mat_Mattzip_Hit", SavedType::Float, "0", true, "Mat_Mattzip_Hit"},
    SavedKey{"MattzipStat", SavedType::Float, "0", true, "MattzipStat"},
    SavedKey{"MattzipArtif", SavedType::Float, "0", true, "MattzipArtif"},
    SavedKey{"Mattzip_Dia_Weap", SavedType::Float, "0", true, "Mattzip_Dia_Weap"},
    SavedKey{"Mat_100", SavedType::Int, "0", true, "Mat_100"},
    SavedKey{"Mat_Skill_300", SavedType::Int, "0", true, "Mat_Skill_300"},
    SavedKey{"Cilcked_Cnt_MattZip", SavedType::Float, "3", true, "Cilcked_Cnt_MattZip"},
    SavedKey{"GroggyTouch", SavedType::Float, "5", true, "GroggyTouch"},
    SavedKey{"LuckyProb", SavedType::Float, "1", true, "LuckyProb"},
    SavedKey{"is1Recov", SavedType::Int, "0", true, "is1Recov"},
    SavedKey{"is2Stamina", SavedType::Int, "0", true, "is2Stamina"},
    SavedKey{"is3ATK", SavedType::Int, "0", true, "is3ATK"},
    SavedKey{"is4Mattzip", SavedType::Int, "0", true, "is4Mattzip"},
    SavedKey{"Stat_is1Recov", SavedType::Float, "0", true, "Stat_is1Recov"},
    SavedKey{"Stat_is2Stamina", SavedType::Float, "0", true, "Stat_is2Stamina"},
    SavedKey{"Stat_is3ATK", SavedType::Float, "0", true, "Stat_is3ATK"},
    SavedKey{"Stat_is4Mattzip", SavedType::Float, "0", true, "Stat_is4Mattzip"},
    SavedKey{"PunchIndex", SavedType::Int, "0", true, "PunchIndex"},
    SavedKey{"diaBuyWeaponList", SavedType::Text, "646*", true, "diaBuyWeaponList"},
    SavedKey{"weaponInfo", SavedType::Text, "", true, ""},
    SavedKey{"questInfo", SavedType::Text, "", true, ""},
    SavedKey{"questInfo2", SavedType::Text, "", true, ""},
    SavedKey{"questInfo3", SavedType::Text, "", true, ""},
    SavedKey{"questInfo4", SavedType::Text, "", true, ""},
    SavedKey{"questInfo5", SavedType::Text, "", true, ""},
    SavedKey{"questInfo6", SavedType::Text, "", true, ""},
    SavedKey{"uniformInfo", SavedType::Text, "", true, ""},
    SavedKey{"isGoldTriple", SavedType::Bool, "0", true, "isGoldTriple"},
    SavedKey{"isBoosterMattzip", SavedType::Bool, "0", true, "isBoosterMattzip"},
    SavedKey{"Booster_AUTO", SavedType::Text, "0", true, "Booster_AUTO"},
    SavedKey{"Booster_Body", SavedType::Text, "0", true, "Booster_Body"},
    SavedKey{"Booster_Power", SavedType::Text, "0", true, "Booster_Power"},
    SavedKey{"Booster_KEY", SavedType::Text, "0", true, "Booster_KEY"},
    SavedKey{"Bosster_Daily", SavedType::Text, "0", true, "Bosster_Daily"},
    SavedKey{"Booster_SPIN", SavedType::Text, "", false, ""},
    SavedKey{"DailySpinReword", SavedType::Int, "0", true, "DailySpinReword"},
    SavedKey{"NewDailyCount", SavedType::Int, "0", true, "NewDailyCount"},
    SavedKey{"DailyCount_Cheak", SavedType::Int, "0", true, "DailyCount_Cheak"},
    SavedKey{"DailyCount", SavedType::Int, "0", true, "DailyCount"},
    SavedKey{"Arti_PunchTouch", SavedType::Int, "0", true, "Arti_PunchTouch"},
    SavedKey{"Arti_Mattzip", SavedType::Int, "0", true, "Arti_Mattzip"},
    SavedKey{"Arti_HP", SavedType::Int, "0", true, "Arti_HP"},
    SavedKey{"Arti_GroggyTouch", SavedType::Int, "0", true, "Arti_GroggyTouch"},
    SavedKey{"Arti_GAL", SavedType::Int, "0", true, "Arti_GAL"},
    SavedKey{"Arti_DefenceTime", SavedType::Int, "0", true, "Arti_DefenceTime"},
    SavedKey{"Arti_GoldBox", SavedType::Int, "0", true, "Arti_GoldBox"},
    SavedKey{"Arti_OffGold", SavedType::Int, "0", true, "Arti_OffGold"},
    SavedKey{"Arti_MuganTime", SavedType::Int, "0", true, "Arti_MuganTime"},
    SavedKey{"Arti_AttackPower", SavedType::Int, "0", true, "Arti_AttackPower"},
    SavedKey{"Arti_GoldPer", SavedType::Int, "0", true, "Arti_GoldPer"},
    SavedKey{"Arti_LuckyBoxPer", SavedType::Int, "0", true, "Arti_LuckyBoxPer"},
    SavedKey{"Arti_DefencePer", SavedType::Int, "0", true, "Arti_DefencePer"},
    SavedKey{"Arti_GoldUpgrade", SavedType::Int, "0", true, "Arti_GoldUpgrade"},
    SavedKey{"Arti_InfiReword", SavedType::Int, "0", true, "Arti_InfiReword"},
    SavedKey{"Arti_MiniReword", SavedType::Int, "0", true, "Arti_MiniReword"},
    SavedKey{"Arti_MiniGameTime", SavedType::Int, "0", true, "Arti_MiniGameTime"},
    SavedKey{"DateTime", SavedType::Text, "19000101120000", true, "DateTime"},
    SavedKey{"isDataLoaded", SavedType::Bool, "0", true, "isDataLoaded"},
    SavedKey{"isGoingGOSO", SavedType::Bool, "0", true, "isGoingGOSO"},
    SavedKey{"Friend_01_MattzipPer_Lv", SavedType::Int, "0", true, "Friend_01_MattzipPer_Lv"},
    SavedKey{"Friend_02_OffTimeUp_Lv", SavedType::Int, "0", true, "Friend_02_OffTimeUp_Lv"},
    SavedKey{"Chara_Lv", SavedType::Int, "1", true, "Chara_Lv"},
    SavedKey{"Chara_Attack_UP", SavedType::Text, "0", true, "Chara_Attack_UP"},
    SavedKey{"Chara_HP_UP", SavedType::Text, "0", true, "Chara_HP_UP"},
    SavedKey{"Chara_Recov_UP", SavedType::Text, "0", true, "Chara_Recov_UP"},
    SavedKey{"Uniform_Data", SavedType::Text, "1+0+0+0+0+0+0", true, "Uniform_Data"},
    SavedKey{"Uniform_Curent", SavedType::Int, "0", true, "Uniform_Curent"},
    SavedKey{"Pet_Curent", SavedType::Int, "0", true, "Pet_Curent"},
    SavedKey{"Pet_BuyData", SavedType::Int, "0", true, "Pet_BuyData"},
    SavedKey{"Pet_BuyData_Cape", SavedType::Int, "0", true, "Pet_BuyData_Cape"},
    SavedKey{"Pet_BuyData_Something", SavedType::Int, "0", true, "Pet_BuyData_Something"},
    SavedKey{"Pet_Touch_Lv", SavedType::Int, "0", true, "Pet_Touch_Lv"},
    SavedKey{"Pet_Buff_Lv", SavedType::Int, "0", true, "Pet_Buff_Lv"},
    SavedKey{"Pet_Matt_Up_Lv", SavedType::Int, "0", true, "Pet_Matt_Up_Lv"},
    SavedKey{"Pet_PVP_Matt_Lv", SavedType::Int, "0", true, "Pet_PVP_Matt_Lv"},
    SavedKey{"Pet_PVP_Speed_Lv", SavedType::Int, "0", true, "Pet_PVP_Speed_Lv"},
    SavedKey{"MaxGet_MuganTop2", SavedType::Int, "1", true, "MaxGet_MuganTop"},
    SavedKey{"MaxGet_MuganTop", SavedType::Int, "1", true, ""},
    SavedKey{"DefendTrigger", SavedType::Int, "0", true, "DefendTrigger"},
    SavedKey{"DenfenceMode", SavedType::Text, "0", true, "DenfenceMode"},
    SavedKey{"InfiPersonalRecord", SavedType::Text, "0*0*0*0*0*0*0*0*0*0*", true,
             "InfiPersonalRecord"},
    SavedKey{"MaxGet_MiniGame", SavedType::Int, "0", true, "MaxGet_MiniGame"},
    SavedKey{"MaxGet_GookBap", SavedType::Int, "0", true, "MaxGet_GookBap"},
    SavedKey{"isFirstPVP", SavedType::Bool, "0", true, "isFirstPVP"},
    SavedKey{"NamePickUserName", SavedType::Text, "", false, ""},
    SavedKey{"BG_Data", SavedType::Text, "0+0+0+0+0", true, "BG_Data"},
    SavedKey{"BG_Curent", SavedType::Int, "646", true, "BG_Curent"},
    SavedKey{"BG_CoinStat", SavedType::Float, "1", true, "BG_CoinStat"},
    SavedKey{"VIP", SavedType::Int, "0", true, "VIP"},
    SavedKey{"isAllmute", SavedType::Bool, "0", true, "isAllmute"},
    SavedKey{"isSignFirst", SavedType::Int, "0", true, "isSignFirst"},
    SavedKey{"isFristGameStart", SavedType::Bool, "0", true, "isFristGameStart"},
    SavedKey{"is0508shock", SavedType::Int, "0", true, "is0508shock"},
    SavedKey{"is0515shock", SavedType::Int, "0", true, "is0515shock"},
    SavedKey{"is0517shock", SavedType::Int, "0", true, "is0517shock"},
    SavedKey{"is0707shock", SavedType::Int, "0", true, "is0707shock"},
    SavedKey{"GAME_DATA_MATT", SavedType::Text, "", false, ""},
    SavedKey{"AllMoneyData", SavedType::Text, "", false, ""},
    SavedKey{"Z_Date", SavedType::Text, "", false, ""},
    SavedKey{"Z_Mattzip", SavedType::Text, "", false, ""},
    SavedKey{"Z_Dia", SavedType::Text, "", false, ""},
    SavedKey{"Z_Gup", SavedType::Text, "", false, ""},
    SavedKey{"Z_SSal", SavedType::Text, "", false, ""},
    SavedKey{"Z_Key", SavedType::Text, "", false, ""},
};

// The position of a key in kSavedKeys, or kSavedKeys.size() for a key the game does not save.
constexpr std::size_t SavedKeyIndex(std::string_view name) {
  for (std::size_t i = 0; i < kSavedKeys.size(); ++i) {
    if (kSavedKeys[i].name == name) return i;
  }
  return kSavedKeys.size();
}

// The entry of a key, or null for a key the game does not save.
inline const SavedKey* FindSavedKey(std::string_view name) {
  const std::size_t index = SavedKeyIndex(name);
  return index < kSavedKeys.size() ? &kSavedKeys[index] : nullptr;
}

// The game's gateway to its save: one typed accessor per important key (returning the
// key's default while it is absent), the combat values computed from several keys, the
// saved record lists and the unsaved state that the game's managers share.
//
// Accessors are named after their key, except AttackPunch ("AttackPerPunch") and
// MaxGet_MuganTop ("MaxGet_MuganTop2"). Setters are set_<name>. Getters that parse a text
// return base::Expected: a stored text that is no number comes back as the error, naming
// the key and the text, and nothing is written.
// The game's one gateway to the save: a behaviour of the main scene, reached from everywhere
// through GetInstance(), that lives and dies with the scene.
class PlayerPrefsManager : public engine::SceneSingleton<PlayerPrefsManager> {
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

  // Cheap: reads nothing from the store. Both references must outlive the manager.
  PlayerPrefsManager(platform::KeyValueStore& store, BestResultReporter& reporter);
  PlayerPrefsManager(const PlayerPrefsManager&) = delete;
  PlayerPrefsManager& operator=(const PlayerPrefsManager&) = delete;

  // For the many keys that are read and written by name.
  platform::KeyValueStore& Store() const { return store_; }

  // Wallet
  // The amount texts are read back as "f0"; a stored text that is no amount is returned as
  // the error (with the key and the text), and the store is left as it is.
  base::Expected<std::string> gold() const;
  void set_gold(std::string_view value);
  float dDiamond() const;
  void set_dDiamond(float value);
  std::string diamond() const;
  void set_diamond(std::string_view value);
  base::Expected<std::string> gupbap() const;
  void set_gupbap(std::string_view value);
  base::Expected<std::string> ssalbap() const;
  void set_ssalbap(std::string_view value);
  std::int32_t key() const;
  // Keys and tickets are capped at 2000000000.
  void set_key(std::int32_t value);
  std::int32_t ticket() const;
  void set_ticket(std::int32_t value);

  // Body, combat values and stat upgrades
  // Effective maximum HP: the stored base raised by the HP percents ("100" when no base is
  // stored). An error when the base or a percent text is no number.
  base::Expected<std::string> Mat_MaxHP() const;
  void set_Mat_MaxHP(std::string_view value);
  std::string Mat_currentHP() const;
  void set_Mat_currentHP(std::string_view value);
  // Effective recovery from "Stat_Recov" ("1" until "Mat_Recov" is stored); keeps its
  // intermediates in tmp, ttmp, ttmmpp. An error when a text it reads is no number.
  base::Expected<std::string> Mat_Recov();
  void set_Mat_Recov(std::string_view value);
  std::string Stat_MaxHP() const;
  // Both HP parts also rewrite "Mat_MaxHP" as their sum. When either text is no amount,
  // nothing is written and the error is returned.
  base::Status set_Stat_MaxHP(std::string_view value);
  std::string Arti_MaxHP() const;
  base::Status set_Arti_MaxHP(std::string_view value);
  std::string RawAttackDamage() const;
  void set_RawAttackDamage(std::string_view value);
  float AttackPunch() const;
  void set_AttackPunch(float value);
  std::int32_t ATK_Lv() const;
  void set_ATK_Lv(std::int32_t value);
  std::int32_t Mat_HP_Lv() const;
  void set_Mat_HP_Lv(std::int32_t value);
  std::int32_t Recov_Lv() const;
  void set_Recov_Lv(std::int32_t value);
  std::int32_t Mattzip_Lv() const;
  void set_Mattzip_Lv(std::int32_t value);
  std::int32_t ATK_PER_UP_Lv() const;
  void set_ATK_PER_UP_Lv(std::int32_t value);
  std::int32_t HP_PER_UP_Lv() const;
  void set_HP_PER_UP_Lv(std::int32_t value);
  std::int32_t Dia_ATK_PER_UP_Lv() const;
  void set_Dia_ATK_PER_UP_Lv(std::int32_t value);
  std::int32_t Dia_HP_PER_UP_Lv() const;
  void set_Dia_HP_PER_UP_Lv(std::int32_t value);
  std::int32_t CRC_UP_Lv() const;
  void set_CRC_UP_Lv(std::int32_t value);
  std::int32_t CRD_UP_Lv() const;
  void set_CRD_UP_Lv(std::int32_t value);
  std::int32_t Dia_CRC_UP_Lv() const;
  void set_Dia_CRC_UP_Lv(std::int32_t value);
  std::int32_t Dia_CRD_UP_Lv() const;
  void set_Dia_CRD_UP_Lv(std::int32_t value);
  std::int32_t Gold_RECOV_UP_Lv() const;
  void set_Gold_RECOV_UP_Lv(std::int32_t value);
  std::int32_t Dia_RECOV_UP_Lv() const;
  void set_Dia_RECOV_UP_Lv(std::int32_t value);
  std::string ATK_PER_UP() const;
  void set_ATK_PER_UP(std::string_view value);
  std::string HP_PER_UP() const;
  void set_HP_PER_UP(std::string_view value);
  std::string Dia_ATK_PER_UP() const;
  void set_Dia_ATK_PER_UP(std::string_view value);
  std::string Dia_HP_PER_UP() const;
  void set_Dia_HP_PER_UP(std::string_view value);
  std::string CRC_UP() const;
  void set_CRC_UP(std::string_view value);
  std::string CRD_UP() const;
  void set_CRD_UP(std::string_view value);
  std::string Dia_CRC_UP() const;
  void set_Dia_CRC_UP(std::string_view value);
  std::string Dia_CRD_UP() const;
  void set_Dia_CRD_UP(std::string_view value);

  // Toughness and hits
  float Mat_Mattzip_Hit() const;
  void set_Mat_Mattzip_Hit(float value);
  float MattzipStat() const;
  void set_MattzipStat(float value);
  float MattzipArtif() const;
  void set_MattzipArtif(float value);
  float Mattzip_Dia_Weap() const;
  void set_Mattzip_Dia_Weap(float value);
  std::int32_t Mat_100() const;
  void set_Mat_100(std::int32_t value);
  std::int32_t Mat_Skill_300() const;
  void set_Mat_Skill_300(std::int32_t value);
  // The stored factor lowered by 0.05 % per pet touch level (3 when none is stored).
  float Cilcked_Cnt_MattZip() const;
  void set_Cilcked_Cnt_MattZip(float value);
  float GroggyTouch() const;
  void set_GroggyTouch(float value);
  float LuckyProb() const;
  // Stores the value plus 1.
  void set_LuckyProb(float value);

  // Training flags
  std::int32_t is1Recov() const;
  void set_is1Recov(std::int32_t value);
  std::int32_t is2Stamina() const;
  void set_is2Stamina(std::int32_t value);
  std::int32_t is3ATK() const;
  void set_is3ATK(std::int32_t value);
  std::int32_t is4Mattzip() const;
  void set_is4Mattzip(std::int32_t value);
  float Stat_is1Recov() const;
  void set_Stat_is1Recov(float value);
  float Stat_is2Stamina() const;
  void set_Stat_is2Stamina(float value);
  float Stat_is3ATK() const;
  void set_Stat_is3ATK(float value);
  float Stat_is4Mattzip() const;
  void set_Stat_is4Mattzip(float value);

  // Weapons
  std::int32_t PunchIndex() const;
  void set_PunchIndex(std::int32_t value);
  std::string diaBuyWeaponList() const;
  void set_diaBuyWeaponList(std::string_view value);

  // Boosters, daily counters and roulette
  bool isGoldTriple() const;
  void set_isGoldTriple(bool value);
  bool isBoosterMattzip() const;
  void set_isBoosterMattzip(bool value);
  std::string Booster_AUTO() const;
  void set_Booster_AUTO(std::string_view value);
  std::string Booster_Body() const;
  void set_Booster_Body(std::string_view value);
  std::string Booster_Power() const;
  void set_Booster_Power(std::string_view value);
  std::string Booster_KEY() const;
  void set_Booster_KEY(std::string_view value);
  std::string Bosster_Daily() const;
  void set_Bosster_Daily(std::string_view value);
  std::int32_t DailySpinReword() const;
  void set_DailySpinReword(std::int32_t value);
  std::int32_t NewDailyCount() const;
  void set_NewDailyCount(std::int32_t value);
  std::int32_t DailyCount_Cheak() const;
  void set_DailyCount_Cheak(std::int32_t value);
  std::int32_t DailyCount() const;
  void set_DailyCount(std::int32_t value);

  // Artifact levels
  std::int32_t Arti_PunchTouch() const;
  void set_Arti_PunchTouch(std::int32_t value);
  std::int32_t Arti_Mattzip() const;
  void set_Arti_Mattzip(std::int32_t value);
  std::int32_t Arti_HP() const;
  void set_Arti_HP(std::int32_t value);
  std::int32_t Arti_GroggyTouch() const;
  void set_Arti_GroggyTouch(std::int32_t value);
  std::int32_t Arti_GAL() const;
  void set_Arti_GAL(std::int32_t value);
  std::int32_t Arti_DefenceTime() const;
  void set_Arti_DefenceTime(std::int32_t value);
  std::int32_t Arti_GoldBox() const;
  void set_Arti_GoldBox(std::int32_t value);
  std::int32_t Arti_OffGold() const;
  void set_Arti_OffGold(std::int32_t value);
  std::int32_t Arti_MuganTime() const;
  void set_Arti_MuganTime(std::int32_t value);
  std::int32_t Arti_AttackPower() const;
  void set_Arti_AttackPower(std::int32_t value);
  std::int32_t Arti_GoldPer() const;
  void set_Arti_GoldPer(std::int32_t value);
  std::int32_t Arti_LuckyBoxPer() const;
  void set_Arti_LuckyBoxPer(std::int32_t value);
  std::int32_t Arti_DefencePer() const;
  void set_Arti_DefencePer(std::int32_t value);
  std::int32_t Arti_GoldUpgrade() const;
  void set_Arti_GoldUpgrade(std::int32_t value);
  std::int32_t Arti_InfiReword() const;
  void set_Arti_InfiReword(std::int32_t value);
  std::int32_t Arti_MiniReword() const;
  void set_Arti_MiniReword(std::int32_t value);
  std::int32_t Arti_MiniGameTime() const;
  void set_Arti_MiniGameTime(std::int32_t value);

  // Offline earnings and friends
  std::string DateTime() const;
  void set_DateTime(std::string_view value);
  bool isDataLoaded() const;
  void set_isDataLoaded(bool value);
  bool isGoingGOSO() const;
  void set_isGoingGOSO(bool value);
  std::int32_t Friend_01_MattzipPer_Lv() const;
  void set_Friend_01_MattzipPer_Lv(std::int32_t value);
  std::int32_t Friend_02_OffTimeUp_Lv() const;
  void set_Friend_02_OffTimeUp_Lv(std::int32_t value);

  // Character, uniforms and pets
  std::int32_t Chara_Lv() const;
  void set_Chara_Lv(std::int32_t value);
  std::string Chara_Attack_UP() const;
  void set_Chara_Attack_UP(std::string_view value);
  std::string Chara_HP_UP() const;
  void set_Chara_HP_UP(std::string_view value);
  std::string Chara_Recov_UP() const;
  void set_Chara_Recov_UP(std::string_view value);
  std::string Uniform_Data() const;
  void set_Uniform_Data(std::string_view value);
  std::int32_t Uniform_Curent() const;
  void set_Uniform_Curent(std::int32_t value);
  std::int32_t Pet_Curent() const;
  void set_Pet_Curent(std::int32_t value);
  std::int32_t Pet_BuyData() const;
  void set_Pet_BuyData(std::int32_t value);
  std::int32_t Pet_BuyData_Cape() const;
  void set_Pet_BuyData_Cape(std::int32_t value);
  std::int32_t Pet_BuyData_Something() const;
  void set_Pet_BuyData_Something(std::int32_t value);
  std::int32_t Pet_Touch_Lv() const;
  void set_Pet_Touch_Lv(std::int32_t value);
  std::int32_t Pet_Buff_Lv() const;
  void set_Pet_Buff_Lv(std::int32_t value);
  std::int32_t Pet_Matt_Up_Lv() const;
  void set_Pet_Matt_Up_Lv(std::int32_t value);
  std::int32_t Pet_PVP_Matt_Lv() const;
  void set_Pet_PVP_Matt_Lv(std::int32_t value);
  std::int32_t Pet_PVP_Speed_Lv() const;
  void set_Pet_PVP_Speed_Lv(std::int32_t value);

  // Modes
  std::int32_t MaxGet_MuganTop() const;
  // Best results only rise: a value below the stored one is ignored; an equal or higher one
  // is stored and, for the tower and the mini game, reported to the rankings.
  void set_MaxGet_MuganTop(std::int32_t value);
  std::int32_t DefendTrigger() const;
  void set_DefendTrigger(std::int32_t value);
  std::string DenfenceMode() const;
  void set_DenfenceMode(std::string_view value);
  std::string InfiPersonalRecord() const;
  void set_InfiPersonalRecord(std::string_view value);
  std::int32_t MaxGet_MiniGame() const;
  void set_MaxGet_MiniGame(std::int32_t value);
  std::int32_t MaxGet_GookBap() const;
  void set_MaxGet_GookBap(std::int32_t value);

  // Online, shell and start-up
  bool isFirstPVP() const;
  void set_isFirstPVP(bool value);
  std::string BG_Data() const;
  void set_BG_Data(std::string_view value);
  std::int32_t BG_Curent() const;
  void set_BG_Curent(std::int32_t value);
  float BG_CoinStat() const;
  void set_BG_CoinStat(float value);
  std::int32_t VIP() const;
  void set_VIP(std::int32_t value);
  bool isAllmute() const;
  void set_isAllmute(bool value);
  std::int32_t isSignFirst() const;
  void set_isSignFirst(std::int32_t value);
  bool isFristGameStart() const;
  void set_isFristGameStart(bool value);
  std::int32_t is0508shock() const;
  void set_is0508shock(std::int32_t value);
  std::int32_t is0515shock() const;
  void set_is0515shock(std::int32_t value);
  std::int32_t is0517shock() const;
  void set_is0517shock(std::int32_t value);
  std::int32_t is0707shock() const;
  void set_is0707shock(std::int32_t value);

  // Combat values computed from the keys at the moment of the call.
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

  // Saved record lists (core/PlayerPrefsManagerLists.cpp) -----------------------------------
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
  // Encode the list, write its key and flush; all but the uniform list then set their ready
  // flag. A failed flush is returned (the text stays written, pending the next flush).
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
  base::Status DiaBuyWeaponListSave(std::string_view text);
  std::vector<std::string> DiaBuyWeaponListLoad();
  // Fill megaDamColl and muganTopColl from the tables read on creation. A table that lacks a
  // row or a column is returned as the error; the entries it could not fill stay empty.
  base::Status InitMegaDamData();
  base::Status InitMuganData();

  // Reads its two resource tables through `resources` on creation (in Awake).
  PlayerPrefsManager(platform::KeyValueStore& store, BestResultReporter& reporter,
                     platform::TextResources& resources);
  void Awake() override;
  // Reads "MainGameDam" and "MuganTopCSV" into magaDamageData and muganTopCollData. A table
  // the build lacks is logged and returned as the error; its rows stay empty.
  base::Status ReadResourceTables();

  // What QuarantineListText did with a list text that does not load.
  struct ListRecovery {
    std::string key;        // the list's key
    std::string backupKey;  // where its text is kept now
    std::string reason;     // why it did not load
    // The flush afterwards failed: the backup and the removal are still pending in memory.
    std::optional<base::Error> flushError;
  };
  // For a list text that does not load: keeps the text under key + "_unreadable" (then
  // "_unreadable2" ..., never over an earlier backup), removes it from the list's key, logs
  // it, empties the list and sets its ready flag, so that start-up creates the list afresh.
  // A key that is no list, or a text that loads or is absent, is refused and nothing changes.
  base::Expected<ListRecovery> QuarantineListText(std::string_view key);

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
  // Stores the six fields of a summary text under "Z_Date" ... "Z_Key" and flushes; a text
  // of another number of fields is an error and writes nothing.
  base::Status ZZoGGoMiDataLoad(std::string_view text);
  // The clock of the summary's time; null (the default) is the machine's own clock. Must
  // outlive the manager.
  void SetClock(platform::Clock* clock) { clock_ = clock; }

  // Shared unsaved state: starts from these values with every new manager, that is with
  // every load of the main scene. Scene objects are not owned and stay null until wired.
  engine::Node* playNANOO = nullptr;
  DoubleToStringNum dts;
  std::vector<CsvRow> magaDamageData;                        // rows of "MainGameDam"
  std::vector<CsvRow> muganTopCollData;                      // rows of "MuganTopCSV"
  std::array<std::string, 100> megaDamColl;                  // Defence damage per weapon
  std::array<std::array<std::string, 200>, 2> muganTopColl;  // per floor: phase damage, boss HP
  int punchAmont = 100;                                      // number of weapons
  bool isUIAinmPlay = false;
  engine::Node* CoinOB = nullptr;
  engine::Node* BapOB = nullptr;
  engine::Node* CoinPos = nullptr;
  engine::Node* LucBox = nullptr;
  engine::Node* IN_APP = nullptr;  // wait overlay while an ad, a purchase or a request runs
  bool isInfinity = false;
  std::int64_t Infi_Index = 0;  // endurance tier: whole numbers 100 ... 100000000000
  bool isInfinityEnd = false;
  bool isMuGanTopEnd = false;
  bool isEndGame = false;
  bool isHPsubing = false;  // an HP deduction is running; a second one is refused
  double InfiPunchDPS = 0.0;
  bool isGroggy = false;
  bool isAutoAbsOn = false;
  int TurtorialCount = 0;
  int GoldStack = 0;
  std::string bossHP;  // empty until a tower floor sets it
  bool isSecondChan = false;
  bool isAutoAtk = false;
  bool isGupSpeed = false;
  bool isPVPtoEnd = false;
  // Caches of the combat getters; the texts are empty until their getter first runs.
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

  // Saved record lists, empty until loaded; each ready flag is set once its list is loaded.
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
  // The records of the last snapshot saved or read; only record 0 is ever used.
  std::vector<GPGSsavedPrefList> listGPGS;

 private:
  // Records that are not loaded yet count as level 0 and effect 0.
  std::int32_t UniformSkillLevel(std::size_t record) const;
  float SelectedWeaponEffect() const;
  base::Status WriteMaxHpPart(std::string_view key, std::string_view value,
                              std::string_view otherPart);
  // The restore's steps before the scene reload; all or nothing.
  base::Status ApplySnapshotRecord(const GPGSsavedPrefList& record);

  platform::KeyValueStore& store_;
  BestResultReporter& reporter_;
  platform::Clock* clock_ = nullptr;  // the summary's clock; null: the machine's
  platform::TextResources* resources_ = nullptr;
  // Change counter of each saved list (weapons, quests 1-6, uniforms): as loaded, plus one
  // per record added since.
  std::array<std::int32_t, 8> listVersions_{};
};

}  // namespace core
