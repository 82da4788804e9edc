#include "core/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/NumberText.h"

namespace core {
namespace {

constexpr std::int32_t kWalletCap = 2000000000;
// The float formulas scale by the floats nearest to 0.01 and 0.1, as the game always did.
constexpr float kPercent = 0.01f;
constexpr float kTenth = 0.1f;

struct IntPref {
  std::string_view name;
  std::int32_t fallback;
};
struct BoolPref {
  std::string_view name;
};
struct FloatPref {
  std::string_view name;
  float fallback;
};
struct TextPref {
  std::string_view name;
  std::string_view fallback;
};

// Not constexpr on purpose: reaching it while an accessor's key is looked up at compile time
// (a name missing from kSavedKeys, a wrong type, no default) stops the build.
void SavedKeyMismatch() {}

// Copies, not references: the lookups must stay constant expressions under the sanitizers.
consteval SavedKey Lookup(std::string_view name, SavedType type) {
  const std::size_t index = SavedKeyIndex(name);
  if (index == kSavedKeys.size()) SavedKeyMismatch();
  const SavedKey key = kSavedKeys[index];
  if (key.type != type || !key.hasDefault) SavedKeyMismatch();
  return key;
}

// A key that is only read after it was written, so it has no default to fall back to.
consteval std::string_view WrittenTextKey(std::string_view name) {
  const std::size_t index = SavedKeyIndex(name);
  if (index == kSavedKeys.size()) SavedKeyMismatch();
  const SavedKey key = kSavedKeys[index];
  if (key.type != SavedType::Text || key.hasDefault) SavedKeyMismatch();
  return key.name;
}

consteval std::int32_t WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) SavedKeyMismatch();
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') SavedKeyMismatch();
    value = value * 10 + (c - '0');
  }
  return value;
}

consteval IntPref IntKey(std::string_view name) {
  const SavedKey key = Lookup(name, SavedType::Int);
  return {key.name, WholeNumber(key.defaultText)};
}
consteval BoolPref BoolKey(std::string_view name) {
  const SavedKey key = Lookup(name, SavedType::Bool);
  if (key.defaultText != "0") SavedKeyMismatch();
  return {key.name};
}
consteval FloatPref FloatKey(std::string_view name) {
  const SavedKey key = Lookup(name, SavedType::Float);
  return {key.name, static_cast<float>(WholeNumber(key.defaultText))};
}
consteval TextPref TextKey(std::string_view name) {
  const SavedKey key = Lookup(name, SavedType::Text);
  return {key.name, key.defaultText};
}

std::int32_t ReadInt(const platform::KeyValueStore& store, IntPref key) {
  return store.GetInt(key.name, key.fallback);
}
bool ReadBool(const platform::KeyValueStore& store, BoolPref key) {
  return store.GetInt(key.name, 0) == 1;
}
float ReadFloat(const platform::KeyValueStore& store, FloatPref key) {
  return store.GetFloat(key.name, key.fallback);
}
std::string ReadText(const platform::KeyValueStore& store, TextPref key) {
  return store.GetString(key.name, key.fallback);
}
void WriteInt(platform::KeyValueStore& store, IntPref key, std::int32_t value) {
  store.SetInt(key.name, value);
}
void WriteBool(platform::KeyValueStore& store, BoolPref key, bool value) {
  store.SetInt(key.name, value ? 1 : 0);
}
void WriteFloat(platform::KeyValueStore& store, FloatPref key, float value) {
  store.SetFloat(key.name, value);
}
void WriteText(platform::KeyValueStore& store, TextPref key, std::string_view value) {
  store.SetString(key.name, value);
}

base::Error NotANumber(std::string_view key, std::string_view text) {
  return base::Error{"\"" + std::string(key) + "\" holds \"" + std::string(text) +
                     "\", which is not a number"};
}

// A plain decimal text ("12", "0.5", "-3", "1E+15") of a percent or a base value. Unit
// texts are not accepted here: these keys never hold one.
template <class T>
base::Expected<T> ParsePlain(std::string_view key, std::string_view text) {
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
  if (stop != end) return NotANumber(key, text);
  if (error == std::errc::result_out_of_range) {
    // Past the type's range a value is infinite, below its smallest step it is zero.
    long double wide = 0;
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

template <class T>
base::Expected<T> ParseKey(const platform::KeyValueStore& store, TextPref key) {
  return ParsePlain<T>(key.name, ReadText(store, key));
}

// Past the float range the combat values stay at the largest float, so that whoever reads
// them back as an amount still gets a number.
float WithinFloatRange(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) return std::copysign(std::numeric_limits<float>::max(), value);
  return value;
}

std::string FloatAmountText(float value) { return FormatFloatF0(WithinFloatRange(value)); }

base::Expected<std::string> ReformatAmount(const DoubleToStringNum& dts, std::string_view key,
                                           const std::string& text) {
  const base::Expected<double> value = dts.PanByulGi(text);
  if (!value) {
    return base::Error{"\"" + std::string(key) + "\" holds \"" + text +
                       "\": " + value.error().message};
  }
  return FormatF0(*value);
}

}  // namespace

PlayerPrefsManager::PlayerPrefsManager(platform::KeyValueStore& store, BestResultReporter& reporter)
    : store_(store), reporter_(reporter) {}

