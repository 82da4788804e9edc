#pragma once

#include <cstdint>

namespace core::combat {

// The body's and the attack's numbers, as arithmetic on values already read from the save.
// The order of the operations is the game's own: the float formulas round after every step,
// as they always did, so a result is the same to the last bit on every machine.

// Effective maximum HP: the stored base raised by the HP percents (double arithmetic).
struct MaxHpParts {
  double base = 100.0;
  double diaHpPercent = 0.0;  // "Dia_HP_PER_UP"
  double hpPercent = 0.0;     // "HP_PER_UP"
  double staminaFlag = 0.0;   // "Stat_is2Stamina"
  double hpSkillLevel = 0.0;  // uniform record 1
  double charaPercent = 0.0;  // "Chara_HP_UP"
};
double MaxHp(const MaxHpParts& parts);

// Effective recovery per tick: the recovery stat with its bonus percents, raised by the gold
// and diamond recovery levels.
struct RecoveryParts {
  float stat = 0.0f;           // "Stat_Recov"
  float charaBonus = 0.0f;     // "Chara_Recov_UP"
  float recoverySkill = 0.0f;  // uniform record 3
  float recoveryFlag = 0.0f;   // "Stat_is1Recov"
  std::int64_t levels = 0;     // "Gold_RECOV_UP_Lv" + "Dia_RECOV_UP_Lv"
};
// The game keeps the intermediate values (tmp, ttmp, ttmmpp) where other screens read them.
struct Recovery {
  float tmp = 0.0f;
  float ttmp = 0.0f;
  float ttmmpp = 0.0f;
  float value = 0.0f;
};
Recovery RecoveryOf(const RecoveryParts& parts);

// Toughness: the hit, upgrade and artifact parts raised by the percents (the selected weapon's
// included), tripled by the toughness booster.
struct ToughnessParts {
  float hits = 0.0f;            // "Mat_Mattzip_Hit"
  float stat = 0.0f;            // "MattzipStat"
  float artifact = 0.0f;        // "MattzipArtif"
  float diamondWeapons = 0.0f;  // "Mattzip_Dia_Weap"
  float weaponEffect = 0.0f;    // the selected weapon's record
  float flag = 0.0f;            // "Stat_is4Mattzip"
  bool tripled = false;         // "isBoosterMattzip"
};
float Toughness(const ToughnessParts& parts);

// Attack power: the raw damage plus the flat bonuses, raised by the attack percents.
struct AttackPercents {
  float flag = 0.0f;        // "Stat_is3ATK"
  float gold = 0.0f;        // "ATK_PER_UP"
  float diamond = 0.0f;     // "Dia_ATK_PER_UP"
  float skillLevel = 0.0f;  // uniform record 0
};
// The flat part added to "RawAttackDamage": the punch bonus and the character's attack.
float AttackFlat(float attackPerPunch, float charaAttack);
// The factor the attack is multiplied by (the game keeps it as tmp2).
float AttackFactor(const AttackPercents& percents);

// The critical attack from the attack power and the two critical-damage percents.
float CriticalAttack(float attack, float goldPercent, float diamondPercent);
// The critical chance in percent.
float CriticalChance(float goldPercent, float diamondPercent);

// The toughness-gauge factor, lowered by 0.05 % per pet touch level.
float TouchFactor(float factor, std::int32_t petTouchLevel);

// Past the float range a value stays at the largest float (NaN at 0), so that whoever reads it
// back as an amount still gets a number.
float WithinFloatRange(float value);

}  // namespace core::combat
