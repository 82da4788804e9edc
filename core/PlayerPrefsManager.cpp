/*
 * Ties the save to the running game and computes combat values from its keys. On waking, the
 * manager reads the resource tables and hooks a commit onto the end of the tick; pause and quit
 * request a durable commit and run it at once. The combat getters read number texts through
 * ParsePlain, so a malformed one comes back as an error that names its key, and they leave the
 * arithmetic to the combat functions. CriticalDPS starts from the float that PlayerDPS leaves
 * behind, so PlayerDPS has to run first.
 */
#include "core/PlayerPrefsManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "core/CombatFormulas.h"
#include "core/NumberText.h"
#include "engine/Game.h"
#include "engine/Log.h"

namespace core {
namespace {

base::Error NotANumber(std::string_view key, std::string_view text) {
  return base::Error{"\"" + std::string(key) + "\" holds \"" + std::string(text) +
                     "\", which is not a number"};
}

// A plain decimal text ("12", "0.5", "-3", "1E+15") of a percent or a base value. Unit
// texts are not accepted here: these keys never hold one.
template <class T>
base::Expected<T> ParsePlain(std::string_view key, std::string_view text) {
  // Serves only to look at the first character behind a minus; the parse below runs on the whole
  // text, so "-3" keeps its sign. A leading plus is refused.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // from_chars would also take "inf" and "nan", which no saved number is.
  if (digits.empty() ||
      !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return NotANumber(key, text);
  }
  const char* const end = text.data() + text.size();
  T value{};
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // Stopping early means trailing text: "12abc" stops at the "a" and is refused. This test can
  // stand before the range test because from_chars moves past the whole number even when its value
  // does not fit.
  if (stop != end) return NotANumber(key, text);
  if (error == std::errc::result_out_of_range) {
    // Past the type's range a value is infinite, below its smallest step it is zero.
    long double wide = 0;
    // The wider type tells too large from too small. As a float, "1E+39" does not fit; read here
    // it is above 1 and becomes infinity, while "1E-60" is below 1 and becomes zero. The sign is
    // put back afterwards.
    const auto [wideStop, wideError] = std::from_chars(text.data(), end, wide);
    if (wideError != std::errc{} || wideStop != end) {
      return base::Error{"\"" + std::string(key) + "\" holds \"" + std::string(text) +
                         "\", which is out of range"};
    }
    const T limit = std::fabs(wide) > 1 ? std::numeric_limits<T>::infinity() : T{0};
    return std::signbit(wide) ? -limit : limit;
  }
  if (error != std::errc{}) return NotANumber(key, text);
  return value;
}

// A key that is not stored is parsed from the default text of its table entry, under the same
// strict rules as a stored one.
template <class T>
base::Expected<T> ParseKey(const platform::KeyValueStore& store, std::string_view key) {
  const SavedKey* saved = FindSavedKey(key);
  return ParsePlain<T>(key, store.GetString(key, saved ? saved->defaultText : ""));
}

// ParsePlain can hand on an infinity and the formulas can carry it along, so the value passes
// through WithinFloatRange before it becomes text.
std::string FloatAmountText(float value) { return FormatFloatF0(combat::WithinFloatRange(value)); }

}  // namespace

// Both bases work on the same store, so one flush in Commit covers single keys and record lists
// alike.
PlayerPrefsManager::PlayerPrefsManager(platform::KeyValueStore& store, BestResultReporter& reporter,
                                       platform::TextResources* resources)
    : SavedPrefs(store, reporter), SavedLists(store), resources_(resources) {}

// The hook's lambda holds this pointer, so it must be removed before the manager is gone. Zero
// means that Awake never added one, and then the game is not touched at all.
PlayerPrefsManager::~PlayerPrefsManager() {
  if (commitHook_ != 0) game().RemoveTickEndHook(commitHook_);
}

void PlayerPrefsManager::Awake() {
  ReadResourceTables();
  // The status can be dropped because Commit logs a failure itself and keeps a durable request for
  // the next tick.
  commitHook_ = game().AddTickEndHook([this] { (void)Commit(); });
}

base::Status PlayerPrefsManager::ReadResourceTables() {
  return GameTables::ReadResourceTables(resources_);
}

base::Status PlayerPrefsManager::Commit() {
  // Reads and clears the request in one step, so later ticks go back to the plain flush. If the
  // durable flush fails, the flag is raised again below and the next commit is durable too.
  const bool durable = std::exchange(durableCommit_, false);
  base::Status committed = durable ? store_.FlushDurable() : store_.Flush();
  if (!committed) {
    if (durable) durableCommit_ = true;  // still owed with the writes that wait
    engine::LogError("the save: " + committed.error().message);
  }
  return committed;
}

void PlayerPrefsManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  // The request must precede Commit, which reads the flag. Waiting for the end of the tick would
  // not do, since a paused application may be ended without another tick.
  RequestDurableCommit();
  (void)Commit();
}

