#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "core/BestResultReporter.h"
#include "core/DoubleToStringNum.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"

namespace core {

// The typed accessors of the saved keys: for each key of TUGRA_SAVED_KEYS a getter that
// returns the key's default while it is absent and a setter set_<name>, made from the list;
// beside them the few that carry a rule of their own (the amount texts read back as "f0", the
// caps of keys and tickets, the best results that only rise). Getters that parse a text return
// base::Expected: a stored text that is no number comes back as the error, naming the key and
// the text, and nothing is written.
class SavedPrefs {
 public:
  static constexpr std::int32_t kWalletCap = 2000000000;

  // Both references must outlive the object.
  SavedPrefs(platform::KeyValueStore& store, BestResultReporter& reporter)
      : store_(store), reporter_(reporter) {}
  SavedPrefs(const SavedPrefs&) = delete;
  SavedPrefs& operator=(const SavedPrefs&) = delete;

  // For the keys that are read and written by name.
  platform::KeyValueStore& Store() const { return store_; }

#define TUGRA_SAVED_VALUE_Int std::int32_t
#define TUGRA_SAVED_VALUE_Bool bool
#define TUGRA_SAVED_VALUE_Float float
#define TUGRA_SAVED_VALUE_Text std::string
#define TUGRA_SAVED_PARAM_Int std::int32_t
#define TUGRA_SAVED_PARAM_Bool bool
#define TUGRA_SAVED_PARAM_Float float
#define TUGRA_SAVED_PARAM_Text std::string_view
#define TUGRA_SAVED_GETTER_Gen(type, accessor) TUGRA_SAVED_VALUE_##type accessor() const;
#define TUGRA_SAVED_GETTER_Own(type, accessor)
#define TUGRA_SAVED_GETTER_Derived(type, accessor)
#define TUGRA_SAVED_GETTER_None(type, accessor)
#define TUGRA_SAVED_SETTER_Gen(type, accessor) void set_##accessor(TUGRA_SAVED_PARAM_##type value);
#define TUGRA_SAVED_SETTER_Own(type, accessor)
#define TUGRA_SAVED_SETTER_None(type, accessor)
#define TUGRA_SAVED_DECLARE(accessor, key, type, value, hasDefault, getter, setter) \
  TUGRA_SAVED_GETTER_##getter(type, accessor) TUGRA_SAVED_SETTER_##setter(type, accessor)
  TUGRA_SAVED_KEYS(TUGRA_SAVED_DECLARE)
#undef TUGRA_SAVED_DECLARE
#undef TUGRA_SAVED_GETTER_Gen
#undef TUGRA_SAVED_GETTER_Own
#undef TUGRA_SAVED_GETTER_Derived
#undef TUGRA_SAVED_GETTER_None
#undef TUGRA_SAVED_SETTER_Gen
#undef TUGRA_SAVED_SETTER_Own
#undef TUGRA_SAVED_SETTER_None

  // The amount texts, read back as "f0"; a stored text that is no amount is returned as the
  // error (with the key and the text), and the store is left as it is.
  base::Expected<std::string> gold() const;
  base::Expected<std::string> gupbap() const;
  base::Expected<std::string> ssalbap() const;
  // Keys and tickets are capped at kWalletCap.
  void set_key(std::int32_t value);
  void set_ticket(std::int32_t value);
  // Both HP parts also rewrite "Mat_MaxHP" as their sum. When either text is no amount,
  // nothing is written and the error is returned.
  base::Status set_Stat_MaxHP(std::string_view value);
  base::Status set_Arti_MaxHP(std::string_view value);
  // Stores the value plus 1.
  void set_LuckyProb(float value);
  // Best results only rise: a value below the stored one is ignored; an equal or higher one
  // is stored and, for the tower and the mini game, reported to the rankings.
  void set_MaxGet_MuganTop(std::int32_t value);
  void set_MaxGet_MiniGame(std::int32_t value);
  void set_MaxGet_GookBap(std::int32_t value);

  DoubleToStringNum dts;

 protected:
  platform::KeyValueStore& store_;

 private:
  base::Status WriteMaxHpPart(std::string_view key, std::string_view value,
                              std::string_view otherPart);

  BestResultReporter& reporter_;
};

}  // namespace core