void PlayerPrefsManager::set_gold(std::string_view value) {
  WriteText(store_, TextKey("gold"), value);
}
float PlayerPrefsManager::dDiamond() const { return ReadFloat(store_, FloatKey("dDiamond")); }
void PlayerPrefsManager::set_dDiamond(float value) {
  WriteFloat(store_, FloatKey("dDiamond"), value);
}
std::string PlayerPrefsManager::diamond() const { return ReadText(store_, TextKey("diamond")); }
void PlayerPrefsManager::set_diamond(std::string_view value) {
  WriteText(store_, TextKey("diamond"), value);
}
void PlayerPrefsManager::set_gupbap(std::string_view value) {
  WriteText(store_, TextKey("gupbap"), value);
}
void PlayerPrefsManager::set_ssalbap(std::string_view value) {
  WriteText(store_, TextKey("ssalbap"), value);
}
std::int32_t PlayerPrefsManager::key() const { return ReadInt(store_, IntKey("key")); }
std::int32_t PlayerPrefsManager::ticket() const { return ReadInt(store_, IntKey("ticket")); }
void PlayerPrefsManager::set_Mat_MaxHP(std::string_view value) {
  WriteText(store_, TextKey("Mat_MaxHP"), value);
}
std::string PlayerPrefsManager::Mat_currentHP() const {
  return ReadText(store_, TextKey("Mat_currentHP"));
}
void PlayerPrefsManager::set_Mat_currentHP(std::string_view value) {
  WriteText(store_, TextKey("Mat_currentHP"), value);
}
void PlayerPrefsManager::set_Mat_Recov(std::string_view value) {
  WriteText(store_, TextKey("Mat_Recov"), value);
}
std::string PlayerPrefsManager::Stat_MaxHP() const {
  return ReadText(store_, TextKey("Stat_MaxHP"));
}
std::string PlayerPrefsManager::Arti_MaxHP() const {
  return ReadText(store_, TextKey("Arti_MaxHP"));
}
std::string PlayerPrefsManager::RawAttackDamage() const {
  return ReadText(store_, TextKey("RawAttackDamage"));
}
void PlayerPrefsManager::set_RawAttackDamage(std::string_view value) {
  WriteText(store_, TextKey("RawAttackDamage"), value);
}
float PlayerPrefsManager::AttackPunch() const {
  return ReadFloat(store_, FloatKey("AttackPerPunch"));
}
void PlayerPrefsManager::set_AttackPunch(float value) {
  WriteFloat(store_, FloatKey("AttackPerPunch"), value);
}
std::int32_t PlayerPrefsManager::ATK_Lv() const { return ReadInt(store_, IntKey("ATK_Lv")); }
void PlayerPrefsManager::set_ATK_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("ATK_Lv"), value);
}
std::int32_t PlayerPrefsManager::Mat_HP_Lv() const { return ReadInt(store_, IntKey("Mat_HP_Lv")); }
void PlayerPrefsManager::set_Mat_HP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Mat_HP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Recov_Lv() const { return ReadInt(store_, IntKey("Recov_Lv")); }
void PlayerPrefsManager::set_Recov_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Recov_Lv"), value);
}
std::int32_t PlayerPrefsManager::Mattzip_Lv() const {
  return ReadInt(store_, IntKey("Mattzip_Lv"));
}
void PlayerPrefsManager::set_Mattzip_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Mattzip_Lv"), value);
}
std::int32_t PlayerPrefsManager::ATK_PER_UP_Lv() const {
  return ReadInt(store_, IntKey("ATK_PER_UP_Lv"));
}
void PlayerPrefsManager::set_ATK_PER_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("ATK_PER_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::HP_PER_UP_Lv() const {
  return ReadInt(store_, IntKey("HP_PER_UP_Lv"));
}
void PlayerPrefsManager::set_HP_PER_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("HP_PER_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Dia_ATK_PER_UP_Lv() const {
  return ReadInt(store_, IntKey("Dia_ATK_PER_UP_Lv"));
}
void PlayerPrefsManager::set_Dia_ATK_PER_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Dia_ATK_PER_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Dia_HP_PER_UP_Lv() const {
  return ReadInt(store_, IntKey("Dia_HP_PER_UP_Lv"));
}
void PlayerPrefsManager::set_Dia_HP_PER_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Dia_HP_PER_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::CRC_UP_Lv() const { return ReadInt(store_, IntKey("CRC_UP_Lv")); }
void PlayerPrefsManager::set_CRC_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("CRC_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::CRD_UP_Lv() const { return ReadInt(store_, IntKey("CRD_UP_Lv")); }
void PlayerPrefsManager::set_CRD_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("CRD_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Dia_CRC_UP_Lv() const {
  return ReadInt(store_, IntKey("Dia_CRC_UP_Lv"));
}
void PlayerPrefsManager::set_Dia_CRC_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Dia_CRC_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Dia_CRD_UP_Lv() const {
  return ReadInt(store_, IntKey("Dia_CRD_UP_Lv"));
}
void PlayerPrefsManager::set_Dia_CRD_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Dia_CRD_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Gold_RECOV_UP_Lv() const {
  return ReadInt(store_, IntKey("Gold_RECOV_UP_Lv"));
}
void PlayerPrefsManager::set_Gold_RECOV_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Gold_RECOV_UP_Lv"), value);
}
std::int32_t PlayerPrefsManager::Dia_RECOV_UP_Lv() const {
  return ReadInt(store_, IntKey("Dia_RECOV_UP_Lv"));
}
void PlayerPrefsManager::set_Dia_RECOV_UP_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Dia_RECOV_UP_Lv"), value);
}
std::string PlayerPrefsManager::ATK_PER_UP() const {
  return ReadText(store_, TextKey("ATK_PER_UP"));
}
void PlayerPrefsManager::set_ATK_PER_UP(std::string_view value) {
  WriteText(store_, TextKey("ATK_PER_UP"), value);
}
std::string PlayerPrefsManager::HP_PER_UP() const { return ReadText(store_, TextKey("HP_PER_UP")); }
void PlayerPrefsManager::set_HP_PER_UP(std::string_view value) {
  WriteText(store_, TextKey("HP_PER_UP"), value);
}
std::string PlayerPrefsManager::Dia_ATK_PER_UP() const {
  return ReadText(store_, TextKey("Dia_ATK_PER_UP"));
}
void PlayerPrefsManager::set_Dia_ATK_PER_UP(std::string_view value) {
  WriteText(store_, TextKey("Dia_ATK_PER_UP"), value);
}
std::string PlayerPrefsManager::Dia_HP_PER_UP() const {
  return ReadText(store_, TextKey("Dia_HP_PER_UP"));
}
void PlayerPrefsManager::set_Dia_HP_PER_UP(std::string_view value) {
  WriteText(store_, TextKey("Dia_HP_PER_UP"), value);
}
std::string PlayerPrefsManager::CRC_UP() const { return ReadText(store_, TextKey("CRC_UP")); }
void PlayerPrefsManager::set_CRC_UP(std::string_view value) {
  WriteText(store_, TextKey("CRC_UP"), value);
}
std::string PlayerPrefsManager::CRD_UP() const { return ReadText(store_, TextKey("CRD_UP")); }
void PlayerPrefsManager::set_CRD_UP(std::string_view value) {
  WriteText(store_, TextKey("CRD_UP"), value);
}
std::string PlayerPrefsManager::Dia_CRC_UP() const {
  return ReadText(store_, TextKey("Dia_CRC_UP"));
}
void PlayerPrefsManager::set_Dia_CRC_UP(std::string_view value) {
  WriteText(store_, TextKey("Dia_CRC_UP"), value);
}
std::string PlayerPrefsManager::Dia_CRD_UP() const {
  return ReadText(store_, TextKey("Dia_CRD_UP"));
}
void PlayerPrefsManager::set_Dia_CRD_UP(std::string_view value) {
  WriteText(store_, TextKey("Dia_CRD_UP"), value);
}
float PlayerPrefsManager::Mat_Mattzip_Hit() const {
  return ReadFloat(store_, FloatKey("Mat_Mattzip_Hit"));
}
void PlayerPrefsManager::set_Mat_Mattzip_Hit(float value) {
  WriteFloat(store_, FloatKey("Mat_Mattzip_Hit"), value);
}
float PlayerPrefsManager::MattzipStat() const { return ReadFloat(store_, FloatKey("MattzipStat")); }
void PlayerPrefsManager::set_MattzipStat(float value) {
  WriteFloat(store_, FloatKey("MattzipStat"), value);
}
float PlayerPrefsManager::MattzipArtif() const {
  return ReadFloat(store_, FloatKey("MattzipArtif"));
}
void PlayerPrefsManager::set_MattzipArtif(float value) {
  WriteFloat(store_, FloatKey("MattzipArtif"), value);
}
float PlayerPrefsManager::Mattzip_Dia_Weap() const {
  return ReadFloat(store_, FloatKey("Mattzip_Dia_Weap"));
}
void PlayerPrefsManager::set_Mattzip_Dia_Weap(float value) {
  WriteFloat(store_, FloatKey("Mattzip_Dia_Weap"), value);
}
std::int32_t PlayerPrefsManager::Mat_100() const { return ReadInt(store_, IntKey("Mat_100")); }
void PlayerPrefsManager::set_Mat_100(std::int32_t value) {
  WriteInt(store_, IntKey("Mat_100"), value);
}
std::int32_t PlayerPrefsManager::Mat_Skill_300() const {
  return ReadInt(store_, IntKey("Mat_Skill_300"));
}
void PlayerPrefsManager::set_Mat_Skill_300(std::int32_t value) {
  WriteInt(store_, IntKey("Mat_Skill_300"), value);
}
void PlayerPrefsManager::set_Cilcked_Cnt_MattZip(float value) {
  WriteFloat(store_, FloatKey("Cilcked_Cnt_MattZip"), value);
}
float PlayerPrefsManager::GroggyTouch() const { return ReadFloat(store_, FloatKey("GroggyTouch")); }
void PlayerPrefsManager::set_GroggyTouch(float value) {
  WriteFloat(store_, FloatKey("GroggyTouch"), value);
}
float PlayerPrefsManager::LuckyProb() const { return ReadFloat(store_, FloatKey("LuckyProb")); }
std::int32_t PlayerPrefsManager::is1Recov() const { return ReadInt(store_, IntKey("is1Recov")); }
void PlayerPrefsManager::set_is1Recov(std::int32_t value) {
  WriteInt(store_, IntKey("is1Recov"), value);
}
std::int32_t PlayerPrefsManager::is2Stamina() const {
  return ReadInt(store_, IntKey("is2Stamina"));
}
void PlayerPrefsManager::set_is2Stamina(std::int32_t value) {
  WriteInt(store_, IntKey("is2Stamina"), value);
}
std::int32_t PlayerPrefsManager::is3ATK() const { return ReadInt(store_, IntKey("is3ATK")); }
void PlayerPrefsManager::set_is3ATK(std::int32_t value) {
  WriteInt(store_, IntKey("is3ATK"), value);
}
std::int32_t PlayerPrefsManager::is4Mattzip() const {
  return ReadInt(store_, IntKey("is4Mattzip"));
}
void PlayerPrefsManager::set_is4Mattzip(std::int32_t value) {
  WriteInt(store_, IntKey("is4Mattzip"), value);
}
float PlayerPrefsManager::Stat_is1Recov() const {
  return ReadFloat(store_, FloatKey("Stat_is1Recov"));
}
void PlayerPrefsManager::set_Stat_is1Recov(float value) {
  WriteFloat(store_, FloatKey("Stat_is1Recov"), value);
}
float PlayerPrefsManager::Stat_is2Stamina() const {
  return ReadFloat(store_, FloatKey("Stat_is2Stamina"));
}
void PlayerPrefsManager::set_Stat_is2Stamina(float value) {
  WriteFloat(store_, FloatKey("Stat_is2Stamina"), value);
}
float PlayerPrefsManager::Stat_is3ATK() const { return ReadFloat(store_, FloatKey("Stat_is3ATK")); }
void PlayerPrefsManager::set_Stat_is3ATK(float value) {
  WriteFloat(store_, FloatKey("Stat_is3ATK"), value);
}
float PlayerPrefsManager::Stat_is4Mattzip() const {
  return ReadFloat(store_, FloatKey("Stat_is4Mattzip"));
}
void PlayerPrefsManager::set_Stat_is4Mattzip(float value) {
  WriteFloat(store_, FloatKey("Stat_is4Mattzip"), value);
}
std::int32_t PlayerPrefsManager::PunchIndex() const {
  return ReadInt(store_, IntKey("PunchIndex"));
}
void PlayerPrefsManager::set_PunchIndex(std::int32_t value) {
  WriteInt(store_, IntKey("PunchIndex"), value);
}
std::string PlayerPrefsManager::diaBuyWeaponList() const {
  return ReadText(store_, TextKey("diaBuyWeaponList"));
}
void PlayerPrefsManager::set_diaBuyWeaponList(std::string_view value) {
  WriteText(store_, TextKey("diaBuyWeaponList"), value);
}
bool PlayerPrefsManager::isGoldTriple() const { return ReadBool(store_, BoolKey("isGoldTriple")); }
void PlayerPrefsManager::set_isGoldTriple(bool value) {
  WriteBool(store_, BoolKey("isGoldTriple"), value);
}
bool PlayerPrefsManager::isBoosterMattzip() const {
  return ReadBool(store_, BoolKey("isBoosterMattzip"));
}
void PlayerPrefsManager::set_isBoosterMattzip(bool value) {
  WriteBool(store_, BoolKey("isBoosterMattzip"), value);
}
std::string PlayerPrefsManager::Booster_AUTO() const {
  return ReadText(store_, TextKey("Booster_AUTO"));
}
void PlayerPrefsManager::set_Booster_AUTO(std::string_view value) {
  WriteText(store_, TextKey("Booster_AUTO"), value);
}
std::string PlayerPrefsManager::Booster_Body() const {
  return ReadText(store_, TextKey("Booster_Body"));
}
void PlayerPrefsManager::set_Booster_Body(std::string_view value) {
  WriteText(store_, TextKey("Booster_Body"), value);
}
std::string PlayerPrefsManager::Booster_Power() const {
  return ReadText(store_, TextKey("Booster_Power"));
}
void PlayerPrefsManager::set_Booster_Power(std::string_view value) {
  WriteText(store_, TextKey("Booster_Power"), value);
}
std::string PlayerPrefsManager::Booster_KEY() const {
  return ReadText(store_, TextKey("Booster_KEY"));
}
void PlayerPrefsManager::set_Booster_KEY(std::string_view value) {
  WriteText(store_, TextKey("Booster_KEY"), value);
}
std::string PlayerPrefsManager::Bosster_Daily() const {
  return ReadText(store_, TextKey("Bosster_Daily"));
}
void PlayerPrefsManager::set_Bosster_Daily(std::string_view value) {
  WriteText(store_, TextKey("Bosster_Daily"), value);
}
std::int32_t PlayerPrefsManager::DailySpinReword() const {
  return ReadInt(store_, IntKey("DailySpinReword"));
}
void PlayerPrefsManager::set_DailySpinReword(std::int32_t value) {
  WriteInt(store_, IntKey("DailySpinReword"), value);
}
std::int32_t PlayerPrefsManager::NewDailyCount() const {
  return ReadInt(store_, IntKey("NewDailyCount"));
}
void PlayerPrefsManager::set_NewDailyCount(std::int32_t value) {
  WriteInt(store_, IntKey("NewDailyCount"), value);
}
std::int32_t PlayerPrefsManager::DailyCount_Cheak() const {
  return ReadInt(store_, IntKey("DailyCount_Cheak"));
}
void PlayerPrefsManager::set_DailyCount_Cheak(std::int32_t value) {
  WriteInt(store_, IntKey("DailyCount_Cheak"), value);
}
std::int32_t PlayerPrefsManager::DailyCount() const {
  return ReadInt(store_, IntKey("DailyCount"));
}
void PlayerPrefsManager::set_DailyCount(std::int32_t value) {
  WriteInt(store_, IntKey("DailyCount"), value);
}
std::int32_t PlayerPrefsManager::Arti_PunchTouch() const {
  return ReadInt(store_, IntKey("Arti_PunchTouch"));
}
void PlayerPrefsManager::set_Arti_PunchTouch(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_PunchTouch"), value);
}
std::int32_t PlayerPrefsManager::Arti_Mattzip() const {
  return ReadInt(store_, IntKey("Arti_Mattzip"));
}
void PlayerPrefsManager::set_Arti_Mattzip(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_Mattzip"), value);
}
std::int32_t PlayerPrefsManager::Arti_HP() const { return ReadInt(store_, IntKey("Arti_HP")); }
void PlayerPrefsManager::set_Arti_HP(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_HP"), value);
}
std::int32_t PlayerPrefsManager::Arti_GroggyTouch() const {
  return ReadInt(store_, IntKey("Arti_GroggyTouch"));
}
void PlayerPrefsManager::set_Arti_GroggyTouch(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_GroggyTouch"), value);
}
std::int32_t PlayerPrefsManager::Arti_GAL() const { return ReadInt(store_, IntKey("Arti_GAL")); }
void PlayerPrefsManager::set_Arti_GAL(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_GAL"), value);
}
std::int32_t PlayerPrefsManager::Arti_DefenceTime() const {
  return ReadInt(store_, IntKey("Arti_DefenceTime"));
}
void PlayerPrefsManager::set_Arti_DefenceTime(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_DefenceTime"), value);
}
std::int32_t PlayerPrefsManager::Arti_GoldBox() const {
  return ReadInt(store_, IntKey("Arti_GoldBox"));
}
void PlayerPrefsManager::set_Arti_GoldBox(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_GoldBox"), value);
}
std::int32_t PlayerPrefsManager::Arti_OffGold() const {
  return ReadInt(store_, IntKey("Arti_OffGold"));
}
void PlayerPrefsManager::set_Arti_OffGold(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_OffGold"), value);
}
std::int32_t PlayerPrefsManager::Arti_MuganTime() const {
  return ReadInt(store_, IntKey("Arti_MuganTime"));
}
void PlayerPrefsManager::set_Arti_MuganTime(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_MuganTime"), value);
}
std::int32_t PlayerPrefsManager::Arti_AttackPower() const {
  return ReadInt(store_, IntKey("Arti_AttackPower"));
}
void PlayerPrefsManager::set_Arti_AttackPower(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_AttackPower"), value);
}
std::int32_t PlayerPrefsManager::Arti_GoldPer() const {
  return ReadInt(store_, IntKey("Arti_GoldPer"));
}
void PlayerPrefsManager::set_Arti_GoldPer(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_GoldPer"), value);
}
std::int32_t PlayerPrefsManager::Arti_LuckyBoxPer() const {
  return ReadInt(store_, IntKey("Arti_LuckyBoxPer"));
}
void PlayerPrefsManager::set_Arti_LuckyBoxPer(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_LuckyBoxPer"), value);
}
std::int32_t PlayerPrefsManager::Arti_DefencePer() const {
  return ReadInt(store_, IntKey("Arti_DefencePer"));
}
void PlayerPrefsManager::set_Arti_DefencePer(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_DefencePer"), value);
}
std::int32_t PlayerPrefsManager::Arti_GoldUpgrade() const {
  return ReadInt(store_, IntKey("Arti_GoldUpgrade"));
}
void PlayerPrefsManager::set_Arti_GoldUpgrade(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_GoldUpgrade"), value);
}
std::int32_t PlayerPrefsManager::Arti_InfiReword() const {
  return ReadInt(store_, IntKey("Arti_InfiReword"));
}
void PlayerPrefsManager::set_Arti_InfiReword(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_InfiReword"), value);
}
std::int32_t PlayerPrefsManager::Arti_MiniReword() const {
  return ReadInt(store_, IntKey("Arti_MiniReword"));
}
void PlayerPrefsManager::set_Arti_MiniReword(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_MiniReword"), value);
}
std::int32_t PlayerPrefsManager::Arti_MiniGameTime() const {
  return ReadInt(store_, IntKey("Arti_MiniGameTime"));
}
void PlayerPrefsManager::set_Arti_MiniGameTime(std::int32_t value) {
  WriteInt(store_, IntKey("Arti_MiniGameTime"), value);
}
std::string PlayerPrefsManager::DateTime() const { return ReadText(store_, TextKey("DateTime")); }
void PlayerPrefsManager::set_DateTime(std::string_view value) {
  WriteText(store_, TextKey("DateTime"), value);
}
bool PlayerPrefsManager::isDataLoaded() const { return ReadBool(store_, BoolKey("isDataLoaded")); }
void PlayerPrefsManager::set_isDataLoaded(bool value) {
  WriteBool(store_, BoolKey("isDataLoaded"), value);
}
bool PlayerPrefsManager::isGoingGOSO() const { return ReadBool(store_, BoolKey("isGoingGOSO")); }
void PlayerPrefsManager::set_isGoingGOSO(bool value) {
  WriteBool(store_, BoolKey("isGoingGOSO"), value);
}
std::int32_t PlayerPrefsManager::Friend_01_MattzipPer_Lv() const {
  return ReadInt(store_, IntKey("Friend_01_MattzipPer_Lv"));
}
void PlayerPrefsManager::set_Friend_01_MattzipPer_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Friend_01_MattzipPer_Lv"), value);
}
std::int32_t PlayerPrefsManager::Friend_02_OffTimeUp_Lv() const {
  return ReadInt(store_, IntKey("Friend_02_OffTimeUp_Lv"));
}
void PlayerPrefsManager::set_Friend_02_OffTimeUp_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Friend_02_OffTimeUp_Lv"), value);
}
std::int32_t PlayerPrefsManager::Chara_Lv() const { return ReadInt(store_, IntKey("Chara_Lv")); }
void PlayerPrefsManager::set_Chara_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Chara_Lv"), value);
}
std::string PlayerPrefsManager::Chara_Attack_UP() const {
  return ReadText(store_, TextKey("Chara_Attack_UP"));
}
void PlayerPrefsManager::set_Chara_Attack_UP(std::string_view value) {
  WriteText(store_, TextKey("Chara_Attack_UP"), value);
}
std::string PlayerPrefsManager::Chara_HP_UP() const {
  return ReadText(store_, TextKey("Chara_HP_UP"));
}
void PlayerPrefsManager::set_Chara_HP_UP(std::string_view value) {
  WriteText(store_, TextKey("Chara_HP_UP"), value);
}
std::string PlayerPrefsManager::Chara_Recov_UP() const {
  return ReadText(store_, TextKey("Chara_Recov_UP"));
}
void PlayerPrefsManager::set_Chara_Recov_UP(std::string_view value) {
  WriteText(store_, TextKey("Chara_Recov_UP"), value);
}
std::string PlayerPrefsManager::Uniform_Data() const {
  return ReadText(store_, TextKey("Uniform_Data"));
}
void PlayerPrefsManager::set_Uniform_Data(std::string_view value) {
  WriteText(store_, TextKey("Uniform_Data"), value);
}
std::int32_t PlayerPrefsManager::Uniform_Curent() const {
  return ReadInt(store_, IntKey("Uniform_Curent"));
}
void PlayerPrefsManager::set_Uniform_Curent(std::int32_t value) {
  WriteInt(store_, IntKey("Uniform_Curent"), value);
}
std::int32_t PlayerPrefsManager::Pet_Curent() const {
  return ReadInt(store_, IntKey("Pet_Curent"));
}
void PlayerPrefsManager::set_Pet_Curent(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_Curent"), value);
}
std::int32_t PlayerPrefsManager::Pet_BuyData() const {
  return ReadInt(store_, IntKey("Pet_BuyData"));
}
void PlayerPrefsManager::set_Pet_BuyData(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_BuyData"), value);
}
std::int32_t PlayerPrefsManager::Pet_BuyData_Cape() const {
  return ReadInt(store_, IntKey("Pet_BuyData_Cape"));
}
void PlayerPrefsManager::set_Pet_BuyData_Cape(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_BuyData_Cape"), value);
}
std::int32_t PlayerPrefsManager::Pet_BuyData_Something() const {
  return ReadInt(store_, IntKey("Pet_BuyData_Something"));
}
void PlayerPrefsManager::set_Pet_BuyData_Something(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_BuyData_Something"), value);
}
std::int32_t PlayerPrefsManager::Pet_Touch_Lv() const {
  return ReadInt(store_, IntKey("Pet_Touch_Lv"));
}
void PlayerPrefsManager::set_Pet_Touch_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_Touch_Lv"), value);
}
std::int32_t PlayerPrefsManager::Pet_Buff_Lv() const {
  return ReadInt(store_, IntKey("Pet_Buff_Lv"));
}
void PlayerPrefsManager::set_Pet_Buff_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_Buff_Lv"), value);
}
std::int32_t PlayerPrefsManager::Pet_Matt_Up_Lv() const {
  return ReadInt(store_, IntKey("Pet_Matt_Up_Lv"));
}
void PlayerPrefsManager::set_Pet_Matt_Up_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_Matt_Up_Lv"), value);
}
std::int32_t PlayerPrefsManager::Pet_PVP_Matt_Lv() const {
  return ReadInt(store_, IntKey("Pet_PVP_Matt_Lv"));
}
void PlayerPrefsManager::set_Pet_PVP_Matt_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_PVP_Matt_Lv"), value);
}
std::int32_t PlayerPrefsManager::Pet_PVP_Speed_Lv() const {
  return ReadInt(store_, IntKey("Pet_PVP_Speed_Lv"));
}
void PlayerPrefsManager::set_Pet_PVP_Speed_Lv(std::int32_t value) {
  WriteInt(store_, IntKey("Pet_PVP_Speed_Lv"), value);
}
std::int32_t PlayerPrefsManager::MaxGet_MuganTop() const {
  return ReadInt(store_, IntKey("MaxGet_MuganTop2"));
}
std::int32_t PlayerPrefsManager::DefendTrigger() const {
  return ReadInt(store_, IntKey("DefendTrigger"));
}
void PlayerPrefsManager::set_DefendTrigger(std::int32_t value) {
  WriteInt(store_, IntKey("DefendTrigger"), value);
}
std::string PlayerPrefsManager::DenfenceMode() const {
  return ReadText(store_, TextKey("DenfenceMode"));
}
void PlayerPrefsManager::set_DenfenceMode(std::string_view value) {
  WriteText(store_, TextKey("DenfenceMode"), value);
}
std::string PlayerPrefsManager::InfiPersonalRecord() const {
  return ReadText(store_, TextKey("InfiPersonalRecord"));
}
void PlayerPrefsManager::set_InfiPersonalRecord(std::string_view value) {
  WriteText(store_, TextKey("InfiPersonalRecord"), value);
}
std::int32_t PlayerPrefsManager::MaxGet_MiniGame() const {
  return ReadInt(store_, IntKey("MaxGet_MiniGame"));
}
std::int32_t PlayerPrefsManager::MaxGet_GookBap() const {
  return ReadInt(store_, IntKey("MaxGet_GookBap"));
}
bool PlayerPrefsManager::isFirstPVP() const { return ReadBool(store_, BoolKey("isFirstPVP")); }
void PlayerPrefsManager::set_isFirstPVP(bool value) {
  WriteBool(store_, BoolKey("isFirstPVP"), value);
}
std::string PlayerPrefsManager::BG_Data() const { return ReadText(store_, TextKey("BG_Data")); }
void PlayerPrefsManager::set_BG_Data(std::string_view value) {
  WriteText(store_, TextKey("BG_Data"), value);
}
std::int32_t PlayerPrefsManager::BG_Curent() const { return ReadInt(store_, IntKey("BG_Curent")); }
void PlayerPrefsManager::set_BG_Curent(std::int32_t value) {
  WriteInt(store_, IntKey("BG_Curent"), value);
}
float PlayerPrefsManager::BG_CoinStat() const { return ReadFloat(store_, FloatKey("BG_CoinStat")); }
void PlayerPrefsManager::set_BG_CoinStat(float value) {
  WriteFloat(store_, FloatKey("BG_CoinStat"), value);
}
std::int32_t PlayerPrefsManager::VIP() const { return ReadInt(store_, IntKey("VIP")); }
void PlayerPrefsManager::set_VIP(std::int32_t value) { WriteInt(store_, IntKey("VIP"), value); }
bool PlayerPrefsManager::isAllmute() const { return ReadBool(store_, BoolKey("isAllmute")); }
void PlayerPrefsManager::set_isAllmute(bool value) {
  WriteBool(store_, BoolKey("isAllmute"), value);
}
std::int32_t PlayerPrefsManager::isSignFirst() const {
  return ReadInt(store_, IntKey("isSignFirst"));
}
void PlayerPrefsManager::set_isSignFirst(std::int32_t value) {
  WriteInt(store_, IntKey("isSignFirst"), value);
}
bool PlayerPrefsManager::isFristGameStart() const {
  return ReadBool(store_, BoolKey("isFristGameStart"));
}
void PlayerPrefsManager::set_isFristGameStart(bool value) {
  WriteBool(store_, BoolKey("isFristGameStart"), value);
}
std::int32_t PlayerPrefsManager::is0508shock() const {
  return ReadInt(store_, IntKey("is0508shock"));
}
void PlayerPrefsManager::set_is0508shock(std::int32_t value) {
  WriteInt(store_, IntKey("is0508shock"), value);
}
std::int32_t PlayerPrefsManager::is0515shock() const {
  return ReadInt(store_, IntKey("is0515shock"));
}
void PlayerPrefsManager::set_is0515shock(std::int32_t value) {
  WriteInt(store_, IntKey("is0515shock"), value);
}
std::int32_t PlayerPrefsManager::is0517shock() const {
  return ReadInt(store_, IntKey("is0517shock"));
}
void PlayerPrefsManager::set_is0517shock(std::int32_t value) {
  WriteInt(store_, IntKey("is0517shock"), value);
}
std::int32_t PlayerPrefsManager::is0707shock() const {
  return ReadInt(store_, IntKey("is0707shock"));
}
void PlayerPrefsManager::set_is0707shock(std::int32_t value) {
  WriteInt(store_, IntKey("is0707shock"), value);
}

