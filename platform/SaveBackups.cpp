/*
 * Copies the save to dated files beside it, finds those copies again by their names, thins them
 * out and puts a chosen one back. The name is the only record of a backup's date: its stamp gives
 * both the age and the order, and file times are not consulted. Restoring first checks the chosen
 * backup, then locks the save, keeps a copy of the present one and replaces it last, so the
 * earlier steps only add files.
 */
#include "platform/SaveBackups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Clock.h"
#include "platform/PosixFile.h"
#include "platform/SaveFileLock.h"

namespace platform {
namespace {

constexpr std::string_view kBackupInfix = ".backup-";
// ListBackups does not match this infix, so copies of a damaged save are neither offered for
// restoring nor thinned out.
constexpr std::string_view kDamagedInfix = ".as-it-was-";

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string Stamp(std::int64_t unixSeconds) { return FormatUtc(unixSeconds, "%Y%m%d-%H%M%S"); }

bool Digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYYMMDD-HHMMSS" or "YYYYMMDD-HHMMSS-N" as Unix seconds and N (1 without it).
std::optional<std::pair<std::int64_t, int>> ParseStamp(std::string_view text) {
  if (text.size() < 15 || text[8] != '-' || !Digits(text.substr(0, 8)) ||
      !Digits(text.substr(9, 6))) {
    return std::nullopt;
  }
  int sequence = 1;
  if (text.size() > 15) {
    const std::string_view rest = text.substr(15);
    // At most a dash and four digits, which keeps stoi in range. A backup's own "-wal" file fails
    // here and so is not taken for a backup.
    if (rest.size() > 5 || rest[0] != '-' || !Digits(rest.substr(1))) return std::nullopt;
    sequence = std::stoi(std::string(rest.substr(1)));
  }
  const auto number = [&](std::size_t at, std::size_t length) {
    return std::stoi(std::string(text.substr(at, length)));
  };
  // 20240305-140709 gives tm_year 124, tm_mon 2 and tm_mday 5, as tm counts years from 1900 and
  // months from 0. timegm reads the fields as UTC, matching Stamp; mktime would read them in the
  // local zone.
  std::tm utc{};
  utc.tm_year = number(0, 4) - 1900;
  utc.tm_mon = number(4, 2) - 1;
  utc.tm_mday = number(6, 2);
  utc.tm_hour = number(9, 2);
  utc.tm_min = number(11, 2);
  utc.tm_sec = number(13, 2);
  return std::pair<std::int64_t, int>(static_cast<std::int64_t>(timegm(&utc)), sequence);
}

// The first free name "<save><infix><stamp>[-N]" beside the save.
std::filesystem::path FreeName(const std::filesystem::path& save, std::string_view infix,
                               std::int64_t unixSeconds) {
  const std::string base = save.filename().string() + std::string(infix) + Stamp(unixSeconds);
  std::filesystem::path name;
  std::error_code ec;
  for (int n = 1;; ++n) {
    name = FolderOf(save) / (n == 1 ? base : base + "-" + std::to_string(n));
    // A name with a stray log beside it counts as taken, since SQLite would pair that log with the
    // new file.
    if (!std::filesystem::exists(name, ec) && !std::filesystem::exists(name.string() + "-wal", ec))
      return name;
  }
}

void Remove(const std::filesystem::path& backup) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(backup.string() + suffix, ignored);
  }
}

// A byte-for-byte copy that is on the disk before the original goes.
base::Status CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) {
    return base::Error{"cannot copy " + Quoted(from) + " to " + Quoted(to) + ": " + ec.message()};
  }
  // copy_file may return with the data still in the system's cache; fsync works through a
  // read-only descriptor too.
  FileDescriptor fd(::open(to.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
    return base::Error{"cannot make " + Quoted(to) + " durable"};
  }
  return base::Ok();
}

// The save that failed its check, with its log, as it was.
base::Expected<std::vector<std::filesystem::path>> KeepAsItWas(const std::filesystem::path& save,
                                                               std::int64_t now) {
  const std::filesystem::path copy = FreeName(save, kDamagedInfix, now);
  std::vector<std::filesystem::path> kept;
  for (const char* suffix : {"", "-wal"}) {
    const std::filesystem::path from = save.string() + suffix;
    std::error_code ec;
    // Only the log may be missing or empty; the main file is always tried, so its absence is an
    // error.
    if (*suffix &&
        (!std::filesystem::exists(from, ec) || std::filesystem::file_size(from, ec) == 0))
      continue;
    const std::filesystem::path to = copy.string() + suffix;
    if (base::Status copied = CopyDurably(from, to); !copied) {
      // Only the log can fail with something already kept. Remove on the main copy also takes its
      // "-wal", so a half-written log goes with it.
      for (const auto& made : kept) Remove(made);
      return copied.error();
    }
    kept.push_back(to);
  }
  SyncFolder(FolderOf(save));
  return kept;
}

}  // namespace

