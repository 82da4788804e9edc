/*
 * Turns a ListValue into the bytes of a serialization stream, or into its stored text. WriteList
 * first has CheckShapes prove that the records share one layout, then emits the stream front to
 * back through a single Out, which owns the bytes until Take moves them out. List, library, array
 * and record ids follow from fixed constants, so references can be written ahead of the objects
 * they name. String ids come from a counter that WriteList hands to each WriteValue call.
 * WriteListText builds on WriteList and passes its errors on unchanged.
 */
#include "core/nrbf/NrbfWriter.h"

#include <bit>
#include <string_view>

#include "core/nrbf/Base64.h"
#include "core/nrbf/Format.h"

namespace core::nrbf {
namespace {

using format::BinaryType;
using format::PrimitiveType;
using format::RecordType;

// The serializer numbers objects in the order it meets them: the list, the records' library,
// the item array, then the records, then each string as it is written.
constexpr int32_t kListId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;
// Record i gets id 4 + i, and strings number on from there: with three records the records are 4,
// 5 and 6 and the first string is 7.
constexpr int32_t kFirstItemId = 4;

class Out {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }
  // Shifting out the low byte first gives little-endian output whatever the host's byte order.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // The length prefix counts bytes, not characters, and holds seven bits per byte, lowest group
  // first; a set high bit means another byte follows. A 300-byte text gets the prefix AC 02.
  void String(std::string_view text) {
    uint32_t length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
      U8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// The table is indexed by the variant's alternative, so its order must follow the order of types
// in Value; reordering either one alone would write wrong type codes.
PrimitiveType PrimitiveOf(const Value& value) {
  static constexpr PrimitiveType kTypes[] = {PrimitiveType::kBoolean, PrimitiveType::kInt32,
                                             PrimitiveType::kInt64,   PrimitiveType::kSingle,
                                             PrimitiveType::kDouble,  PrimitiveType::kString};
  return kTypes[value.index()];
}

bool IsString(const Value& value) {
  return std::holds_alternative<std::optional<std::string>>(value);
}

// Only record 0 has its member names and types written, and the later ones point back to it. A
// record with another layout would therefore be read with the wrong types, so it is refused before
// any byte is produced.
base::Status CheckShapes(const ListValue& list) {
  // Keeps kFirstItemId + size, the first string id, within int32_t, and makes the later casts of
  // the size lossless.
  if (list.items.size() > static_cast<size_t>(INT32_MAX - kFirstItemId)) {
    return base::Error{"nrbf: a list of " + std::to_string(list.items.size()) +
                       " records is too long"};
  }
  if (list.items.empty()) return base::Ok();
  const Record& first = list.items.front();
  for (size_t i = 1; i < list.items.size(); ++i) {
    const Record& item = list.items[i];
    if (item.members.size() != first.members.size()) {
      return base::Error{"nrbf: record " + std::to_string(i) + " has " +
                         std::to_string(item.members.size()) + " members, record 0 has " +
                         std::to_string(first.members.size())};
    }
    for (size_t m = 0; m < first.members.size(); ++m) {
      const Member& a = first.members[m];
      const Member& b = item.members[m];
      if (a.name != b.name || a.value.index() != b.value.index()) {
        return base::Error{"nrbf: member " + std::to_string(m) + " of record " + std::to_string(i) +
                           " is '" + b.name + "' (" + std::string(TypeName(b.value)) +
                           "), record 0 has '" + a.name + "' (" + std::string(TypeName(a.value)) +
                           ")"};
      }
    }
  }
  return base::Ok();
}

// Picks the shortest form for a run of empty slots: a lone null is one record byte, 2 to 255 add a
// one-byte count, longer runs a four-byte count. A count of zero writes nothing. Capacity 8 with 5
// records leaves a run of 3.
void WriteNulls(Out& out, int64_t count) {
  if (count == 1) {
    out.Record(RecordType::kObjectNull);
  } else if (count > 1 && count < 256) {
    out.Record(RecordType::kObjectNullMultiple256);
    out.U8(static_cast<uint8_t>(count));
  } else if (count >= 256) {
    out.Record(RecordType::kObjectNullMultiple);
    out.I32(static_cast<int32_t>(count));
  }
}

// Primitives go out bare, since the class description has already given their types. A string is a
// record of its own, with an id taken from nextId, which moves on for the caller too.
void WriteValue(Out& out, const Value& value, int32_t& nextId) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out.U8(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int32_t>) {
          out.I32(v);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          out.U64(static_cast<uint64_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
          out.U32(std::bit_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, double>) {
          out.U64(std::bit_cast<uint64_t>(v));
        } else if (v) {
          out.Record(RecordType::kBinaryObjectString);
          out.I32(nextId++);
          out.String(*v);
        } else {
          // A null string takes no id, so the numbering of later strings has no gap.
          out.Record(RecordType::kObjectNull);
        }
      },
      value);
}

}  // namespace

base::Expected<std::vector<uint8_t>> WriteList(const ListValue& list) {
  if (base::Status shapes = CheckShapes(list); !shapes) return shapes.error();
  const auto size = static_cast<int32_t>(list.items.size());
  // A stated capacity smaller than the record count cannot hold the items, so it is passed over in
  // favour of GrownCapacity, just as a missing one is.
  const int32_t capacity =
      list.capacity && *list.capacity >= size ? *list.capacity : GrownCapacity(list.items.size());
  const std::string elementType = list.elementTypeName.empty()
                                      ? list.className + ", " + list.libraryName
                                      : list.elementTypeName;

  Out out;
  out.Record(RecordType::kSerializedStreamHeader);
  out.I32(kListId);  // root object
  out.I32(-1);       // header id
  out.I32(format::kMajorVersion);
  out.I32(format::kMinorVersion);

  // The library comes first: the list's description of _items already names it.
  out.Record(RecordType::kBinaryLibrary);
  out.I32(kLibraryId);
  out.String(list.libraryName);

  out.Record(RecordType::kSystemClassWithMembersAndTypes);
  out.I32(kListId);
  out.String(std::string(format::kListClassPrefix) + elementType +
             std::string(format::kListClassSuffix));
  // The member count is followed by all names, then all type kinds, then the extra details each
  // kind needs, then the values, every group in the same member order. For _items the detail is a
  // class name and library id, for the two integers a primitive type code.
  out.I32(3);
  out.String("_items");
  out.String("_size");
  out.String("_version");
  out.U8(static_cast<uint8_t>(BinaryType::kClass));
  out.U8(static_cast<uint8_t>(BinaryType::kPrimitive));
  out.U8(static_cast<uint8_t>(BinaryType::kPrimitive));
  out.String(list.className + "[]");
  out.I32(kLibraryId);
  out.U8(static_cast<uint8_t>(PrimitiveType::kInt32));
  out.U8(static_cast<uint8_t>(PrimitiveType::kInt32));
  // The value of _items is only a reference; the array with that id follows the list object.
  out.Record(RecordType::kMemberReference);
  out.I32(kArrayId);
  out.I32(size);
  out.I32(list.version);

  out.Record(RecordType::kBinaryArray);
  out.I32(kArrayId);
  out.U8(static_cast<uint8_t>(format::BinaryArrayType::kSingle));
  out.I32(1);  // rank
  out.I32(capacity);
  out.U8(static_cast<uint8_t>(BinaryType::kClass));
  out.String(list.className);
  out.I32(kLibraryId);
  // The slots refer to records that come later in the stream. These references and the null run
  // together must fill exactly `capacity` slots.
  for (int32_t i = 0; i < size; ++i) {
    out.Record(RecordType::kMemberReference);
    out.I32(kFirstItemId + i);
  }
  WriteNulls(out, int64_t{capacity} - size);

  int32_t nextId = kFirstItemId + size;
  for (int32_t i = 0; i < size; ++i) {
    const Record& item = list.items[static_cast<size_t>(i)];
    if (i == 0) {
      out.Record(RecordType::kClassWithMembersAndTypes);
      out.I32(kFirstItemId);
      out.String(list.className);
      out.I32(static_cast<int32_t>(item.members.size()));
      for (const Member& member : item.members) out.String(member.name);
      for (const Member& member : item.members) {
        out.U8(static_cast<uint8_t>(IsString(member.value) ? BinaryType::kString
                                                           : BinaryType::kPrimitive));
      }
      // String members are skipped here because their kind alone describes them; an extra byte
      // would shift everything after it.
      for (const Member& member : item.members) {
        if (!IsString(member.value)) out.U8(static_cast<uint8_t>(PrimitiveOf(member.value)));
      }
      out.I32(kLibraryId);
    } else {
      out.Record(RecordType::kClassWithId);
      out.I32(kFirstItemId + i);
      // The second id names the object whose class description is reused, here record 0.
      out.I32(kFirstItemId);
    }
    for (const Member& member : item.members) WriteValue(out, member.value, nextId);
  }
  out.Record(RecordType::kMessageEnd);
  return out.Take();
}

base::Expected<std::string> WriteListText(const ListValue& list) {
  auto bytes = WriteList(list);
  if (!bytes) return bytes.error();
  std::vector<uint8_t> stream = std::move(bytes).value();
  // Doubling stops at the first size that fits: 600 bytes are padded to 1024, while exactly 256
  // stay 256.
  size_t buffer = 256;
  while (buffer < stream.size()) buffer *= 2;
  stream.resize(buffer, 0);
  return EncodeBase64(stream);
}

}  // namespace core::nrbf
