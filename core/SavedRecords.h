#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/RecordFields.h"

// The small records that the save store keeps as lists (the 100 weapons, the six mission
// lists, the 7 uniforms). Plain values: the field order is the order in which they are
// serialised, so it must not change.
namespace core {

// One weapon, index = weapon number 0-99.
// clang-format off
#define TUGRA_WEAPON_ENTRY_FIELDS(X) \
  X(i32, weaponLevel) /* 100 is the maximum */ \
  X(text, weaponCost) /* gupbap price of the next level, an amount text */ \
  X(f32, weaponEffect) /* toughness percent added while the weapon is selected */ \
  X(flag, isUnlock)
// clang-format on

struct WeaponEntry {
  TUGRA_WEAPON_ENTRY_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const WeaponEntry&) const = default;
};

// One uniform. Record 0 carries the attack skill, record 1 the HP skill, record 3 the
// recovery skill.
// clang-format off
#define TUGRA_UNIFORM_ENTRY_FIELDS(X) \
  X(i32, Uniform_LV) \
  X(f64, Uniform_Price) \
  X(i32, Skill_LV) \
  X(f64, Skill_Price)
// clang-format on

struct UniformEntry {
  TUGRA_UNIFORM_ENTRY_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const UniformEntry&) const = default;
};

// Each mission list holds exactly one record. Pun_NN counts uses of weapon NN and Pun_NN_Cnt
// is its special-mission step; All_X is an all-time counter and All_X_Cnt its reward step;
// daily_X is reset every day. A new record is all zeros.

// Mission counters, list 1: daily counters, all-time counters and their reward steps, uses of
// weapons 1-50 and their special-mission steps.
// clang-format off
#define TUGRA_QUEST_ENTRY_FIELDS(X) \
  X(i32, daily_Abs) \
  X(i32, daily_Atk) \
  X(i32, daily_HP) \
  X(i32, daily_Punch) \
  X(i32, daily_MiniCombo) \
  X(i32, daily_ArtiGatcha) \
  X(i32, daily_LMITABS) \
  X(i64, All_Mattzip) \
  X(i64, All_Atk) \
  X(i64, All_HP) \
  X(i64, All_Punch) \
  X(i64, All_MiniGame) \
  X(i64, All_Gatcha) \
  X(i64, All_Abs) \
  X(i64, All_Mattzip_Cnt) \
  X(i64, All_Atk_Cnt) \
  X(i64, All_HP_Cnt) \
  X(i64, All_Punch_Cnt) \
  X(i64, All_MiniGame_Cnt) \
  X(i64, All_Gatcha_Cnt) \
  X(i64, All_Abs_Cnt) \
  X(i64, Pun_01) \
  X(i64, Pun_02) \
  X(i64, Pun_03) \
  X(i64, Pun_04) \
  X(i64, Pun_05) \
  X(i64, Pun_06) \
  X(i64, Pun_07) \
  X(i64, Pun_08) \
  X(i64, Pun_09) \
  X(i64, Pun_10) \
  X(i64, Pun_11) \
  X(i64, Pun_12) \
  X(i64, Pun_13) \
  X(i64, Pun_14) \
  X(i64, Pun_15) \
  X(i64, Pun_16) \
  X(i64, Pun_17) \
  X(i64, Pun_18) \
  X(i64, Pun_19) \
  X(i64, Pun_20) \
  X(i64, Pun_21) \
  X(i64, Pun_22) \
  X(i64, Pun_23) \
  X(i64, Pun_24) \
  X(i64, Pun_25) \
  X(i64, Pun_26) \
  X(i64, Pun_27) \
  X(i64, Pun_28) \
  X(i64, Pun_29) \
  X(i64, Pun_30) \
  X(i64, Pun_31) \
  X(i64, Pun_32) \
  X(i64, Pun_33) \
  X(i64, Pun_34) \
  X(i64, Pun_35) \
  X(i64, Pun_36) \
  X(i64, Pun_37) \
  X(i64, Pun_38) \
  X(i64, Pun_39) \
  X(i64, Pun_40) \
  X(i64, Pun_41) \
  X(i64, Pun_42) \
  X(i64, Pun_43) \
  X(i64, Pun_44) \
  X(i64, Pun_45) \
  X(i64, Pun_46) \
  X(i64, Pun_47) \
  X(i64, Pun_48) \
  X(i64, Pun_49) \
  X(i64, Pun_50) \
  X(i64, Pun_01_Cnt) \
  X(i64, Pun_02_Cnt) \
  X(i64, Pun_03_Cnt) \
  X(i64, Pun_04_Cnt) \
  X(i64, Pun_05_Cnt) \
  X(i64, Pun_06_Cnt) \
  X(i64, Pun_07_Cnt) \
  X(i64, Pun_08_Cnt) \
  X(i64, Pun_09_Cnt) \
  X(i64, Pun_10_Cnt) \
  X(i64, Pun_11_Cnt) \
  X(i64, Pun_12_Cnt) \
  X(i64, Pun_13_Cnt) \
  X(i64, Pun_14_Cnt) \
  X(i64, Pun_15_Cnt) \
  X(i64, Pun_16_Cnt) \
  X(i64, Pun_17_Cnt) \
  X(i64, Pun_18_Cnt) \
  X(i64, Pun_19_Cnt) \
  X(i64, Pun_20_Cnt) \
  X(i64, Pun_21_Cnt) \
  X(i64, Pun_22_Cnt) \
  X(i64, Pun_23_Cnt) \
  X(i64, Pun_24_Cnt) \
  X(i64, Pun_25_Cnt) \
  X(i64, Pun_26_Cnt) \
  X(i64, Pun_27_Cnt) \
  X(i64, Pun_28_Cnt) \
  X(i64, Pun_29_Cnt) \
  X(i64, Pun_30_Cnt) \
  X(i64, Pun_31_Cnt) \
  X(i64, Pun_32_Cnt) \
  X(i64, Pun_33_Cnt) \
  X(i64, Pun_34_Cnt) \
  X(i64, Pun_35_Cnt) \
  X(i64, Pun_36_Cnt) \
  X(i64, Pun_37_Cnt) \
  X(i64, Pun_38_Cnt) \
  X(i64, Pun_39_Cnt) \
  X(i64, Pun_40_Cnt) \
  X(i64, Pun_41_Cnt) \
  X(i64, Pun_42_Cnt) \
  X(i64, Pun_43_Cnt) \
  X(i64, Pun_44_Cnt) \
  X(i64, Pun_45_Cnt) \
  X(i64, Pun_46_Cnt) \
  X(i64, Pun_47_Cnt) \
  X(i64, Pun_48_Cnt) \
  X(i64, Pun_49_Cnt) \
  X(i64, Pun_50_Cnt)
