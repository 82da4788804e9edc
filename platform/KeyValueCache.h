#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

// A store whose reads and writes go to a KeyValueCache; what Flush() makes durable is the
// implementation's own.
class CachedKeyValueStore : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return cache_.Has(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
    return cache_.GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback = 0.0f) const override {
    return cache_.GetFloat(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback = "") const override {
    return cache_.GetString(key, fallback);
  }

  void SetInt(std::string_view key, std::int32_t value) override { cache_.SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { cache_.SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    cache_.SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { cache_.Erase(key); }
  void DeleteAll() override { cache_.Clear(); }

  std::vector<Entry> Entries() const override { return cache_.Sorted(); }
  std::size_t KeyCount() const { return cache_.Size(); }
  // True while some write or delete has not been flushed.
  bool HasPendingWrites() const { return cache_.HasPendingChanges(); }

 protected:
  explicit CachedKeyValueStore(KeyValueCache cache = {}) : cache_(std::move(cache)) {}

  KeyValueCache cache_;
};

}  // namespace platform
