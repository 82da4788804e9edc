#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyValueStore.h"

namespace platform {

// The values of a store held in memory, with the keys changed since the last flush.
// Both store implementations keep their values here so that they read and write alike.
class KeyValueCache {
 public:
  using Entry = KeyValueStore::Entry;
  using Type = KeyValueStore::Type;

  // One key changed since the last flush: its new entry, or nullptr when it was deleted.
  struct Change {
    const std::string* key;
    const Entry* entry;
  };

  bool Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void Erase(std::string_view key);
  void Clear();

  // Puts a value that is already on disk (while loading): not a change.
  void Load(Entry entry);

  std::vector<Entry> Sorted() const;
  size_t Size() const { return entries_.size(); }

  bool HasPendingChanges() const { return !pending_.empty(); }
  // In key order; the pointers stay valid until the next write.
  std::vector<Change> PendingChanges() const;
  void MarkFlushed() { pending_.clear(); }

 private:
  const Entry* Find(std::string_view key, Type type) const;
  void Put(std::string_view key, Type type, std::int32_t intValue, float floatValue,
           std::string_view textValue);
  void MarkPending(std::string_view key);

  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> pending_;
};

}  // namespace platform