base::Expected<std::string> PlayerPrefsManager::gold() const {
  return ReformatAmount(dts, TextKey("gold").name, ReadText(store_, TextKey("gold")));
}
base::Expected<std::string> PlayerPrefsManager::gupbap() const {
  return ReformatAmount(dts, TextKey("gupbap").name, ReadText(store_, TextKey("gupbap")));
}
base::Expected<std::string> PlayerPrefsManager::ssalbap() const {
  return ReformatAmount(dts, TextKey("ssalbap").name, ReadText(store_, TextKey("ssalbap")));
}

void PlayerPrefsManager::set_key(std::int32_t value) {
  WriteInt(store_, IntKey("key"), std::min(value, kWalletCap));
}
void PlayerPrefsManager::set_ticket(std::int32_t value) {
  WriteInt(store_, IntKey("ticket"), std::min(value, kWalletCap));
}

void PlayerPrefsManager::set_LuckyProb(float value) {
  WriteFloat(store_, FloatKey("LuckyProb"), value + 1.0f);
}

base::Status PlayerPrefsManager::WriteMaxHpPart(std::string_view key, std::string_view value,
                                                std::string_view otherPart) {
  // Check the sum first so that a bad text leaves both keys and the base untouched.
  const base::Expected<std::string> base = dts.AddStringDouble(otherPart, value);
  if (!base) {
    return base::Error{"cannot set \"" + std::string(key) + "\" to \"" + std::string(value) +
                       "\": " + base.error().message};
  }
  store_.SetString(key, value);
  set_Mat_MaxHP(*base);
  return base::Ok();
}
base::Status PlayerPrefsManager::set_Stat_MaxHP(std::string_view value) {
  return WriteMaxHpPart(TextKey("Stat_MaxHP").name, value, Arti_MaxHP());
}
base::Status PlayerPrefsManager::set_Arti_MaxHP(std::string_view value) {
  return WriteMaxHpPart(TextKey("Arti_MaxHP").name, value, Stat_MaxHP());
}

