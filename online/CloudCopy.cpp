/*
 * Turns a player's save into one text for the cloud and back: the snapshot on the first line, then
 * a header, the save time, the toughness and the extra keys as key=value lines. TakeCloudCopy
 * gathers the parts, EncodeCloudCopy writes the text, and DecodeCloudCopy checks it while reading.
 * WriteExtraKeys then puts the extra keys into the store. The summary functions bring a copy and
 * the device into one shape, so that DeviceIsAhead can compare them. CheckExtra guards both
 * directions, so a value that reading would refuse is left out when the copy is taken.
 */
#include "online/CloudCopy.h"

#include <algorithm>

#include "core/PlayerPrefsManager.h"
#include "core/RecordLists.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "platform/RemoteValues.h"

namespace online {
namespace {

// Compared whole on reading, number included, so changing it makes copies already written with
// extra lines unreadable.
constexpr std::string_view kExtraHeader = "tugra-cloud 1";
constexpr std::string_view kSavedAt = "@savedAt";
constexpr std::string_view kToughness = "@toughness";
constexpr std::int64_t kLatestMs = 253402300799999;  // 9999-12-31, beyond any save

bool IsExtraKey(std::string_view key) {
  return std::find(kExtraKeys.begin(), kExtraKeys.end(), key) != kExtraKeys.end();
}

// The key must be a saved one, as the lookup's result is used directly. The static_assert below
// proves this for kExtraKeys, and CheckExtra turns other keys away before it asks for a type.
core::SavedType TypeOf(std::string_view key) { return core::FindSavedKey(key)->type; }

// Runs at compile time. Float keys are refused because the code below carries a value either as
// text or as a whole number.
consteval bool ExtraKeysAreSavedOutsideTheSnapshot() {
  for (std::string_view key : kExtraKeys) {
    if (core::SavedKeyIndex(key) == core::kSavedKeys.size()) return false;
    if (core::kSavedKeys[core::SavedKeyIndex(key)].type == core::SavedType::Float) return false;
    for (const core::SnapshotField& field : core::kSnapshotFields) {
      if (field.key == key) return false;
    }
  }
  return true;
}
static_assert(ExtraKeysAreSavedOutsideTheSnapshot(),
              "an extra key of the cloud copy is in the snapshot already or not saved at all");

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // The <= gives an empty text one empty line, so the result has a front. It also makes a trailing
  // newline yield a last empty line. The views point into the text, which must outlive them.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A value of an extra key, checked against its key's type.
base::Status CheckExtra(std::string_view key, std::string_view value) {
  const auto bad = [&](std::string_view why) {
    return base::Status(
        base::Error{"cloud copy: \"" + std::string(key) + "\" " + std::string(why)});
  };
  if (!IsExtraKey(key)) return bad("is no key the copy carries");
  if (TypeOf(key) != core::SavedType::Text) {
    // Lies outside the 32-bit range asked for, so it cannot be mistaken for a valid number.
    constexpr std::int64_t kMissing = INT64_MIN;
    if (platform::RemoteWhole(value, INT32_MIN, INT32_MAX, kMissing) == kMissing) {
      return bad("holds no whole number");
    }
    return base::Ok();
  }
  if (key == "questInfo6" && !value.empty()) {
    auto list = core::DecodeRecordList<core::QuestEntry6>(value);
    if (!list) return bad("does not read as a mission list: " + list.error().message);
  }
  // A value that RemoteText would alter is refused rather than changed unnoticed.
  if (platform::RemoteText(value, value.size()) != value) return bad("holds characters it may not");
  return base::Ok();
}

}  // namespace

base::Expected<CloudCopy> TakeCloudCopy(core::PlayerPrefsManager& prefs, std::int64_t nowMs) {
  base::Expected<std::string> snapshot = prefs.SaveAllPrefsData();
  if (!snapshot) return snapshot.error();
  CloudCopy copy;
  copy.snapshot = std::move(snapshot).value();
  copy.savedAtMs = nowMs;
  copy.toughness = prefs.Mat_Mattzip();
  const platform::KeyValueStore& store = prefs.Store();
  for (std::string_view key : kExtraKeys) {
    // An unset key is left out, so restoring the copy leaves that key on the other device as it
    // is.
    if (!store.HasKey(key)) continue;
    std::string value = TypeOf(key) == core::SavedType::Text ? store.GetString(key)
                                                             : std::to_string(store.GetInt(key));
    // A value the copy could not carry whole stays on this device only.
    if (!CheckExtra(key, value)) continue;
    copy.extra.emplace_back(std::string(key), std::move(value));
  }
  return copy;
}

// The snapshot must hold no newline, because decoding takes the first line alone as the snapshot.
std::string EncodeCloudCopy(const CloudCopy& copy) {
  std::string text = copy.snapshot;
  text += "\n" + std::string(kExtraHeader);
  text += "\n" + std::string(kSavedAt) + "=" + std::to_string(copy.savedAtMs);
  text += "\n" + std::string(kToughness) + "=" + copy.toughness;
  for (const auto& [key, value] : copy.extra) text += "\n" + key + "=" + value;
  return text;
}

base::Expected<ReadCloudCopy> DecodeCloudCopy(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  ReadCloudCopy read;
  read.copy.snapshot = platform::RemoteText(lines.front(), lines.front().size());
  base::Expected<std::vector<core::GPGSsavedPrefList>> records =
      core::DecodeSnapshot(read.copy.snapshot);
  if (!records) return records.error();
  if (base::Status lists = core::CheckSnapshotLists(records->front()); !lists) {
    return lists.error();
  }
  read.record = records->front();
  // A text of one line is a bare snapshot and is accepted, with the time and toughness left at
  // their defaults.
  if (lines.size() == 1) return read;
  if (lines[1] != kExtraHeader) return base::Error{"cloud copy: an unknown kind of extra record"};
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Splits at the first equals sign, so a value may contain more: "a=b=c" gives the key "a" and
    // the value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return base::Error{"cloud copy: a line without a value"};
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == kSavedAt) {
      // An unreadable time becomes 0 instead of failing the copy; DeviceIsAhead then counts the
      // copy as older than an earlier sync. A bad extra key below does fail the whole copy.
      read.copy.savedAtMs = platform::RemoteWhole(value, 0, kLatestMs, 0);
    } else if (key == kToughness) {
      read.copy.toughness = std::to_string(platform::RemoteReal(value, 0.0, 3.4e38, 0.0));
    } else {
      if (base::Status fits = CheckExtra(key, value); !fits) return fits.error();
      read.copy.extra.emplace_back(std::string(key), std::string(value));
    }
  }
  return read;
}

