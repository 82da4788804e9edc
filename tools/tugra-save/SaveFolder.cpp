/*
 * Opens a folder's save store, reports its keys, takes snapshot text out of it or puts such text
 * into it, and reads and writes that text as bounded input and whole files. The report and the two
 * functions that produce a snapshot work on a store the caller has opened with OpenSave.
 * ImportSnapshot takes the folder instead, because it must see whether a save existed before
 * opening can create one. Failures come back as Expected or Status values whose message already
 * names the path or step, so callers only add a prefix.
 */
#include "tools/tugra-save/SaveFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

#include "core/GPGSsavedPrefList.h"
#include "core/PlayerPrefsManager.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/PosixFile.h"
#include "platform/SaveBackups.h"
#include "tools/tugra-save/RecordJson.h"
#include "tools/tugra-save/Text.h"

namespace tugra_save {
namespace {

using base::Error;
using base::Expected;
using base::Status;
using platform::KeyValueStore;

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Reads errno, so it must be called right after the failed system call, before another call can
// overwrite the reason.
std::string SystemError(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + Quoted(path) + ": " + std::strerror(errno);
}

// Writes every byte and makes them durable.
Status WriteAllTo(int fd, std::string_view bytes, const std::filesystem::path& path) {
  if (Status written = platform::WriteAll(fd, bytes); !written) {
    return Error{"cannot write " + Quoted(path) + ": " + written.error().message};
  }
  // A successful write may still sit in the system's cache. WriteFileDurably renames only after
  // this succeeds, so a crash cannot leave the final name on contents that never reached the disk.
  if (::fsync(fd) != 0) return Error{SystemError("cannot make durable", path)};
  return base::Ok();
}

std::string TypeName(KeyValueStore::Type type) {
  switch (type) {
    case KeyValueStore::Type::Int:
      return "int";
    case KeyValueStore::Type::Float:
      return "float";
    case KeyValueStore::Type::Text:
      return "text";
  }
  return "?";
}

// Renders only the member that matches entry.type; the other value members are not looked at.
std::string ValueText(const KeyValueStore::Entry& entry) {
  switch (entry.type) {
    case KeyValueStore::Type::Int:
      return std::to_string(entry.intValue);
    case KeyValueStore::Type::Float: {
      std::string text = FormatSingle(entry.floatValue);
      // FormatSingle quotes NaN and the infinities for JSON. The type column already says float
      // here, so the quotes go: "NaN" with quotes has 5 characters, and substr(1, 3) leaves NaN.
      if (!text.empty() && text.front() == '"') text = text.substr(1, text.size() - 2);
      return text;
    }
    case KeyValueStore::Type::Text:
      return QuoteForDisplay(entry.textValue);
  }
  return {};
}

// What the game makes of a key it saves but that holds something unexpected.
std::string NoteFor(const KeyValueStore::Entry& entry, const core::SavedKey& known) {
  using core::SavedType;
  // An empty result means the key holds what the game expects. The type is compared before the
  // value, so intValue is read only from an Int entry: for a Bool key, an Int of 1 gives no note,
  // an Int of 2 gives the flag note, and a Float gives the 0/1 int note.
  switch (known.type) {
    case SavedType::Int:
      if (entry.type != KeyValueStore::Type::Int) return "the game keeps it as an int";
      break;
    case SavedType::Bool:
      if (entry.type != KeyValueStore::Type::Int) return "the game keeps it as a 0/1 int";
      if (entry.intValue != 0 && entry.intValue != 1) return "the game reads it as a 0/1 flag";
      break;
    case SavedType::Float:
      if (entry.type != KeyValueStore::Type::Float) return "the game keeps it as a float";
      break;
    case SavedType::Text:
      if (entry.type != KeyValueStore::Type::Text) return "the game keeps it as a text";
      break;
  }
  return {};
}

}  // namespace

std::filesystem::path SaveFileIn(const std::filesystem::path& folder) {
  return folder / platform::DataFolder::kSaveFileName;
}

Expected<std::unique_ptr<platform::SqliteKeyValueStore>> OpenSave(
    const std::filesystem::path& folder, bool mayCreate) {
  std::error_code ec;
  // With an error code the check does not throw; a folder that cannot be examined counts as
  // missing and gives the same error.
  if (!std::filesystem::is_directory(folder, ec)) {
    return Error{"the save folder " + Quoted(folder) + " does not exist or is not a folder"};
  }
  const std::filesystem::path save = SaveFileIn(folder);
  // Has to come before Open, which gets only the path and so cannot know that creating a save is
  // unwanted here.
  if (!mayCreate && !std::filesystem::exists(save, ec)) {
    return Error{"there is no save in " + Quoted(folder) + " (" + Quoted(save) + " is missing)"};
  }
  auto store = platform::SqliteKeyValueStore::Open(save);
  if (!store) return store.error();
  return store;
}

std::string KeysReport(const KeyValueStore& store) {
  std::string out = "# key\ttype\tvalue\tnote\n";
  std::size_t known = 0;
  std::vector<std::string> unknown;
  for (const KeyValueStore::Entry& entry : store.Entries()) {
    std::string note;
    // Each entry is counted once, either as known or in the unknown list, so the two add up to the
    // total in the summary line.
    if (const core::SavedKey* saved = core::FindSavedKey(entry.key)) {
      ++known;
      note = NoteFor(entry, *saved);
    } else {
      unknown.push_back(entry.key);
      note = "unknown to the game";
    }
    const std::string name = QuoteForDisplay(entry.key);
    // The escaping keeps a tab or line break inside a key from splitting its row. QuoteForDisplay
    // always adds both quotes, so size() - 2 cannot wrap below zero, even for an empty key.
    out += name.substr(1, name.size() - 2);  // escaped like a value, without the quotes
    out += "\t" + TypeName(entry.type) + "\t" + ValueText(entry);
    if (!note.empty()) out += "\t" + note;
    out += "\n";
  }
  // With three known keys and one unknown key x, the line reads: # 4 keys: 3 known to the game, 1
  // unknown ("x").
  out += "# " + std::to_string(known + unknown.size()) + " keys: " + std::to_string(known) +
         " known to the game, " + std::to_string(unknown.size()) + " unknown";
  if (!unknown.empty()) {
    std::string names;
    for (const std::string& name : unknown) {
      names += (names.empty() ? "" : ", ") + QuoteForDisplay(name);
    }
    out += " (" + names + ")";
  }
  out += "\n";
  return out;
}

Expected<std::string> ExportSnapshot(const KeyValueStore& store) {
  const core::GPGSsavedPrefList record = core::SnapshotOfStore(store);
  // ImportSnapshot makes the same check on the text it is given, so a list that would fail there
  // is reported now, while the source save is still at hand.
  if (Status lists = core::CheckSnapshotLists(record); !lists) {
    return Error{lists.error().message +
                 "; a snapshot of this save could not be imported (mend or remove that list "
                 "first: decode, edit and encode it)"};
  }
  return core::EncodeSnapshot({record});
}

Expected<std::string> KeptSnapshot(const KeyValueStore& store) {
  const std::string text = store.GetString(core::kKeptSnapshotKey);
  if (text.empty()) return Error{"this save kept no snapshot: no cloud load has replaced it"};
  // Decoded only to prove that it reads; the records are dropped and the stored text is returned
  // unchanged.
  Expected<std::vector<core::GPGSsavedPrefList>> records = core::DecodeSnapshot(text);
  if (!records) return Error{"the kept snapshot does not read: " + records.error().message};
  return text;
}

Expected<ImportResult> ImportSnapshot(const std::filesystem::path& folder, std::string_view text) {
  // Everything about the text is checked before the save is touched.
  Expected<std::vector<core::GPGSsavedPrefList>> records = core::DecodeSnapshot(text);
  if (!records) return Error{"not a snapshot text: " + records.error().message};
  if (Status lists = core::CheckSnapshotLists(records->front()); !lists) return lists.error();

  const std::filesystem::path save = SaveFileIn(folder);
  std::error_code ec;
  // Must be settled before OpenSave, which may create the file. An empty file counts as no save
  // and gets no backup. If the size cannot be read, file_size returns the largest value of its
  // type, so the file still counts as a save and is backed up.
  const bool hadSave =
      std::filesystem::exists(save, ec) && std::filesystem::file_size(save, ec) > 0;
  auto store = OpenSave(folder, /*mayCreate=*/true);
  if (!store) return store.error();

  ImportResult result;
  if (hadSave) {
    // Taken while the save is locked, so that no game writes in between.
    auto backup = platform::BackUp(**store, platform::UnixSecondsNow());
    if (!backup) return Error{"the save was not changed: " + backup.error().message};
    result.backups.push_back(std::move(backup).value());
  }
  if (Status applied = core::ApplySnapshotToStore(**store, text); !applied) {
    return Error{"the save was not changed: " + applied.error().message};
  }
  // Success is reported only after this flush, so a returned result means the store has confirmed
  // the write.
  if (Status flushed = (*store)->FlushDurable(); !flushed) {
    return Error{"the save was not changed, writing it failed: " + flushed.error().message};
  }
  return result;
}

Expected<std::string> ReadAll(std::istream& in, std::string_view what) {
  std::string bytes;
  std::array<char, 1 << 16> chunk{};
  // The last read usually comes up short and sets both eof and fail, which ends the loop; gcount
  // still gives the bytes it delivered, so they are appended first.
  while (in) {
    in.read(chunk.data(), chunk.size());
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk of 65536 bytes, so memory use stays within one chunk of the limit
    // even on an endless stream. Exactly 64 MiB is accepted; one byte more is refused. The shift
    // by 20 turns the limit back into the 64 shown in the message.
    if (bytes.size() > kMaxInputBytes) {
      return Error{std::string(what) + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
                   " MiB; no save text is that large"};
    }
  }
  // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
  // end.
  if (in.bad()) return Error{"cannot read " + std::string(what)};
  return bytes;
}

Expected<std::string> ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Opening a folder for reading can succeed on POSIX systems and fail only at the first read, so
  // it is ruled out here with a clearer message.
  if (std::filesystem::is_directory(file, ec))
    return Error{Quoted(file) + " is a folder, not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{SystemError("cannot open", file)};
  return ReadAll(in, Quoted(file));
}

Status WriteFileDurably(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    return Error{Quoted(file) + " is a folder, not a file"};
  const std::filesystem::path folder = file.parent_path();
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  // For a.txt the pattern is a.txt.tmp-XXXXXX.
  std::string pattern = (folder / (file.filename().string() + ".tmp-XXXXXX")).string();
  platform::FileDescriptor fd(::mkstemp(pattern.data()));
  if (fd.get() < 0) return Error{SystemError("cannot write beside", file)};
  // Copied only after mkstemp, which replaces the X characters in pattern with the name it really
  // created.
  const std::filesystem::path temporary = pattern;
  Status written = WriteAllTo(fd.get(), bytes, temporary);
  // Closing can report a delayed write error, so it comes before the rename. Each step runs only
  // if the earlier ones succeeded, which keeps the first error and leaves the old file in place.
  if (written && !fd.Close()) written = Error{SystemError("cannot write", temporary)};
  if (written && std::rename(temporary.c_str(), file.c_str()) != 0) {
    written = Error{SystemError("cannot replace", file)};
  }
  if (!written) {
    // The error code overload keeps a failed cleanup from throwing and hiding the error that led
    // here.
    std::filesystem::remove(temporary, ec);
    return written;
  }
  // The fsync on the file covers its contents, not its name; the rename changed the folder, which
  // is synced separately.
  platform::SyncFolder(folder);
  return base::Ok();
}

}  // namespace tugra_save
