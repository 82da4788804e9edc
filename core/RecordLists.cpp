#include "core/RecordLists.h"

#include <array>
#include <utility>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/RecordMap.h"

namespace core {

// The member's saved name is the field's own name, so the two cannot drift apart.
#define TUGRA_FIELD(map, Struct, name) map.Field(#name, &Struct::name)

template <>
const nrbf::RecordMap<WeaponEntry>& RecordMapOf<WeaponEntry>() {
  static const nrbf::RecordMap<WeaponEntry> kMap = [] {
    nrbf::RecordMap<WeaponEntry> map("PlayerPrefsManager+WeaponEntry");
    TUGRA_FIELD(map, WeaponEntry, weaponLevel);
    TUGRA_FIELD(map, WeaponEntry, weaponCost);
    TUGRA_FIELD(map, WeaponEntry, weaponEffect);
    TUGRA_FIELD(map, WeaponEntry, isUnlock);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<UniformEntry>& RecordMapOf<UniformEntry>() {
  static const nrbf::RecordMap<UniformEntry> kMap = [] {
    nrbf::RecordMap<UniformEntry> map("PlayerPrefsManager+UniformEntry");
    TUGRA_FIELD(map, UniformEntry, Uniform_LV);
    TUGRA_FIELD(map, UniformEntry, Uniform_Price);
    TUGRA_FIELD(map, UniformEntry, Skill_LV);
    TUGRA_FIELD(map, UniformEntry, Skill_Price);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<QuestEntry>& RecordMapOf<QuestEntry>() {
  static const nrbf::RecordMap<QuestEntry> kMap = [] {
    nrbf::RecordMap<QuestEntry> map("PlayerPrefsManager+QuestEntry");
    TUGRA_FIELD(map, QuestEntry, daily_Abs);
    TUGRA_FIELD(map, QuestEntry, daily_Atk);
    TUGRA_FIELD(map, QuestEntry, daily_HP);
    TUGRA_FIELD(map, QuestEntry, daily_Punch);
    TUGRA_FIELD(map, QuestEntry, daily_MiniCombo);
    TUGRA_FIELD(map, QuestEntry, daily_ArtiGatcha);
    TUGRA_FIELD(map, QuestEntry, daily_LMITABS);
    TUGRA_FIELD(map, QuestEntry, All_Mattzip);
    TUGRA_FIELD(map, QuestEntry, All_Atk);
    TUGRA_FIELD(map, QuestEntry, All_HP);
    TUGRA_FIELD(map, QuestEntry, All_Punch);
    TUGRA_FIELD(map, QuestEntry, All_MiniGame);
    TUGRA_FIELD(map, QuestEntry, All_Gatcha);
    TUGRA_FIELD(map, QuestEntry, All_Abs);
    TUGRA_FIELD(map, QuestEntry, All_Mattzip_Cnt);
    TUGRA_FIELD(map, QuestEntry, All_Atk_Cnt);
    TUGRA_FIELD(map, QuestEntry, All_HP_Cnt);
    TUGRA_FIELD(map, QuestEntry, All_Punch_Cnt);
    TUGRA_FIELD(map, QuestEntry, All_MiniGame_Cnt);
    TUGRA_FIELD(map, QuestEntry, All_Gatcha_Cnt);
    TUGRA_FIELD(map, QuestEntry, All_Abs_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_01);
    TUGRA_FIELD(map, QuestEntry, Pun_02);
    TUGRA_FIELD(map, QuestEntry, Pun_03);
    TUGRA_FIELD(map, QuestEntry, Pun_04);
    TUGRA_FIELD(map, QuestEntry, Pun_05);
    TUGRA_FIELD(map, QuestEntry, Pun_06);
    TUGRA_FIELD(map, QuestEntry, Pun_07);
    TUGRA_FIELD(map, QuestEntry, Pun_08);
    TUGRA_FIELD(map, QuestEntry, Pun_09);
    TUGRA_FIELD(map, QuestEntry, Pun_10);
    TUGRA_FIELD(map, QuestEntry, Pun_11);
    TUGRA_FIELD(map, QuestEntry, Pun_12);
    TUGRA_FIELD(map, QuestEntry, Pun_13);
    TUGRA_FIELD(map, QuestEntry, Pun_14);
    TUGRA_FIELD(map, QuestEntry, Pun_15);
    TUGRA_FIELD(map, QuestEntry, Pun_16);
    TUGRA_FIELD(map, QuestEntry, Pun_17);
    TUGRA_FIELD(map, QuestEntry, Pun_18);
    TUGRA_FIELD(map, QuestEntry, Pun_19);
    TUGRA_FIELD(map, QuestEntry, Pun_20);
    TUGRA_FIELD(map, QuestEntry, Pun_21);
    TUGRA_FIELD(map, QuestEntry, Pun_22);
    TUGRA_FIELD(map, QuestEntry, Pun_23);
    TUGRA_FIELD(map, QuestEntry, Pun_24);
    TUGRA_FIELD(map, QuestEntry, Pun_25);
    TUGRA_FIELD(map, QuestEntry, Pun_26);
    TUGRA_FIELD(map, QuestEntry, Pun_27);
    TUGRA_FIELD(map, QuestEntry, Pun_28);
    TUGRA_FIELD(map, QuestEntry, Pun_29);
    TUGRA_FIELD(map, QuestEntry, Pun_30);
    TUGRA_FIELD(map, QuestEntry, Pun_31);
    TUGRA_FIELD(map, QuestEntry, Pun_32);
    TUGRA_FIELD(map, QuestEntry, Pun_33);
    TUGRA_FIELD(map, QuestEntry, Pun_34);
    TUGRA_FIELD(map, QuestEntry, Pun_35);
    TUGRA_FIELD(map, QuestEntry, Pun_36);
    TUGRA_FIELD(map, QuestEntry, Pun_37);
    TUGRA_FIELD(map, QuestEntry, Pun_38);
    TUGRA_FIELD(map, QuestEntry, Pun_39);
    TUGRA_FIELD(map, QuestEntry, Pun_40);
    TUGRA_FIELD(map, QuestEntry, Pun_41);
    TUGRA_FIELD(map, QuestEntry, Pun_42);
    TUGRA_FIELD(map, QuestEntry, Pun_43);
    TUGRA_FIELD(map, QuestEntry, Pun_44);
    TUGRA_FIELD(map, QuestEntry, Pun_45);
    TUGRA_FIELD(map, QuestEntry, Pun_46);
    TUGRA_FIELD(map, QuestEntry, Pun_47);
    TUGRA_FIELD(map, QuestEntry, Pun_48);
    TUGRA_FIELD(map, QuestEntry, Pun_49);
    TUGRA_FIELD(map, QuestEntry, Pun_50);
    TUGRA_FIELD(map, QuestEntry, Pun_01_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_02_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_03_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_04_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_05_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_06_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_07_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_08_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_09_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_10_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_11_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_12_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_13_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_14_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_15_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_16_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_17_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_18_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_19_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_20_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_21_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_22_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_23_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_24_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_25_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_26_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_27_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_28_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_29_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_30_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_31_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_32_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_33_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_34_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_35_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_36_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_37_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_38_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_39_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_40_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_41_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_42_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_43_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_44_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_45_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_46_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_47_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_48_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_49_Cnt);
    TUGRA_FIELD(map, QuestEntry, Pun_50_Cnt);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<QuestEntry2>& RecordMapOf<QuestEntry2>() {
  static const nrbf::RecordMap<QuestEntry2> kMap = [] {
    nrbf::RecordMap<QuestEntry2> map("PlayerPrefsManager+QuestEntry2");
    TUGRA_FIELD(map, QuestEntry2, Pun_51);
    TUGRA_FIELD(map, QuestEntry2, Pun_52);
    TUGRA_FIELD(map, QuestEntry2, Pun_53);
    TUGRA_FIELD(map, QuestEntry2, Pun_54);
    TUGRA_FIELD(map, QuestEntry2, Pun_55);
    TUGRA_FIELD(map, QuestEntry2, Pun_56);
    TUGRA_FIELD(map, QuestEntry2, Pun_57);
    TUGRA_FIELD(map, QuestEntry2, Pun_58);
    TUGRA_FIELD(map, QuestEntry2, Pun_59);
    TUGRA_FIELD(map, QuestEntry2, Pun_60);
    TUGRA_FIELD(map, QuestEntry2, Pun_61);
    TUGRA_FIELD(map, QuestEntry2, Pun_62);
    TUGRA_FIELD(map, QuestEntry2, Pun_63);
    TUGRA_FIELD(map, QuestEntry2, Pun_64);
    TUGRA_FIELD(map, QuestEntry2, Pun_65);
    TUGRA_FIELD(map, QuestEntry2, Pun_66);
    TUGRA_FIELD(map, QuestEntry2, Pun_67);
    TUGRA_FIELD(map, QuestEntry2, Pun_68);
    TUGRA_FIELD(map, QuestEntry2, Pun_69);
    TUGRA_FIELD(map, QuestEntry2, Pun_70);
    TUGRA_FIELD(map, QuestEntry2, Pun_51_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_52_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_53_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_54_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_55_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_56_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_57_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_58_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_59_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_60_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_61_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_62_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_63_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_64_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_65_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_66_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_67_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_68_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_69_Cnt);
    TUGRA_FIELD(map, QuestEntry2, Pun_70_Cnt);
    TUGRA_FIELD(map, QuestEntry2, All_Mugan);
    TUGRA_FIELD(map, QuestEntry2, All_Mugan_Cnt);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<QuestEntry3>& RecordMapOf<QuestEntry3>() {
  static const nrbf::RecordMap<QuestEntry3> kMap = [] {
    nrbf::RecordMap<QuestEntry3> map("PlayerPrefsManager+QuestEntry3");
    TUGRA_FIELD(map, QuestEntry3, Pun_71);
    TUGRA_FIELD(map, QuestEntry3, Pun_72);
    TUGRA_FIELD(map, QuestEntry3, Pun_73);
    TUGRA_FIELD(map, QuestEntry3, Pun_74);
    TUGRA_FIELD(map, QuestEntry3, Pun_75);
    TUGRA_FIELD(map, QuestEntry3, Pun_76);
    TUGRA_FIELD(map, QuestEntry3, Pun_77);
    TUGRA_FIELD(map, QuestEntry3, Pun_78);
    TUGRA_FIELD(map, QuestEntry3, Pun_79);
    TUGRA_FIELD(map, QuestEntry3, Pun_80);
    TUGRA_FIELD(map, QuestEntry3, Pun_71_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_72_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_73_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_74_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_75_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_76_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_77_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_78_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_79_Cnt);
    TUGRA_FIELD(map, QuestEntry3, Pun_80_Cnt);
    TUGRA_FIELD(map, QuestEntry3, daily_MiniGameCombo);
    TUGRA_FIELD(map, QuestEntry3, All_MiniGame);
    TUGRA_FIELD(map, QuestEntry3, All_MiniGame_Cnt);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<QuestEntry4>& RecordMapOf<QuestEntry4>() {
  static const nrbf::RecordMap<QuestEntry4> kMap = [] {
    nrbf::RecordMap<QuestEntry4> map("PlayerPrefsManager+QuestEntry4");
    TUGRA_FIELD(map, QuestEntry4, Pun_81);
    TUGRA_FIELD(map, QuestEntry4, Pun_82);
    TUGRA_FIELD(map, QuestEntry4, Pun_83);
    TUGRA_FIELD(map, QuestEntry4, Pun_84);
    TUGRA_FIELD(map, QuestEntry4, Pun_85);
    TUGRA_FIELD(map, QuestEntry4, Pun_86);
    TUGRA_FIELD(map, QuestEntry4, Pun_87);
    TUGRA_FIELD(map, QuestEntry4, Pun_88);
    TUGRA_FIELD(map, QuestEntry4, Pun_89);
    TUGRA_FIELD(map, QuestEntry4, Pun_90);
    TUGRA_FIELD(map, QuestEntry4, Pun_81_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_82_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_83_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_84_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_85_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_86_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_87_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_88_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_89_Cnt);
    TUGRA_FIELD(map, QuestEntry4, Pun_90_Cnt);
    TUGRA_FIELD(map, QuestEntry4, All_Per_Atk);
    TUGRA_FIELD(map, QuestEntry4, All_Per_HP);
    TUGRA_FIELD(map, QuestEntry4, All_Dia_Atk);
    TUGRA_FIELD(map, QuestEntry4, All_Dia_HP);
    TUGRA_FIELD(map, QuestEntry4, All_Per_Atk_Cnt);
    TUGRA_FIELD(map, QuestEntry4, All_Per_HP_Cnt);
    TUGRA_FIELD(map, QuestEntry4, All_Dia_Atk_Cnt);
    TUGRA_FIELD(map, QuestEntry4, All_Dia_HP_Cnt);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<QuestEntry5>& RecordMapOf<QuestEntry5>() {
  static const nrbf::RecordMap<QuestEntry5> kMap = [] {
    nrbf::RecordMap<QuestEntry5> map("PlayerPrefsManager+QuestEntry5");
    TUGRA_FIELD(map, QuestEntry5, Pun_91);
    TUGRA_FIELD(map, QuestEntry5, Pun_92);
    TUGRA_FIELD(map, QuestEntry5, Pun_93);
    TUGRA_FIELD(map, QuestEntry5, Pun_94);
    TUGRA_FIELD(map, QuestEntry5, Pun_95);
    TUGRA_FIELD(map, QuestEntry5, Pun_96);
    TUGRA_FIELD(map, QuestEntry5, Pun_97);
    TUGRA_FIELD(map, QuestEntry5, Pun_98);
    TUGRA_FIELD(map, QuestEntry5, Pun_99);
    TUGRA_FIELD(map, QuestEntry5, Pun_100);
    TUGRA_FIELD(map, QuestEntry5, Pun_91_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_92_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_93_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_94_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_95_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_96_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_97_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_98_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_99_Cnt);
    TUGRA_FIELD(map, QuestEntry5, Pun_100_Cnt);
    return map;
  }();
  return kMap;
}

template <>
const nrbf::RecordMap<QuestEntry6>& RecordMapOf<QuestEntry6>() {
  static const nrbf::RecordMap<QuestEntry6> kMap = [] {
    nrbf::RecordMap<QuestEntry6> map("PlayerPrefsManager+QuestEntry6");
    TUGRA_FIELD(map, QuestEntry6, All_PVPGame);
    TUGRA_FIELD(map, QuestEntry6, All_PVPGame_Cnt);
    return map;
  }();
  return kMap;
}

#undef TUGRA_FIELD

template <class T>
base::Expected<std::string> EncodeRecordList(const std::vector<T>& items, std::int32_t version) {
  return nrbf::WriteListText(RecordMapOf<T>().ToList(items, version));
}

template <class T>
base::Expected<StoredList<T>> DecodeRecordList(std::string_view text) {
  base::Expected<nrbf::ListValue> list = nrbf::ReadListText(text);
  if (!list) return list.error();
  base::Expected<std::vector<T>> items = RecordMapOf<T>().FromList(*list);
  if (!items) return items.error();
  return StoredList<T>{std::move(items).value(), list->version};
}

namespace {

template <class T>
RecordKind MakeKind(std::string_view kind, std::string_view storeKey) {
  const nrbf::RecordMap<T>& map = RecordMapOf<T>();
  RecordKind out;
  out.kind = kind;
  out.className = map.className();
  out.storeKey = storeKey;
  // A default record carries every member with its type, in declared order.
  for (const nrbf::Member& member : map.ToRecord(T{}).members) {
    out.fields.push_back({member.name, nrbf::TypeName(member.value)});
  }
  out.check = [](const nrbf::ListValue& list) -> base::Status {
    base::Expected<std::vector<T>> items = RecordMapOf<T>().FromList(list);
    if (!items) return items.error();
    return base::Ok();
  };
  out.encode = [](const nrbf::ListValue& list) -> base::Expected<std::string> {
    nrbf::ListValue named = list;
    named.className = RecordMapOf<T>().className();
    named.libraryName = std::string(nrbf::kGameLibraryName);
    named.elementTypeName.clear();
    base::Expected<std::vector<T>> items = RecordMapOf<T>().FromList(named);
    if (!items) return items.error();
    return EncodeRecordList<T>(*items, list.version);
  };
  return out;
}

}  // namespace

std::span<const RecordKind> RecordKinds() {
  static const std::array<RecordKind, 8> kinds = {
      MakeKind<WeaponEntry>("WeaponEntry", "weaponInfo"),
      MakeKind<UniformEntry>("UniformEntry", "uniformInfo"),
      MakeKind<QuestEntry>("QuestEntry", "questInfo"),
      MakeKind<QuestEntry2>("QuestEntry2", "questInfo2"),
      MakeKind<QuestEntry3>("QuestEntry3", "questInfo3"),
      MakeKind<QuestEntry4>("QuestEntry4", "questInfo4"),
      MakeKind<QuestEntry5>("QuestEntry5", "questInfo5"),
      MakeKind<QuestEntry6>("QuestEntry6", "questInfo6"),
  };
  return kinds;
}

const RecordKind* FindRecordKind(std::string_view kind) {
  for (const RecordKind& candidate : RecordKinds()) {
    if (candidate.kind == kind) return &candidate;
  }
  return nullptr;
}

base::Expected<nrbf::ListValue> DecodeRecordListValue(const RecordKind& kind,
                                                      std::string_view text) {
  base::Expected<nrbf::ListValue> list = nrbf::ReadListText(text);
  if (!list) return list.error();
  if (base::Status fits = kind.check(*list); !fits) return fits.error();
  return list;
}

#define TUGRA_RECORD_LIST(T)                                                                     \
  template base::Expected<std::string> EncodeRecordList<T>(const std::vector<T>&, std::int32_t); \
  template base::Expected<StoredList<T>> DecodeRecordList<T>(std::string_view);
TUGRA_RECORD_LIST(WeaponEntry)
TUGRA_RECORD_LIST(UniformEntry)
TUGRA_RECORD_LIST(QuestEntry)
TUGRA_RECORD_LIST(QuestEntry2)
TUGRA_RECORD_LIST(QuestEntry3)
TUGRA_RECORD_LIST(QuestEntry4)
TUGRA_RECORD_LIST(QuestEntry5)
TUGRA_RECORD_LIST(QuestEntry6)
#undef TUGRA_RECORD_LIST

}  // namespace core