void PlayerPrefsManager::OnApplicationQuit() {
  RequestDurableCommit();
  (void)Commit();
}

// The argument is a position in uniformInfo: PlayerDPS uses 0, Mat_MaxHP 1 and Mat_Recov 3, so
// reordering that list would change which skill raises which value.
std::int32_t PlayerPrefsManager::UniformSkillLevel(std::size_t record) const {
  return record < uniformInfo.size() ? uniformInfo[record].Skill_LV : 0;
}

float PlayerPrefsManager::SelectedWeaponEffect() const {
  const std::int32_t index = PunchIndex();
  // The sign is tested before the cast, so only an index from 0 up is converted to an unsigned
  // one.
  if (index < 0 || static_cast<std::size_t>(index) >= weaponInfo.size()) return 0.0f;
  return weaponInfo[static_cast<std::size_t>(index)].weaponEffect;
}

base::Expected<std::string> PlayerPrefsManager::Mat_MaxHP() const {
  constexpr std::string_view kBase = "Mat_MaxHP";
  if (!store_.HasKey(kBase)) return std::string(kSavedKeys[SavedKeyIndex(kBase)].defaultText);
  const base::Expected<double> base = ParsePlain<double>(kBase, store_.GetString(kBase));
  if (!base) return base.error();
  const base::Expected<double> diaHp = ParseKey<double>(store_, "Dia_HP_PER_UP");
  if (!diaHp) return diaHp.error();
  const base::Expected<double> hp = ParseKey<double>(store_, "HP_PER_UP");
  if (!hp) return hp.error();
  const base::Expected<double> chara = ParseKey<double>(store_, "Chara_HP_UP");
  if (!chara) return chara.error();
  // The values are matched by position, and several are plain doubles: swapping two of them would
  // still compile and give a wrong maximum.
  const double maxHp = combat::MaxHp({*base, *diaHp, *hp, static_cast<double>(Stat_is2Stamina()),
                                      static_cast<double>(UniformSkillLevel(1)), *chara});
  // A huge base raised by its percents stays at the largest double: "Infinity" reads back as
  // no number.
  return FormatF0(std::isfinite(maxHp) ? maxHp : std::numeric_limits<double>::max());
}

base::Expected<std::string> PlayerPrefsManager::Mat_Recov() {
  constexpr std::string_view kMarker = "Mat_Recov";
  // "Mat_Recov" acts as a marker only: its presence is tested but its stored value is not used.
  // The number itself comes from "Stat_Recov".
  if (!store_.HasKey(kMarker)) return std::string(kSavedKeys[SavedKeyIndex(kMarker)].defaultText);
  constexpr std::string_view kStatRecov = "Stat_Recov";
  // This key is read with its own fallback instead of through ParseKey, so the check that it is a
  // known saved key is made here, at compile time.
  static_assert(SavedKeyIndex(kStatRecov) < kSavedKeys.size());
  // Until the stat upgrades first write it, the base is that of upgrade level 0.
  const base::Expected<float> recov =
      ParsePlain<float>(kStatRecov, store_.GetString(kStatRecov, "1"));
  if (!recov) return recov.error();
  const base::Expected<float> chara = ParseKey<float>(store_, "Chara_Recov_UP");
  if (!chara) return chara.error();
  // Each level is widened before the addition, so two large 32-bit levels cannot overflow their
  // sum.
  const std::int64_t levels =
      static_cast<std::int64_t>(Gold_RECOV_UP_Lv()) + static_cast<std::int64_t>(Dia_RECOV_UP_Lv());
  const combat::Recovery recovery = combat::RecoveryOf(
      {*recov, *chara, static_cast<float>(UniformSkillLevel(3)), Stat_is1Recov(), levels});
  tmp = recovery.tmp;
  ttmp = recovery.ttmp;
  ttmmpp = recovery.ttmmpp;
  return FloatAmountText(recovery.value);
}

