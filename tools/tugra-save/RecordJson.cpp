/*
 * Converts stored record lists to JSON and back. Decoding goes from stored text to a ListValue and
 * then to JSON text, with notes on what a plain encode would not reproduce. Encoding runs the
 * parser's events through RecordsReader into flat records of Scalars, which ToRecord matches to
 * the fields of the RecordKind and Convert turns into typed values, before the kind's own check
 * and encode finish the job. The RecordKind drives both directions, so names, order and types of
 * fields are not repeated here. Failures come back as errors that name the record, and the field
 * where one is involved.
 */
#include "tools/tugra-save/RecordJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/GPGSsavedPrefList.h"
#include "core/JsonText.h"
#include "tools/tugra-save/Text.h"

namespace tugra_save {
namespace {

using base::Error;
using base::Expected;
using core::RecordKind;
using core::nrbf::ListValue;
using core::nrbf::Record;
using core::nrbf::Value;

// The game keeps 100 weapons, 7 uniforms, one record in each mission list, and writes one
// record per snapshot.
constexpr std::size_t kWeaponCount = 100;
constexpr std::size_t kUniformCount = 7;

// JSON has no numbers for these three, so they travel as strings. FormatFraction writes the same
// constants that Fraction compares with, which keeps the round trip exact in spelling.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

template <class F>
std::string FormatFraction(F value) {
  if (std::isnan(value)) return "\"" + std::string(kNaN) + "\"";
  if (std::isinf(value)) {
    return "\"" + std::string(value > 0 ? kInfinity : kMinusInfinity) + "\"";
  }
  std::array<char, 64> buffer{};
  // Without a precision, to_chars writes the shortest digits that read back to the same value of
  // type F. A float 0.1 gives "0.1", where widening it to double first would give a long tail of
  // digits.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  // Marks whole values as fractions: 3 becomes "3.0", while "1e+20" already has an exponent and
  // stays as it is.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

// Returns false just when a string cannot be written as JSON; the other types cannot fail. The
// caller turns false into an error that names the field.
bool AppendValue(std::string& out, const Value& value) {
  return std::visit(
      [&](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
          out += std::to_string(v);
        } else if constexpr (std::is_same_v<T, float>) {
          out += FormatSingle(v);
        } else if constexpr (std::is_same_v<T, double>) {
          out += FormatDouble(v);
        } else {
          // A missing string is written as null and an empty one as "", so Convert can tell the
          // two apart on the way back.
          if (!v) {
            out += "null";
          } else {
            return core::AppendJsonString(out, *v);
          }
        }
        return true;
      },
      value);
}

// A plain JSON value as the parser saw it; fractions keep their text so that a Single is
// read from the digits themselves (reading them as a double first can round a float off).
struct Scalar {
  // The parser reports whole numbers without a minus sign as Unsigned and negative ones as Signed.
  // Those too large for 64 bits arrive as Fraction.
  enum class Type { Null, Bool, Signed, Unsigned, Fraction, String };
  Type type = Type::Null;
  bool boolean = false;
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
  std::string text;  // the fraction's digits or the string
};

// Words a value for the "not ..." part of an error message. A string longer than 40 bytes is cut
// there and marked with dots, so the message stays short.
std::string Describe(const Scalar& s) {
  switch (s.type) {
    case Scalar::Type::Null:
      return "null";
    case Scalar::Type::Bool:
      return s.boolean ? "true" : "false";
    case Scalar::Type::Signed:
      return "the number " + std::to_string(s.signedValue);
    case Scalar::Type::Unsigned:
      return "the number " + std::to_string(s.unsignedValue);
    case Scalar::Type::Fraction:
      return "the number " + s.text;
    case Scalar::Type::String: {
      std::string quoted;
      core::AppendJsonString(quoted, s.text.size() > 40 ? s.text.substr(0, 40) + "..." : s.text);
      return "the string " + quoted;
    }
  }
  return "a value";
}

using JsonRecord = std::vector<std::pair<std::string, Scalar>>;

// Reads the one shape the tool takes, an array of flat objects, straight from the parser's
// events: nothing deeper is ever built, so no input can nest the reader into a crash.
class RecordsReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // One entry per object begun so far; after a failure the last one may be incomplete, and
  // JsonToList then discards them all.
  std::vector<JsonRecord> records;
  // The first failure, or empty while there is none.
  std::string error;