// clang-format on

struct QuestEntry {
  TUGRA_QUEST_ENTRY_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const QuestEntry&) const = default;
};

// Mission counters, list 2: weapons 51-70 and the Infinite Tower.
// clang-format off
#define TUGRA_QUEST_ENTRY2_FIELDS(X) \
  X(i64, Pun_51) \
  X(i64, Pun_52) \
  X(i64, Pun_53) \
  X(i64, Pun_54) \
  X(i64, Pun_55) \
  X(i64, Pun_56) \
  X(i64, Pun_57) \
  X(i64, Pun_58) \
  X(i64, Pun_59) \
  X(i64, Pun_60) \
  X(i64, Pun_61) \
  X(i64, Pun_62) \
  X(i64, Pun_63) \
  X(i64, Pun_64) \
  X(i64, Pun_65) \
  X(i64, Pun_66) \
  X(i64, Pun_67) \
  X(i64, Pun_68) \
  X(i64, Pun_69) \
  X(i64, Pun_70) \
  X(i64, Pun_51_Cnt) \
  X(i64, Pun_52_Cnt) \
  X(i64, Pun_53_Cnt) \
  X(i64, Pun_54_Cnt) \
  X(i64, Pun_55_Cnt) \
  X(i64, Pun_56_Cnt) \
  X(i64, Pun_57_Cnt) \
  X(i64, Pun_58_Cnt) \
  X(i64, Pun_59_Cnt) \
  X(i64, Pun_60_Cnt) \
  X(i64, Pun_61_Cnt) \
  X(i64, Pun_62_Cnt) \
  X(i64, Pun_63_Cnt) \
  X(i64, Pun_64_Cnt) \
  X(i64, Pun_65_Cnt) \
  X(i64, Pun_66_Cnt) \
  X(i64, Pun_67_Cnt) \
  X(i64, Pun_68_Cnt) \
  X(i64, Pun_69_Cnt) \
  X(i64, Pun_70_Cnt) \
  X(i64, All_Mugan) \
  X(i64, All_Mugan_Cnt)
// clang-format on

struct QuestEntry2 {
  TUGRA_QUEST_ENTRY2_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const QuestEntry2&) const = default;
};

