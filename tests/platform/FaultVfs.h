/*
 * Wraps SQLite's default file system in a second one that calls an observer before it forwards a
 * disk-changing step. Building a FaultVfs registers the wrapper as the default, so databases
 * opened afterwards without naming a file system go through Open, which sets up a shim for each
 * file. The shim's method table then reports writes, truncations and syncs and hands the call to
 * the real file. The object must outlive each connection opened through it, since SQLite keeps
 * pointers into it.
 */
#pragma once

// An SQLite file system that passes everything to the real one and tells a test about each
// step that changes the disk (open, write, truncate, sync, delete), so that a test can stop
// a process at an exact moment of a save, or count the syncs a commit makes.

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace platform::testing {

enum class DiskStep { Open, Write, Truncate, Sync, Delete };

class FaultVfs {
 public:
  using Observer = std::function<void(DiskStep, std::string_view file)>;

  // Becomes the default file system of this process until it goes.
  explicit FaultVfs(Observer observer) : observer_(std::move(observer)) {
    // The old default must be fetched before registering, or the wrapper would find itself and
    // forward to itself.
    real_ = sqlite3_vfs_find(nullptr);
    // Copying the whole table keeps the real functions for everything not replaced below, such as
    // path and time calls.
    vfs_ = *real_;
    vfs_.zName = "tugra-fault";
    // SQLite allocates this many bytes for each open file, so the size has to hold the shim and
    // the real file object behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultVfs::Open;
    vfs_.xDelete = &FaultVfs::Delete;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // SQLite keeps the address of vfs_, so it must be unregistered before the member is destroyed.
  // The same address is why copying is deleted.
  ~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

 private:
  struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and Of casts it straight
    // to File.
    sqlite3_file base;
    FaultVfs* owner;
    sqlite3_file* real;
    // A copy of the name for later reports, cut to 511 bytes and a terminator.
    char name[512];
  };

  static FaultVfs* Of(sqlite3_vfs* vfs) { return static_cast<FaultVfs*>(vfs->pAppData); }
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static void Tell(File* file, DiskStep step) { file->owner->observer_(step, file->name); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                  int* outFlags) {
    FaultVfs* self = Of(vfs);
    File* shim = Of(file);
    shim->owner = self;
    // The real file object starts right after the shim, in the extra space that szOsFile asked
    // for.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    std::strncpy(shim->name, name ? name : "", sizeof shim->name - 1);
    shim->name[sizeof shim->name - 1] = '\0';
    // Told before the real call, so an observer that ends the process here does so with the file
    // not yet opened.
    self->observer_(DiskStep::Open, shim->name);
    // The real functions receive real_ rather than the wrapper, because they may rely on their own
    // pAppData, which the wrapper has replaced.
    const int rc = self->real_->xOpen(self->real_, name, shim->real, flags, outFlags);
    // SQLite calls xClose after a failed open if pMethods is set, so a null one is passed on to
    // say that there is nothing to close.
    if (shim->real->pMethods == nullptr) {
      file->pMethods = nullptr;
      return rc;
    }
    // Starts from the real table so that iVersion keeps matching the methods the real file system
    // offers.
    self->methods_ = *shim->real->pMethods;
    self->methods_.xClose = &FaultVfs::Close;
    // Reads change nothing on disk and are forwarded without a report, as are the size, lock and
    // shared memory calls below.
    self->methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      return Of(f)->real->pMethods->xRead(Of(f)->real, data, amount, offset);
    };
    self->methods_.xWrite = [](sqlite3_file* f, const void* data, int amount,
                               sqlite3_int64 offset) {
      // The report comes first, so stopping the process here leaves this write undone and the
      // earlier ones done.
      Tell(Of(f), DiskStep::Write);
      return Of(f)->real->pMethods->xWrite(Of(f)->real, data, amount, offset);
    };
    self->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      Tell(Of(f), DiskStep::Truncate);
      return Of(f)->real->pMethods->xTruncate(Of(f)->real, size);
    };
    self->methods_.xSync = [](sqlite3_file* f, int flags) {
      Tell(Of(f), DiskStep::Sync);
      return Of(f)->real->pMethods->xSync(Of(f)->real, flags);
    };
    self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Of(f)->real->pMethods->xFileSize(Of(f)->real, size);
    };
    self->methods_.xLock = [](sqlite3_file* f, int level) {
      return Of(f)->real->pMethods->xLock(Of(f)->real, level);
    };
    self->methods_.xUnlock = [](sqlite3_file* f, int level) {
      return Of(f)->real->pMethods->xUnlock(Of(f)->real, level);
    };
    self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
    };
    self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
    };
    self->methods_.xSectorSize = [](sqlite3_file* f) {
      return Of(f)->real->pMethods->xSectorSize(Of(f)->real);
    };
    self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
    };
    self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                                void volatile** out) {
      return Of(f)->real->pMethods->xShmMap(Of(f)->real, page, size, extend, out);
    };
    self->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
    };
    self->methods_.xShmBarrier = [](sqlite3_file* f) {
      Of(f)->real->pMethods->xShmBarrier(Of(f)->real);
    };
    self->methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, deleteFlag);
    };
    self->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      return Of(f)->real->pMethods->xFetch(Of(f)->real, offset, amount, out);
    };
    self->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* at) {
      return Of(f)->real->pMethods->xUnfetch(Of(f)->real, offset, at);
    };
    file->pMethods = &self->methods_;
    return rc;
  }

  static int Close(sqlite3_file* file) {
    File* shim = Of(file);
    const int rc = shim->real->pMethods->xClose(shim->real);
    return rc;
  }

  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    FaultVfs* self = Of(vfs);
    // SQLite deletes by name and not through an open file, so this report goes straight to the
    // observer without a shim.
    self->observer_(DiskStep::Delete, name ? name : "");
    return self->real_->xDelete(self->real_, name, syncDir);
  }

  Observer observer_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};  // the real file system's methods are the same for every file
};

}  // namespace platform::testing
