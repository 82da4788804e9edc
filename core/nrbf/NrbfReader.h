#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/Expected.h"
#include "core/nrbf/ListValue.h"

namespace core::nrbf {

// Reads a serialization stream whose root object is a generic list of records (the shape of
// every stored record list and of the save snapshot). Library and class names are taken as
// the stream has them. Bytes after the stream's end record are ignored: stored texts carry the
// writer's whole zero-filled buffer. Any fault is an error naming what was wrong and the byte
// offset where it was found.
base::Expected<ListValue> ReadList(std::span<const uint8_t> bytes);

// The same for a stored list text (Base64 of such a stream).
base::Expected<ListValue> ReadListText(std::string_view text);

}  // namespace core::nrbf
