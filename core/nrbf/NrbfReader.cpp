/*
 * Turns the bytes of a binary serialization stream into a ListValue, in two phases. The first
 * reads the records front to back and files libraries, class layouts and objects in maps under
 * their ids; references stay bare ids, because an object may be defined after the record that
 * points to it. The second starts at the root id from the header, follows those ids and checks
 * that the root is a generic list whose items are records of one class. Both phases share one
 * error slot: the first failure fills it, the steps above return false, and Run hands the error
 * out.
 */
#include "core/nrbf/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/nrbf/Base64.h"
#include "core/nrbf/Format.h"

namespace core::nrbf {
namespace {

using format::BinaryArrayType;
using format::BinaryType;
using format::PrimitiveType;
using format::RecordType;

// Limits well above anything the game stores; they keep hostile input from costing memory or
// stack out of proportion to its size.
constexpr int kMaxDepth = 32;
// Checked before the vector of member names is sized.
constexpr int32_t kMaxMembers = 65536;
constexpr int32_t kMaxRank = 32;
// 2^24 is 16777216 items, applied to each dimension and to their product. Two factors within this
// limit give at most 2^48, and 2^24 items of 8 bytes are 2^27 bytes, so the uint64_t arithmetic on
// lengths does not overflow.
constexpr uint64_t kMaxArrayLength = uint64_t{1} << 24;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The high four bits pick the first digit and the low four the second: 31 gives digits 1 and 15,
// so "0x1F".
std::string Hex(uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// Codes that may announce a raw value. 4 is a gap in the numbering; 17 (Null) and 18 (String) have
// enumerators but are refused here, so a stream that uses them gets the unknown code error.
bool IsKnownPrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// Declared type of a member or of an array's items. ReadTypeInfo fills just the fields that belong
// to the kind and the others keep their defaults, so look at kind before using them.
struct TypeInfo {
  BinaryType kind = BinaryType::kObject;
  uint8_t primitive = 0;  // Primitive and PrimitiveArray
  std::string className;  // SystemClass and Class
  int32_t libraryId = 0;  // Class
};

// Layout of a class, read once and shared by the records that refer back to it through
// ClassWithId. When memberTypes is set, it has one entry per member name, in the same order.
struct ClassMeta {
  std::string name;
  std::optional<int32_t> libraryId;  // empty: the system library
  std::vector<std::string> memberNames;
  std::optional<std::vector<TypeInfo>> memberTypes;  // empty: members carry their own records
};

// What is being read, for error messages only: turned into text when an error needs it, so
// reading a well-formed stream formats nothing.
class What {
 public:
  What(const char* text) : text_(text) {}         // NOLINT(google-explicit-constructor)
  // Only a view is kept. A temporary string passed straight into a call lives until that call
  // returns, which is long enough; a What held in a variable needs text that outlives it.
  What(const std::string& text) : text_(text) {}  // NOLINT(google-explicit-constructor)
  // Keeps a pointer to the layout, which must outlive this object, and an index that is looked up
  // only when str runs.
  What(const ClassMeta& meta, size_t member) : meta_(&meta), member_(member) {}
  // explicit keeps an integer argument from silently turning into an item number.
  explicit What(uint64_t item) : item_(item), isItem_(true) {}

  std::string str() const {
    if (meta_) return "member '" + meta_->memberNames[member_] + "' of class '" + meta_->name + "'";
    if (isItem_) return "item " + std::to_string(item_) + " of the list";
    return std::string(text_);
  }

 private:
  std::string_view text_;
  const ClassMeta* meta_ = nullptr;
  size_t member_ = 0;
  uint64_t item_ = 0;
  bool isItem_ = false;
};

// A member value or array item as the stream gave it, before references are resolved.
struct Slot {
  enum class Kind : uint8_t { kValue, kNull, kReference };
  Kind kind = Kind::kNull;
  // Holds something meaningful for kValue only, so check kind before reading it.
  Value value = false;
  int32_t id = 0;          // kReference
  uint64_t nullCount = 1;  // kNull: items an ObjectNullMultiple record stands for
  size_t offset = 0;
};

// values[i] belongs to meta->memberNames[i]. ReadClass stores the body only once there is a slot
// for each name, and BuildRecord and ListInt index by that.
struct ClassObject {
  std::shared_ptr<const ClassMeta> meta;
  std::vector<Slot> values;
};

// length counts items and elements counts slots. Five references followed by a run of three nulls
// give length 8 but 6 elements.
struct ArrayObject {
  BinaryArrayType arrayType = BinaryArrayType::kSingle;
  uint64_t length = 0;
  TypeInfo element;
  std::vector<Slot> elements;  // null runs are one slot each
};

struct StringObject {
  std::string value;
};

// What is filed under an object id. The body stays monostate from Claim until the contents have
// been read in full.
struct Object {
  size_t offset = 0;
  std::variant<std::monostate, ClassObject, ArrayObject, StringObject> body;
};

// The case numbers are positions in the variant of Object::body, so reordering its alternatives
// means changing them here too.
std::string_view KindOf(const Object& object) {
  switch (object.body.index()) {
    case 1:
      return "a class record";
    case 2:
      return "an array";
    case 3:
      return "a string";
  }
  return "an unfinished object";
}

// Holds the state of one read and serves for a single Run, as nothing resets the position or the
// maps. Functions returning bool or a pointer signal failure by false or null, after Fail has
// stored the reason.
class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The order matters: BuildList needs the objects of the whole stream, or references to later
  // objects would not resolve. error_ is dereferenced without a test, so a step must call Fail
  // before it returns false. A partly filled list is dropped on failure.
  base::Expected<ListValue> Run() {
    ListValue list;
    if (!ReadHeader() || !ReadTopLevel() || !BuildList(list)) return std::move(*error_);
    return list;
  }

 private:
  // The first error stays and later ones are ignored, so the message names the original cause. The
  // result is false so that callers can return it directly.
  bool Fail(size_t at, std::string what) {
    if (!error_) error_ = base::Error{"nrbf: " + what + " (at byte " + std::to_string(at) + ")"};
    return false;
  }

  // Does not wrap, because pos_ moves forward only after a check that enough bytes are left. New
  // reading code has to keep to that.
  size_t Remaining() const { return bytes_.size() - pos_; }

  // Compares with what is left instead of adding count to pos_, where a huge count could wrap
  // around. Nothing is consumed.
  bool Need(size_t count, const What& what) {
    if (count <= Remaining()) return true;
    return Fail(pos_, "stream ends after " + std::to_string(bytes_.size()) + " bytes, inside " +
                          what.str());
  }

  bool ReadU8(uint8_t& out, const What& what) {
    if (!Need(1, what)) return false;
    out = bytes_[pos_++];
    return true;
  }

  // Little-endian, built byte by byte, so host byte order and alignment do not matter: 2C 01 00 00
  // gives 0x2C + (1 << 8) = 300. Widening each byte to uint32_t first keeps the shift by 24 out of
  // signed int.
  bool ReadU32(uint32_t& out, const What& what) {
    if (!Need(4, what)) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) out |= uint32_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += 4;
    return true;
  }