  // A default Scalar already has the type Null.
  bool null() override { return Add(Scalar{}); }
  bool boolean(bool value) override {
    Scalar s;
    s.type = Scalar::Type::Bool;
    s.boolean = value;
    return Add(std::move(s));
  }
  bool number_integer(number_integer_t value) override {
    Scalar s;
    s.type = Scalar::Type::Signed;
    s.signedValue = value;
    return Add(std::move(s));
  }
  bool number_unsigned(number_unsigned_t value) override {
    Scalar s;
    s.type = Scalar::Type::Unsigned;
    s.unsignedValue = value;
    return Add(std::move(s));
  }
  // The parser's double is left unused; Fraction later reads the digits in the field's own type.
  bool number_float(number_float_t, const string_t& text) override {
    Scalar s;
    s.type = Scalar::Type::Fraction;
    s.text = text;
    return Add(std::move(s));
  }
  bool string(string_t& value) override {
    Scalar s;
    s.type = Scalar::Type::String;
    s.text = std::move(value);
    return Add(std::move(s));
  }
  bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
  // An object is welcome at depth 1 alone, directly inside the array. It adds the record before
  // any field arrives, which is what lets Add and the error texts use the last entry.
  bool start_object(std::size_t) override {
    if (depth_ == 0) return Fail("the JSON must be an array of records, not an object");
    if (depth_ == 2) return Fail(FieldWhere() + "must be a plain value, not an object");
    depth_ = 2;
    records.emplace_back();
    // Field names need to be unique within one record, not across the list.
    keys_.clear();
    return true;
  }
  bool key(string_t& name) override {
    // The parser itself accepts a repeated key, and one of the two values would be lost without a
    // word, so it is refused here. The set takes a copy of the name, which leaves the original to
    // be moved into key_.
    if (!keys_.insert(name).second) {
      return Fail(RecordWhere() + "has the field '" + name + "' twice");
    }
    key_ = std::move(name);
    return true;
  }
  bool end_object() override {
    // Back to the array, where the next object may follow.
    depth_ = 1;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (depth_ == 1) return Fail(NextRecordWhere() + "is an array, not an object");
    return Fail(FieldWhere() + "must be a plain value, not an array");
  }
  bool end_array() override {
    depth_ = 0;
    return true;
  }
  // The parser calls this for text that is not valid JSON. The message goes through Fail like the
  // reader's own, so JsonToList finds both in the same place.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." reads better
    // without the library's own tag.
    if (const std::size_t tag = what.find("] "); what.starts_with("[json.") && tag != what.npos) {
      what = what.substr(tag + 2);
    }
    return Fail("the JSON does not read: " + what);
  }

 private:
  // The single way in for plain values. At depth 2 the value belongs to the key reported just
  // before it; at the other depths it stands where a record or the array should be.
  bool Add(Scalar s) {
    if (depth_ == 0) return Fail("the JSON must be an array of records");
    if (depth_ == 1) {
      return Fail(NextRecordWhere() + "is " + Describe(s) + ", not an object");
    }
    records.back().emplace_back(key_, std::move(s));
    return true;
  }
  // Returning false makes the parser stop, so callers hand this result straight back. A message
  // already set is kept, as the first one is nearest to the cause.
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  // The current record is already in the list, so its index is size - 1. The next function is for
  // an element that was refused before being added, whose index is the size itself: after two
  // records, a stray number is "record 2".
  std::string RecordWhere() const { return "record " + std::to_string(records.size() - 1) + " "; }
  std::string NextRecordWhere() const { return "record " + std::to_string(records.size()) + " "; }
  std::string FieldWhere() const {
    return "record " + std::to_string(records.size() - 1) + ", field '" + key_ + "', ";
  }

  int depth_ = 0;  // 0 outside, 1 in the array, 2 in a record
  std::string key_;
  std::unordered_set<std::string> keys_;
};

