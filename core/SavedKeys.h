/*
 * Turns one macro list of saved keys into a table built at compile time and looks entries up by
 * key name. Helper macros, picked by pasting a row's type and getter columns onto a prefix, shape
 * each row into a SavedKey; the rows are gathered in a plain array and copied in list order into
 * the public one. SavedKeyIndex scans that array and also works in constant expressions, while
 * FindSavedKey wraps it to return a pointer. The table never changes after compilation, so lookups
 * share no mutable state and need no setup call.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace core {

// How a key is kept in the store. A Bool is an int, 1 for true and 0 for false.
enum class SavedType { Int, Bool, Float, Text };

// Every key the game saves, whoever reads or writes it, in one list:
//   X(accessor, key, type, default, hasDefault, getter, setter)
// accessor: the name of its getter and of set_<accessor> (the key's own name where it has no
//   accessors); key: its name in the store; hasDefault false: the key is only ever read after
//   it was written; getter and setter: Gen (made from this list), Own (written by hand beside
//   the made ones: a rule such as a cap or a best result that only rises), Derived (computed
//   from several keys by the combat formulas) or None (the key is read and written by name).
// Accessors are named after their key, except AttackPunch ("AttackPerPunch") and
// MaxGet_MuganTop ("MaxGet_MuganTop2").
// clang-format off
#define TUGRA_SAVED_KEYS(X) \
  X(gold, "gold", Text, "0", true, Own, Gen) \
  X(dDiamond, "dDiamond", Float, 0, true, Gen, Gen) \
  X(diamond, "diamond", Text, "0", true, Gen, Gen) \
  X(gupbap, "gupbap", Text, "0", true, Own, Gen) \
  X(ssalbap, "ssalbap", Text, "0", true, Own, Gen) \
  X(key, "key", Int, 20, true, Gen, Own) \
  X(ticket, "ticket", Int, 5, true, Gen, Own) \
  X(Mat_MaxHP, "Mat_MaxHP", Text, "100", true, Derived, Gen) \
  X(Mat_currentHP, "Mat_currentHP", Text, "100", true, Gen, Gen) \
  X(Mat_Recov, "Mat_Recov", Text, "1", true, Derived, Gen) \
  X(Stat_Recov, "Stat_Recov", Text, "", false, None, None) \
  X(Stat_MaxHP, "Stat_MaxHP", Text, "0", true, Gen, Own) \
  X(Arti_MaxHP, "Arti_MaxHP", Text, "0", true, Gen, Own) \
  X(RawAttackDamage, "RawAttackDamage", Text, "1", true, Gen, Gen) \
  X(AttackPunch, "AttackPerPunch", Float, 0, true, Gen, Gen) \
  X(ATK_Lv, "ATK_Lv", Int, 0, true, Gen, Gen) \
  X(Mat_HP_Lv, "Mat_HP_Lv", Int, 0, true, Gen, Gen) \
  X(Recov_Lv, "Recov_Lv", Int, 0, true, Gen, Gen) \
  X(Mattzip_Lv, "Mattzip_Lv", Int, 0, true, Gen, Gen) \
  X(ATK_PER_UP_Lv, "ATK_PER_UP_Lv", Int, 0, true, Gen, Gen) \
  X(HP_PER_UP_Lv, "HP_PER_UP_Lv", Int, 0, true, Gen, Gen) \
  X(Dia_ATK_PER_UP_Lv, "Dia_ATK_PER_UP_Lv", Int, 0, true, Gen, Gen) \
  X(Dia_HP_PER_UP_Lv, "Dia_HP_PER_UP_Lv", Int, 0, true, Gen, Gen) \
  X(CRC_UP_Lv, "CRC_UP_Lv", Int, 0, true, Gen, Gen) \
  X(CRD_UP_Lv, "CRD_UP_Lv", Int, 0, true, Gen, Gen) \
  X(Dia_CRC_UP_Lv, "Dia_CRC_UP_Lv", Int, 0, true, Gen, Gen) \
  X(Dia_CRD_UP_Lv, "Dia_CRD_UP_Lv", Int, 0, true, Gen, Gen) \
  X(Gold_RECOV_UP_Lv, "Gold_RECOV_UP_Lv", Int, 0, true, Gen, Gen) \
  X(Dia_RECOV_UP_Lv, "Dia_RECOV_UP_Lv", Int, 0, true, Gen, Gen) \
  X(ATK_PER_UP, "ATK_PER_UP", Text, "1", true, Gen, Gen) \
  X(HP_PER_UP, "HP_PER_UP", Text, "1", true, Gen, Gen) \
  X(Dia_ATK_PER_UP, "Dia_ATK_PER_UP", Text, "1", true, Gen, Gen) \
  X(Dia_HP_PER_UP, "Dia_HP_PER_UP", Text, "1", true, Gen, Gen) \
  X(CRC_UP, "CRC_UP", Text, "1", true, Gen, Gen) \
  X(CRD_UP, "CRD_UP", Text, "1", true, Gen, Gen) \
  X(Dia_CRC_UP, "Dia_CRC_UP", Text, "1", true, Gen, Gen) \
  X(Dia_CRD_UP, "Dia_CRD_UP", Text, "1", true, Gen, Gen) \
  X(Mat_Mattzip_Hit, "Mat_Mattzip_Hit", Float, 0, true, Gen, Gen) \
  X(MattzipStat, "MattzipStat", Float, 0, true, Gen, Gen) \
  X(MattzipArtif, "MattzipArtif", Float, 0, true, Gen, Gen) \
  X(Mattzip_Dia_Weap, "Mattzip_Dia_Weap", Float, 0, true, Gen, Gen) \
  X(Mat_100, "Mat_100", Int, 0, true, Gen, Gen) \
  X(Mat_Skill_300, "Mat_Skill_300", Int, 0, true, Gen, Gen) \
  X(Cilcked_Cnt_MattZip, "Cilcked_Cnt_MattZip", Float, 3, true, Derived, Gen) \
  X(GroggyTouch, "GroggyTouch", Float, 5, true, Gen, Gen) \
  X(LuckyProb, "LuckyProb", Float, 1, true, Gen, Own) \
  X(is1Recov, "is1Recov", Int, 0, true, Gen, Gen) \
  X(is2Stamina, "is2Stamina", Int, 0, true, Gen, Gen) \
  X(is3ATK, "is3ATK", Int, 0, true, Gen, Gen) \
  X(is4Mattzip, "is4Mattzip", Int, 0, true, Gen, Gen) \
  X(Stat_is1Recov, "Stat_is1Recov", Float, 0, true, Gen, Gen) \
  X(Stat_is2Stamina, "Stat_is2Stamina", Float, 0, true, Gen, Gen) \
  X(Stat_is3ATK, "Stat_is3ATK", Float, 0, true, Gen, Gen) \
  X(Stat_is4Mattzip, "Stat_is4Mattzip", Float, 0, true, Gen, Gen) \
  X(PunchIndex, "PunchIndex", Int, 0, true, Gen, Gen) \
  X(diaBuyWeaponList, "diaBuyWeaponList", Text, "646*", true, Gen, Gen) \
  X(weaponInfo, "weaponInfo", Text, "", true, None, None) \
  X(questInfo, "questInfo", Text, "", true, None, None) \
  X(questInfo2, "questInfo2", Text, "", true, None, None) \
  X(questInfo3, "questInfo3", Text, "", true, None, None) \
  X(questInfo4, "questInfo4", Text, "", true, None, None) \
  X(questInfo5, "questInfo5", Text, "", true, None, None) \
  X(questInfo6, "questInfo6", Text, "", true, None, None) \
  X(uniformInfo, "uniformInfo", Text, "", true, None, None) \
  X(isGoldTriple, "isGoldTriple", Bool, 0, true, Gen, Gen) \
  X(isBoosterMattzip, "isBoosterMattzip", Bool, 0, true, Gen, Gen) \
  X(Booster_AUTO, "Booster_AUTO", Text, "0", true, Gen, Gen) \
  X(Booster_Body, "Booster_Body", Text, "0", true, Gen, Gen) \
  X(Booster_Power, "Booster_Power", Text, "0", true, Gen, Gen) \
  X(Booster_KEY, "Booster_KEY", Text, "0", true, Gen, Gen) \
  X(Bosster_Daily, "Bosster_Daily", Text, "0", true, Gen, Gen) \
  X(Booster_SPIN, "Booster_SPIN", Text, "", false, None, None) \
  X(DailySpinReword, "DailySpinReword", Int, 0, true, Gen, Gen) \
  X(NewDailyCount, "NewDailyCount", Int, 0, true, Gen, Gen) \
  X(DailyCount_Cheak, "DailyCount_Cheak", Int, 0, true, Gen, Gen) \
  X(DailyCount, "DailyCount", Int, 0, true, Gen, Gen) \
  X(LatestMoment, "LatestMoment", Text, "0", true, Gen, Gen) \
  X(Arti_PunchTouch, "Arti_PunchTouch", Int, 0, true, Gen, Gen) \
  X(Arti_Mattzip, "Arti_Mattzip", Int, 0, true, Gen, Gen) \
  X(Arti_HP, "Arti_HP", Int, 0, true, Gen, Gen) \
  X(Arti_GroggyTouch, "Arti_GroggyTouch", Int, 0, true, Gen, Gen) \
  X(Arti_GAL, "Arti_GAL", Int, 0, true, Gen, Gen) \
  X(Arti_DefenceTime, "Arti_DefenceTime", Int, 0, true, Gen, Gen) \
  X(Arti_GoldBox, "Arti_GoldBox", Int, 0, true, Gen, Gen) \
  X(Arti_OffGold, "Arti_OffGold", Int, 0, true, Gen, Gen) \
  X(Arti_MuganTime, "Arti_MuganTime", Int, 0, true, Gen, Gen) \
  X(Arti_AttackPower, "Arti_AttackPower", Int, 0, true, Gen, Gen) \
  X(Arti_GoldPer, "Arti_GoldPer", Int, 0, true, Gen, Gen) \
  X(Arti_LuckyBoxPer, "Arti_LuckyBoxPer", Int, 0, true, Gen, Gen) \
  X(Arti_DefencePer, "Arti_DefencePer", Int, 0, true, Gen, Gen) \
  X(Arti_GoldUpgrade, "Arti_GoldUpgrade", Int, 0, true, Gen, Gen) \
  X(Arti_InfiReword, "Arti_InfiReword", Int, 0, true, Gen, Gen) \
  X(Arti_MiniReword, "Arti_MiniReword", Int, 0, true, Gen, Gen) \
  X(Arti_MiniGameTime, "Arti_MiniGameTime", Int, 0, true, Gen, Gen) \
  X(DateTime, "DateTime", Text, "19000101120000", true, Gen, Gen) \
  X(isDataLoaded, "isDataLoaded", Bool, 0, true, Gen, Gen) \
  X(isGoingGOSO, "isGoingGOSO", Bool, 0, true, Gen, Gen) \
  X(Friend_01_MattzipPer_Lv, "Friend_01_MattzipPer_Lv", Int, 0, true, Gen, Gen) \
  X(Friend_02_OffTimeUp_Lv, "Friend_02_OffTimeUp_Lv", Int, 0, true, Gen, Gen) \
  X(Chara_Lv, "Chara_Lv", Int, 1, true, Gen, Gen) \
  X(Chara_Attack_UP, "Chara_Attack_UP", Text, "0", true, Gen, Gen) \
  X(Chara_HP_UP, "Chara_HP_UP", Text, "0", true, Gen, Gen) \
  X(Chara_Recov_UP, "Chara_Recov_UP", Text, "0", true, Gen, Gen) \
  X(Uniform_Data, "Uniform_Data", Text, "1+0+0+0+0+0+0", true, Gen, Gen) \
  X(Uniform_Curent, "Uniform_Curent", Int, 0, true, Gen, Gen) \
  X(Pet_Curent, "Pet_Curent", Int, 0, true, Gen, Gen) \
  X(Pet_BuyData, "Pet_BuyData", Int, 0, true, Gen, Gen) \
  X(Pet_BuyData_Cape, "Pet_BuyData_Cape", Int, 0, true, Gen, Gen) \
  X(Pet_BuyData_Something, "Pet_BuyData_Something", Int, 0, true, Gen, Gen) \
  X(Pet_Touch_Lv, "Pet_Touch_Lv", Int, 0, true, Gen, Gen) \
  X(Pet_Buff_Lv, "Pet_Buff_Lv", Int, 0, true, Gen, Gen) \
  X(Pet_Matt_Up_Lv, "Pet_Matt_Up_Lv", Int, 0, true, Gen, Gen) \
  X(Pet_PVP_Matt_Lv, "Pet_PVP_Matt_Lv", Int, 0, true, Gen, Gen) \
  X(Pet_PVP_Speed_Lv, "Pet_PVP_Speed_Lv", Int, 0, true, Gen, Gen) \
  X(MaxGet_MuganTop, "MaxGet_MuganTop2", Int, 1, true, Gen, Own) \
  X(MaxGet_MuganTop, "MaxGet_MuganTop", Int, 1, true, None, None) \
  X(DefendTrigger, "DefendTrigger", Int, 0, true, Gen, Gen) \
  X(DenfenceMode, "DenfenceMode", Text, "0", true, Gen, Gen) \
  X(InfiPersonalRecord, "InfiPersonalRecord", Text, "0*0*0*0*0*0*0*0*0*0*", true, Gen, Gen) \
  X(MaxGet_MiniGame, "MaxGet_MiniGame", Int, 0, true, Gen, Own) \
  X(MaxGet_GookBap, "MaxGet_GookBap", Int, 0, true, Gen, Own) \
  X(isFirstPVP, "isFirstPVP", Bool, 0, true, Gen, Gen) \
  X(NamePickUserName, "NamePickUserName", Text, "", false, None, None) \
  X(BG_Data, "BG_Data", Text, "0+0+0+0+0", true, Gen, Gen) \
  X(BG_Curent, "BG_Curent", Int, 646, true, Gen, Gen) \
  X(BG_CoinStat, "BG_CoinStat", Float, 1, true, Gen, Gen) \
  X(VIP, "VIP", Int, 0, true, Gen, Gen) \
  X(IAP_Transactions, "IAP_Transactions", Text, "", true, Gen, Gen) \
  X(isAllmute, "isAllmute", Bool, 0, true, Gen, Gen) \
  X(isSignFirst, "isSignFirst", Int, 0, true, Gen, Gen) \
  X(isFristGameStart, "isFristGameStart", Bool, 0, true, Gen, Gen) \
  X(is0508shock, "is0508shock", Int, 0, true, Gen, Gen) \
  X(is0515shock, "is0515shock", Int, 0, true, Gen, Gen) \
  X(is0517shock, "is0517shock", Int, 0, true, Gen, Gen) \
  X(is0707shock, "is0707shock", Int, 0, true, Gen, Gen) \
  X(GAME_DATA_MATT, "GAME_DATA_MATT", Text, "", false, None, None) \
  X(AllMoneyData, "AllMoneyData", Text, "", false, None, None) \
  X(Z_Date, "Z_Date", Text, "", false, None, None) \
  X(Z_Mattzip, "Z_Mattzip", Text, "", false, None, None) \
  X(Z_Dia, "Z_Dia", Text, "", false, None, None) \
  X(Z_Gup, "Z_Gup", Text, "", false, None, None) \
  X(Z_SSal, "Z_SSal", Text, "", false, None, None) \
  X(Z_Key, "Z_Key", Text, "", false, None, None) \
  X(CloudSaveVersion, "CloudSaveVersion", Int, 0, true, Gen, Gen) \
  X(CloudSyncMs, "CloudSyncMs", Text, "0", true, Gen, Gen) \
  X(GAME_DATA_MATT_Backup, "GAME_DATA_MATT_Backup", Text, "", false, None, None)
// clang-format on

struct SavedKey {
  // Lookups compare this and not the accessor: "AttackPerPunch" finds its entry, "AttackPunch"
  // finds none. It views a string literal, so nothing is owned and the text lasts as long as the
  // program.
  std::string_view name;  // the key in the store
  // Taken from the third column of the list. An amount may be kept as Text, as "gold" is, so look
  // the type up here instead of inferring it from what the value means.
  SavedType type;
  // Text whatever the type, so one field serves all four: "ticket" is an Int and holds "5",
  // "Uniform_Data" is a Text and holds "1+0+0+0+0+0+0". A reader converts it according to type.
  std::string_view defaultText;  // what the game reads for an absent key, as text
  // Check this before using defaultText. It is false for "NamePickUserName", for instance, so that
  // entry's text must not be taken as a value for an absent key.
  bool hasDefault;               // false: the key is only ever read after it was written
  // Filled from the getter column; the setter column is not kept in the table. The entry of
  // "AttackPerPunch" holds "AttackPunch" here, and that of "weaponInfo", whose getter is None,
  // holds nothing.
  std::string_view property;     // its accessor on PlayerPrefsManager; empty when it has none
};

namespace saved_keys_detail {
// The type column is pasted onto this prefix, so a new SavedType used in the list also needs a
// macro of the matching name or the table does not compile. Numbers stand bare in the list and #
// makes them literals: 20 becomes "20".
#define TUGRA_DEFAULT_TEXT_Int(value) #value
// The # copies the spelling, so a Bool default has to be written as 0 or 1 in the list. The word
// false would become the text "false", which is not the int form a Bool is stored in.
#define TUGRA_DEFAULT_TEXT_Bool(value) #value
// The text is the spelling in the list and not a formatted number: a Float default written 0 gives
// "0", without decimals.
#define TUGRA_DEFAULT_TEXT_Float(value) #value
// A Text default is already a quoted literal and passes through as it is. With # the quotes would
// become part of the value, and "0" would turn into three characters.
#define TUGRA_DEFAULT_TEXT_Text(value) value
// The getter column picks one of these four. None drops the first column, which matters for the
// row of key "MaxGet_MuganTop": the accessor of that name belongs to "MaxGet_MuganTop2", and
// without this two entries would claim it.
#define TUGRA_HAS_ACCESSOR_None(property) ""
#define TUGRA_HAS_ACCESSOR_Gen(property) #property
#define TUGRA_HAS_ACCESSOR_Own(property) #property
// A Derived key keeps its accessor name too, since a getter exists even though it computes its
// result; "Mat_MaxHP" is one.
#define TUGRA_HAS_ACCESSOR_Derived(property) #property
// Makes one initializer from one row. The values must stand in the order of SavedKey's fields,
// because they are matched by position, and the closing comma lets the rows follow one another
// inside braces. The setter parameter is there to match the columns of the list and is not used.
#define TUGRA_SAVED_KEY_ENTRY(property, key, type, value, hasDefault, getter, setter) \
  SavedKey{key, SavedType::type, TUGRA_DEFAULT_TEXT_##type(value), hasDefault,        \
           TUGRA_HAS_ACCESSOR_##getter(property)},
// A plain array lets the compiler count the rows, so adding a key to the list needs no size
// changed anywhere. The helper macros have done their work after this line and are undefined.
inline constexpr SavedKey kEntries[] = {TUGRA_SAVED_KEYS(TUGRA_SAVED_KEY_ENTRY)};
#undef TUGRA_SAVED_KEY_ENTRY
#undef TUGRA_HAS_ACCESSOR_None
#undef TUGRA_HAS_ACCESSOR_Gen
#undef TUGRA_HAS_ACCESSOR_Own
#undef TUGRA_HAS_ACCESSOR_Derived
#undef TUGRA_DEFAULT_TEXT_Int
#undef TUGRA_DEFAULT_TEXT_Bool
#undef TUGRA_DEFAULT_TEXT_Float
#undef TUGRA_DEFAULT_TEXT_Text
}  // namespace saved_keys_detail

// The table callers use, a std::array so that size() can serve as the "not found" position. The
// lambda runs at compile time, and inline makes it one object for the whole program, so pointers
// to an entry agree between source files.
inline constexpr std::array<SavedKey, std::size(saved_keys_detail::kEntries)> kSavedKeys = [] {
  std::array<SavedKey, std::size(saved_keys_detail::kEntries)> keys{};
  // Copying by index keeps the list's order: "gold" is at 0, "dDiamond" at 1, "diamond" at 2. A
  // row inserted in the list shifts the ones after it, so a position must not be saved or written
  // down as a number.
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = saved_keys_detail::kEntries[i];
  return keys;
}();

// The position of a key in kSavedKeys, or kSavedKeys.size() for a key the game does not save.
constexpr std::size_t SavedKeyIndex(std::string_view name) {
  // A linear scan with exact, case-sensitive comparison: "gold" gives 0, while "Gold" runs to the
  // end. Its cost grows with the list, but a caller that evaluates it in a constant expression
  // pays nothing at run time.
  for (std::size_t i = 0; i < kSavedKeys.size(); ++i) {
    // The first match wins, so a second row with the same key would never be found.
    if (kSavedKeys[i].name == name) return i;
  }
  // One past the last entry, so compare it with size() before indexing. Indexing with it fails to
  // compile in a constant expression and is undefined behaviour at run time.
  return kSavedKeys.size();
}

// The entry of a key, or null for a key the game does not save.
inline const SavedKey* FindSavedKey(std::string_view name) {
  const std::size_t index = SavedKeyIndex(name);
  // The pointer leads into the constant table: it stays valid for the whole run and the caller
  // must not free it.
  return index < kSavedKeys.size() ? &kSavedKeys[index] : nullptr;
}

}  // namespace core