// Mission counters, list 3: weapons 71-80 and the mini game.
// clang-format off
#define TUGRA_QUEST_ENTRY3_FIELDS(X) \
  X(i64, Pun_71) \
  X(i64, Pun_72) \
  X(i64, Pun_73) \
  X(i64, Pun_74) \
  X(i64, Pun_75) \
  X(i64, Pun_76) \
  X(i64, Pun_77) \
  X(i64, Pun_78) \
  X(i64, Pun_79) \
  X(i64, Pun_80) \
  X(i64, Pun_71_Cnt) \
  X(i64, Pun_72_Cnt) \
  X(i64, Pun_73_Cnt) \
  X(i64, Pun_74_Cnt) \
  X(i64, Pun_75_Cnt) \
  X(i64, Pun_76_Cnt) \
  X(i64, Pun_77_Cnt) \
  X(i64, Pun_78_Cnt) \
  X(i64, Pun_79_Cnt) \
  X(i64, Pun_80_Cnt) \
  X(i64, daily_MiniGameCombo) \
  X(i64, All_MiniGame) \
  X(i64, All_MiniGame_Cnt)
// clang-format on

struct QuestEntry3 {
  TUGRA_QUEST_ENTRY3_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const QuestEntry3&) const = default;
};

// Mission counters, list 4: weapons 81-90 and the percent upgrades.
// clang-format off
#define TUGRA_QUEST_ENTRY4_FIELDS(X) \
  X(i64, Pun_81) \
  X(i64, Pun_82) \
  X(i64, Pun_83) \
  X(i64, Pun_84) \
  X(i64, Pun_85) \
  X(i64, Pun_86) \
  X(i64, Pun_87) \
  X(i64, Pun_88) \
  X(i64, Pun_89) \
  X(i64, Pun_90) \
  X(i64, Pun_81_Cnt) \
  X(i64, Pun_82_Cnt) \
  X(i64, Pun_83_Cnt) \
  X(i64, Pun_84_Cnt) \
  X(i64, Pun_85_Cnt) \
  X(i64, Pun_86_Cnt) \
  X(i64, Pun_87_Cnt) \
  X(i64, Pun_88_Cnt) \
  X(i64, Pun_89_Cnt) \
  X(i64, Pun_90_Cnt) \
  X(i64, All_Per_Atk) \
  X(i64, All_Per_HP) \
  X(i64, All_Dia_Atk) \
  X(i64, All_Dia_HP) \
  X(i64, All_Per_Atk_Cnt) \
  X(i64, All_Per_HP_Cnt) \
  X(i64, All_Dia_Atk_Cnt) \
  X(i64, All_Dia_HP_Cnt)
// clang-format on

struct QuestEntry4 {
  TUGRA_QUEST_ENTRY4_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const QuestEntry4&) const = default;
};

// Mission counters, list 5: weapons 91-100.
// clang-format off
#define TUGRA_QUEST_ENTRY5_FIELDS(X) \
  X(i64, Pun_91) \
  X(i64, Pun_92) \
  X(i64, Pun_93) \
  X(i64, Pun_94) \
  X(i64, Pun_95) \
  X(i64, Pun_96) \
  X(i64, Pun_97) \
  X(i64, Pun_98) \
  X(i64, Pun_99) \
  X(i64, Pun_100) \
  X(i64, Pun_91_Cnt) \
  X(i64, Pun_92_Cnt) \
  X(i64, Pun_93_Cnt) \
  X(i64, Pun_94_Cnt) \
  X(i64, Pun_95_Cnt) \
  X(i64, Pun_96_Cnt) \
  X(i64, Pun_97_Cnt) \
  X(i64, Pun_98_Cnt) \
  X(i64, Pun_99_Cnt) \
  X(i64, Pun_100_Cnt)
// clang-format on

struct QuestEntry5 {
  TUGRA_QUEST_ENTRY5_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const QuestEntry5&) const = default;
};

// Mission counters, list 6: PVP duels.
// clang-format off
#define TUGRA_QUEST_ENTRY6_FIELDS(X) \
  X(i64, All_PVPGame) \
  X(i64, All_PVPGame_Cnt)
// clang-format on

struct QuestEntry6 {
  TUGRA_QUEST_ENTRY6_FIELDS(TUGRA_RECORD_MEMBER)

  bool operator==(const QuestEntry6&) const = default;
};

// One row of a comma-separated resource table: column name -> cell, where a cell that reads
// as a 32-bit integer is kept as one, else a 32-bit float, else the text.
using CsvValue = std::variant<std::int32_t, float, std::string>;
using CsvRow = std::map<std::string, CsvValue>;

}  // namespace core
