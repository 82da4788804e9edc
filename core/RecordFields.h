#pragma once

#include <cstdint>
#include <string>

// The saved records (core/SavedRecords.h, core/GPGSsavedPrefList.h) are each declared by one
// list of their fields, X(type, name, ...), in the order they are serialised. Every use of a
// record's fields (the struct, its stream map, the snapshot's key table, the weapons' mission
// counters) is made from that list, so a field can never be listed twice and drift. The
// short type names:
#define TUGRA_RECORD_TYPE_i32 std::int32_t
#define TUGRA_RECORD_TYPE_i64 std::int64_t
#define TUGRA_RECORD_TYPE_f32 float
#define TUGRA_RECORD_TYPE_f64 double
#define TUGRA_RECORD_TYPE_flag bool
#define TUGRA_RECORD_TYPE_text std::string

// One member of a record, zero (or empty) until set.
#define TUGRA_RECORD_MEMBER(type, name, ...) TUGRA_RECORD_TYPE_##type name{};