  // The same four bytes taken as two's complement: FF FF FF FF gives -1.
  bool ReadI32(int32_t& out, const What& what) {
    uint32_t raw = 0;
    if (!ReadU32(raw, what)) return false;
    out = static_cast<int32_t>(raw);
    return true;
  }

  // As ReadU32, but the bytes must be widened to 64 bits before the shift, which goes up to 56.
  bool ReadU64(uint64_t& out, const What& what) {
    if (!Need(8, what)) return false;
    out = 0;
    for (int i = 0; i < 8; ++i) out |= uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += 8;
    return true;
  }

  // A count or length that must be 0 or more and, when each entry takes at least
  // `bytesPerEntry` bytes, fit in what is left of the stream.
  bool ReadCount(int32_t& out, int64_t limit, size_t bytesPerEntry, const What& what) {
    // Noted before the read moves on, so that errors point at the count and not behind it.
    const size_t at = pos_;
    if (!ReadI32(out, what)) return false;
    if (out < 0) return Fail(at, what.str() + " is negative (" + std::to_string(out) + ")");
    if (out > limit) {
      return Fail(at, what.str() + " is " + std::to_string(out) + ", more than the limit " +
                          std::to_string(limit));
    }
    // out lies between 0 and limit here, so the 64-bit product is exact for the limits in use.
    // Callers size vectors by the count afterwards: 1000 entries of one byte with 10 bytes left
    // fail before anything is allocated. With bytesPerEntry 0 this test does not restrict the
    // count.
    if (static_cast<uint64_t>(out) * bytesPerEntry > Remaining()) {
      return Fail(at, what.str() + " is " + std::to_string(out) + " but only " +
                          std::to_string(Remaining()) + " bytes follow");
    }
    return true;
  }

