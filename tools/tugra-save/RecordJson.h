#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "core/RecordLists.h"
#include "core/nrbf/ListValue.h"

// Saved record lists as JSON: an array with one object per record, its fields by name in
// declared order. Whole numbers are kept exactly (Int64 too), floats are written in the
// shortest form that reads back to the same bits, null strings are null. A Single or Double
// that is no number is the string "NaN", "Infinity" or "-Infinity", which JSON lacks.
namespace tugra_save {

// The record classes the tool knows: the saved lists, then GPGSsavedPrefList.
std::vector<std::string_view> KindNames();
const core::RecordKind* FindKind(std::string_view name);

// How many records the game keeps in a list of this class.
std::size_t ExpectedRecordCount(const core::RecordKind& kind);

// Shortest text that reads back to the same value; always with a "." or an exponent, so it
// reads back as a fraction, and quoted for NaN and the infinities.
std::string FormatSingle(float value);
std::string FormatDouble(double value);

base::Expected<std::string> ListToJson(const core::nrbf::ListValue& list);
// Every object must hold exactly the class's fields (in any order), each of its type.
base::Expected<core::nrbf::ListValue> JsonToList(const core::RecordKind& kind,
                                                 std::string_view json);

struct DecodedList {
  std::string json;
  // What an encode of this JSON would not give back as it was (the change counter, the
  // library names, the number of item slots), for standard error.
  std::vector<std::string> notes;
};
base::Expected<DecodedList> DecodeListText(const core::RecordKind& kind, std::string_view text);

struct EncodeOptions {
  std::optional<std::int32_t> version;  // empty: the number of records
  bool anyCount = false;
};
base::Expected<std::string> EncodeListJson(const core::RecordKind& kind, std::string_view json,
                                           const EncodeOptions& options);

}  // namespace tugra_save
