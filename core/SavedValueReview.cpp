#include "core/SavedValueReview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/DoubleToStringNum.h"
#include "core/NumberText.h"
#include "core/SavedKeys.h"
#include "engine/Log.h"

namespace core {
namespace {

using Entry = platform::KeyValueStore::Entry;
using StoreType = platform::KeyValueStore::Type;

constexpr std::string_view kAsideSuffix = "_unreadable";
constexpr int kMaxAsideCopies = 1000;

// The texts that hold numbers, read with the game's own parser.
constexpr std::array<std::string_view, 22> kNumberTexts{
    "gold",        "diamond",        "gupbap",          "ssalbap",
    "Mat_MaxHP",   "Mat_currentHP",  "Mat_Recov",       "Stat_Recov",
    "Stat_MaxHP",  "Arti_MaxHP",     "RawAttackDamage", "ATK_PER_UP",
    "HP_PER_UP",   "Dia_ATK_PER_UP", "Dia_HP_PER_UP",   "CRC_UP",
    "CRD_UP",      "Dia_CRC_UP",     "Dia_CRD_UP",      "Chara_Attack_UP",
    "Chara_HP_UP", "Chara_Recov_UP"};
// The balances of the wallet, which are never below zero.
constexpr std::array<std::string_view, 7> kAmounts{"gold",     "diamond", "gupbap", "ssalbap",
                                                   "dDiamond", "key",     "ticket"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

StoreType StoreTypeOf(SavedType type) {
  switch (type) {
    case SavedType::Int:
    case SavedType::Bool:
      return StoreType::Int;
    case SavedType::Float:
      return StoreType::Float;
    case SavedType::Text:
      return StoreType::Text;
  }
  return StoreType::Text;
}

std::string_view TypeName(StoreType type) {
  switch (type) {
    case StoreType::Int:
      return "a whole number";
    case StoreType::Float:
      return "a float";
    case StoreType::Text:
      return "a text";
  }
  return "?";
}

// What the entry holds, as a log line can show it: quoted, and cut when long.
std::string Shown(const Entry& entry) {
  switch (entry.type) {
    case StoreType::Int:
      return std::to_string(entry.intValue);
    case StoreType::Float:
      return FormatGeneral(entry.floatValue);
    case StoreType::Text: {
      constexpr std::size_t kShown = 60;
      std::string text = entry.textValue.substr(0, kShown);
      if (entry.textValue.size() > kShown) {
        text += "... (" + std::to_string(entry.textValue.size()) + " bytes)";
      }
      return "\"" + text + "\"";
    }
  }
  return "?";
}

// Why the game cannot use the entry of a saved key, or nothing when it can.
std::optional<std::string> Unusable(const SavedKey& key, const Entry& entry,
                                    const DoubleToStringNum& dts) {
  if (entry.type != StoreTypeOf(key.type)) {
    return "is " + std::string(TypeName(entry.type)) + " where the game keeps " +
           std::string(TypeName(StoreTypeOf(key.type)));
  }
  const bool amount = In(kAmounts, key.name);
  switch (entry.type) {
    case StoreType::Int:
      if (amount && entry.intValue < 0) return std::string("is below zero");
      break;
    case StoreType::Float:
      if (!std::isfinite(entry.floatValue)) return std::string("is not a finite number");
      if (amount && entry.floatValue < 0.0f) return std::string("is below zero");
      break;
    case StoreType::Text:
      if (In(kNumberTexts, key.name)) {
        const base::Expected<double> value = dts.PanByulGi(entry.textValue);
        if (!value) return "is no number the game reads (" + value.error().message + ")";
        if (amount && *value < 0.0) return std::string("is below zero");
      }
      break;
  }
  return std::nullopt;
}

}  // namespace

base::Expected<std::string> SetAside(platform::KeyValueStore& store, const Entry& entry) {
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    std::string aside = entry.key + std::string(kAsideSuffix);
    if (n > 1) aside += std::to_string(n);
    if (store.HasKey(aside)) continue;
    switch (entry.type) {
      case StoreType::Int:
        store.SetInt(aside, entry.intValue);
        break;
      case StoreType::Float:
        store.SetFloat(aside, entry.floatValue);
        break;
      case StoreType::Text:
        store.SetString(aside, entry.textValue);
        break;
    }
    store.DeleteKey(entry.key);
    return aside;
  }
  return base::Error{"every copy key of \"" + entry.key + "\" up to \"" + entry.key +
                     std::string(kAsideSuffix) + std::to_string(kMaxAsideCopies) + "\" is taken"};
}

int ReviewSavedValues(platform::KeyValueStore& store) {
  const DoubleToStringNum dts;
  int setAside = 0;
  for (const Entry& entry : store.Entries()) {
    const SavedKey* key = FindSavedKey(entry.key);
    if (!key) continue;  // a key of no accessor's, or a copy set aside before
    const std::optional<std::string> why = Unusable(*key, entry, dts);
    if (!why) continue;
    const std::string instead =
        key->hasDefault ? "its default \"" + std::string(key->defaultText) + "\"" : "nothing";
    const base::Expected<std::string> aside = SetAside(store, entry);
    if (!aside) {
      engine::LogError("the save: \"" + entry.key + "\" holds " + Shown(entry) + ", which " + *why +
                       "; it stays, as " + aside.error().message);
      continue;
    }
    engine::LogError("the save: \"" + entry.key + "\" held " + Shown(entry) + ", which " + *why +
                     "; it is kept under \"" + *aside + "\" and the game uses " + instead);
    ++setAside;
  }
  return setAside;
}

}  // namespace core
