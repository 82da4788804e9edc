// Cost of storing and loading the weapon list (100 records), the largest list the game saves
// often, and of the one-record save snapshot with 113 members.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/RecordMap.h"

namespace {

using core::nrbf::ListValue;
using core::nrbf::Record;

// One record of the weapon list in memory. WeaponMap() binds its four fields by name, so a field
// added here takes no part in saving or loading until it has a Field() call there too.
struct Weapon {
  int32_t weaponLevel = 0;
  std::string weaponCost;
  float weaponEffect = 0;
  bool isUnlock = false;
};

// The map is a function-local static, built on the first call and handed out by reference
// afterwards. The loops below therefore time the conversion and not the building of the map.
const core::nrbf::RecordMap<Weapon>& WeaponMap() {
  static const auto map = core::nrbf::RecordMap<Weapon>("PlayerPrefsManager+WeaponEntry")
                              .Field("weaponLevel", &Weapon::weaponLevel)
                              .Field("weaponCost", &Weapon::weaponCost)
                              .Field("weaponEffect", &Weapon::weaponEffect)
                              .Field("isUnlock", &Weapon::isUnlock);
  return map;
}

std::vector<Weapon> Weapons() {
  std::vector<Weapon> weapons;
  // Each record differs and the cost text grows with i: record 10 has level 10, cost "100000",
  // effect 5 and is unlocked, while records 40 to 99 are locked.
  for (int i = 0; i < 100; ++i) {
    weapons.push_back({i, std::to_string(1000LL * i * i), 0.5f * static_cast<float>(i), i < 40});
  }
  return weapons;
}

ListValue Snapshot() {
  ListValue list;
  list.className = "PlayerPrefsManager+GPGSsavedPrefList";
  Record record;
  // The members cycle through text, integer and float by i % 3, giving 38 texts, 38 integers and
  // 37 floats. Suffixes run from 100 to 212, so all names have the same length.
  for (int i = 0; i < 113; ++i) {
    std::string name = "cloudTmpForGPGS_" + std::to_string(100 + i);
    if (i % 3 == 0) {
      record.members.push_back({name, std::optional<std::string>(std::string(40, '7'))});
    } else if (i % 3 == 1) {
      record.members.push_back({name, int32_t{i}});
    } else {
      record.members.push_back({name, 1.5f * static_cast<float>(i)});
    }
  }
  list.items.push_back(record);
  return list;
}

void BM_SaveWeaponList(benchmark::State& state) {
  const std::vector<Weapon> weapons = Weapons();
  for (auto _ : state) {
    // Both halves of a save are timed: turning the structs into records, then writing these as
    // text.
    auto text = core::nrbf::WriteListText(WeaponMap().ToList(weapons, 100));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SaveWeaponList);

void BM_LoadWeaponList(benchmark::State& state) {
  const std::string text = core::nrbf::WriteListText(WeaponMap().ToList(Weapons(), 100)).value();
  for (auto _ : state) {
    auto list = core::nrbf::ReadListText(text);
    auto weapons = WeaponMap().FromList(list.value());
    benchmark::DoNotOptimize(weapons);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadWeaponList);

void BM_LoadSnapshot(benchmark::State& state) {
  const std::string text = core::nrbf::WriteListText(Snapshot()).value();
  for (auto _ : state) {
    // Reading stops at the generic list here; unlike BM_LoadWeaponList, nothing is mapped to
    // structs.
    auto list = core::nrbf::ReadListText(text);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_LoadSnapshot);

}  // namespace