void PlayerPrefsManager::set_MaxGet_MuganTop(std::int32_t value) {
  if (value < MaxGet_MuganTop()) return;
  WriteInt(store_, IntKey("MaxGet_MuganTop2"), value);
  reporter_.RankingRecordMuganTop(value);
}
void PlayerPrefsManager::set_MaxGet_MiniGame(std::int32_t value) {
  if (value < MaxGet_MiniGame()) return;
  WriteInt(store_, IntKey("MaxGet_MiniGame"), value);
  reporter_.RankingRecordMinini(value);
}
void PlayerPrefsManager::set_MaxGet_GookBap(std::int32_t value) {
  if (value < MaxGet_GookBap()) return;
  WriteInt(store_, IntKey("MaxGet_GookBap"), value);
}

std::int32_t PlayerPrefsManager::UniformSkillLevel(std::size_t record) const {
  return record < uniformInfo.size() ? uniformInfo[record].Skill_LV : 0;
}

float PlayerPrefsManager::SelectedWeaponEffect() const {
  const std::int32_t index = PunchIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= weaponInfo.size()) return 0.0f;
  return weaponInfo[static_cast<std::size_t>(index)].weaponEffect;
}

// Double arithmetic, the sum taken in the game's order.
base::Expected<std::string> PlayerPrefsManager::Mat_MaxHP() const {
  constexpr TextPref kBase = TextKey("Mat_MaxHP");
  if (!store_.HasKey(kBase.name)) return std::string(kBase.fallback);
  const base::Expected<double> base = ParsePlain<double>(kBase.name, ReadText(store_, kBase));
  if (!base) return base.error();
  const base::Expected<double> diaHp = ParseKey<double>(store_, TextKey("Dia_HP_PER_UP"));
  if (!diaHp) return diaHp.error();
  const base::Expected<double> hp = ParseKey<double>(store_, TextKey("HP_PER_UP"));
  if (!hp) return hp.error();
  const base::Expected<double> chara = ParseKey<double>(store_, TextKey("Chara_HP_UP"));
  if (!chara) return chara.error();

  double percent = *diaHp + *hp;
  percent += static_cast<double>(Stat_is2Stamina());
  percent += static_cast<double>(UniformSkillLevel(1));
  percent += *chara;
  return FormatF0(*base * (1.0 + percent * 0.01));
}

