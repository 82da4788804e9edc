#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/Expected.h"
#include "platform/PosixFile.h"

namespace platform {

// An exclusive lock on a save file for as long as the object lives, so that no two games
// (or a game and the save tool) change one save at once. The lock belongs to the file itself,
// its device and inode, not to the name: a symlink or a hard link in another folder reaches
// the same lock. It is an flock() of our own descriptor, which SQLite's byte-range locks
// never touch; the descriptor stays open until the lock goes, because closing any
// descriptor of the file would drop SQLite's locks of this process.
// A save the game cannot write to, said as such (never as damage): what it is, and why.
base::Error ReadOnlySave(const std::filesystem::path& path, std::string_view why);

class SaveFileLock {
 public:
  // Locks the file at `path`; nullopt when there is no file there. Errors say whether the
  // file is in use by another running game or cannot be written (read-only).
  static base::Expected<std::optional<SaveFileLock>> Acquire(const std::filesystem::path& path);
  // Locks a file this process has just made under a name nobody else uses yet.
  static base::Expected<SaveFileLock> OfNewFile(FileDescriptor fd,
                                                const std::filesystem::path& path);

  // How many names the file has (a hard link adds one).
  unsigned long Links() const;

 private:
  explicit SaveFileLock(FileDescriptor fd) : fd_(std::move(fd)) {}

  FileDescriptor fd_;
};

}  // namespace platform
