/*
 * Names the code bytes found in a stream, its format version and the two ends of a generic list's
 * class name. The enumerator values are compared with stream bytes, so they must keep their
 * numbers.
 */
#pragma once

#include <cstdint>
#include <string_view>

// Numbers of the binary serialization format that both the reader and the writer use.
namespace core::nrbf::format {

// The first byte of a record. Codes 18 to 20 have no enumerator.
enum class RecordType : uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

// Declared type of a member or array item. The reader takes kPrimitiveArray as the highest valid
// code.
enum class BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

// The numbering skips 4.
enum class PrimitiveType : uint8_t {
  kBoolean = 1,
  kByte = 2,
  kChar = 3,
  kDecimal = 5,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
  kNull = 17,
  kString = 18,
};

// For the three offset kinds, lower bounds follow the lengths.
enum class BinaryArrayType : uint8_t {
  kSingle = 0,
  kJagged = 1,
  kRectangular = 2,
  kSingleOffset = 3,
  kJaggedOffset = 4,
  kRectangularOffset = 5,
};

inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;

// The generic list of the system library, as its class name starts and ends.
inline constexpr std::string_view kListClassPrefix = "System.Collections.Generic.List`1[[";
// What stands between prefix and suffix is the list's type argument.
inline constexpr std::string_view kListClassSuffix = "]]";

std::string_view RecordTypeName(uint8_t type);
std::string_view PrimitiveTypeName(uint8_t type);

}  // namespace core::nrbf::format