// Float arithmetic, one operation per step so that nothing is kept wider than a float.
base::Expected<std::string> PlayerPrefsManager::Mat_Recov() {
  constexpr TextPref kMarker = TextKey("Mat_Recov");
  if (!store_.HasKey(kMarker.name)) return std::string(kMarker.fallback);
  constexpr std::string_view kStatRecov = WrittenTextKey("Stat_Recov");
  // Until the stat upgrades first write it, the base is that of upgrade level 0.
  const base::Expected<float> recov =
      ParsePlain<float>(kStatRecov, store_.GetString(kStatRecov, "1"));
  if (!recov) return recov.error();
  const base::Expected<float> chara = ParseKey<float>(store_, TextKey("Chara_Recov_UP"));
  if (!chara) return chara.error();
  tmp = *recov;
  ttmp = *chara;

  float parts = ttmp + tmp;
  parts = parts + static_cast<float>(UniformSkillLevel(3));
  float bonus = Stat_is1Recov() * parts;
  bonus = bonus * kPercent;
  ttmmpp = bonus;

  const std::int64_t levels =
      static_cast<std::int64_t>(Gold_RECOV_UP_Lv()) + static_cast<std::int64_t>(Dia_RECOV_UP_Lv());
  float factor = static_cast<float>(levels) * kTenth;
  factor = factor + 1.0f;
  const float base = tmp + ttmmpp;
  const float recovery = base * factor;
  return FloatAmountText(recovery);
}

