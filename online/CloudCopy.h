#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Expected.h"
#include "core/GPGSsavedPrefList.h"

namespace core {
class PlayerPrefsManager;
}
namespace platform {
class KeyValueStore;
}

namespace online {

// The fixed names of the cloud storage: the save, and its short summary for the check.
inline constexpr std::string_view kCloudSaveKey = "snapshot";
inline constexpr std::string_view kCloudSummaryKey = "snapshot_Check";

// Keys a cloud copy carries beside the snapshot, which has no field for them: the pet that
// came with a package, the PVP speed pet level, the sixth mission list and the booster
// moments.
inline constexpr std::array<std::string_view, 9> kExtraKeys = {
    "Pet_BuyData_Something", "Pet_PVP_Speed_Lv", "questInfo6",    "Booster_AUTO", "Booster_Body",
    "Booster_Power",         "Booster_KEY",      "Bosster_Daily", "Booster_SPIN"};

// What is stored under kCloudSaveKey: the snapshot text exactly as the snapshot writes it,
// then, on lines of their own, the moment of the save, the toughness it had, and the extra
// keys. A text of the snapshot alone (no line break) reads as a copy without extras.
struct CloudCopy {
  std::string snapshot;
  std::int64_t savedAtMs = 0;
  std::string toughness = "0";
  std::vector<std::pair<std::string, std::string>> extra;  // key, value as text
};

// The copy of the save now (the snapshot of SaveAllPrefsData, which saves the record lists
// first).
base::Expected<CloudCopy> TakeCloudCopy(core::PlayerPrefsManager& prefs, std::int64_t nowMs);
std::string EncodeCloudCopy(const CloudCopy& copy);

// A downloaded copy read whole before anything is written: the snapshot with every list it
// carries, each extra key one of kExtraKeys with a value of its type (the mission list
// decoding as one). An error names the first fault.
struct ReadCloudCopy {
  CloudCopy copy;
  core::GPGSsavedPrefList record;  // record 0 of the snapshot
};
base::Expected<ReadCloudCopy> DecodeCloudCopy(std::string_view text);

// Writes the extra keys of a checked copy with their store types.
void WriteExtraKeys(platform::KeyValueStore& store, const CloudCopy& copy);

// What the question before a load compares and shows of a save.
struct SaveSummary {
  std::int64_t atMs = 0;  // saved then (the cloud's) or now (this device's)
  double toughness = 0.0;
  std::int32_t floor = 1;  // the next tower floor to fight
  double diamonds = 0.0;
  std::string gupbap = "0";
  std::string ssalbap = "0";
  std::int32_t keys = 0;
};
SaveSummary SummaryOfCopy(const ReadCloudCopy& read);
SaveSummary SummaryOfDevice(core::PlayerPrefsManager& prefs, std::int64_t nowMs);

// True when loading the cloud copy would take this device back: it is tougher, has climbed
// higher, or the copy is older than the one this device last saved or loaded
// (lastSyncMs, 0 when it never did).
bool DeviceIsAhead(const SaveSummary& device, const SaveSummary& cloud, std::int64_t lastSyncMs);

}  // namespace online