// The result is written from the float widened to a double.
std::string PlayerPrefsManager::Mat_Mattzip() const {
  const float toughness =
      combat::Toughness({Mat_Mattzip_Hit(), MattzipStat(), MattzipArtif(), Mattzip_Dia_Weap(),
                         SelectedWeaponEffect(), Stat_is4Mattzip(), isBoosterMattzip()});
  return FormatF0(static_cast<double>(combat::WithinFloatRange(toughness)));
}

base::Expected<std::string> PlayerPrefsManager::PlayerDPS() {
  // Set before anything can fail, so an error return does not leave the previous attack text
  // standing.
  _PlayerDPS = "0";
  CharaDps = Chara_Attack_UP();
  const base::Expected<float> chara = ParsePlain<float>("Chara_Attack_UP", CharaDps);
  if (!chara) return chara.error();
  AtkPercent = FloatAmountText(combat::AttackFlat(AttackPunch(), *chara));

  const std::string raw = RawAttackDamage();
  // The raw damage stays a text for this addition; only the sum is turned into a float, further
  // down.
  base::Expected<std::string> sum = dts.AddStringDouble(raw, AtkPercent);
  if (!sum) {
    return base::Error{"\"RawAttackDamage\" holds \"" + raw + "\": " + sum.error().message};
  }
  tmp1 = std::move(sum).value();

  const base::Expected<float> atkPer = ParseKey<float>(store_, "ATK_PER_UP");
  if (!atkPer) return atkPer.error();
  const base::Expected<float> diaAtkPer = ParseKey<float>(store_, "Dia_ATK_PER_UP");
  if (!diaAtkPer) return diaAtkPer.error();
  // The sum has to be plain decimal text: ParsePlain refuses unit letters, and the error then
  // names tmp1.
  const base::Expected<float> attack = ParsePlain<float>("tmp1", tmp1);
  if (!attack) return attack.error();

  tmp2 = combat::AttackFactor(
      {Stat_is3ATK(), *atkPer, *diaAtkPer, static_cast<float>(UniformSkillLevel(0))});
  // A sum of 1500 with a factor of 1.5 gives 2250. The float is kept beside the text so that
  // CriticalDPS need not parse it back.
  _PlayerDPSfloat = *attack * tmp2;
  _PlayerDPS = FloatAmountText(_PlayerDPSfloat);
  return _PlayerDPS;
}

base::Expected<std::string> PlayerPrefsManager::CriticalDPS() {
  const base::Expected<float> crd = ParseKey<float>(store_, "CRD_UP");
  if (!crd) return crd.error();
  const base::Expected<float> diaCrd = ParseKey<float>(store_, "Dia_CRD_UP");
  if (!diaCrd) return diaCrd.error();
  // Uses the cached attack without recomputing it: after an upgrade, PlayerDPS must run again
  // before this value follows.
  criDPS = combat::CriticalAttack(_PlayerDPSfloat, *crd, *diaCrd);
  _CriticalDPS = FloatAmountText(criDPS);
  return _CriticalDPS;
}

// Reads only its two keys and no cached attack, so it may be called before or after PlayerDPS.
base::Expected<std::string> PlayerPrefsManager::Critical_Per() {
  const base::Expected<float> crc = ParseKey<float>(store_, "CRC_UP");
  if (!crc) return crc.error();
  const base::Expected<float> diaCrc = ParseKey<float>(store_, "Dia_CRC_UP");
  if (!diaCrc) return diaCrc.error();
  _Critical_Per =
      FormatFloatFixed(combat::WithinFloatRange(combat::CriticalChance(*crc, *diaCrc)), 3);
  return _Critical_Per;
}

float PlayerPrefsManager::Cilcked_Cnt_MattZip() const {
  constexpr std::string_view kFactor = "Cilcked_Cnt_MattZip";
  // Without a stored factor the pet touch levels do not count, and the result is exactly 3.
  if (!store_.HasKey(kFactor)) return 3.0f;
  return combat::TouchFactor(store_.GetFloat(kFactor, 3.0f), Pet_Touch_Lv());
}

}  // namespace core
