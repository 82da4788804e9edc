#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The small records that the save store keeps as lists (the 100 weapons, the six mission
// lists, the 7 uniforms). Plain values: the field order is the order in which they are
// serialised, so it must not change.
namespace core {

// One weapon, index = weapon number 0-99.
struct WeaponEntry {
  std::int32_t weaponLevel = 0;  // 100 is the maximum
  std::string weaponCost;        // gupbap price of the next level, an amount text
  float weaponEffect = 0.0f;     // toughness percent added while the weapon is selected
  bool isUnlock = false;

  bool operator==(const WeaponEntry&) const = default;
};

// One uniform. Record 0 carries the attack skill, record 1 the HP skill, record 3 the
// recovery skill.
struct UniformEntry {
  std::int32_t Uniform_LV = 0;
  double Uniform_Price = 0.0;
  std::int32_t Skill_LV = 0;
  double Skill_Price = 0.0;

  bool operator==(const UniformEntry&) const = default;
};

// Each mission list holds exactly one record. Pun_NN counts uses of weapon NN and Pun_NN_Cnt
// is its special-mission step; All_X is an all-time counter and All_X_Cnt its reward step;
// daily_X is reset every day. A new record is all zeros.

// Mission counters, list 1: daily counters, all-time counters and their reward steps, uses of
// weapons 1-50 and their special-mission steps.
struct QuestEntry {
  std::int32_t daily_Abs = 0;
  std::int32_t daily_Atk = 0;
  std::int32_t daily_HP = 0;
  std::int32_t daily_Punch = 0;
  std::int32_t daily_MiniCombo = 0;
  std::int32_t daily_ArtiGatcha = 0;
  std::int32_t daily_LMITABS = 0;
  std::int64_t All_Mattzip = 0;
  std::int64_t All_Atk = 0;
  std::int64_t All_HP = 0;
  std::int64_t All_Punch = 0;
  std::int64_t All_MiniGame = 0;
  std::int64_t All_Gatcha = 0;
  std::int64_t All_Abs = 0;
  std::int64_t All_Mattzip_Cnt = 0;
  std::int64_t All_Atk_Cnt = 0;
  std::int64_t All_HP_Cnt = 0;
  std::int64_t All_Punch_Cnt = 0;
  std::int64_t All_MiniGame_Cnt = 0;
  std::int64_t All_Gatcha_Cnt = 0;
  std::int64_t All_Abs_Cnt = 0;
  std::int64_t Pun_01 = 0;
  std::int64_t Pun_02 = 0;
  std::int64_t Pun_03 = 0;
  std::int64_t Pun_04 = 0;
  std::int64_t Pun_05 = 0;
  std::int64_t Pun_06 = 0;
  std::int64_t Pun_07 = 0;
  std::int64_t Pun_08 = 0;
  std::int64_t Pun_09 = 0;
  std::int64_t Pun_10 = 0;
  std::int64_t Pun_11 = 0;
  std::int64_t Pun_12 = 0;
  std::int64_t Pun_13 = 0;
  std::int64_t Pun_14 = 0;
  std::int64_t Pun_15 = 0;
  std::int64_t Pun_16 = 0;
  std::int64_t Pun_17 = 0;
  std::int64_t Pun_18 = 0;
  std::int64_t Pun_19 = 0;
  std::int64_t Pun_20 = 0;
  std::int64_t Pun_21 = 0;
  std::int64_t Pun_22 = 0;
  std::int64_t Pun_23 = 0;
  std::int64_t Pun_24 = 0;
  std::int64_t Pun_25 = 0;
  std::int64_t Pun_26 = 0;
  std::int64_t Pun_27 = 0;
  std::int64_t Pun_28 = 0;
  std::int64_t Pun_29 = 0;
  std::int64_t Pun_30 = 0;
  std::int64_t Pun_31 = 0;
  std::int64_t Pun_32 = 0;
  std::int64_t Pun_33 = 0;
  std::int64_t Pun_34 = 0;
  std::int64_t Pun_35 = 0;
  std::int64_t Pun_36 = 0;
  std::int64_t Pun_37 = 0;
  std::int64_t Pun_38 = 0;
  std::int64_t Pun_39 = 0;
  std::int64_t Pun_40 = 0;
  std::int64_t Pun_41 = 0;
  std::int64_t Pun_42 = 0;
  std::int64_t Pun_43 = 0;
  std::int64_t Pun_44 = 0;
  std::int64_t Pun_45 = 0;
  std::int64_t Pun_46 = 0;
  std::int64_t Pun_47 = 0;
  std::int64_t Pun_48 = 0;
  std::int64_t Pun_49 = 0;
  std::int64_t Pun_50 = 0;
  std::int64_t Pun_01_Cnt = 0;
  std::int64_t Pun_02_Cnt = 0;
  std::int64_t Pun_03_Cnt = 0;
  std::int64_t Pun_04_Cnt = 0;
  std::int64_t Pun_05_Cnt = 0;
  std::int64_t Pun_06_Cnt = 0;
  std::int64_t Pun_07_Cnt = 0;
  std::int64_t Pun_08_Cnt = 0;
  std::int64_t Pun_09_Cnt = 0;
  std::int64_t Pun_10_Cnt = 0;
  std::int64_t Pun_11_Cnt = 0;
  std::int64_t Pun_12_Cnt = 0;
  std::int64_t Pun_13_Cnt = 0;
  std::int64_t Pun_14_Cnt = 0;
  std::int64_t Pun_15_Cnt = 0;
  std::int64_t Pun_16_Cnt = 0;
  std::int64_t Pun_17_Cnt = 0;
  std::int64_t Pun_18_Cnt = 0;
  std::int64_t Pun_19_Cnt = 0;
  std::int64_t Pun_20_Cnt = 0;
  std::int64_t Pun_21_Cnt = 0;
  std::int64_t Pun_22_Cnt = 0;
  std::int64_t Pun_23_Cnt = 0;
  std::int64_t Pun_24_Cnt = 0;
  std::int64_t Pun_25_Cnt = 0;
  std::int64_t Pun_26_Cnt = 0;
  std::int64_t Pun_27_Cnt = 0;
  std::int64_t Pun_28_Cnt = 0;
  std::int64_t Pun_29_Cnt = 0;
  std::int64_t Pun_30_Cnt = 0;
  std::int64_t Pun_31_Cnt = 0;
  std::int64_t Pun_32_Cnt = 0;
  std::int64_t Pun_33_Cnt = 0;
  std::int64_t Pun_34_Cnt = 0;
  std::int64_t Pun_35_Cnt = 0;
  std::int64_t Pun_36_Cnt = 0;
  std::int64_t Pun_37_Cnt = 0;
  std::int64_t Pun_38_Cnt = 0;
  std::int64_t Pun_39_Cnt = 0;
  std::int64_t Pun_40_Cnt = 0;
  std::int64_t Pun_41_Cnt = 0;
  std::int64_t Pun_42_Cnt = 0;
  std::int64_t Pun_43_Cnt = 0;
  std::int64_t Pun_44_Cnt = 0;
  std::int64_t Pun_45_Cnt = 0;
  std::int64_t Pun_46_Cnt = 0;
  std::int64_t Pun_47_Cnt = 0;
  std::int64_t Pun_48_Cnt = 0;
  std::int64_t Pun_49_Cnt = 0;
  std::int64_t Pun_50_Cnt = 0;

