// Feeds arbitrary bytes to the stored-list reader, both as a raw stream and as a stored
// Base64 text. Besides crashes it checks two properties and aborts when one fails:
//  - whatever the reader accepts, the writer writes back and the reader reads again unchanged;
//  - decoded Base64 encodes to a text that decodes to the same bytes.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/nrbf/Base64.h"
#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"

namespace {

using core::nrbf::ListValue;
using core::nrbf::Value;

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  if (const auto* d = std::get_if<double>(&a)) {
    return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(std::get<double>(b));
  }
  return a == b;
}

bool SameList(const ListValue& a, const ListValue& b) {
  if (a.className != b.className || a.libraryName != b.libraryName ||
      a.elementTypeName != b.elementTypeName || a.capacity != b.capacity ||
      a.version != b.version || a.items.size() != b.items.size()) {
    return false;
  }
  for (size_t i = 0; i < a.items.size(); ++i) {
    const auto& x = a.items[i].members;
    const auto& y = b.items[i].members;
    if (x.size() != y.size()) return false;
    for (size_t m = 0; m < x.size(); ++m) {
      if (x[m].name != y[m].name || !SameValue(x[m].value, y[m].value)) return false;
    }
  }
  return true;
}

void CheckRoundTrip(const ListValue& list) {
  // Records of one class may still differ in member types (members declared Object); the
  // writer refuses those with an error, which is fine.
  auto bytes = core::nrbf::WriteList(list);
  if (!bytes) return;
  auto again = core::nrbf::ReadList(*bytes);
  if (!again) Broken("a written list does not read back");
  if (!SameList(list, *again)) Broken("a written list reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto list = core::nrbf::ReadList(bytes)) CheckRoundTrip(*list);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto decoded = core::nrbf::DecodeBase64(text)) {
    auto again = core::nrbf::DecodeBase64(core::nrbf::EncodeBase64(*decoded));
    if (!again || *again != *decoded) Broken("Base64 does not round-trip");
    if (auto list = core::nrbf::ReadList(*decoded)) CheckRoundTrip(*list);
  }
  return 0;
}