// Accepts a value just when it fits I, without rounding or wrapping. For Int32, 2147483647 passes
// and 2147483648 is refused. 1.0 is refused as well, since it arrives as a Fraction.
template <class I>
Expected<Value> WholeNumber(const Scalar& s, std::string_view typeName) {
  constexpr auto kMin = std::numeric_limits<I>::min();
  constexpr auto kMax = std::numeric_limits<I>::max();
  const std::string range = "a whole number from " + std::to_string(kMin) + " to " +
                            std::to_string(kMax) + " (" + std::string(typeName) + ")";
  if (s.type == Scalar::Type::Signed && s.signedValue >= kMin && s.signedValue <= kMax) {
    return Value(static_cast<I>(s.signedValue));
  }
  // The limit is cast to unsigned so that both sides compare as 64-bit unsigned numbers; kMax is
  // never negative, so the cast keeps its value.
  if (s.type == Scalar::Type::Unsigned && s.unsignedValue <= static_cast<std::uint64_t>(kMax)) {
    return Value(static_cast<I>(s.unsignedValue));
  }
  return Error{"must be " + range + ", not " + Describe(s)};
}

// Reads a Single or Double. Whole numbers are accepted too, so 3 and 3.0 mean the same, and one
// with more digits than F can hold is rounded to a value F has.
template <class F>
Expected<Value> Fraction(const Scalar& s, std::string_view typeName) {
  const std::string expected = "must be a number (" + std::string(typeName) +
                               ") or one of \"NaN\", \"Infinity\", \"-Infinity\", not ";
  switch (s.type) {
    case Scalar::Type::Signed:
      return Value(static_cast<F>(s.signedValue));
    case Scalar::Type::Unsigned:
      return Value(static_cast<F>(s.unsignedValue));
    case Scalar::Type::Fraction: {
      F value{};
      const char* first = s.text.data();
      const char* last = first + s.text.size();
      const auto [end, ec] = std::from_chars(first, last, value);
      // The range is that of F, not of the parser's double: 1e39 is fine for a Double but above
      // the largest Single, about 3.4e38, and is reported instead of becoming infinity.
      if (ec == std::errc::result_out_of_range) {
        return Error{"is " + s.text + ", which is out of the range of a " + std::string(typeName)};
      }
      if (ec != std::errc{} || end != last) return Error{expected + Describe(s)};
      return Value(value);
    }
    case Scalar::Type::String:
      if (s.text == kNaN) return Value(std::numeric_limits<F>::quiet_NaN());
      if (s.text == kInfinity) return Value(std::numeric_limits<F>::infinity());
      if (s.text == kMinusInfinity) return Value(-std::numeric_limits<F>::infinity());
      // Any other string, even one with digits such as "1.5", gets the same error as null or a
      // boolean.
      [[fallthrough]];
    default:
      return Error{expected + Describe(s)};
  }
}

// Chooses the reader by the field's declared type, never by how the JSON value looks. The errors
// begin with a verb because ToRecord puts the record and field name in front of them.
Expected<Value> Convert(const Scalar& s, std::string_view typeName) {
  if (typeName == "Boolean") {
    if (s.type == Scalar::Type::Bool) return Value(s.boolean);
    return Error{"must be true or false (Boolean), not " + Describe(s)};
  }
  if (typeName == "Int32") return WholeNumber<std::int32_t>(s, typeName);
  if (typeName == "Int64") return WholeNumber<std::int64_t>(s, typeName);
  if (typeName == "Single") return Fraction<float>(s, typeName);
  if (typeName == "Double") return Fraction<double>(s, typeName);
  if (typeName == "String") {
    if (s.type == Scalar::Type::String) return Value(std::optional<std::string>(s.text));
    if (s.type == Scalar::Type::Null) return Value(std::optional<std::string>());
    return Error{"must be a string or null (String), not " + Describe(s)};
  }
  return Error{"has the type " + std::string(typeName) + ", which the tool cannot write"};
}

std::string FieldList(const RecordKind& kind) {
  std::string names;
  for (const core::RecordField& field : kind.fields) {
    names += (names.empty() ? "" : ", ") + field.name;
  }
  return names;
}

