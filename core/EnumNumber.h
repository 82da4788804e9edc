#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// The units of the shortened display texts (1.234A, 12.340B, ...). A member's value is the
// digit count of the smallest whole number shown with that unit: num_A = 4 for thousands,
// and each further unit is a factor of 1000. A unit text m + letters stands for
// m x 10^(value - 1).
enum class EnumNumber : std::int32_t {
  num_A = 4,
  num_B = 7,
  num_C = 10,
  num_D = 13,
  num_E = 16,
  num_F = 19,
  num_G = 22,
  num_H = 25,
  num_I = 28,
  num_J = 31,
  num_K = 34,
  num_L = 37,
  num_M = 40,
  num_N = 43,
  num_O = 46,
  num_P = 49,
  num_Q = 52,
  num_R = 55,
  num_S = 58,
  num_T = 61,
  num_U = 64,
  num_V = 67,
  num_W = 70,
  num_X = 73,
  num_Y = 76,
  num_Z = 79,
  num_AA = 82,
  num_AB = 85,
  num_AC = 88,
  num_AD = 91,
  num_AE = 94,
  num_AF = 97,
  num_AG = 100,
  num_AH = 103,
  num_AI = 106,
  num_AJ = 109,
  num_AK = 112,
  num_AL = 115,
  num_AM = 118,
  num_AN = 121,
  num_AO = 124,
  num_AP = 127,
  num_AQ = 130,
  num_AR = 133,
  num_AS = 136,
  num_AT = 139,
  num_AU = 142,
  num_AV = 145,
  num_AW = 148,
  num_AX = 151,
  num_AY = 154,
  num_AZ = 157,
  num_BA = 160,
  num_BB = 163,
  num_BC = 166,
  num_BD = 169,
  num_BE = 172,
  num_BF = 175,
  num_BG = 178,
  num_BH = 181,
  num_BI = 184,
  num_BJ = 187,
  num_BK = 190,
  num_BL = 193,
  num_BM = 196,
  num_BN = 199,
  num_BO = 202,
  num_BP = 205,
  num_BQ = 208,
  num_BR = 211,
  num_BS = 214,
  num_BT = 217,
  num_BU = 220,
  num_BV = 223,
  num_BW = 226,
  num_BX = 229,
  num_BY = 232,
  num_BZ = 235,
  num_CA = 238,
  num_CB = 241,
  num_CC = 244,
  num_CD = 247,
  num_CE = 250,
  num_CF = 253,
  num_CG = 256,
  num_CH = 259,
  num_CI = 262,
  num_CJ = 265,
  num_CK = 268,
  num_CL = 271,
  num_CM = 274,
  num_CN = 277,
  num_CO = 280,
  num_CP = 283,
  num_CQ = 286,
  num_CR = 289,
  num_CS = 292,
  num_CT = 295,
  num_CU = 298,
  num_CV = 301,
  num_CW = 304,
  num_CX = 307,
  num_CY = 310,
  num_CZ = 313,
};

inline constexpr int kEnumNumberCount = 104;
inline constexpr std::int32_t kFirstUnitValue = 4;  // num_A
inline constexpr std::int32_t kUnitValueStep = 3;

// The member's unit letters, its name without "num_" ("A", "CX").
std::string_view UnitLetters(EnumNumber unit);

// The member shown with these letters; nothing for any other text (letters are upper case).
std::optional<EnumNumber> EnumNumberFromLetters(std::string_view letters);

// The member with this value (4, 7, ... 313); nothing for any other value.
std::optional<EnumNumber> EnumNumberFromValue(std::int32_t value);

// Members counted from 0 in their order A ... Z, AA ... CZ.
constexpr EnumNumber EnumNumberAt(int index) {
  return static_cast<EnumNumber>(kFirstUnitValue + kUnitValueStep * index);
}
constexpr int EnumNumberIndex(EnumNumber unit) {
  return (static_cast<std::int32_t>(unit) - kFirstUnitValue) / kUnitValueStep;
}

}  // namespace core
