#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Expected.h"
#include "core/RecordFields.h"
#include "core/RecordLists.h"

namespace platform {
class KeyValueStore;
}

namespace core {

// The whole progress in one record, for the cloud copy: one member per important key of the
// save store. The members are numbered, not named after their keys (001 ... 038, 101 ... 126,
// 128 ... 176; there is no 127), and serialised in this order, so the order must not change.
// X(type, member, key it carries, value when the key was never written). For four keys the
// last is not the game's own default ("isFristGameStart" 1, "GroggyTouch" 0,
// "Cilcked_Cnt_MattZip" 5, "Chara_Lv" 0): a restore writes these values, so a player who never
// finished the tutorial on the old phone does not see it again on the new one.
// clang-format off
#define TUGRA_SNAPSHOT_FIELDS(X) \
  X(i32, cloudTmpForGPGS_001, "isFristGameStart", 1) \
  X(i32, cloudTmpForGPGS_002, "DailyCount", 0) \
  X(i32, cloudTmpForGPGS_003, "PunchIndex", 0) \
  X(i32, cloudTmpForGPGS_004, "DefendTrigger", 0) \
  X(i32, cloudTmpForGPGS_005, "key", 20) \
  X(i32, cloudTmpForGPGS_006, "VIP", 0) \
  X(i32, cloudTmpForGPGS_007, "isGoldTriple", 0) \
  X(i32, cloudTmpForGPGS_008, "Mat_100", 0) \
  X(i32, cloudTmpForGPGS_009, "Mat_Skill_300", 0) \
  X(i32, cloudTmpForGPGS_010, "ATK_Lv", 0) \
  X(i32, cloudTmpForGPGS_011, "Mat_HP_Lv", 0) \
  X(i32, cloudTmpForGPGS_012, "Recov_Lv", 0) \
  X(i32, cloudTmpForGPGS_013, "Mattzip_Lv", 0) \
  X(i32, cloudTmpForGPGS_014, "Arti_PunchTouch", 0) \
  X(i32, cloudTmpForGPGS_015, "Arti_Mattzip", 0) \
  X(i32, cloudTmpForGPGS_016, "Arti_HP", 0) \
  X(i32, cloudTmpForGPGS_017, "Arti_GroggyTouch", 0) \
  X(i32, cloudTmpForGPGS_018, "Arti_GAL", 0) \
  X(i32, cloudTmpForGPGS_019, "isBoosterMattzip", 0) \
  X(text, cloudTmpForGPGS_020, "RawAttackDamage", "1") \
  X(text, cloudTmpForGPGS_021, "gold", "0") \
  X(text, cloudTmpForGPGS_022, "diamond", "0") \
  X(text, cloudTmpForGPGS_023, "gupbap", "0") \
  X(text, cloudTmpForGPGS_024, "Mat_MaxHP", "100") \
  X(text, cloudTmpForGPGS_025, "Stat_MaxHP", "0") \
  X(text, cloudTmpForGPGS_026, "Arti_MaxHP", "0") \
  X(text, cloudTmpForGPGS_027, "Mat_currentHP", "100") \
  X(text, cloudTmpForGPGS_028, "Mat_Recov", "1") \
  X(text, cloudTmpForGPGS_029, "weaponInfo", "") \
  X(text, cloudTmpForGPGS_030, "questInfo", "") \
  X(f32, cloudTmpForGPGS_031, "Mat_Mattzip_Hit", 0.0f) \
  X(f32, cloudTmpForGPGS_032, "MattzipStat", 0.0f) \
  X(f32, cloudTmpForGPGS_033, "MattzipArtif", 0.0f) \
  X(f32, cloudTmpForGPGS_034, "AttackPerPunch", 0.0f) \
  X(f32, cloudTmpForGPGS_035, "GroggyTouch", 0.0f) \
  X(f32, cloudTmpForGPGS_036, "LuckyProb", 1.0f) \
  X(i32, cloudTmpForGPGS_037, "MaxGet_GookBap", 0) \
  X(f32, cloudTmpForGPGS_038, "Cilcked_Cnt_MattZip", 5.0f) \
  X(i32, cloudTmpForGPGS_101, "Arti_DefenceTime", 0) \
  X(i32, cloudTmpForGPGS_102, "Arti_GoldBox", 0) \
  X(i32, cloudTmpForGPGS_103, "Arti_OffGold", 0) \
  X(i32, cloudTmpForGPGS_104, "MaxGet_MuganTop", 1) \
  X(i32, cloudTmpForGPGS_105, "is0508shock", 0) \
  X(i32, cloudTmpForGPGS_106, "is0515shock", 0) \
  X(text, cloudTmpForGPGS_107, "questInfo2", "") \
  X(f32, cloudTmpForGPGS_108, "dDiamond", 0.0f) \
  X(i32, cloudTmpForGPGS_109, "isAllmute", 0) \
  X(i32, cloudTmpForGPGS_110, "is0517shock", 0) \
  X(text, cloudTmpForGPGS_111, "AllMoneyData", "") \
  X(i32, cloudTmpForGPGS_112, "is1Recov", 0) \
  X(i32, cloudTmpForGPGS_113, "is2Stamina", 0) \
  X(i32, cloudTmpForGPGS_114, "is3ATK", 0) \
  X(i32, cloudTmpForGPGS_115, "is4Mattzip", 0) \
  X(text, cloudTmpForGPGS_116, "questInfo3", "") \
  X(text, cloudTmpForGPGS_117, "ATK_PER_UP", "1") \
  X(text, cloudTmpForGPGS_118, "HP_PER_UP", "1") \
  X(i32, cloudTmpForGPGS_119, "ATK_PER_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_120, "HP_PER_UP_Lv", 0) \
  X(f32, cloudTmpForGPGS_121, "Stat_is1Recov", 0.0f) \
  X(f32, cloudTmpForGPGS_122, "Stat_is2Stamina", 0.0f) \
  X(f32, cloudTmpForGPGS_123, "Stat_is3ATK", 0.0f) \
  X(f32, cloudTmpForGPGS_124, "Stat_is4Mattzip", 0.0f) \
  X(i32, cloudTmpForGPGS_125, "MaxGet_MiniGame", 0) \
  X(text, cloudTmpForGPGS_126, "ssalbap", "0") \
  X(text, cloudTmpForGPGS_128, "BG_Data", "0+0+0+0+0") \
  X(text, cloudTmpForGPGS_129, "questInfo4", "") \
  X(f32, cloudTmpForGPGS_130, "BG_CoinStat", 1.0f) \
  X(i32, cloudTmpForGPGS_131, "DailySpinReword", 0) \
  X(i32, cloudTmpForGPGS_132, "BG_Curent", 646) \
  X(i32, cloudTmpForGPGS_133, "Dia_ATK_PER_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_134, "Dia_HP_PER_UP_Lv", 0) \
  X(text, cloudTmpForGPGS_135, "Dia_ATK_PER_UP", "1") \
  X(text, cloudTmpForGPGS_136, "Dia_HP_PER_UP", "1") \
  X(i32, cloudTmpForGPGS_137, "Arti_MuganTime", 0) \
  X(i32, cloudTmpForGPGS_138, "Arti_AttackPower", 0) \
  X(text, cloudTmpForGPGS_139, "diaBuyWeaponList", "646*") \
  X(f32, cloudTmpForGPGS_140, "Mattzip_Dia_Weap", 0.0f) \
  X(i32, cloudTmpForGPGS_141, "Arti_GoldPer", 0) \
  X(i32, cloudTmpForGPGS_142, "Arti_LuckyBoxPer", 0) \
  X(i32, cloudTmpForGPGS_143, "Arti_DefencePer", 0) \
  X(i32, cloudTmpForGPGS_144, "Arti_GoldUpgrade", 0) \
  X(i32, cloudTmpForGPGS_145, "Arti_InfiReword", 0) \
  X(i32, cloudTmpForGPGS_146, "Arti_MiniReword", 0) \
  X(i32, cloudTmpForGPGS_147, "Arti_MiniGameTime", 0) \
  X(i32, cloudTmpForGPGS_148, "DailyCount_Cheak", 0) \
  X(i32, cloudTmpForGPGS_149, "NewDailyCount", 0) \
  X(i32, cloudTmpForGPGS_150, "CRC_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_151, "CRD_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_152, "Dia_CRC_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_153, "Dia_CRD_UP_Lv", 0) \
  X(text, cloudTmpForGPGS_154, "CRC_UP", "1") \
  X(text, cloudTmpForGPGS_155, "CRD_UP", "1") \
  X(text, cloudTmpForGPGS_156, "Dia_CRC_UP", "1") \
  X(text, cloudTmpForGPGS_157, "Dia_CRD_UP", "1") \
  X(text, cloudTmpForGPGS_158, "InfiPersonalRecord", "0*0*0*0*0*0*0*0*0*0*") \
  X(text, cloudTmpForGPGS_159, "questInfo5", "1") \
  X(i32, cloudTmpForGPGS_160, "MaxGet_MuganTop2", 1) \
  X(text, cloudTmpForGPGS_161, "uniformInfo", "") \
  X(text, cloudTmpForGPGS_162, "Uniform_Data", "1+0+0+0+0+0+0") \
  X(i32, cloudTmpForGPGS_163, "Uniform_Curent", 0) \
  X(i32, cloudTmpForGPGS_164, "Chara_Lv", 0) \
  X(i32, cloudTmpForGPGS_165, "Pet_Curent", 0) \
  X(i32, cloudTmpForGPGS_166, "Pet_BuyData", 0) \
  X(i32, cloudTmpForGPGS_167, "Pet_Touch_Lv", 0) \
  X(i32, cloudTmpForGPGS_168, "Pet_Buff_Lv", 0) \
  X(i32, cloudTmpForGPGS_169, "Pet_Matt_Up_Lv", 0) \
  X(i32, cloudTmpForGPGS_170, "ticket", 5) \
  X(i32, cloudTmpForGPGS_171, "isFirstPVP", 0) \
  X(i32, cloudTmpForGPGS_172, "Gold_RECOV_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_173, "Dia_RECOV_UP_Lv", 0) \
  X(i32, cloudTmpForGPGS_174, "is0707shock", 0) \
  X(i32, cloudTmpForGPGS_175, "Pet_BuyData_Cape", 0) \
  X(i32, cloudTmpForGPGS_176, "Pet_PVP_Matt_Lv", 0)
// clang-format on

struct GPGSsavedPrefList {
  TUGRA_SNAPSHOT_FIELDS(TUGRA_RECORD_MEMBER)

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
  SnapshotValue absent;  // what the snapshot takes when the key was never written
};

#define TUGRA_SNAPSHOT_ABSENT_i32(value) \
  std::int32_t { value }
#define TUGRA_SNAPSHOT_ABSENT_f32(value) \
  float { value }
#define TUGRA_SNAPSHOT_ABSENT_text(value) \
  std::string_view { value }
#define TUGRA_SNAPSHOT_FIELD(type, member, key, absent) \
  SnapshotField{#member, key, &GPGSsavedPrefList::member, TUGRA_SNAPSHOT_ABSENT_##type(absent)},
inline constexpr SnapshotField kSnapshotFieldList[] = {TUGRA_SNAPSHOT_FIELDS(TUGRA_SNAPSHOT_FIELD)};
#undef TUGRA_SNAPSHOT_FIELD
#undef TUGRA_SNAPSHOT_ABSENT_i32
#undef TUGRA_SNAPSHOT_ABSENT_f32
#undef TUGRA_SNAPSHOT_ABSENT_text

// Every member of GPGSsavedPrefList in declared order, with its key and its absent value:
// the one table that the save, the restore and the save tool work from.
inline constexpr std::array<SnapshotField, std::size(kSnapshotFieldList)> kSnapshotFields = [] {
  std::array<SnapshotField, std::size(kSnapshotFieldList)> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = kSnapshotFieldList[i];
  return fields;
}();
static_assert(kSnapshotFields.size() == 113);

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
// Where the game keeps the snapshot of its save before a cloud load replaces it (tugra-save
// export --kept writes it out to import it again).
inline constexpr std::string_view kKeptSnapshotKey = "GAME_DATA_MATT_Backup";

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
