/*
 * Turns raw type codes from a stream into names that messages can show. Both lookups take the byte
 * as it was read and cast it to an enum. The enums have uint8_t as their underlying type, so the
 * cast is defined for all 256 values. Neither switch has a default label, so a compiler that warns
 * about unhandled enumerators can point out a name left out when an enum grows.
 */
#include "core/nrbf/Format.h"

namespace core::nrbf::format {

// The reader compares the result with "unknown" to tell a stray byte from a known record in the
// wrong place, so that text is part of the contract.
std::string_view RecordTypeName(uint8_t type) {
  switch (static_cast<RecordType>(type)) {
    case RecordType::kSerializedStreamHeader:
      return "SerializedStreamHeader";
    case RecordType::kClassWithId:
      return "ClassWithId";
    case RecordType::kSystemClassWithMembers:
      return "SystemClassWithMembers";
    case RecordType::kClassWithMembers:
      return "ClassWithMembers";
    case RecordType::kSystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case RecordType::kClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case RecordType::kBinaryObjectString:
      return "BinaryObjectString";
    case RecordType::kBinaryArray:
      return "BinaryArray";
    case RecordType::kMemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case RecordType::kMemberReference:
      return "MemberReference";
    case RecordType::kObjectNull:
      return "ObjectNull";
    case RecordType::kMessageEnd:
      return "MessageEnd";
    case RecordType::kBinaryLibrary:
      return "BinaryLibrary";
    case RecordType::kObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case RecordType::kObjectNullMultiple:
      return "ObjectNullMultiple";
    case RecordType::kArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case RecordType::kArraySingleObject:
      return "ArraySingleObject";
    case RecordType::kArraySingleString:
      return "ArraySingleString";
    case RecordType::kMethodCall:
      return "MethodCall";
    case RecordType::kMethodReturn:
      return "MethodReturn";
  }
  // Codes without an enumerator end here, such as 18, 19, 20 and 23.
  return "unknown";
}

// Also names types that saved records do not use, so the reader can say "Decimal" when it refuses
// one.
std::string_view PrimitiveTypeName(uint8_t type) {
  switch (static_cast<PrimitiveType>(type)) {
    case PrimitiveType::kBoolean:
      return "Boolean";
    case PrimitiveType::kByte:
      return "Byte";
    case PrimitiveType::kChar:
      return "Char";
    case PrimitiveType::kDecimal:
      return "Decimal";
    case PrimitiveType::kDouble:
      return "Double";
    case PrimitiveType::kInt16:
      return "Int16";
    case PrimitiveType::kInt32:
      return "Int32";
    case PrimitiveType::kInt64:
      return "Int64";
    case PrimitiveType::kSByte:
      return "SByte";
    case PrimitiveType::kSingle:
      return "Single";
    case PrimitiveType::kTimeSpan:
      return "TimeSpan";
    case PrimitiveType::kDateTime:
      return "DateTime";
    case PrimitiveType::kUInt16:
      return "UInt16";
    case PrimitiveType::kUInt32:
      return "UInt32";
    case PrimitiveType::kUInt64:
      return "UInt64";
    case PrimitiveType::kNull:
      return "Null";
    case PrimitiveType::kString:
      return "String";
  }
  // Codes 0 and 4 and those above 18 end here.
  return "unknown";
}

}  // namespace core::nrbf::format
