#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include "base/Expected.h"

namespace platform {

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int get() const { return fd_; }
  // Closes now, so that a failing close is seen (errno tells why).
  bool Close();

 private:
  int fd_;
};

// Writes every byte, through interrupted and partial writes. The error names the system's
// reason only; the caller says which file it was.
base::Status WriteAll(int fd, std::string_view bytes);

// A new or renamed file is only durable once its folder is: syncs the folder ("" is the
// current one). Best effort: a folder that cannot be opened is left as it is.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