  bool operator==(const QuestEntry&) const = default;
};

// Mission counters, list 2: weapons 51-70 and the Infinite Tower.
struct QuestEntry2 {
  std::int64_t Pun_51 = 0;
  std::int64_t Pun_52 = 0;
  std::int64_t Pun_53 = 0;
  std::int64_t Pun_54 = 0;
  std::int64_t Pun_55 = 0;
  std::int64_t Pun_56 = 0;
  std::int64_t Pun_57 = 0;
  std::int64_t Pun_58 = 0;
  std::int64_t Pun_59 = 0;
  std::int64_t Pun_60 = 0;
  std::int64_t Pun_61 = 0;
  std::int64_t Pun_62 = 0;
  std::int64_t Pun_63 = 0;
  std::int64_t Pun_64 = 0;
  std::int64_t Pun_65 = 0;
  std::int64_t Pun_66 = 0;
  std::int64_t Pun_67 = 0;
  std::int64_t Pun_68 = 0;
  std::int64_t Pun_69 = 0;
  std::int64_t Pun_70 = 0;
  std::int64_t Pun_51_Cnt = 0;
  std::int64_t Pun_52_Cnt = 0;
  std::int64_t Pun_53_Cnt = 0;
  std::int64_t Pun_54_Cnt = 0;
  std::int64_t Pun_55_Cnt = 0;
  std::int64_t Pun_56_Cnt = 0;
  std::int64_t Pun_57_Cnt = 0;
  std::int64_t Pun_58_Cnt = 0;
  std::int64_t Pun_59_Cnt = 0;
  std::int64_t Pun_60_Cnt = 0;
  std::int64_t Pun_61_Cnt = 0;
  std::int64_t Pun_62_Cnt = 0;
  std::int64_t Pun_63_Cnt = 0;
  std::int64_t Pun_64_Cnt = 0;
  std::int64_t Pun_65_Cnt = 0;
  std::int64_t Pun_66_Cnt = 0;
  std::int64_t Pun_67_Cnt = 0;
  std::int64_t Pun_68_Cnt = 0;
  std::int64_t Pun_69_Cnt = 0;
  std::int64_t Pun_70_Cnt = 0;
  std::int64_t All_Mugan = 0;
  std::int64_t All_Mugan_Cnt = 0;