// Float arithmetic; the result is written from the float widened to a double.
std::string PlayerPrefsManager::Mat_Mattzip() const {
  float base = Mat_Mattzip_Hit() + MattzipStat();
  base = base + MattzipArtif();
  float percent = Mattzip_Dia_Weap() + SelectedWeaponEffect();
  percent = percent + Stat_is4Mattzip();
  float gain = base * percent;
  gain = gain * kPercent;
  float toughness = base + gain;
  if (isBoosterMattzip()) toughness = toughness * 3.0f;
  return FormatF0(static_cast<double>(WithinFloatRange(toughness)));
}

base::Expected<std::string> PlayerPrefsManager::PlayerDPS() {
  _PlayerDPS = "0";
  CharaDps = Chara_Attack_UP();
  const base::Expected<float> chara = ParsePlain<float>(TextKey("Chara_Attack_UP").name, CharaDps);
  if (!chara) return chara.error();
  const float flat = AttackPunch() + *chara;
  AtkPercent = FloatAmountText(flat);

  const std::string raw = RawAttackDamage();
  base::Expected<std::string> sum = dts.AddStringDouble(raw, AtkPercent);
  if (!sum) {
    return base::Error{"\"RawAttackDamage\" holds \"" + raw + "\": " + sum.error().message};
  }
  tmp1 = std::move(sum).value();

  const base::Expected<float> atkPer = ParseKey<float>(store_, TextKey("ATK_PER_UP"));
  if (!atkPer) return atkPer.error();
  const base::Expected<float> diaAtkPer = ParseKey<float>(store_, TextKey("Dia_ATK_PER_UP"));
  if (!diaAtkPer) return diaAtkPer.error();
  const base::Expected<float> attack = ParsePlain<float>("tmp1", tmp1);
  if (!attack) return attack.error();

  float factor = Stat_is3ATK() + *atkPer;
  factor = factor + *diaAtkPer;
  factor = factor + static_cast<float>(UniformSkillLevel(0));
  factor = factor * kPercent;
  factor = factor + 1.0f;
  tmp2 = factor;

  _PlayerDPSfloat = *attack * tmp2;
  _PlayerDPS = FloatAmountText(_PlayerDPSfloat);
  return _PlayerDPS;
}

