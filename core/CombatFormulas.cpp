/*
 * Stateless arithmetic in which no function calls another, so the caller passes results on, such
 * as an attack value into CriticalAttack. Percents that are summed before use do not compound: two
 * attack bonuses of 10 give 20 %, not 21 %. Merging or reordering the single-operation float
 * statements can change the last bits of a result.
 */
#include "core/CombatFormulas.h"

#include <cmath>
#include <limits>

namespace core::combat {
namespace {

// The float formulas scale by the floats nearest to 0.01 and 0.1, as the game always did.
constexpr float kPercent = 0.01f;
constexpr float kTenth = 0.1f;

}  // namespace

// The 0.01 here is a double; the float kPercent would give slightly different results.
double MaxHp(const MaxHpParts& p) {
  double percent = p.diaHpPercent + p.hpPercent;
  percent += p.staminaFlag;
  percent += p.hpSkillLevel;
  percent += p.charaPercent;
  return p.base * (1.0 + percent * 0.01);
}

// With stat 10, charaBonus 5, recoverySkill 5, flag 50 and 10 levels, the bonus is 50 % of 20, the
// base 10 + 10, and the factor 2, giving 40.
Recovery RecoveryOf(const RecoveryParts& p) {
  Recovery r;
  r.tmp = p.stat;
  r.ttmp = p.charaBonus;
  float parts = r.ttmp + r.tmp;
  parts = parts + p.recoverySkill;
  float bonus = p.recoveryFlag * parts;
  bonus = bonus * kPercent;
  r.ttmmpp = bonus;
  float factor = static_cast<float>(p.levels) * kTenth;
  factor = factor + 1.0f;
  const float base = r.tmp + r.ttmmpp;
  r.value = base * factor;
  return r;
}

float Toughness(const ToughnessParts& p) {
  float base = p.hits + p.stat;
  base = base + p.artifact;
  float percent = p.diamondWeapons + p.weaponEffect;
  percent = percent + p.flag;
  float gain = base * percent;
  gain = gain * kPercent;
  float toughness = base + gain;
  // Tripling comes last, so it covers the percent gain too: 100 raised by 50 % becomes 450.
  if (p.tripled) toughness = toughness * 3.0f;
  return toughness;
}

float AttackFlat(float attackPerPunch, float charaAttack) { return attackPerPunch + charaAttack; }

float AttackFactor(const AttackPercents& p) {
  float factor = p.flag + p.gold;
  factor = factor + p.diamond;
  factor = factor + p.skillLevel;
  factor = factor * kPercent;
  return factor + 1.0f;
}

float CriticalAttack(float attack, float goldPercent, float diamondPercent) {
  const float percent = goldPercent + diamondPercent;
  float gain = attack * percent;
  gain = gain * kPercent;
  return attack + gain;
}

float CriticalChance(float goldPercent, float diamondPercent) {
  return goldPercent + diamondPercent;
}

// A factor of 2 at level 100 is cut by 0.1 to 1.9.
float TouchFactor(float factor, std::int32_t petTouchLevel) {
  float cut = factor * static_cast<float>(petTouchLevel);
  cut = cut * -0.05f;
  cut = cut * kPercent;
  return factor + cut;
}

float WithinFloatRange(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) return std::copysign(std::numeric_limits<float>::max(), value);
  return value;
}

}  // namespace core::combat
