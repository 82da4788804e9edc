#pragma once

#include <cstdint>

#include "core/SavedPrefs.h"

namespace progression {

// A saved level read and written through plain functions, for the tables of artifacts and
// pets.
template <std::int32_t (core::SavedPrefs::*kGet)() const>
std::int32_t Get(const core::SavedPrefs& prefs) {
  return (prefs.*kGet)();
}
template <void (core::SavedPrefs::*kSet)(std::int32_t)>
void Set(core::SavedPrefs& prefs, std::int32_t value) {
  (prefs.*kSet)(value);
}

}  // namespace progression