  bool operator==(const QuestEntry2&) const = default;
};

// Mission counters, list 3: weapons 71-80 and the mini game.
struct QuestEntry3 {
  std::int64_t Pun_71 = 0;
  std::int64_t Pun_72 = 0;
  std::int64_t Pun_73 = 0;
  std::int64_t Pun_74 = 0;
  std::int64_t Pun_75 = 0;
  std::int64_t Pun_76 = 0;
  std::int64_t Pun_77 = 0;
  std::int64_t Pun_78 = 0;
  std::int64_t Pun_79 = 0;
  std::int64_t Pun_80 = 0;
  std::int64_t Pun_71_Cnt = 0;
  std::int64_t Pun_72_Cnt = 0;
  std::int64_t Pun_73_Cnt = 0;
  std::int64_t Pun_74_Cnt = 0;
  std::int64_t Pun_75_Cnt = 0;
  std::int64_t Pun_76_Cnt = 0;
  std::int64_t Pun_77_Cnt = 0;
  std::int64_t Pun_78_Cnt = 0;
  std::int64_t Pun_79_Cnt = 0;
  std::int64_t Pun_80_Cnt = 0;
  std::int64_t daily_MiniGameCombo = 0;
  std::int64_t All_MiniGame = 0;
  std::int64_t All_MiniGame_Cnt = 0;

  bool operator==(const QuestEntry3&) const = default;
};

// Mission counters, list 4: weapons 81-90 and the percent upgrades.
struct QuestEntry4 {
  std::int64_t Pun_81 = 0;
  std::int64_t Pun_82 = 0;
  std::int64_t Pun_83 = 0;
  std::int64_t Pun_84 = 0;
  std::int64_t Pun_85 = 0;
  std::int64_t Pun_86 = 0;
  std::int64_t Pun_87 = 0;
  std::int64_t Pun_88 = 0;
  std::int64_t Pun_89 = 0;
  std::int64_t Pun_90 = 0;
  std::int64_t Pun_81_Cnt = 0;
  std::int64_t Pun_82_Cnt = 0;
  std::int64_t Pun_83_Cnt = 0;
  std::int64_t Pun_84_Cnt = 0;
  std::int64_t Pun_85_Cnt = 0;
  std::int64_t Pun_86_Cnt = 0;
  std::int64_t Pun_87_Cnt = 0;
  std::int64_t Pun_88_Cnt = 0;
  std::int64_t Pun_89_Cnt = 0;
  std::int64_t Pun_90_Cnt = 0;
  std::int64_t All_Per_Atk = 0;
  std::int64_t All_Per_HP = 0;
  std::int64_t All_Dia_Atk = 0;
  std::int64_t All_Dia_HP = 0;
  std::int64_t All_Per_Atk_Cnt = 0;
  std::int64_t All_Per_HP_Cnt = 0;
  std::int64_t All_Dia_Atk_Cnt = 0;
  std::int64_t All_Dia_HP_Cnt = 0;

  bool operator==(const QuestEntry4&) const = default;
};

// Mission counters, list 5: weapons 91-100.
struct QuestEntry5 {
  std::int64_t Pun_91 = 0;
  std::int64_t Pun_92 = 0;
  std::int64_t Pun_93 = 0;
  std::int64_t Pun_94 = 0;
  std::int64_t Pun_95 = 0;
  std::int64_t Pun_96 = 0;
  std::int64_t Pun_97 = 0;
  std::int64_t Pun_98 = 0;
  std::int64_t Pun_99 = 0;
  std::int64_t Pun_100 = 0;
  std::int64_t Pun_91_Cnt = 0;
  std::int64_t Pun_92_Cnt = 0;
  std::int64_t Pun_93_Cnt = 0;
  std::int64_t Pun_94_Cnt = 0;
  std::int64_t Pun_95_Cnt = 0;
  std::int64_t Pun_96_Cnt = 0;
  std::int64_t Pun_97_Cnt = 0;
  std::int64_t Pun_98_Cnt = 0;
  std::int64_t Pun_99_Cnt = 0;
  std::int64_t Pun_100_Cnt = 0;

  bool operator==(const QuestEntry5&) const = default;
};

// Mission counters, list 6: PVP duels.
struct QuestEntry6 {
  std::int64_t All_PVPGame = 0;
  std::int64_t All_PVPGame_Cnt = 0;

  bool operator==(const QuestEntry6&) const = default;
};

// One row of a comma-separated resource table: column name -> cell, where a cell that reads
// as a 32-bit integer is kept as one, else a 32-bit float, else the text.
using CsvValue = std::variant<std::int32_t, float, std::string>;
using CsvRow = std::map<std::string, CsvValue>;

}  // namespace core
