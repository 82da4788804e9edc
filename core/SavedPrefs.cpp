#include "core/SavedPrefs.h"

#include <algorithm>

#include "core/NumberText.h"

namespace core {
namespace {

// The entry of a key; reaching the non-constexpr function while a key is looked up at
// compile time (a name missing from the list, a wrong type, no default) stops the build.
void SavedKeyMismatch() {}

consteval SavedKey Lookup(std::string_view name, SavedType type) {
  const std::size_t index = SavedKeyIndex(name);
  if (index == kSavedKeys.size()) SavedKeyMismatch();
  const SavedKey key = kSavedKeys[index];
  if (key.type != type || !key.hasDefault) SavedKeyMismatch();
  return key;
}

std::int32_t ReadInt(const platform::KeyValueStore& store, std::string_view key,
                     std::int32_t fallback) {
  return store.GetInt(key, fallback);
}
bool ReadBool(const platform::KeyValueStore& store, std::string_view key, int) {
  return store.GetInt(key, 0) == 1;
}
float ReadFloat(const platform::KeyValueStore& store, std::string_view key, float fallback) {
  return store.GetFloat(key, fallback);
}
std::string ReadText(const platform::KeyValueStore& store, std::string_view key,
                     std::string_view fallback) {
  return store.GetString(key, fallback);
}
void WriteInt(platform::KeyValueStore& store, std::string_view key, std::int32_t value) {
  store.SetInt(key, value);
}
void WriteBool(platform::KeyValueStore& store, std::string_view key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}
void WriteFloat(platform::KeyValueStore& store, std::string_view key, float value) {
  store.SetFloat(key, value);
}
void WriteText(platform::KeyValueStore& store, std::string_view key, std::string_view value) {
  store.SetString(key, value);
}

base::Expected<std::string> ReformatAmount(const DoubleToStringNum& dts, std::string_view key,
                                           const std::string& text) {
  const base::Expected<double> value = dts.PanByulGi(text);
  if (!value) {
    return base::Error{"\"" + std::string(key) + "\" holds \"" + text +
                       "\": " + value.error().message};
  }
  return FormatF0(*value);
}

}  // namespace

#define TUGRA_SAVED_DEFINE_GETTER_Gen(type, accessor, key, value)        \
  TUGRA_SAVED_VALUE_##type SavedPrefs::accessor() const {                \
    return Read##type(store_, Lookup(key, SavedType::type).name, value); \
  }
#define TUGRA_SAVED_DEFINE_GETTER_Own(type, accessor, key, value)
#define TUGRA_SAVED_DEFINE_GETTER_Derived(type, accessor, key, value)
#define TUGRA_SAVED_DEFINE_GETTER_None(type, accessor, key, value)
#define TUGRA_SAVED_DEFINE_SETTER_Gen(type, accessor, key)          \
  void SavedPrefs::set_##accessor(TUGRA_SAVED_PARAM_##type value) { \
    Write##type(store_, Lookup(key, SavedType::type).name, value);  \
  }
#define TUGRA_SAVED_DEFINE_SETTER_Own(type, accessor, key)
#define TUGRA_SAVED_DEFINE_SETTER_None(type, accessor, key)
#define TUGRA_SAVED_DEFINE(accessor, key, type, value, hasDefault, getter, setter) \
  TUGRA_SAVED_DEFINE_GETTER_##getter(type, accessor, key, value)                   \
      TUGRA_SAVED_DEFINE_SETTER_##setter(type, accessor, key)
TUGRA_SAVED_KEYS(TUGRA_SAVED_DEFINE)
#undef TUGRA_SAVED_DEFINE

base::Expected<std::string> SavedPrefs::gold() const {
  constexpr SavedKey kKey = Lookup("gold", SavedType::Text);
  return ReformatAmount(dts, kKey.name, ReadText(store_, kKey.name, kKey.defaultText));
}
base::Expected<std::string> SavedPrefs::gupbap() const {
  constexpr SavedKey kKey = Lookup("gupbap", SavedType::Text);
  return ReformatAmount(dts, kKey.name, ReadText(store_, kKey.name, kKey.defaultText));
}
base::Expected<std::string> SavedPrefs::ssalbap() const {
  constexpr SavedKey kKey = Lookup("ssalbap", SavedType::Text);
  return ReformatAmount(dts, kKey.name, ReadText(store_, kKey.name, kKey.defaultText));
}

void SavedPrefs::set_key(std::int32_t value) {
  WriteInt(store_, Lookup("key", SavedType::Int).name, std::min(value, kWalletCap));
}
void SavedPrefs::set_ticket(std::int32_t value) {
  WriteInt(store_, Lookup("ticket", SavedType::Int).name, std::min(value, kWalletCap));
}

void SavedPrefs::set_LuckyProb(float value) {
  WriteFloat(store_, Lookup("LuckyProb", SavedType::Float).name, value + 1.0f);
}

base::Status SavedPrefs::WriteMaxHpPart(std::string_view key, std::string_view value,
                                        std::string_view otherPart) {
  // Check the sum first so that a bad text leaves both keys and the base untouched.
  const base::Expected<std::string> base = dts.AddStringDouble(otherPart, value);
  if (!base) {
    return base::Error{"cannot set \"" + std::string(key) + "\" to \"" + std::string(value) +
                       "\": " + base.error().message};
  }
  store_.SetString(key, value);
  set_Mat_MaxHP(*base);
  return base::Ok();
}
base::Status SavedPrefs::set_Stat_MaxHP(std::string_view value) {
  return WriteMaxHpPart(Lookup("Stat_MaxHP", SavedType::Text).name, value, Arti_MaxHP());
}
base::Status SavedPrefs::set_Arti_MaxHP(std::string_view value) {
  return WriteMaxHpPart(Lookup("Arti_MaxHP", SavedType::Text).name, value, Stat_MaxHP());
}

void SavedPrefs::set_MaxGet_MuganTop(std::int32_t value) {
  if (value < MaxGet_MuganTop()) return;
  WriteInt(store_, Lookup("MaxGet_MuganTop2", SavedType::Int).name, value);
  reporter_.RankingRecordMuganTop(value);
}
void SavedPrefs::set_MaxGet_MiniGame(std::int32_t value) {
  if (value < MaxGet_MiniGame()) return;
  WriteInt(store_, Lookup("MaxGet_MiniGame", SavedType::Int).name, value);
  reporter_.RankingRecordMinini(value);
}
void SavedPrefs::set_MaxGet_GookBap(std::int32_t value) {
  if (value < MaxGet_GookBap()) return;
  WriteInt(store_, Lookup("MaxGet_GookBap", SavedType::Int).name, value);
}

}  // namespace core
