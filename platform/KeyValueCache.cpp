/*
 * Holds typed values in memory and remembers which keys differ from what is on disk. The setters
 * meet in Put, which together with Erase and Clear records changed keys in pending_; Load fills
 * the cache without recording anything, as its entries come from storage. PendingChanges then
 * pairs each recorded key with its present entry, or with null when the key is gone.
 */
#include "platform/KeyValueCache.h"

#include <bit>
#include <utility>

namespace platform {

const KeyValueCache::Entry* KeyValueCache::Find(std::string_view key, Type type) const {
  auto it = entries_.find(key);
  // A value of another type counts as missing: GetInt on a key stored as Float returns the
  // fallback and converts nothing.
  if (it == entries_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

std::int32_t KeyValueCache::GetInt(std::string_view key, std::int32_t fallback) const {
  const Entry* entry = Find(key, Type::Int);
  return entry ? entry->intValue : fallback;
}

float KeyValueCache::GetFloat(std::string_view key, float fallback) const {
  const Entry* entry = Find(key, Type::Float);
  return entry ? entry->floatValue : fallback;
}

std::string KeyValueCache::GetString(std::string_view key, std::string_view fallback) const {
  const Entry* entry = Find(key, Type::Text);
  return entry ? entry->textValue : std::string(fallback);
}

void KeyValueCache::SetInt(std::string_view key, std::int32_t value) {
  // The fields the type does not use get fixed values, so that Put's comparison of all fields
  // works.
  Put(key, Type::Int, value, 0.0f, {});
}

void KeyValueCache::SetFloat(std::string_view key, float value) {
  Put(key, Type::Float, 0, value, {});
}

void KeyValueCache::SetString(std::string_view key, std::string_view value) {
  Put(key, Type::Text, 0, 0.0f, value);
}

void KeyValueCache::Put(std::string_view key, Type type, std::int32_t intValue, float floatValue,
                        std::string_view textValue) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry fresh;
    fresh.key = std::string(key);
    fresh.type = type;
    it = entries_.emplace(std::string(key), std::move(fresh)).first;
  } else {
    Entry& old = it->second;
    // The game rewrites unchanged values after every action; they need no disk write.
    // Floats compare by their bits so that 0 and -0 (or two NaNs) are told apart.
    bool same =
        old.type == type && old.intValue == intValue &&
        std::bit_cast<std::uint32_t>(old.floatValue) == std::bit_cast<std::uint32_t>(floatValue) &&
        old.textValue == textValue;
    if (same) return;
    old.type = type;
  }
  Entry& entry = it->second;
  entry.intValue = intValue;
  entry.floatValue = floatValue;
  entry.textValue.assign(textValue);
  MarkPending(key);
}

void KeyValueCache::Erase(std::string_view key) {
  auto it = entries_.find(key);
  // Erasing an unknown key records nothing, so it causes no disk write.
  if (it == entries_.end()) return;
  entries_.erase(it);
  MarkPending(key);
}

void KeyValueCache::Clear() {
  // Every key on disk is either still cached or already pending as deleted.
  for (const auto& [key, entry] : entries_) MarkPending(key);
  // Comes after the marking, which needs the keys still in the map.
  entries_.clear();
}

void KeyValueCache::Load(Entry entry) {
  // The key is copied because the entry keeps its own copy when it is moved into the map.
  std::string key = entry.key;
  entries_.insert_or_assign(std::move(key), std::move(entry));
}

std::vector<KeyValueCache::Entry> KeyValueCache::Sorted() const {
  std::vector<Entry> out;
  out.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) out.push_back(entry);
  return out;
}

std::vector<KeyValueCache::Change> KeyValueCache::PendingChanges() const {
  std::vector<Change> out;
  out.reserve(pending_.size());
  for (const std::string& key : pending_) {
    auto it = entries_.find(key);
    // Both pointers lead into the cache itself, so the list must be used before the cache changes
    // again.
    out.push_back({&key, it == entries_.end() ? nullptr : &it->second});
  }
  return out;
}

void KeyValueCache::MarkPending(std::string_view key) {
  // A key set several times is listed once, and its latest value is the one reported.
  if (!pending_.contains(key)) pending_.emplace(key);
}

}  // namespace platform
