#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Expected.h"
#include "core/RecordLists.h"

namespace platform {
class KeyValueStore;
}

namespace core {

// The whole progress in one record, for the cloud copy: one member per important key of the
// save store. The members are numbered, not named after their keys (001 ... 038, 101 ... 126,
// 128 ... 176; there is no 127), and serialised in this order, so the order must not change.
// kSnapshotFields below says which key each one carries.
struct GPGSsavedPrefList {
  std::int32_t cloudTmpForGPGS_001 = 0;
  std::int32_t cloudTmpForGPGS_002 = 0;
  std::int32_t cloudTmpForGPGS_003 = 0;
  std::int32_t cloudTmpForGPGS_004 = 0;
  std::int32_t cloudTmpForGPGS_005 = 0;
  std::int32_t cloudTmpForGPGS_006 = 0;
  std::int32_t cloudTmpForGPGS_007 = 0;
  std::int32_t cloudTmpForGPGS_008 = 0;
  std::int32_t cloudTmpForGPGS_009 = 0;
  std::int32_t cloudTmpForGPGS_010 = 0;
  std::int32_t cloudTmpForGPGS_011 = 0;
  std::int32_t cloudTmpForGPGS_012 = 0;
  std::int32_t cloudTmpForGPGS_013 = 0;
  std::int32_t cloudTmpForGPGS_014 = 0;
  std::int32_t cloudTmpForGPGS_015 = 0;
  std::int32_t cloudTmpForGPGS_016 = 0;
  std::int32_t cloudTmpForGPGS_017 = 0;
  std::int32_t cloudTmpForGPGS_018 = 0;
  std::int32_t cloudTmpForGPGS_019 = 0;
  std::string cloudTmpForGPGS_020;
  std::string cloudTmpForGPGS_021;
  std::string cloudTmpForGPGS_022;
  std::string cloudTmpForGPGS_023;
  std::string cloudTmpForGPGS_024;
  std::string cloudTmpForGPGS_025;
  std::string cloudTmpForGPGS_026;
  std::string cloudTmpForGPGS_027;
  std::string cloudTmpForGPGS_028;
  std::string cloudTmpForGPGS_029;
  std::string cloudTmpForGPGS_030;
  float cloudTmpForGPGS_031 = 0.0f;
  float cloudTmpForGPGS_032 = 0.0f;
  float cloudTmpForGPGS_033 = 0.0f;
  float cloudTmpForGPGS_034 = 0.0f;
  float cloudTmpForGPGS_035 = 0.0f;
  float cloudTmpForGPGS_036 = 0.0f;
  std::int32_t cloudTmpForGPGS_037 = 0;
  float cloudTmpForGPGS_038 = 0.0f;
  std::int32_t cloudTmpForGPGS_101 = 0;
  std::int32_t cloudTmpForGPGS_102 = 0;
  std::int32_t cloudTmpForGPGS_103 = 0;
  std::int32_t cloudTmpForGPGS_104 = 0;
  std::int32_t cloudTmpForGPGS_105 = 0;
  std::int32_t cloudTmpForGPGS_106 = 0;
  std::string cloudTmpForGPGS_107;
  float cloudTmpForGPGS_108 = 0.0f;
  std::int32_t cloudTmpForGPGS_109 = 0;
  std::int32_t cloudTmpForGPGS_110 = 0;
  std::string cloudTmpForGPGS_111;
  std::int32_t cloudTmpForGPGS_112 = 0;
  std::int32_t cloudTmpForGPGS_113 = 0;
  std::int32_t cloudTmpForGPGS_114 = 0;
  std::int32_t cloudTmpForGPGS_115 = 0;
  std::string cloudTmpForGPGS_116;
  std::string cloudTmpForGPGS_117;
  std::string cloudTmpForGPGS_118;
  std::int32_t cloudTmpForGPGS_119 = 0;
  std::int32_t cloudTmpForGPGS_120 = 0;
  float cloudTmpForGPGS_121 = 0.0f;
  float cloudTmpForGPGS_122 = 0.0f;
  float cloudTmpForGPGS_123 = 0.0f;
  float cloudTmpForGPGS_124 = 0.0f;
  std::int32_t cloudTmpForGPGS_125 = 0;
  std::string cloudTmpForGPGS_126;
  std::string cloudTmpForGPGS_128;
  std::string cloudTmpForGPGS_129;
  float cloudTmpForGPGS_130 = 0.0f;
  std::int32_t cloudTmpForGPGS_131 = 0;
  std::int32_t cloudTmpForGPGS_132 = 0;
  std::int32_t cloudTmpForGPGS_133 = 0;
  std::int32_t cloudTmpForGPGS_134 = 0;
  std::string cloudTmpForGPGS_135;
  std::string cloudTmpForGPGS_136;
  std::int32_t cloudTmpForGPGS_137 = 0;
  std::int32_t cloudTmpForGPGS_138 = 0;
  std::string cloudTmpForGPGS_139;
  float cloudTmpForGPGS_140 = 0.0f;
  std::int32_t cloudTmpForGPGS_141 = 0;
  std::int32_t cloudTmpForGPGS_142 = 0;
  std::int32_t cloudTmpForGPGS_143 = 0;
  std::int32_t cloudTmpForGPGS_144 = 0;
  std::int32_t cloudTmpForGPGS_145 = 0;
  std::int32_t cloudTmpForGPGS_146 = 0;
  std::int32_t cloudTmpForGPGS_147 = 0;
  std::int32_t cloudTmpForGPGS_148 = 0;
  std::int32_t cloudTmpForGPGS_149 = 0;
  std::int32_t cloudTmpForGPGS_150 = 0;
  std::int32_t cloudTmpForGPGS_151 = 0;
  std::int32_t cloudTmpForGPGS_152 = 0;
  std::int32_t cloudTmpForGPGS_153 = 0;
  std::string cloudTmpForGPGS_154;
  std::string cloudTmpForGPGS_155;
  std::string cloudTmpForGPGS_156;
  std::string cloudTmpForGPGS_157;
  std::string cloudTmpForGPGS_158;
  std::string cloudTmpForGPGS_159;
  std::int32_t cloudTmpForGPGS_160 = 0;
  std::string cloudTmpForGPGS_161;
  std::string cloudTmpForGPGS_162;
  std::int32_t cloudTmpForGPGS_163 = 0;
  std::int32_t cloudTmpForGPGS_164 = 0;
  std::int32_t cloudTmpForGPGS_165 = 0;
  std::int32_t cloudTmpForGPGS_166 = 0;
  std::int32_t cloudTmpForGPGS_167 = 0;
  std::int32_t cloudTmpForGPGS_168 = 0;
  std::int32_t cloudTmpForGPGS_169 = 0;
  std::int32_t cloudTmpForGPGS_170 = 0;
  std::int32_t cloudTmpForGPGS_171 = 0;
  std::int32_t cloudTmpForGPGS_172 = 0;
  std::int32_t cloudTmpForGPGS_173 = 0;
  std::int32_t cloudTmpForGPGS_174 = 0;
  std::int32_t cloudTmpForGPGS_175 = 0;
  std::int32_t cloudTmpForGPGS_176 = 0;

