#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/Expected.h"

namespace platform {

// Random bytes of a new account id: 256 bits, far beyond guessing.
inline constexpr std::size_t kSecretIdBytes = 32;

// Fills the buffer with random bytes from the kernel (getrandom).
base::Status SecureRandomBytes(unsigned char* out, std::size_t count);
// kSecretIdBytes random bytes as lower-case hex.
base::Expected<std::string> NewSecretId();
// 32 to 128 lower-case hex digits: at least 128 bits, the shape NewSecretId makes.
bool IsSecretId(std::string_view text);

// The "key=value" lines of a small private file ("#" starts a comment line).
using AccountFields = std::map<std::string, std::string, std::less<>>;

// Text of the file: a comment line, then the fields in key order. Keys are [a-z_]+, values
// printable without line breaks; anything else is refused.
base::Expected<std::string> FormatAccountFields(const AccountFields& fields,
                                                std::string_view comment);
base::Expected<AccountFields> ParseAccountFields(std::string_view text);

// Reads the file at path. A missing file gives found = false and no fields; a damaged, oversized or
// foreign file (not a regular file, a symbolic link) is an error naming the path and the fault, and
// the file is left as it is. A file others could read is made private (0600) on the way.
struct AccountFileRead {
  bool found = false;
  AccountFields fields;
};
base::Expected<AccountFileRead> ReadAccountFile(const std::filesystem::path& path);

// The file's fields, creating the file first when it does not exist: make() gives the
// fields, which are written to a private temporary file and linked into place only if no
// file is there yet, so two starts at once still agree on one account and a crash never
// leaves half a file.
base::Expected<AccountFields> LoadOrCreateAccountFile(
    const std::filesystem::path& path, std::string_view comment,
    const std::function<base::Expected<AccountFields>()>& make);

}  // namespace platform
