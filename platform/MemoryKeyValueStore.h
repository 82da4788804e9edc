#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/KeyValueCache.h"
#include "platform/KeyValueStore.h"

namespace platform {

// The store in memory, for tests. It remembers what the last successful flush made
// durable, so a test can tell a write that was flushed from one that would be lost.
class MemoryKeyValueStore final : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return cache_.Has(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = "") const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  core::Status Flush() override;
  std::vector<Entry> Entries() const override { return cache_.Sorted(); }

  // Successful flushes so far (a flush with nothing pending counts too).
  int FlushCount() const { return flushCount_; }
  int FailedFlushCount() const { return failedFlushCount_; }
  // True while some write or delete has not been flushed.
  bool HasPendingWrites() const { return cache_.HasPendingChanges(); }
  // The next Flush() fails with this message and keeps its writes pending.
  void FailNextFlush(std::string message = "simulated disk failure");

  // What a restart would find: the state of the last successful flush, sorted by key.
  std::vector<Entry> FlushedEntries() const;
  // One key of that state, or nullopt when it was not flushed (or flushed as deleted).
  std::optional<Entry> FlushedEntry(std::string_view key) const;

 private:
  KeyValueCache cache_;
  std::map<std::string, Entry, std::less<>> flushed_;
  std::optional<std::string> nextFlushError_;
  int flushCount_ = 0;
  int failedFlushCount_ = 0;
};

}  // namespace platform