// Expects keys that passed CheckExtra. If a key occurs twice, the later value stands.
void WriteExtraKeys(platform::KeyValueStore& store, const CloudCopy& copy) {
  for (const auto& [key, value] : copy.extra) {
    if (TypeOf(key) == core::SavedType::Text) {
      store.SetString(key, value);
    } else {
      store.SetInt(
          key, static_cast<std::int32_t>(platform::RemoteWhole(value, INT32_MIN, INT32_MAX, 0)));
    }
  }
}

SaveSummary SummaryOfCopy(const ReadCloudCopy& read) {
  const core::GPGSsavedPrefList& r = read.record;
  SaveSummary summary;
  summary.atMs = read.copy.savedAtMs;
  summary.toughness = platform::RemoteReal(read.copy.toughness, 0.0, 3.4e38, 0.0);
  summary.floor = r.cloudTmpForGPGS_160;
  summary.diamonds = r.cloudTmpForGPGS_108;
  summary.gupbap = r.cloudTmpForGPGS_023;
  summary.ssalbap = r.cloudTmpForGPGS_126;
  summary.keys = r.cloudTmpForGPGS_005;
  return summary;
}

SaveSummary SummaryOfDevice(core::PlayerPrefsManager& prefs, std::int64_t nowMs) {
  SaveSummary summary;
  summary.atMs = nowMs;
  summary.toughness = platform::RemoteReal(prefs.Mat_Mattzip(), 0.0, 3.4e38, 0.0);
  summary.floor = prefs.MaxGet_MuganTop();
  summary.diamonds = prefs.dDiamond();
  summary.gupbap = prefs.gupbap().value_or("0");
  summary.ssalbap = prefs.ssalbap().value_or("0");
  summary.keys = prefs.key();
  return summary;
}

// One of the three signs is enough: a device on floor 12 is ahead of a copy on floor 10 even if
// the copy's toughness is higher. Currencies and keys do not count, and a lastSyncMs of 0 switches
// the time test off.
bool DeviceIsAhead(const SaveSummary& device, const SaveSummary& cloud, std::int64_t lastSyncMs) {
  return device.toughness > cloud.toughness || device.floor > cloud.floor ||
         (lastSyncMs > 0 && cloud.atMs < lastSyncMs);
}

}  // namespace online
