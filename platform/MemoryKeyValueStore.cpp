/*
 * Copies the cache's pending changes into a second map at each flush, and the Flushed queries read
 * only that map. An armed failure returns before the cache is read or marked, so the same changes
 * are still pending for the next flush.
 */
#include "platform/MemoryKeyValueStore.h"

#include <utility>

namespace platform {

void MemoryKeyValueStore::FailNextFlush(std::string message) {
  nextFlushError_ = std::move(message);
}

base::Status MemoryKeyValueStore::Flush() {
  if (nextFlushError_) {
    base::Error error{std::move(*nextFlushError_)};
    // Moving the text out leaves the optional engaged, so without this reset every later flush
    // would fail too.
    nextFlushError_.reset();
    ++failedFlushCount_;
    return error;
  }
  for (const KeyValueCache::Change& change : cache_.PendingChanges()) {
    if (change.entry) {
      flushed_.insert_or_assign(*change.key, *change.entry);
    } else {
      flushed_.erase(*change.key);
    }
  }
  cache_.MarkFlushed();
  ++flushCount_;
  return base::Ok();
}

std::vector<KeyValueStore::Entry> MemoryKeyValueStore::FlushedEntries() const {
  std::vector<Entry> out;
  out.reserve(flushed_.size());
  for (const auto& [key, entry] : flushed_) out.push_back(entry);
  return out;
}

std::optional<KeyValueStore::Entry> MemoryKeyValueStore::FlushedEntry(std::string_view key) const {
  auto it = flushed_.find(key);
  if (it == flushed_.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