// Builds one record with exactly the fields of the kind. Unknown and missing fields are both
// errors, so no value is dropped or made up. The index serves the messages.
Expected<Record> ToRecord(const RecordKind& kind, const JsonRecord& json, std::size_t index) {
  const std::string where = "record " + std::to_string(index) + " ";
  std::map<std::string_view, const Scalar*> byName;
  // The map holds views and pointers into json, which outlives it. The reader has already refused
  // repeated names, so emplace has no duplicate to skip.
  for (const auto& [name, value] : json) byName.emplace(name, &value);
  // Unknown names are looked for before missing ones. A misspelt field is then reported by the
  // name the user typed, with the valid names beside it, rather than as a field that is lacking.
  for (const auto& [name, value] : json) {
    bool known = false;
    for (const core::RecordField& field : kind.fields) known = known || field.name == name;
    if (!known) {
      return Error{where + "has the field '" + name + "', which " + std::string(kind.kind) +
                   " does not have (its fields are " + FieldList(kind) + ")"};
    }
  }
  Record record;
  record.members.reserve(kind.fields.size());
  // Walks the kind's fields rather than the JSON, so the members end up in the declared order
  // however the object was written.
  for (const core::RecordField& field : kind.fields) {
    const auto found = byName.find(field.name);
    if (found == byName.end()) {
      return Error{where + "lacks the field '" + field.name + "' (" + std::string(field.typeName) +
                   ")"};
    }
    Expected<Value> value = Convert(*found->second, field.typeName);
    if (!value) {
      return Error{"record " + std::to_string(index) + ", field '" + field.name + "' " +
                   value.error().message};
    }
    record.members.push_back({field.name, std::move(value).value()});
  }
  return record;
}

}  // namespace

// The snapshot's kind is held apart from the list in RecordKinds, so it is added at the end here
// and tried second in FindKind. The two functions have to cover the same kinds, as messages offer
// these names.
std::vector<std::string_view> KindNames() {
  std::vector<std::string_view> names;
  for (const RecordKind& kind : core::RecordKinds()) names.push_back(kind.kind);
  names.push_back(core::SnapshotRecordKind().kind);
  return names;
}

// Returns null for an unknown name. The comparison is exact, including upper and lower case for
// the snapshot.
const RecordKind* FindKind(std::string_view name) {
  if (const RecordKind* kind = core::FindRecordKind(name)) return kind;
  const RecordKind& snapshot = core::SnapshotRecordKind();
  return snapshot.kind == name ? &snapshot : nullptr;
}

// Used by both directions: decoding notes a different count, encoding refuses it unless anyCount
// is set. A new kind whose list holds more than one record needs a line here.
std::size_t ExpectedRecordCount(const RecordKind& kind) {
  if (kind.kind == "WeaponEntry") return kWeaponCount;
  if (kind.kind == "UniformEntry") return kUniformCount;
  return 1;  // each mission list, and the snapshot
}

std::string FormatSingle(float value) { return FormatFraction(value); }
std::string FormatDouble(double value) { return FormatFraction(value); }