  // LengthPrefixedString: the byte length in 7-bit groups, then UTF-8.
  bool ReadString(std::string& out, const What& what) {
    const size_t at = pos_;
    uint32_t length = 0;
    // Each byte gives seven bits, lowest group first, and its top bit says that another byte
    // follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    for (int shift = 0;; shift += 7) {
      uint8_t byte = 0;
      if (!ReadU8(byte, what)) return false;
      // The fifth byte may add three bits at most, 28 + 3 = 31, which keeps the length within a
      // positive int32. A set continuation bit is above 0x07 as well, so the loop cannot go past
      // five bytes.
      if (shift == 28 && byte > 0x07) return Fail(at, "length of " + what.str() + " overflows");
      length |= uint32_t{byte & 0x7fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    if (length > Remaining()) {
      return Fail(at, what.str() + " declares " + std::to_string(length) + " bytes but only " +
                          std::to_string(Remaining()) + " follow");
    }
    // Copied, so the string does not depend on the input buffer.
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  // A raw primitive value of one of the types saved records use.
  bool ReadPrimitive(uint8_t type, Value& out, const What& what) {
    const size_t at = pos_;
    switch (static_cast<PrimitiveType>(type)) {
      case PrimitiveType::kBoolean: {
        uint8_t byte = 0;
        if (!ReadU8(byte, what)) return false;
        // Any byte other than 0 counts as true.
        out = byte != 0;
        return true;
      }
      case PrimitiveType::kInt32: {
        int32_t v = 0;
        if (!ReadI32(v, what)) return false;
        out = v;
        return true;
      }
      case PrimitiveType::kSingle: {
        uint32_t raw = 0;
        if (!ReadU32(raw, what)) return false;
        // Takes over the bit pattern without numeric conversion: 0x3F800000 gives 1.0.
        out = std::bit_cast<float>(raw);
        return true;
      }
      case PrimitiveType::kInt64: {
        uint64_t raw = 0;
        if (!ReadU64(raw, what)) return false;
        out = static_cast<int64_t>(raw);
        return true;
      }
      case PrimitiveType::kDouble: {
        uint64_t raw = 0;
        if (!ReadU64(raw, what)) return false;
        out = std::bit_cast<double>(raw);
        return true;
      }
      default:
        break;
    }
    // Two cases get here: a code that stands for no raw value, and one that does but has no
    // alternative in Value, such as Decimal (5).
    if (!IsKnownPrimitive(type)) {
      return Fail(at, what.str() + " has unknown primitive type code " + std::to_string(type));
    }
    return Fail(at, what.str() + " has primitive type " +
                        std::string(format::PrimitiveTypeName(type)) +
                        ", which saved records do not use");
  }

  // Takes 17 bytes: the record type, then root id, header id, major and minor version as Int32.
  // The root id is kept for BuildList; the header id is read just to step over it.
  bool ReadHeader() {
    uint8_t type = 0;
    if (!ReadU8(type, "the stream header")) return false;
    if (type != static_cast<uint8_t>(RecordType::kSerializedStreamHeader)) {
      return Fail(0, "stream does not start with a SerializedStreamHeader record (first byte " +
                         Hex(type) + ")");
    }
    int32_t headerId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    if (!ReadI32(rootId_, "the stream header") || !ReadI32(headerId, "the stream header")) {
      return false;
    }
    // Byte 9, after the type byte and two ids, so a version error points at the major number.
    const size_t versionAt = pos_;
    if (!ReadI32(major, "the stream header") || !ReadI32(minor, "the stream header")) {
      return false;
    }
    if (major != format::kMajorVersion || minor != format::kMinorVersion) {
      return Fail(versionAt, "stream format version " + std::to_string(major) + "." +
                                 std::to_string(minor) + ", expected 1.0");
    }
    return true;
  }

  // Reads records until MessageEnd and stops there. A library must come before the classes that
  // name it, and a class layout before the ClassWithId records that reuse it; objects may
  // otherwise come in any order. Records that only stand for a value, such as a reference or a
  // null, are refused at this level.
  bool ReadTopLevel() {
    for (;;) {
      const size_t at = pos_;
      uint8_t type = 0;
      if (!ReadU8(type, "the record list (no MessageEnd record)")) return false;
      switch (static_cast<RecordType>(type)) {
        case RecordType::kMessageEnd:
          return true;
        case RecordType::kBinaryLibrary:
          if (!ReadLibrary(at)) return false;
          break;
        case RecordType::kClassWithId:
        case RecordType::kSystemClassWithMembers:
        case RecordType::kClassWithMembers:
        case RecordType::kSystemClassWithMembersAndTypes:
        case RecordType::kClassWithMembersAndTypes:
        case RecordType::kBinaryObjectString:
        case RecordType::kBinaryArray:
        case RecordType::kArraySinglePrimitive:
        case RecordType::kArraySingleObject:
        case RecordType::kArraySingleString: {
          int32_t id = 0;
          // ReadObject has already filed the object under its id, so the id is not needed here.
          // Nesting starts at depth 0.
          if (!ReadObject(type, at, 0, id)) return false;
          break;
        }
        default:
          return UnexpectedRecord(type, at, "outside any object");
      }
    }
  }

  // Splits bytes that are no record type from real records in a wrong place; where completes the
  // message for the second case.
  bool UnexpectedRecord(uint8_t type, size_t at, std::string_view where) {
    const std::string_view name = format::RecordTypeName(type);
    if (name == "unknown") return Fail(at, "unknown record type " + Hex(type));
    return Fail(at, "unexpected " + std::string(name) + " record " + std::string(where));
  }

  // The type byte at position at has already been consumed. Both ReadTopLevel and ReadValueRecord
  // come here, since a library may also stand right in front of a value.
  bool ReadLibrary(size_t at) {
    int32_t id = 0;
    std::string name;
    if (!ReadI32(id, "a BinaryLibrary record") || !ReadString(name, "a library name")) {
      return false;
    }
    // emplace keeps the existing entry when the id is taken and reports that through second.
    if (!libraries_.emplace(id, std::move(name)).second) {
      return Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
    return true;
  }

  // Library ids of layouts and item types pass through here before they are used, which is why the
  // libraries_.at calls in BuildRecord and BuildList find their entry.
  bool CheckLibrary(int32_t id, size_t at, const What& who) {
    if (libraries_.contains(id)) return true;
    return Fail(at, who.str() + " refers to library " + std::to_string(id) +
                        ", which no earlier BinaryLibrary record defines");
  }

  // Reserves an object id; a second definition of the same id is an error.
  Object* Claim(int32_t id, size_t at) {
    // Pointers to elements of an unordered_map survive rehashing, so a caller can keep the result
    // while nested objects are added. Erasing from objects_ during a read would break that.
    auto [it, isNew] = objects_.try_emplace(id);
    if (!isNew) {
      Fail(at, "object id " + std::to_string(id) + " is defined twice (first at byte " +
                   std::to_string(it->second.offset) + ")");
      return nullptr;
    }
    it->second.offset = at;
    return &it->second;
  }

  // The kind decides what follows: one code byte for a primitive or primitive array, a name for a
  // system class, a name and a library id for a class, and nothing for the others. An unchecked
  // primitive code never leaves this function as a success.
  bool ReadTypeInfo(BinaryType kind, TypeInfo& out, const What& what) {
    out.kind = kind;
    const size_t at = pos_;
    switch (kind) {
      case BinaryType::kPrimitive:
      case BinaryType::kPrimitiveArray:
        if (!ReadU8(out.primitive, what)) return false;
        if (!IsKnownPrimitive(out.primitive)) {
          return Fail(
              at, what.str() + " has unknown primitive type code " + std::to_string(out.primitive));
        }
        return true;
      case BinaryType::kSystemClass:
        return ReadString(out.className, what);
      case BinaryType::kClass:
        return ReadString(out.className, what) && ReadI32(out.libraryId, what) &&
               CheckLibrary(out.libraryId, at, what);
      case BinaryType::kString:
      case BinaryType::kObject:
      case BinaryType::kObjectArray:
      case BinaryType::kStringArray:
        return true;
    }
    // Only a kind without an enumerator gets here, and ReadBinaryType refuses those earlier.
    return Fail(at,
                what.str() + " has unknown type code " + std::to_string(static_cast<int>(kind)));
  }

  // The codes run from 0 to 7 without a gap, so one comparison settles validity before the cast.
  bool ReadBinaryType(BinaryType& out, const What& what) {
    const size_t at = pos_;
    uint8_t code = 0;
    if (!ReadU8(code, what)) return false;
    if (code > static_cast<uint8_t>(BinaryType::kPrimitiveArray)) {
      return Fail(at, what.str() + " has unknown type code " + std::to_string(code));
    }
    out = static_cast<BinaryType>(code);
    return true;
  }

  // Reads the part that the four full class forms share. Types and library stay unset until
  // ReadClass adds them for the forms that carry them.
  bool ReadClassInfo(ClassMeta& meta, int32_t& id) {
    if (!ReadI32(id, "a class record") || !ReadString(meta.name, "a class name")) return false;
    int32_t count = 0;
    // One byte per entry, because even an empty name takes a length byte.
    if (!ReadCount(count, kMaxMembers, 1, "the member count of class " + Quoted(meta.name))) {
      return false;
    }
    meta.memberNames.resize(static_cast<size_t>(count));
    for (std::string& name : meta.memberNames) {
      if (!ReadString(name, "a member name of class " + Quoted(meta.name))) return false;
    }
    return true;
  }

  bool ReadMemberTypes(ClassMeta& meta) {
    const size_t count = meta.memberNames.size();
    // Each member needs at least its kind byte, so a short stream fails before the vector is made.
    if (!Need(count, "the member types of class " + Quoted(meta.name))) return false;
    std::vector<TypeInfo> types(count);
    for (size_t i = 0; i < count; ++i) {
      if (!ReadBinaryType(types[i].kind, "member " + Quoted(meta.memberNames[i]))) return false;
    }
    // The stream gives the kinds of all members first and the details afterwards in the same
    // order, hence two loops. Members of type Int32, String and Single are stored as 0 1 0 and
    // then 8 11; the string has no details.
    for (size_t i = 0; i < count; ++i) {
      if (!ReadTypeInfo(types[i].kind, types[i],
                        "the type of member " + Quoted(meta.memberNames[i]))) {
        return false;
      }
    }
    meta.memberTypes = std::move(types);
    return true;
  }

  // Gets a layout in one of two ways, then reads one value per member in layout order. ClassWithId
  // names an earlier record and shares its layout; the other four forms bring their own.
  bool ReadClass(uint8_t type, size_t at, int depth, int32_t& id) {
    std::shared_ptr<const ClassMeta> meta;
    if (type == static_cast<uint8_t>(RecordType::kClassWithId)) {
      int32_t metadataId = 0;
      if (!ReadI32(id, "a ClassWithId record") || !ReadI32(metadataId, "a ClassWithId record")) {
        return false;
      }
      // metadata_ has entries only for records that carried a layout, so the id of another
      // ClassWithId record is not found here.
      auto found = metadata_.find(metadataId);
      if (found == metadata_.end()) {
        return Fail(at, "ClassWithId refers to the class of object " + std::to_string(metadataId) +
                            ", which no earlier class record defines");
      }
      meta = found->second;
    } else {
      auto fresh = std::make_shared<ClassMeta>();
      if (!ReadClassInfo(*fresh, id)) return false;
      const auto record = static_cast<RecordType>(type);
      if ((record == RecordType::kSystemClassWithMembersAndTypes ||
           record == RecordType::kClassWithMembersAndTypes) &&
          !ReadMemberTypes(*fresh)) {
        return false;
      }
      // The library id follows the member types in the stream, so this has to come after
      // ReadMemberTypes. The system forms carry no library id and leave the field empty.
      if (record == RecordType::kClassWithMembers ||
          record == RecordType::kClassWithMembersAndTypes) {
        const size_t libraryAt = pos_;
        int32_t libraryId = 0;
        if (!ReadI32(libraryId, "a class record") ||
            !CheckLibrary(libraryId, libraryAt, "class " + Quoted(fresh->name))) {
          return false;
        }
        fresh->libraryId = libraryId;
      }
      // The layout is filed before the members are read, so a nested record of the same class can
      // already refer to it.
      meta = fresh;
      // A repeated id is reported by Claim below.
      metadata_.emplace(id, meta);
    }

    // Claimed before the members are read, so a nested object that reuses this id is reported as a
    // duplicate.
    Object* object = Claim(id, at);
    if (!object) return false;
    ClassObject body;
    body.meta = meta;
    body.values.reserve(meta->memberNames.size());
    for (size_t i = 0; i < meta->memberNames.size(); ++i) {
      const What what(*meta, i);
      Slot slot;
      slot.offset = pos_;
      // A declared primitive is stored as bare bytes. Anything else, and each member of a class
      // without declared types, begins with a record type byte.
      if (meta->memberTypes && (*meta->memberTypes)[i].kind == BinaryType::kPrimitive) {
        slot.kind = Slot::Kind::kValue;
        if (!ReadPrimitive((*meta->memberTypes)[i].primitive, slot.value, what)) return false;
      } else if (!ReadValueRecord(depth + 1, false, slot, what)) {
        return false;
      }
      body.values.push_back(std::move(slot));
    }
    object->body = std::move(body);
    return true;
  }

  // Items of an array that are records (or null runs) until `length` items are accounted for.
  bool ReadArrayItems(ArrayObject& array, int depth, const What& what) {
    uint64_t filled = 0;
    while (filled < array.length) {
      Slot slot;
      if (!ReadValueRecord(depth + 1, true, slot, what)) return false;
      if (slot.kind == Slot::Kind::kNull) {
        // filled is below length inside the loop, so the subtraction does not wrap. With length 10
        // and filled 7, a run of 3 completes the array and a run of 4 fails.
        if (slot.nullCount > array.length - filled) {
          return Fail(slot.offset, "a run of " + std::to_string(slot.nullCount) +
                                       " nulls overruns " + what.str() + " of " +
                                       std::to_string(array.length) + " items at item " +
                                       std::to_string(filled));
        }
        filled += slot.nullCount;
        // A run of 0 covers no item, so no slot is stored for it. The loop still advances, because
        // the record itself used up bytes.
        if (slot.nullCount == 0) continue;
      } else {
        ++filled;
      }
      array.elements.push_back(std::move(slot));
    }
    return true;
  }

  // Items are bare values without record type bytes, so the space they need can be worked out
  // ahead.
  bool ReadPrimitiveItems(ArrayObject& array, const What& what) {
    // Bytes per value, indexed by primitive type code: 4 for Int32 (8), 8 for Double (6). A 0
    // means that the length cannot be checked ahead; ReadPrimitive then refuses the type at the
    // first item.
    static constexpr size_t kSizes[] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8};
    const uint8_t type = array.element.primitive;
    const size_t size = type < std::size(kSizes) ? kSizes[type] : 0;
    if (size > 0 && array.length * size > Remaining()) {
      return Fail(pos_, what.str() + " declares " + std::to_string(array.length) +
                            " values but only " + std::to_string(Remaining()) + " bytes follow");
    }
    for (uint64_t i = 0; i < array.length; ++i) {
      Slot slot;
      slot.kind = Slot::Kind::kValue;
      slot.offset = pos_;
      if (!ReadPrimitive(type, slot.value, what)) return false;
      array.elements.push_back(std::move(slot));
    }
    return true;
  }

  // Reads the head of the array, claims its id and then reads the items. BinaryArray spells out
  // kind, rank, lengths and item type; the three single forms have one length and imply most of
  // the rest by their record type.
  bool ReadArray(uint8_t type, size_t at, int depth, int32_t& id) {
    ArrayObject array;
    const auto record = static_cast<RecordType>(type);
    const std::string what = std::string(format::RecordTypeName(type)) + " record";
    if (!ReadI32(id, what)) return false;
    if (record == RecordType::kBinaryArray) {
      uint8_t arrayType = 0;
      const size_t typeAt = pos_;
      if (!ReadU8(arrayType, what)) return false;
      if (arrayType > static_cast<uint8_t>(BinaryArrayType::kRectangularOffset)) {
        return Fail(typeAt, "unknown array kind " + std::to_string(arrayType));
      }
      array.arrayType = static_cast<BinaryArrayType>(arrayType);
      int32_t rank = 0;
      if (!ReadCount(rank, kMaxRank, 4, "the rank of an array")) return false;
      // The rank starts one byte after the array kind, which is where the error points.
      if (rank == 0) return Fail(typeAt + 1, "array of rank 0");
      array.length = 1;
      for (int32_t d = 0; d < rank; ++d) {
        int32_t length = 0;
        // No bytes per entry are demanded, because one null run can stand for many items: a
        // million nulls fit in a record of five bytes.
        if (!ReadCount(length, static_cast<int64_t>(kMaxArrayLength), 0, "an array length")) {
          return false;
        }
        array.length *= static_cast<uint64_t>(length);
        // Tested after each factor, so the product stays exact. 5000 by 5000 is 25000000, above
        // 16777216, and fails.
        if (array.length > kMaxArrayLength) {
          return Fail(at, "array of more than " + std::to_string(kMaxArrayLength) + " items");
        }
      }
      const bool offsets = array.arrayType == BinaryArrayType::kSingleOffset ||
                           array.arrayType == BinaryArrayType::kJaggedOffset ||
                           array.arrayType == BinaryArrayType::kRectangularOffset;
      // There is one Int32 lower bound per dimension. They are stepped over unread, as BuildList
      // does not take these array kinds for a list's items.
      if (offsets) {
        if (!Need(static_cast<size_t>(rank) * 4, "the lower bounds of an array")) return false;
        pos_ += static_cast<size_t>(rank) * 4;
      }
      if (!ReadBinaryType(array.element.kind, "the item type of an array") ||
          !ReadTypeInfo(array.element.kind, array.element, "the item type of an array")) {
        return false;
      }
    } else {
      int32_t length = 0;
      if (!ReadCount(length, static_cast<int64_t>(kMaxArrayLength), 0, "an array length")) {
        return false;
      }
      array.length = static_cast<uint64_t>(length);
      if (record == RecordType::kArraySinglePrimitive) {
        array.element.kind = BinaryType::kPrimitive;
        if (!ReadTypeInfo(BinaryType::kPrimitive, array.element, "the item type of an array")) {
          return false;
        }
      } else {
        // These two forms have no type byte in the stream; the record type alone tells what the
        // items are.
        array.element.kind =
            record == RecordType::kArraySingleString ? BinaryType::kString : BinaryType::kObject;
      }
    }

    Object* object = Claim(id, at);
    if (!object) return false;
    const std::string items = "array " + std::to_string(id);
    if (array.element.kind == BinaryType::kPrimitive) {
      if (!ReadPrimitiveItems(array, items)) return false;
    } else if (!ReadArrayItems(array, depth, items)) {
      return false;
    }
    object->body = std::move(array);
    return true;
  }

  // depth is 0 for a top-level object and grows by one for each object nested inline, so depth 32
  // is still read and 33 fails. This bounds the recursion that runs from here through ReadClass or
  // ReadArray into ReadValueRecord and back.
  bool ReadObject(uint8_t type, size_t at, int depth, int32_t& id) {
    if (depth > kMaxDepth) {
      return Fail(at, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    switch (static_cast<RecordType>(type)) {
      case RecordType::kBinaryObjectString: {
        StringObject string;
        if (!ReadI32(id, "a BinaryObjectString record") ||
            !ReadString(string.value, "a string value")) {
          return false;
        }
        Object* object = Claim(id, at);
        if (!object) return false;
        object->body = std::move(string);
        return true;
      }
      case RecordType::kBinaryArray:
      case RecordType::kArraySinglePrimitive:
      case RecordType::kArraySingleObject:
      case RecordType::kArraySingleString:
        return ReadArray(type, at, depth, id);
      // Both callers pass on string, array and class records only, so one of the five class forms
      // is left.
      default:
        return ReadClass(type, at, depth, id);
    }
  }

  // One record that stands for a value: inline objects are defined on the way.
  bool ReadValueRecord(int depth, bool inArray, Slot& out, const What& what) {
    // Goes round again only after a BinaryLibrary record, which may stand before a value but is
    // none itself. The offset is set anew each time, so it ends up at the value's own record.
    for (;;) {
      const size_t at = pos_;
      out.offset = at;
      uint8_t type = 0;
      if (!ReadU8(type, what)) return false;
      switch (static_cast<RecordType>(type)) {
        case RecordType::kBinaryLibrary:
          if (!ReadLibrary(at)) return false;
          continue;
        // Here the value carries its own type code, which is needed where the declared type does
        // not tell it, as for a member of type Object.
        case RecordType::kMemberPrimitiveTyped: {
          uint8_t primitive = 0;
          if (!ReadU8(primitive, what)) return false;
          out.kind = Slot::Kind::kValue;
          return ReadPrimitive(primitive, out.value, what);
        }
        case RecordType::kMemberReference:
          out.kind = Slot::Kind::kReference;
          return ReadI32(out.id, what);
        case RecordType::kObjectNull:
          out.kind = Slot::Kind::kNull;
          out.nullCount = 1;
          return true;
        case RecordType::kObjectNullMultiple256:
        case RecordType::kObjectNullMultiple: {
          // A run fills several array slots, so it cannot stand for a single member.
          if (!inArray) return UnexpectedRecord(type, at, "as " + what.str());
          out.kind = Slot::Kind::kNull;
          if (type == static_cast<uint8_t>(RecordType::kObjectNullMultiple256)) {
            uint8_t count = 0;
            if (!ReadU8(count, what)) return false;
            out.nullCount = count;
            return true;
          }
          int32_t count = 0;
          if (!ReadI32(count, what)) return false;
          if (count <= 0) return Fail(at, "ObjectNullMultiple with count " + std::to_string(count));
          out.nullCount = static_cast<uint64_t>(count);
          return true;
        }
        case RecordType::kClassWithId:
        case RecordType::kSystemClassWithMembers:
        case RecordType::kClassWithMembers:
        case RecordType::kSystemClassWithMembersAndTypes:
        case RecordType::kClassWithMembersAndTypes:
        case RecordType::kBinaryObjectString:
        case RecordType::kBinaryArray:
        case RecordType::kArraySinglePrimitive:
        case RecordType::kArraySingleObject:
        case RecordType::kArraySingleString:
          // An inline object goes into objects_ under its own id and the slot keeps just that id,
          // so later code handles it like an object defined elsewhere.
          out.kind = Slot::Kind::kReference;
          return ReadObject(type, at, depth, out.id);
        default:
          return UnexpectedRecord(type, at, "as " + what.str());
      }
    }
  }

  // Called only after the whole stream has been read, when a missing id can no longer turn up. The
  // pointer leads into objects_.
  const Object* Resolve(const Slot& slot, const What& what) {
    auto found = objects_.find(slot.id);
    if (found == objects_.end()) {
      Fail(slot.offset, what.str() + " refers to object " + std::to_string(slot.id) +
                            ", which the stream never defines");
      return nullptr;
    }
    return &found->second;
  }

  // Turns a slot into a record's Value: first the declared type is checked, if there is one, then
  // the slot's actual content. A layout without types relies on the second check alone.
  bool MemberValue(const ClassMeta& meta, size_t i, const Slot& slot, Value& out) {
    const What what(meta, i);
    if (meta.memberTypes) {
      const TypeInfo& type = (*meta.memberTypes)[i];
      // Object is let through because such a member may still hold a string or a primitive; the
      // slot's kind decides that below.
      if (type.kind != BinaryType::kPrimitive && type.kind != BinaryType::kString &&
          type.kind != BinaryType::kObject) {
        std::string described = type.className.empty() ? "an array" : Quoted(type.className);
        return Fail(slot.offset, what.str() + " holds " + described +
                                     "; saved records hold only primitive and string members");
      }
      if (type.kind == BinaryType::kString && slot.kind == Slot::Kind::kValue) {
        return Fail(slot.offset, what.str() + " is declared a string but holds a value of type " +
                                     std::string(TypeName(slot.value)));
      }
    }
    switch (slot.kind) {
      case Slot::Kind::kValue:
        out = slot.value;
        return true;
      case Slot::Kind::kNull:
        // Null becomes the empty optional string, whatever the declared type, as it is the only
        // null a Value can express.
        out = std::optional<std::string>{};
        return true;
      case Slot::Kind::kReference: {
        const Object* target = Resolve(slot, what);
        if (!target) return false;
        if (const auto* string = std::get_if<StringObject>(&target->body)) {
          // Copied and not moved, since several members may refer to the same string object.
          out = std::optional<std::string>{string->value};
          return true;
        }
        return Fail(slot.offset, what.str() + " refers to object " + std::to_string(slot.id) +
                                     ", " + std::string(KindOf(*target)) + ", not a string");
      }
    }
    return false;
  }

  // Adds one item to the list. first is null until item 0 sets it; later items must match its
  // class name and member names. Items that share a layout through ClassWithId pass on the pointer
  // comparison alone, and names are compared only for layouts defined separately.
  bool BuildRecord(const Object& object, const ClassObject& body, size_t index, ListValue& list,
                   const ClassMeta*& first) {
    const ClassMeta& meta = *body.meta;
    if (!first) {
      first = &meta;
      // The class of item 0 replaces the one BuildList took from the array's declared item type,
      // which may have been empty.
      list.className = meta.name;
      list.libraryName = meta.libraryId ? libraries_.at(*meta.libraryId) : std::string();
    } else if (first != &meta &&
               (meta.name != first->name || meta.memberNames != first->memberNames)) {
      return Fail(object.offset, "item " + std::to_string(index) + " (class " + Quoted(meta.name) +
                                     ") does not match item 0 (class " + Quoted(first->name) +
                                     "): a list holds records of one class");
    }
    Record record;
    record.offset = object.offset;
    record.members.resize(meta.memberNames.size());
    for (size_t i = 0; i < meta.memberNames.size(); ++i) {
      record.members[i].name = meta.memberNames[i];
      if (!MemberValue(meta, i, body.values[i], record.members[i].value)) return false;
    }
    list.items.push_back(std::move(record));
    return true;
  }

  // i is a position in the member order that BuildList has already checked: 1 for _size and 2 for
  // _version.
  bool ListInt(const ClassObject& root, size_t i, int32_t& out) {
    const Slot& slot = root.values[i];
    const auto* value =
        slot.kind == Slot::Kind::kValue ? std::get_if<int32_t>(&slot.value) : nullptr;
    if (!value) {
      return Fail(slot.offset, "the list's " + root.meta->memberNames[i] + " is not an Int32");
    }
    out = *value;
    return true;
  }

  bool BuildList(ListValue& list) {
    auto found = objects_.find(rootId_);
    if (found == objects_.end()) {
      // The root id stands at byte 1 of the header, right after the record type.
      return Fail(1, "the header names object " + std::to_string(rootId_) +
                         " as the root, but no record defines it");
    }
    const Object& rootObject = found->second;
    const auto* root = std::get_if<ClassObject>(&rootObject.body);
    if (!root) {
      return Fail(rootObject.offset, "the root object is " + std::string(KindOf(rootObject)) +
                                         ", expected a generic list");
    }
    const std::string& name = root->meta->name;
    // The length test makes sure that the subtraction in the substr call further down does not
    // wrap.
    if (!name.starts_with(format::kListClassPrefix) || !name.ends_with(format::kListClassSuffix) ||
        name.size() < format::kListClassPrefix.size() + format::kListClassSuffix.size()) {
      return Fail(rootObject.offset,
                  "the root object is of class " + Quoted(name) + ", expected a generic list");
    }
    // Order counts as well as names, because the members are taken by index below: 0 for _items, 1
    // for _size, 2 for _version.
    const std::vector<std::string> expected = {"_items", "_size", "_version"};
    if (root->meta->memberNames != expected) {
      std::string names;
      for (const std::string& member : root->meta->memberNames) {
        names += (names.empty() ? "" : ", ") + member;
      }
      return Fail(rootObject.offset,
                  "the root list has members (" + names + "), expected (_items, _size, _version)");
    }
    // Cuts out what stands between the double brackets: a class name ending in List`1[[Item, Lib]]
    // gives "Item, Lib".
    list.elementTypeName =
        name.substr(format::kListClassPrefix.size(), name.size() - format::kListClassPrefix.size() -
                                                         format::kListClassSuffix.size());
    int32_t size = 0;
    if (!ListInt(*root, 1, size) || !ListInt(*root, 2, list.version)) return false;
    const Slot& itemsSlot = root->values[0];
    // Must come before the casts to unsigned types below, which would turn -1 into a huge number.
    if (size < 0) return Fail(root->values[1].offset, "the list's _size is negative");
    if (itemsSlot.kind != Slot::Kind::kReference) {
      return Fail(itemsSlot.offset, "the list's _items is not an array");
    }
    const Object* arrayObject = Resolve(itemsSlot, "the list's _items");
    if (!arrayObject) return false;
    const auto* array = std::get_if<ArrayObject>(&arrayObject->body);
    if (!array) {
      return Fail(itemsSlot.offset, "the list's _items refers to object " +
                                        std::to_string(itemsSlot.id) + ", " +
                                        std::string(KindOf(*arrayObject)) + ", not an array");
    }
    if (array->arrayType != BinaryArrayType::kSingle) {
      return Fail(arrayObject->offset, "the list's _items is not a plain one-dimensional array");
    }
    if (array->element.kind == BinaryType::kPrimitive) {
      return Fail(arrayObject->offset,
                  "the list's _items holds " +
                      std::string(format::PrimitiveTypeName(array->element.primitive)) +
                      " values, expected records");
    }
    // _size counts the used slots and the array length all of them: 5 of 8 is fine, 9 of 8 fails.
    if (static_cast<uint64_t>(size) > array->length) {
      return Fail(root->values[1].offset, "the list's _size is " + std::to_string(size) +
                                              " but its _items array has " +
                                              std::to_string(array->length) + " slots");
    }
    // Fits an int32, as ReadArray allows 2^24 items at most.
    list.capacity = static_cast<int32_t>(array->length);
    // The declared item type gives class and library first, so that an empty list can have them
    // too. Item types that name no class leave both empty until item 0 fills them in.
    if (array->element.kind == BinaryType::kClass) {
      list.className = array->element.className;
      list.libraryName = libraries_.at(array->element.libraryId);
    } else if (array->element.kind == BinaryType::kSystemClass) {
      list.className = array->element.className;
      list.libraryName.clear();
    } else {
      list.className.clear();
      list.libraryName.clear();
    }

    const ClassMeta* first = nullptr;
    // Bounded by the number of slots as well, since a short null run record can back a large
    // _size; one run of a million nulls reserves room for one item.
    list.items.reserve(std::min(static_cast<size_t>(size), array->elements.size()));
    uint64_t index = 0;
    for (const Slot& slot : array->elements) {
      // Slots from _size on are spare capacity and are not looked at. With _size 5 and length 8,
      // the loop ends at the run of three nulls behind the items.
      if (index >= static_cast<uint64_t>(size)) break;
      const What what(index);
      // Any null before _size is an error, so index never has to step over the length of a run.
      if (slot.kind == Slot::Kind::kNull) return Fail(slot.offset, what.str() + " is null");
      if (slot.kind == Slot::Kind::kValue)
        return Fail(slot.offset, what.str() + " is a primitive value");
      const Object* target = Resolve(slot, what);
      if (!target) return false;
      const auto* body = std::get_if<ClassObject>(&target->body);
      if (!body) {
        return Fail(slot.offset, what.str() + " refers to object " + std::to_string(slot.id) +
                                     ", " + std::string(KindOf(*target)) + ", not a record");
      }
      if (!BuildRecord(*target, *body, static_cast<size_t>(index), list, first)) return false;
      ++index;
    }
    return true;
  }

  // A view only; the caller's buffer must last as long as the parser.
  std::span<const uint8_t> bytes_;
  // Next byte to read, never past the end of bytes_.
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  // Empty until the first failure; Fail is the only writer.
  std::optional<base::Error> error_;
  std::unordered_map<int32_t, std::string> libraries_;
  // Layouts by the id of the object whose record brought them. They are shared with the objects,
  // so What and BuildRecord can hold plain pointers to them.
  std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metadata_;
  // Filled through Claim. Entries are never removed during a read.
  std::unordered_map<int32_t, Object> objects_;
};

}  // namespace

// The parser lives for this one expression. The returned list owns its strings, so bytes need to
// last only for the call.
base::Expected<ListValue> ReadList(std::span<const uint8_t> bytes) { return Parser(bytes).Run(); }

base::Expected<ListValue> ReadListText(std::string_view text) {
  auto bytes = DecodeBase64(text);
  // A decoding error is passed on as it is, so its text lacks the "nrbf: " prefix that Fail adds.
  if (!bytes) return bytes.error();
  return ReadList(*bytes);
}

}  // namespace core::nrbf
