/*
 * Stores a small set of named text fields in a private file and makes random hex ids.
 * LoadOrCreateAccountFile drives the file work: ReadAccountFile passes the bytes to
 * ParseAccountFields, and when no file is found, FormatAccountFields turns the caller's new fields
 * into text for a temporary file that is then linked to the final path. Formatting and parsing
 * share IsKey and IsValue, so formatted text parses back to the same fields.
 */
#include "platform/AccountFile.h"

#include "platform/PosixFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kMaxFileBytes = 4096;

std::string SystemError(int error) { return std::strerror(error); }

// Refuses the empty name, capitals and digits. '=' and '#' fail too, so a key cannot turn its line
// into a comment or move the split.
bool IsKey(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key) {
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
  }
  return true;
}

bool IsValue(std::string_view value) {
  for (const char c : value) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the 0x20 test; the cast
    // lets UTF-8 text through.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace

base::Status SecureRandomBytes(unsigned char* out, std::size_t count) {
  std::size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop asks
  // for the rest until the buffer is full.
  while (filled < count) {
    const ssize_t got = ::getrandom(out + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return base::Error{"no random bytes from the system: " + SystemError(errno)};
    }
    filled += static_cast<std::size_t>(got);
  }
  return base::Ok();
}

base::Expected<std::string> NewSecretId() {
  unsigned char bytes[kSecretIdBytes];
  if (base::Status random = SecureRandomBytes(bytes, sizeof bytes); !random) return random.error();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(2 * sizeof bytes);
  for (const unsigned char byte : bytes) {
    // High half first: the byte 0xa7 becomes "a7", so 32 bytes give 64 digits, within the range of
    // IsSecretId.
    id.push_back(kHex[byte >> 4]);
    id.push_back(kHex[byte & 0x0f]);
  }
  return id;
}

bool IsSecretId(std::string_view text) {
  if (text.size() < 32 || text.size() > 128) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

base::Expected<std::string> FormatAccountFields(const AccountFields& fields,
                                                std::string_view comment) {
  std::string text;
  if (!comment.empty()) {
    if (!IsValue(comment)) return base::Error{"the comment holds a control character"};
    text.append("# ").append(comment).append("\n");
  }
  for (const auto& [key, value] : fields) {
    if (!IsKey(key)) return base::Error{"\"" + key + "\" is not a field name"};
    if (!IsValue(value)) return base::Error{"the field " + key + " holds a control character"};
    text.append(key).append("=").append(value).append("\n");
  }
  return text;
}

base::Expected<AccountFields> ParseAccountFields(std::string_view text) {
  AccountFields fields;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final line break end is npos, and npos + 1 wraps to 0: substr would return the
    // same text and the loop would not end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    // The first '=' splits, so "note=a=b" gives the key "note" and the value "a=b".
    const std::size_t equals = line.find('=');
    const std::string where = "line " + std::to_string(lineNumber);
    if (equals == std::string_view::npos) return base::Error{where + " is not key=value"};
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (!IsKey(key)) return base::Error{where + " has no valid field name"};
    if (!IsValue(value)) return base::Error{where + " holds a control character"};
    if (!fields.emplace(std::string(key), std::string(value)).second) {
      return base::Error{where + " repeats the field " + std::string(key)};
    }
  }
  return fields;
}

base::Expected<AccountFileRead> ReadAccountFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  // O_NOFOLLOW makes a symbolic link fail with ELOOP. O_NONBLOCK keeps the open from waiting for a
  // writer when the path is a FIFO, which the S_ISREG test then refuses.
  FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return AccountFileRead{};
    if (errno == ELOOP) return base::Error{name + " is a symbolic link, not an account file"};
    return base::Error{"cannot open " + name + ": " + SystemError(errno)};
  }
  struct stat info {};
  // Inspects the descriptor, not the path, so the checks apply to the file read below even if the
  // name is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) return base::Error{"cannot inspect " + name};
  if (!S_ISREG(info.st_mode)) return base::Error{name + " is not a regular file"};
  if (info.st_size > static_cast<off_t>(kMaxFileBytes)) {
    return base::Error{name + " is too large to be an account file"};
  }
  if ((info.st_mode & 077) != 0) (void)::fchmod(fd.get(), 0600);

  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return base::Error{"cannot read " + name + ": " + SystemError(errno)};
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // The file may grow after fstat, so the limit is tested again on what was read; text holds at
    // most 4096 + 512 bytes.
    if (text.size() > kMaxFileBytes) return base::Error{name + " is too large"};
  }
  base::Expected<AccountFields> fields = ParseAccountFields(text);
  if (!fields) return base::Error{name + " is damaged: " + fields.error().message};
  return AccountFileRead{true, std::move(fields).value()};
}

base::Expected<AccountFields> LoadOrCreateAccountFile(
    const std::filesystem::path& path, std::string_view comment,
    const std::function<base::Expected<AccountFields>()>& make) {
  base::Expected<AccountFileRead> existing = ReadAccountFile(path);
  if (!existing) return existing.error();
  if (existing->found) return existing->fields;

  // Runs only when no file was found, and the result is still dropped if another process links its
  // file first.
  base::Expected<AccountFields> made = make();
  if (!made) return made.error();
  base::Expected<std::string> text = FormatAccountFields(*made, comment);
  if (!text) return text.error();

  // Beside the target, as a hard link cannot cross file systems. mkostemp replaces the six X in
  // place with the name it chose.
  std::string temporary = path.string() + ".new-XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));  // mkostemp makes it 0600
  if (fd.get() < 0) {
    return base::Error{"cannot create a file beside " + path.string() + ": " + SystemError(errno)};
  }
  base::Status written = WriteAll(fd.get(), *text);
  // Flushed before the link below gives the data its final name, so that name does not appear
  // ahead of the content.
  if (written && ::fsync(fd.get()) != 0) written = base::Error{SystemError(errno)};
  if (!fd.Close() && written) written = base::Error{SystemError(errno)};
  if (!written) {
    ::unlink(temporary.c_str());
    return base::Error{"cannot write " + path.string() + ": " + written.error().message};
  }
  // link() never replaces: when another start made the file first, its account wins.
  const int linked = ::link(temporary.c_str(), path.c_str());
  // Saved at once, since the unlink below may overwrite errno.
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (linked != 0 && linkError != EEXIST) {
    return base::Error{"cannot create " + path.string() + ": " + SystemError(linkError)};
  }
  SyncFolder(path.parent_path());
  // Only EEXIST gets here: the fields of the file that won are returned, not those just made, so
  // both processes use the same account.
  if (linked != 0) {
    base::Expected<AccountFileRead> winner = ReadAccountFile(path);
    if (!winner) return winner.error();
    if (!winner->found) return base::Error{path.string() + " vanished while it was being made"};
    return winner->fields;
  }
  return *made;
}

}  // namespace platform
