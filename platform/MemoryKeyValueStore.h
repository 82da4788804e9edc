#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/KeyValueCache.h"
#include "platform/KeyValueStore.h"

namespace platform {

// The store in memory, for tests. It remembers what the last successful flush made
// durable, so a test can tell a write that was flushed from one that would be lost.
class MemoryKeyValueStore final : public CachedKeyValueStore {
 public:
  base::Status Flush() override;

  // Successful flushes so far (a flush with nothing pending counts too).
  int FlushCount() const { return flushCount_; }
  int FailedFlushCount() const { return failedFlushCount_; }
  // The next Flush() fails with this message and keeps its writes pending.
  void FailNextFlush(std::string message = "simulated disk failure");

  // What a restart would find: the state of the last successful flush, sorted by key.
  std::vector<Entry> FlushedEntries() const;
  // One key of that state, or nullopt when it was not flushed (or flushed as deleted).
  std::optional<Entry> FlushedEntry(std::string_view key) const;

 private:
  std::map<std::string, Entry, std::less<>> flushed_;
  std::optional<std::string> nextFlushError_;
  int flushCount_ = 0;
  int failedFlushCount_ = 0;
};

}  // namespace platform