  bool operator==(const GPGSsavedPrefList&) const = default;
};

// A member of the record, by its type: Int32, Single or String in the stream, and the same
// store type for its key (a 0/1 flag is an int like any other).
using SnapshotMember = std::variant<std::int32_t GPGSsavedPrefList::*, float GPGSsavedPrefList::*,
                                    std::string GPGSsavedPrefList::*>;
// A value of the member's type (the same alternative as its SnapshotMember).
using SnapshotValue = std::variant<std::int32_t, float, std::string_view>;

struct SnapshotField {
  std::string_view name;  // the member's name in the stream
  std::string_view key;   // the key of the save store it carries
  SnapshotMember member;
  // What the snapshot takes when the key was never written. For four keys it is not the
  // game's own default ("isFristGameStart" 1, "GroggyTouch" 0, "Cilcked_Cnt_MattZip" 5,
  // "Chara_Lv" 0): a restore writes these values, so a player who never finished the
  // tutorial on the old phone does not see it again on the new one.
  SnapshotValue absent;
};

// Every member of GPGSsavedPrefList in declared order, with its key and its absent value:
// the one table that the save, the restore and the save tool work from.
inline constexpr std::array<SnapshotField, 113> kSnapshotFields{{
    {"cloudTmpForGPGS_001", "isFristGameStart", &GPGSsavedPrefList::cloudTmpForGPGS_001,
     std::int32_t{1}},
    {"cloudTmpForGPGS_002", "DailyCount", &GPGSsavedPrefList::cloudTmpForGPGS_002, std::int32_t{0}},
    {"cloudTmpForGPGS_003", "PunchIndex", &GPGSsavedPrefList::cloudTmpForGPGS_003, std::int32_t{0}},
    {"cloudTmpForGPGS_004", "DefendTrigger", &GPGSsavedPrefList::cloudTmpForGPGS_004,
     std::int32_t{0}},
    {"cloudTmpForGPGS_005", "key", &GPGSsavedPrefList::cloudTmpForGPGS_005, std::int32_t{20}},
    {"cloudTmpForGPGS_006", "VIP", &GPGSsavedPrefList::cloudTmpForGPGS_006, std::int32_t{0}},
    {"cloudTmpForGPGS_007", "isGoldTriple", &GPGSsavedPrefList::cloudTmpForGPGS_007,
     std::int32_t{0}},
    {"cloudTmpForGPGS_008", "Mat_100", &GPGSsavedPrefList::cloudTmpForGPGS_008, std::int32_t{0}},
    {"cloudTmpForGPGS_009", "Mat_Skill_300", &GPGSsavedPrefList::cloudTmpForGPGS_009,
     std::int32_t{0}},
    {"cloudTmpForGPGS_010", "ATK_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_010, std::int32_t{0}},
    {"cloudTmpForGPGS_011", "Mat_HP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_011, std::int32_t{0}},
    {"cloudTmpForGPGS_012", "Recov_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_012, std::int32_t{0}},
    {"cloudTmpForGPGS_013", "Mattzip_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_013, std::int32_t{0}},
    {"cloudTmpForGPGS_014", "Arti_PunchTouch", &GPGSsavedPrefList::cloudTmpForGPGS_014,
     std::int32_t{0}},
    {"cloudTmpForGPGS_015", "Arti_Mattzip", &GPGSsavedPrefList::cloudTmpForGPGS_015,
     std::int32_t{0}},
    {"cloudTmpForGPGS_016", "Arti_HP", &GPGSsavedPrefList::cloudTmpForGPGS_016, std::int32_t{0}},
    {"cloudTmpForGPGS_017", "Arti_GroggyTouch", &GPGSsavedPrefList::cloudTmpForGPGS_017,
     std::int32_t{0}},
    {"cloudTmpForGPGS_018", "Arti_GAL", &GPGSsavedPrefList::cloudTmpForGPGS_018, std::int32_t{0}},
    {"cloudTmpForGPGS_019", "isBoosterMattzip", &GPGSsavedPrefList::cloudTmpForGPGS_019,
     std::int32_t{0}},
    {"cloudTmpForGPGS_020", "RawAttackDamage", &GPGSsavedPrefList::cloudTmpForGPGS_020,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_021", "gold", &GPGSsavedPrefList::cloudTmpForGPGS_021, std::string_view{"0"}},
    {"cloudTmpForGPGS_022", "diamond", &GPGSsavedPrefList::cloudTmpForGPGS_022,
     std::string_view{"0"}},
    {"cloudTmpForGPGS_023", "gupbap", &GPGSsavedPrefList::cloudTmpForGPGS_023,
     std::string_view{"0"}},
    {"cloudTmpForGPGS_024", "Mat_MaxHP", &GPGSsavedPrefList::cloudTmpForGPGS_024,
     std::string_view{"100"}},
    {"cloudTmpForGPGS_025", "Stat_MaxHP", &GPGSsavedPrefList::cloudTmpForGPGS_025,
     std::string_view{"0"}},
    {"cloudTmpForGPGS_026", "Arti_MaxHP", &GPGSsavedPrefList::cloudTmpForGPGS_026,
     std::string_view{"0"}},
    {"cloudTmpForGPGS_027", "Mat_currentHP", &GPGSsavedPrefList::cloudTmpForGPGS_027,
     std::string_view{"100"}},
    {"cloudTmpForGPGS_028", "Mat_Recov", &GPGSsavedPrefList::cloudTmpForGPGS_028,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_029", "weaponInfo", &GPGSsavedPrefList::cloudTmpForGPGS_029,
     std::string_view{""}},
    {"cloudTmpForGPGS_030", "questInfo", &GPGSsavedPrefList::cloudTmpForGPGS_030,
     std::string_view{""}},
    {"cloudTmpForGPGS_031", "Mat_Mattzip_Hit", &GPGSsavedPrefList::cloudTmpForGPGS_031, 0.0f},
    {"cloudTmpForGPGS_032", "MattzipStat", &GPGSsavedPrefList::cloudTmpForGPGS_032, 0.0f},
    {"cloudTmpForGPGS_033", "MattzipArtif", &GPGSsavedPrefList::cloudTmpForGPGS_033, 0.0f},
    {"cloudTmpForGPGS_034", "AttackPerPunch", &GPGSsavedPrefList::cloudTmpForGPGS_034, 0.0f},
    {"cloudTmpForGPGS_035", "GroggyTouch", &GPGSsavedPrefList::cloudTmpForGPGS_035, 0.0f},
    {"cloudTmpForGPGS_036", "LuckyProb", &GPGSsavedPrefList::cloudTmpForGPGS_036, 1.0f},
    {"cloudTmpForGPGS_037", "MaxGet_GookBap", &GPGSsavedPrefList::cloudTmpForGPGS_037,
     std::int32_t{0}},
    {"cloudTmpForGPGS_038", "Cilcked_Cnt_MattZip", &GPGSsavedPrefList::cloudTmpForGPGS_038, 5.0f},
    {"cloudTmpForGPGS_101", "Arti_DefenceTime", &GPGSsavedPrefList::cloudTmpForGPGS_101,
     std::int32_t{0}},
    {"cloudTmpForGPGS_102", "Arti_GoldBox", &GPGSsavedPrefList::cloudTmpForGPGS_102,
     std::int32_t{0}},
    {"cloudTmpForGPGS_103", "Arti_OffGold", &GPGSsavedPrefList::cloudTmpForGPGS_103,
     std::int32_t{0}},
    {"cloudTmpForGPGS_104", "MaxGet_MuganTop", &GPGSsavedPrefList::cloudTmpForGPGS_104,
     std::int32_t{1}},
    {"cloudTmpForGPGS_105", "is0508shock", &GPGSsavedPrefList::cloudTmpForGPGS_105,
     std::int32_t{0}},
    {"cloudTmpForGPGS_106", "is0515shock", &GPGSsavedPrefList::cloudTmpForGPGS_106,
     std::int32_t{0}},
    {"cloudTmpForGPGS_107", "questInfo2", &GPGSsavedPrefList::cloudTmpForGPGS_107,
     std::string_view{""}},
    {"cloudTmpForGPGS_108", "dDiamond", &GPGSsavedPrefList::cloudTmpForGPGS_108, 0.0f},
    {"cloudTmpForGPGS_109", "isAllmute", &GPGSsavedPrefList::cloudTmpForGPGS_109, std::int32_t{0}},
    {"cloudTmpForGPGS_110", "is0517shock", &GPGSsavedPrefList::cloudTmpForGPGS_110,
     std::int32_t{0}},
    {"cloudTmpForGPGS_111", "AllMoneyData", &GPGSsavedPrefList::cloudTmpForGPGS_111,
     std::string_view{""}},
    {"cloudTmpForGPGS_112", "is1Recov", &GPGSsavedPrefList::cloudTmpForGPGS_112, std::int32_t{0}},
    {"cloudTmpForGPGS_113", "is2Stamina", &GPGSsavedPrefList::cloudTmpForGPGS_113, std::int32_t{0}},
    {"cloudTmpForGPGS_114", "is3ATK", &GPGSsavedPrefList::cloudTmpForGPGS_114, std::int32_t{0}},
    {"cloudTmpForGPGS_115", "is4Mattzip", &GPGSsavedPrefList::cloudTmpForGPGS_115, std::int32_t{0}},
    {"cloudTmpForGPGS_116", "questInfo3", &GPGSsavedPrefList::cloudTmpForGPGS_116,
     std::string_view{""}},
    {"cloudTmpForGPGS_117", "ATK_PER_UP", &GPGSsavedPrefList::cloudTmpForGPGS_117,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_118", "HP_PER_UP", &GPGSsavedPrefList::cloudTmpForGPGS_118,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_119", "ATK_PER_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_119,
     std::int32_t{0}},
    {"cloudTmpForGPGS_120", "HP_PER_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_120,
     std::int32_t{0}},
    {"cloudTmpForGPGS_121", "Stat_is1Recov", &GPGSsavedPrefList::cloudTmpForGPGS_121, 0.0f},
    {"cloudTmpForGPGS_122", "Stat_is2Stamina", &GPGSsavedPrefList::cloudTmpForGPGS_122, 0.0f},
    {"cloudTmpForGPGS_123", "Stat_is3ATK", &GPGSsavedPrefList::cloudTmpForGPGS_123, 0.0f},
    {"cloudTmpForGPGS_124", "Stat_is4Mattzip", &GPGSsavedPrefList::cloudTmpForGPGS_124, 0.0f},
    {"cloudTmpForGPGS_125", "MaxGet_MiniGame", &GPGSsavedPrefList::cloudTmpForGPGS_125,
     std::int32_t{0}},
    {"cloudTmpForGPGS_126", "ssalbap", &GPGSsavedPrefList::cloudTmpForGPGS_126,
     std::string_view{"0"}},
    {"cloudTmpForGPGS_128", "BG_Data", &GPGSsavedPrefList::cloudTmpForGPGS_128,
     std::string_view{"0+0+0+0+0"}},
    {"cloudTmpForGPGS_129", "questInfo4", &GPGSsavedPrefList::cloudTmpForGPGS_129,
     std::string_view{""}},
    {"cloudTmpForGPGS_130", "BG_CoinStat", &GPGSsavedPrefList::cloudTmpForGPGS_130, 1.0f},
    {"cloudTmpForGPGS_131", "DailySpinReword", &GPGSsavedPrefList::cloudTmpForGPGS_131,
     std::int32_t{0}},
    {"cloudTmpForGPGS_132", "BG_Curent", &GPGSsavedPrefList::cloudTmpForGPGS_132,
     std::int32_t{646}},
    {"cloudTmpForGPGS_133", "Dia_ATK_PER_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_133,
     std::int32_t{0}},
    {"cloudTmpForGPGS_134", "Dia_HP_PER_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_134,
     std::int32_t{0}},
    {"cloudTmpForGPGS_135", "Dia_ATK_PER_UP", &GPGSsavedPrefList::cloudTmpForGPGS_135,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_136", "Dia_HP_PER_UP", &GPGSsavedPrefList::cloudTmpForGPGS_136,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_137", "Arti_MuganTime", &GPGSsavedPrefList::cloudTmpForGPGS_137,
     std::int32_t{0}},
    {"cloudTmpForGPGS_138", "Arti_AttackPower", &GPGSsavedPrefList::cloudTmpForGPGS_138,
     std::int32_t{0}},
    {"cloudTmpForGPGS_139", "diaBuyWeaponList", &GPGSsavedPrefList::cloudTmpForGPGS_139,
     std::string_view{"646*"}},
    {"cloudTmpForGPGS_140", "Mattzip_Dia_Weap", &GPGSsavedPrefList::cloudTmpForGPGS_140, 0.0f},
    {"cloudTmpForGPGS_141", "Arti_GoldPer", &GPGSsavedPrefList::cloudTmpForGPGS_141,
     std::int32_t{0}},
    {"cloudTmpForGPGS_142", "Arti_LuckyBoxPer", &GPGSsavedPrefList::cloudTmpForGPGS_142,
     std::int32_t{0}},
    {"cloudTmpForGPGS_143", "Arti_DefencePer", &GPGSsavedPrefList::cloudTmpForGPGS_143,
     std::int32_t{0}},
    {"cloudTmpForGPGS_144", "Arti_GoldUpgrade", &GPGSsavedPrefList::cloudTmpForGPGS_144,
     std::int32_t{0}},
    {"cloudTmpForGPGS_145", "Arti_InfiReword", &GPGSsavedPrefList::cloudTmpForGPGS_145,
     std::int32_t{0}},
    {"cloudTmpForGPGS_146", "Arti_MiniReword", &GPGSsavedPrefList::cloudTmpForGPGS_146,
     std::int32_t{0}},
    {"cloudTmpForGPGS_147", "Arti_MiniGameTime", &GPGSsavedPrefList::cloudTmpForGPGS_147,
     std::int32_t{0}},
    {"cloudTmpForGPGS_148", "DailyCount_Cheak", &GPGSsavedPrefList::cloudTmpForGPGS_148,
     std::int32_t{0}},
    {"cloudTmpForGPGS_149", "NewDailyCount", &GPGSsavedPrefList::cloudTmpForGPGS_149,
     std::int32_t{0}},
    {"cloudTmpForGPGS_150", "CRC_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_150, std::int32_t{0}},
    {"cloudTmpForGPGS_151", "CRD_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_151, std::int32_t{0}},
    {"cloudTmpForGPGS_152", "Dia_CRC_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_152,
     std::int32_t{0}},
    {"cloudTmpForGPGS_153", "Dia_CRD_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_153,
     std::int32_t{0}},
    {"cloudTmpForGPGS_154", "CRC_UP", &GPGSsavedPrefList::cloudTmpForGPGS_154,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_155", "CRD_UP", &GPGSsavedPrefList::cloudTmpForGPGS_155,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_156", "Dia_CRC_UP", &GPGSsavedPrefList::cloudTmpForGPGS_156,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_157", "Dia_CRD_UP", &GPGSsavedPrefList::cloudTmpForGPGS_157,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_158", "InfiPersonalRecord", &GPGSsavedPrefList::cloudTmpForGPGS_158,
     std::string_view{"0*0*0*0*0*0*0*0*0*0*"}},
    {"cloudTmpForGPGS_159", "questInfo5", &GPGSsavedPrefList::cloudTmpForGPGS_159,
     std::string_view{"1"}},
    {"cloudTmpForGPGS_160", "MaxGet_MuganTop2", &GPGSsavedPrefList::cloudTmpForGPGS_160,
     std::int32_t{1}},
    {"cloudTmpForGPGS_161", "uniformInfo", &GPGSsavedPrefList::cloudTmpForGPGS_161,
     std::string_view{""}},
    {"cloudTmpForGPGS_162", "Uniform_Data", &GPGSsavedPrefList::cloudTmpForGPGS_162,
     std::string_view{"1+0+0+0+0+0+0"}},
    {"cloudTmpForGPGS_163", "Uniform_Curent", &GPGSsavedPrefList::cloudTmpForGPGS_163,
     std::int32_t{0}},
    {"cloudTmpForGPGS_164", "Chara_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_164, std::int32_t{0}},
    {"cloudTmpForGPGS_165", "Pet_Curent", &GPGSsavedPrefList::cloudTmpForGPGS_165, std::int32_t{0}},
    {"cloudTmpForGPGS_166", "Pet_BuyData", &GPGSsavedPrefList::cloudTmpForGPGS_166,
     std::int32_t{0}},
    {"cloudTmpForGPGS_167", "Pet_Touch_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_167,
     std::int32_t{0}},
    {"cloudTmpForGPGS_168", "Pet_Buff_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_168,
     std::int32_t{0}},
    {"cloudTmpForGPGS_169", "Pet_Matt_Up_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_169,
     std::int32_t{0}},
    {"cloudTmpForGPGS_170", "ticket", &GPGSsavedPrefList::cloudTmpForGPGS_170, std::int32_t{5}},
    {"cloudTmpForGPGS_171", "isFirstPVP", &GPGSsavedPrefList::cloudTmpForGPGS_171, std::int32_t{0}},
    {"cloudTmpForGPGS_172", "Gold_RECOV_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_172,
     std::int32_t{0}},
    {"cloudTmpForGPGS_173", "Dia_RECOV_UP_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_173,
     std::int32_t{0}},
    {"cloudTmpForGPGS_174", "is0707shock", &GPGSsavedPrefList::cloudTmpForGPGS_174,
     std::int32_t{0}},
    {"cloudTmpForGPGS_175", "Pet_BuyData_Cape", &GPGSsavedPrefList::cloudTmpForGPGS_175,
     std::int32_t{0}},
    {"cloudTmpForGPGS_176", "Pet_PVP_Matt_Lv", &GPGSsavedPrefList::cloudTmpForGPGS_176,
     std::int32_t{0}},
}};

namespace detail {
// Each absent value has its member's type, and the names follow the declared order.
consteval bool SnapshotFieldsAreConsistent() {
  for (std::size_t i = 0; i < kSnapshotFields.size(); ++i) {
    const SnapshotField& field = kSnapshotFields[i];
    if (field.member.index() != field.absent.index()) return false;
    if (field.name.substr(0, 16) != "cloudTmpForGPGS_" || field.name.size() != 19) return false;
    if (i > 0 && !(kSnapshotFields[i - 1].name < field.name)) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::SnapshotFieldsAreConsistent(),
              "a snapshot field's absent value does not fit its member, or the order is off");

// The record class as the snapshot stream names it.
inline constexpr std::string_view kSnapshotClassName = "PlayerPrefsManager+GPGSsavedPrefList";
// Where the game leaves a copy of its last snapshot text (it never reads it back).
inline constexpr std::string_view kSnapshotStoreKey = "GAME_DATA_MATT";

// The members by name, type and order, for the stream. Readers accept any library names.
template <>
const nrbf::RecordMap<GPGSsavedPrefList>& RecordMapOf<GPGSsavedPrefList>();

// The same for tools that handle every record class alike (kind "GPGSsavedPrefList", its
// text kept under "GAME_DATA_MATT").
const RecordKind& SnapshotRecordKind();

// The record that the store holds now: each key read with its store type, a key that is
// absent (or holds another type) giving the field's absent value.
GPGSsavedPrefList SnapshotOfStore(const platform::KeyValueStore& store);

// The snapshot text of a list of records: Base64 of the list's stream, zero-filled as the
// record-list texts are.
base::Expected<std::string> EncodeSnapshot(const std::vector<GPGSsavedPrefList>& records);

// Reads a snapshot text back. Bad Base64, a truncated or foreign stream, a record of the
// wrong shape or a list without any record is an error that says which.
base::Expected<std::vector<GPGSsavedPrefList>> DecodeSnapshot(std::string_view text);

// Whether every record-list text the record carries (weapons, missions 1-5, uniforms) reads
// as its list. A list text holding its absent value means the saving phone had no such list.
base::Status CheckSnapshotLists(const GPGSsavedPrefList& record);

// Restores record 0 of a snapshot text into a store, for tools that work on a save without
// a running game: the whole text and every list text in it are checked first, and only then
// is every key written and "isDataLoaded" set. Nothing is written when anything is wrong.
// The store is not flushed.
base::Status ApplySnapshotToStore(platform::KeyValueStore& store, std::string_view text);

}  // namespace core