Expected<std::string> ListToJson(const ListValue& list) {
  // Without this, an empty list would come out as brackets on two lines.
  if (list.items.empty()) return std::string("[]\n");
  std::string out = "[\n";
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const Record& record = list.items[i];
    out += "  {";
    for (std::size_t m = 0; m < record.members.size(); ++m) {
      const core::nrbf::Member& member = record.members[m];
      out += m == 0 ? "\n    " : ",\n    ";
      // The comma expression appends the colon and then tests the value, and it runs only after
      // the name was written. Either failure leads to the same error, and the partly built text is
      // dropped.
      if (!core::AppendJsonString(out, member.name) ||
          (out += ": ", !AppendValue(out, member.value))) {
        return Error{"record " + std::to_string(i) + ", field '" + member.name +
                     "' holds bytes that are not UTF-8 text, which JSON cannot carry"};
      }
    }
    // A record without members closes on the same line as "{}".
    out += record.members.empty() ? "}" : "\n  }";
    // JSON allows no comma after the last element, so the last record gets just the line break.
    out += i + 1 < list.items.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

// Fills in the class name and the records. The change counter is left for EncodeListJson to set,
// and the record count is not judged here.
Expected<ListValue> JsonToList(const RecordKind& kind, std::string_view json) {
  RecordsReader reader;
  bool parsed = false;
  // Syntax errors come back through parse_error and a false result; the catch covers what is
  // thrown during parsing, so callers deal with Expected alone.
  try {
    parsed = nlohmann::json::sax_parse(json.begin(), json.end(), &reader);
  } catch (const std::exception& e) {
    return Error{std::string("the JSON does not read: ") + e.what()};
  }
  if (!parsed) return Error{reader.error.empty() ? "the JSON does not read" : reader.error};

  ListValue list;
  list.className = std::string(kind.className);
  list.items.reserve(reader.records.size());
  // Stops at the first bad record, and no partial list is returned.
  for (std::size_t i = 0; i < reader.records.size(); ++i) {
    Expected<Record> record = ToRecord(kind, reader.records[i], i);
    if (!record) return record.error();
    list.items.push_back(std::move(record).value());
  }
  return list;
}

// Decodes the text and compares the list with what EncodeListJson would write by default.
// Differences become notes, not errors, so an unusual list can still be read.
Expected<DecodedList> DecodeListText(const RecordKind& kind, std::string_view text) {
  Expected<ListValue> list = core::DecodeRecordListValue(kind, text);
  if (!list)
    return Error{"not a stored " + std::string(kind.kind) + " text: " + list.error().message};
  Expected<std::string> json = ListToJson(*list);
  if (!json) return json.error();

  DecodedList decoded{std::move(json).value(), {}};
  const std::size_t size = list->items.size();
  // The counter defaults to the record count on encoding, so equality needs no note. With 100
  // records and a counter of 250, the note gives "--version 250". The sign is tested first because
  // the cast would turn a negative counter into a huge number.
  if (list->version < 0 || static_cast<std::size_t>(list->version) != size) {
    decoded.notes.push_back("the list's change counter is " + std::to_string(list->version) +
                            ", not its number of records; encode with --version " +
                            std::to_string(list->version) + " to keep it");
  }
  // A list without a capacity gets no note. Otherwise the number is compared with what growth to
  // this size gives, and no option exists to keep a different one.
  if (list->capacity && *list->capacity != core::nrbf::GrownCapacity(size)) {
    decoded.notes.push_back("the list has " + std::to_string(*list->capacity) +
                            " item slots; encode writes " +
                            std::to_string(core::nrbf::GrownCapacity(size)) +
                            ", as a list grown one record at a time has");
  }
  if (list->libraryName != core::nrbf::kGameLibraryName) {
    decoded.notes.push_back("the text names the library '" + list->libraryName +
                            "'; encode writes the game's own");
  }
  // Without this note the user would meet the refusal only when encoding the edited JSON.
  if (size != ExpectedRecordCount(kind)) {
    decoded.notes.push_back(
        "the list holds " + std::to_string(size) + " records where the game keeps " +
        std::to_string(ExpectedRecordCount(kind)) + "; encode it again with --any-count");
  }
  return decoded;
}

// The steps go from the user's JSON towards the stored form: parse, count, check the records
// singly, set the counter, encode. Each step returns its own error, so encode is reached only with
// a list that passed the others.
Expected<std::string> EncodeListJson(const RecordKind& kind, std::string_view json,
                                     const EncodeOptions& options) {
  Expected<ListValue> parsed = JsonToList(kind, json);
  if (!parsed) return parsed.error();
  ListValue list = std::move(parsed).value();
  const std::size_t size = list.items.size();
  if (!options.anyCount && size != ExpectedRecordCount(kind)) {
    return Error{"the JSON holds " + std::to_string(size) + " records; a " +
                 std::string(kind.kind) + " list of the game holds " +
                 std::to_string(ExpectedRecordCount(kind)) +
                 " (pass --any-count to write it anyway)"};
  }
  // Checked one by one first, so that an error can say which record it is about.
  for (std::size_t i = 0; i < size; ++i) {
    // Each record is copied into a list of its own under the same class name, since kind.check
    // takes a whole list. The copy leaves the full list intact for encoding.
    ListValue one;
    one.className = list.className;
    one.items.push_back(list.items[i]);
    if (base::Status fits = kind.check(one); !fits) {
      return Error{"record " + std::to_string(i) + ": " + fits.error().message};
    }
  }
  // With 7 records and no option the counter is 7; a given version wins, even 0.
  list.version = options.version.value_or(static_cast<std::int32_t>(size));
  // This can still fail after the single checks, for instance on something that concerns the list
  // as a whole, so its error names no record.
  Expected<std::string> text = kind.encode(list);
  if (!text) return Error{"the list cannot be written: " + text.error().message};
  return text;
}

}  // namespace tugra_save