std::vector<SaveBackup> ListBackups(const std::filesystem::path& save) {
  const std::string prefix = save.filename().string() + std::string(kBackupInfix);
  std::vector<std::pair<std::pair<std::int64_t, int>, SaveBackup>> found;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(FolderOf(save), ec)) {
    const std::string name = item.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const auto stamp = ParseStamp(std::string_view(name).substr(prefix.size()));
    if (!stamp || !item.is_regular_file(ec)) continue;
    found.push_back({*stamp, SaveBackup{item.path(), stamp->first}});
  }
  // Sorted by time and then by N as a number, newest first: within one second "-10" comes before
  // "-9", where names compared as text would put them the other way round.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<SaveBackup> backups;
  for (auto& [stamp, backup] : found) backups.push_back(std::move(backup));
  return backups;
}

base::Expected<std::filesystem::path> BackUp(const SqliteKeyValueStore& store,
                                             std::int64_t nowUnixSeconds) {
  const std::filesystem::path file = FreeName(store.Path(), kBackupInfix, nowUnixSeconds);
  if (base::Status written = store.WriteCopy(file); !written) {
    return base::Error{"the save could not be backed up: " + written.error().message};
  }
  return file;
}

base::Expected<std::optional<std::filesystem::path>> KeepDailyBackup(
    const SqliteKeyValueStore& store, std::int64_t nowUnixSeconds) {
  if (store.KeyCount() == 0) return std::optional<std::filesystem::path>();
  std::vector<SaveBackup> backups = ListBackups(store.Path());
  if (!backups.empty()) {
    // A backup 3600 s old gives 3600 and no new one is made; one dated two days ahead gives
    // -172800 and does not hold back a new one.
    const std::int64_t age = nowUnixSeconds - backups.front().madeUnixSeconds;
    if (age < kBackupIntervalSeconds && age > -kBackupIntervalSeconds) {
      return std::optional<std::filesystem::path>();
    }
  }
  auto made = BackUp(store, nowUnixSeconds);
  // Returning here leaves the old backups alone when the new one failed.
  if (!made) return made.error();
  // Listed again to count the new one: with seven before there are eight, and index 7, the oldest
  // stamp, goes.
  backups = ListBackups(store.Path());
  for (std::size_t i = kKeptBackups; i < backups.size(); ++i) Remove(backups[i].file);
  return std::optional<std::filesystem::path>(std::move(made).value());
}

base::Expected<RestoreResult> RestoreBackup(const std::filesystem::path& save, std::size_t number,
                                            std::int64_t nowUnixSeconds) {
  const std::vector<SaveBackup> backups = ListBackups(save);
  if (number < 1 || number > backups.size()) {
    return base::Error{"there is no backup " + std::to_string(number) + " of " + Quoted(save) +
                       " (there " +
                       (backups.size() == 1 ? "is 1" : "are " + std::to_string(backups.size())) +
                       "); nothing was changed"};
  }
  RestoreResult result;
  // The path is fixed before the present save is backed up below, as that copy enters the list and
  // could shift the numbers.
  result.restored = backups[number - 1].file;
  if (auto checked = SqliteKeyValueStore::Check(result.restored); !checked) {
    return base::Error{"backup " + std::to_string(number) +
                       " cannot be restored: " + checked.error().message + "; nothing was changed"};
  }
  // Held until the function returns, so it covers both the copy and the replacement. An empty
  // optional means there is no save file, hence nothing to keep.
  auto lock = SaveFileLock::Acquire(save);
  if (!lock) return base::Error{lock.error().message + "; nothing was changed"};
  if (*lock) {
    if (SqliteKeyValueStore::Check(save)) {
      // Named as an ordinary backup, so a later restore can bring the replaced save back.
      const std::filesystem::path previous = FreeName(save, kBackupInfix, nowUnixSeconds);
      if (base::Status copied = SqliteKeyValueStore::CopyFile(save, previous); !copied) {
        return base::Error{"the save could not be backed up first (" + copied.error().message +
                           "); nothing was changed"};
      }
      result.previous = previous;
    } else {
      auto kept = KeepAsItWas(save, nowUnixSeconds);
      if (!kept) {
        return base::Error{"the save could not be copied aside first (" + kept.error().message +
                           "); nothing was changed"};
      }
      result.keptAsItWas = std::move(kept).value();
    }
  }
  if (base::Status replaced = SqliteKeyValueStore::ReplaceWith(save, result.restored); !replaced) {
    return base::Error{"the backup could not be restored: " + replaced.error().message};
  }
  return result;
}

}  // namespace platform
