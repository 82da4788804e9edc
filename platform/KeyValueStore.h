#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"

namespace platform {

// The player's persistent save: one flat namespace of keys, each holding a 32-bit int,
// a 32-bit float or a text. Writes are visible to reads at once and reach the disk at
// the next Flush(), which is all-or-nothing.
class KeyValueStore {
 public:
  enum class Type { Int, Float, Text };

  struct Entry {
    std::string key;
    Type type;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string textValue;
  };

  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // A key holding another type reads as absent and gives the default.
  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;

  // Writing a key replaces its value and its type.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Commits every write so far as one step that a killed process cannot tear or lose. A
  // failure leaves the last committed state on disk and the writes still pending in memory.
  virtual base::Status Flush() = 0;
  // As Flush(), and the commit also survives a power cut: for what must never be lost
  // (a purchase) and for pause and quit.
  virtual base::Status FlushDurable() { return Flush(); }

  // Every key with its type and value, sorted by key (for tools and bug reports).
  virtual std::vector<Entry> Entries() const = 0;
};

}  // namespace platform