base::Expected<std::string> PlayerPrefsManager::CriticalDPS() {
  const base::Expected<float> crd = ParseKey<float>(store_, TextKey("CRD_UP"));
  if (!crd) return crd.error();
  const base::Expected<float> diaCrd = ParseKey<float>(store_, TextKey("Dia_CRD_UP"));
  if (!diaCrd) return diaCrd.error();

  const float dps = _PlayerDPSfloat;
  const float percent = *crd + *diaCrd;
  float gain = dps * percent;
  gain = gain * kPercent;
  criDPS = dps + gain;
  _CriticalDPS = FloatAmountText(criDPS);
  return _CriticalDPS;
}

base::Expected<std::string> PlayerPrefsManager::Critical_Per() {
  const base::Expected<float> crc = ParseKey<float>(store_, TextKey("CRC_UP"));
  if (!crc) return crc.error();
  const base::Expected<float> diaCrc = ParseKey<float>(store_, TextKey("Dia_CRC_UP"));
  if (!diaCrc) return diaCrc.error();
  const float chance = *crc + *diaCrc;
  _Critical_Per = FormatFloatFixed(WithinFloatRange(chance), 3);
  return _Critical_Per;
}

float PlayerPrefsManager::Cilcked_Cnt_MattZip() const {
  constexpr FloatPref kFactor = FloatKey("Cilcked_Cnt_MattZip");
  if (!store_.HasKey(kFactor.name)) return kFactor.fallback;
  const float factor = ReadFloat(store_, kFactor);
  float cut = factor * static_cast<float>(Pet_Touch_Lv());
  cut = cut * -0.05f;
  cut = cut * kPercent;
  return factor + cut;
}

}  // namespace core
