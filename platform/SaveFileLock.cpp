/*
 * Opens a save for writing and takes a non-blocking exclusive flock() on it, then makes sure the
 * name still leads to the locked file. The returned object owns the descriptor, and the lock lasts
 * as long as that stays open. Failures come back as worded errors, while a missing file is an
 * empty optional and no error.
 */
#include "platform/SaveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

base::Error LockError(const std::filesystem::path& path, const std::string& what) {
  return base::Error{"save file '" + path.string() + "' " + what};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  // An inode number is unique only within its device, so both are compared.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

base::Error ReadOnlySave(const std::filesystem::path& path, std::string_view why) {
  return LockError(path, "is read-only (" + std::string(why) +
                             "): the game cannot keep your progress in it; make it writable, "
                             "then start again; the file was left unchanged");
}

base::Expected<std::optional<SaveFileLock>> SaveFileLock::Acquire(
    const std::filesystem::path& path) {
  // A new save is moved into place under the name while an old one may be locked; the loop
  // ends once the locked file is still the one the name leads to.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // O_NONBLOCK: a FIFO put in the save's place must not hang the start.
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
      const int error = errno;
      if (error == ENOENT) return std::optional<SaveFileLock>();
      // Asking for O_RDWR brings out a read-only save here, before anything is written.
      if (error == EACCES || error == EROFS || error == EPERM) {
        return ReadOnlySave(path, std::strerror(error));
      }
      return LockError(path, std::string("cannot be opened: ") + std::strerror(error));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
      return LockError(path, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (!S_ISREG(opened.st_mode)) {
      return LockError(path, "is not a regular file; the file was left unchanged");
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        return LockError(path, "is in use by another running copy of the game (it is locked)");
      }
      return LockError(path, std::string("cannot be locked: ") + std::strerror(errno));
    }
    struct stat named {};
    // If a new save was renamed over the name between open and flock, the lock is on the old inode
    // and the numbers differ, so the next round opens the new file. If the name is gone, that
    // round meets ENOENT and returns an empty optional.
    if (::stat(path.c_str(), &named) == 0 && SameFile(opened, named)) {
      return std::optional<SaveFileLock>(SaveFileLock(std::move(fd)));
    }
  }
  return LockError(path, "kept being replaced while the game tried to lock it");
}

base::Expected<SaveFileLock> SaveFileLock::OfNewFile(FileDescriptor fd,
                                                     const std::filesystem::path& path) {
  // The name is not compared again as in Acquire: the caller vouches that nobody else uses it yet.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return LockError(path, std::string("cannot be locked: ") + std::strerror(errno));
  }
  return SaveFileLock(std::move(fd));
}

unsigned long SaveFileLock::Links() const {
  struct stat info {};
  // If the count cannot be read, the file counts as having a single name.
  if (::fstat(fd_.get(), &info) != 0) return 1;
  return static_cast<unsigned long>(info.st_nlink);
}

}  // namespace platform
