#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Expected.h"
#include "core/nrbf/ListValue.h"

namespace core::nrbf {

// Maps a saved record class to a C++ struct, member by member in declared order:
//
//   const RecordMap<WeaponEntry> kWeapon = RecordMap<WeaponEntry>("PlayerPrefsManager+WeaponEntry")
//       .Field("weaponLevel", &WeaponEntry::weaponLevel)
//       .Field("weaponCost", &WeaponEntry::weaponCost) …;
//
// A field is a member pointer or an accessor `[](auto& s) -> auto& { return s.Pun[3]; }` with
// the type given: Field<int64_t>("Pun_04", accessor). Field types are bool, int32_t, int64_t,
// float, double, std::string (must not be null) and std::optional<std::string>.
// Reading checks the class name, the member names in order and each member's type.
template <class S>
class RecordMap {
 public:
  explicit RecordMap(std::string className, std::string libraryName = std::string(kGameLibraryName))
      : className_(std::move(className)), libraryName_(std::move(libraryName)) {}

  template <class T>
  RecordMap& Field(std::string name, T S::*member) {
    return Field<T>(
        std::move(name), [member](auto& s) -> auto& { return s.*member; });
  }

  template <class T, class Access>
  RecordMap& Field(std::string name, Access access) {
    static_assert(kIsFieldType<T>, "unsupported field type");
    FieldDef def;
    def.name = std::move(name);
    def.get = [access](const S& s) -> Value {
      const T& v = access(s);
      if constexpr (std::is_same_v<T, std::string>) {
        return std::optional<std::string>(v);
      } else {
        return v;
      }
    };
    def.set = [access](S& s, const Value& value) -> bool {
      if constexpr (std::is_same_v<T, std::string>) {
        const auto* text = std::get_if<std::optional<std::string>>(&value);
        if (!text || !*text) return false;
        access(s) = **text;
      } else {
        const auto* v = std::get_if<T>(&value);
        if (!v) return false;
        access(s) = *v;
      }
      return true;
    };
    def.typeName =
        TypeName(std::is_same_v<T, std::string> ? Value(std::optional<std::string>{}) : Value(T{}));
    fields_.push_back(std::move(def));
    return *this;
  }

  const std::string& className() const { return className_; }

  Record ToRecord(const S& s) const {
    Record record;
    record.members.reserve(fields_.size());
    for (const FieldDef& field : fields_) record.members.push_back({field.name, field.get(s)});
    return record;
  }

  base::Expected<S> FromRecord(const Record& record) const {
    const std::string where = "nrbf: record of class '" + className_ + "' at byte " +
                              std::to_string(record.offset) + ": ";
    if (record.members.size() != fields_.size()) {
      return base::Error{where + std::to_string(record.members.size()) + " members, expected " +
                         std::to_string(fields_.size())};
    }
    S s{};
    for (size_t i = 0; i < fields_.size(); ++i) {
      const Member& member = record.members[i];
      const FieldDef& field = fields_[i];
      if (member.name != field.name) {
        return base::Error{where + "member " + std::to_string(i) + " is '" + member.name +
                           "', expected '" + field.name + "'"};
      }
      if (!field.set(s, member.value)) {
        const bool isNull = std::holds_alternative<std::optional<std::string>>(member.value) &&
                            !std::get<std::optional<std::string>>(member.value);
        return base::Error{
            where + "member '" + field.name + "' is " +
            (isNull ? std::string("a null string") : std::string(TypeName(member.value))) +
            ", expected " + std::string(field.typeName)};
      }
    }
    return s;
  }

  // `capacity` empty: grown one by one; `version`: the list's change counter.
  ListValue ToList(const std::vector<S>& entries, int32_t version,
                   std::optional<int32_t> capacity = {}) const {
    ListValue list;
    list.libraryName = libraryName_;
    list.className = className_;
    list.capacity = capacity;
    list.version = version;
    list.items.reserve(entries.size());
    for (const S& s : entries) list.items.push_back(ToRecord(s));
    return list;
  }

  base::Expected<std::vector<S>> FromList(const ListValue& list) const {
    // An empty list may not say what it would have held; any class is then fine.
    if (list.className != className_ && !(list.items.empty() && list.className.empty())) {
      return base::Error{"nrbf: the list holds records of class '" + list.className +
                         "', expected '" + className_ + "'"};
    }
    std::vector<S> out;
    out.reserve(list.items.size());
    for (const Record& record : list.items) {
      auto s = FromRecord(record);
      if (!s) return s.error();
      out.push_back(std::move(s).value());
    }
    return out;
  }

 private:
  template <class T>
  static constexpr bool kIsFieldType =
      std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
      std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
      std::is_same_v<T, std::optional<std::string>>;

  struct FieldDef {
    std::string name;
    std::string_view typeName;
    std::function<Value(const S&)> get;
    std::function<bool(S&, const Value&)> set;
  };

  std::string className_;
  std::string libraryName_;
  std::vector<FieldDef> fields_;
};

}  // namespace core::nrbf
