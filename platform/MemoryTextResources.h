/*
 * Keeps texts in a map by name and hands out copies, so a text already loaded is unaffected by a
 * later Set or Remove.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/TextResources.h"

namespace platform {

// Text resources held in memory, for tests.
class MemoryTextResources final : public TextResources {
 public:
  void Set(std::string name, std::string text) {
    texts_.insert_or_assign(std::move(name), std::move(text));
  }
  void Remove(std::string_view name) {
    if (auto found = texts_.find(name); found != texts_.end()) texts_.erase(found);
  }

  base::Expected<std::string> Load(std::string_view name) const override {
    const auto found = texts_.find(name);
    if (found == texts_.end()) {
      return base::Error{"text resource \"" + std::string(name) + "\" is not in this build"};
    }
    return found->second;
  }

 private:
  // The transparent comparator lets find take a string_view directly, without building a
  // std::string for each lookup.
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace platform
