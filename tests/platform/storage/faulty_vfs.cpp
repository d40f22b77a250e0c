/*
 * Wraps SQLite's default file system so that opens, writes, truncations and syncs can be made to
 * fail and syncs are counted by thread. The constructor copies the default table, puts Open in it
 * and registers the copy. Open pairs each file SQLite asks for with a real one and installs File's
 * method table, whose functions forward to the real file after Write, Truncate and Sync have
 * consulted the owner's current result. Connections must be closed before the FaultyVfs goes,
 * since open files point back to it.
 */
#include "faulty_vfs.h"

namespace Engine {

// SQLite allocates szOsFile bytes and passes them around as a sqlite3_file, so base must stay the
// first member for the casts to hold. The real file is a separate allocation that belongs to this
// wrapper.
struct FaultyVfs::File {
  sqlite3_file base;
  FaultyVfs* owner;
  sqlite3_file* real;

  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
  static int Fault(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->owner->writeResult_;
  }

  static int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    int result = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    // Pairs with the sqlite3_malloc in Open. The wrapper's own memory belongs to SQLite and is not
    // freed here.
    sqlite3_free(real);
    return result;
  }
  static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
  }
  static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (Fault(file) != SQLITE_OK) return Fault(file);
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (Fault(file) != SQLITE_OK) return Fault(file);
    return Real(file)->pMethods->xTruncate(Real(file), size);
  }
  static int Sync(sqlite3_file* file, int flags) {
    FaultyVfs& owner = *reinterpret_cast<File*>(file)->owner;
    // Counted before the fault check, so a sync that is made to fail counts too.
    ++(std::this_thread::get_id() == owner.maker_ ? owner.syncsHere_ : owner.syncsElsewhere_);
    if (Fault(file) != SQLITE_OK) return Fault(file);
    return Real(file)->pMethods->xSync(Real(file), flags);
  }
  static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
  }
  static int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
  }
  static int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
  }
  static int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
  }
  static int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
  }
  static int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
  }
  static int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
  }
  static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
  }
  static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
  static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
  }

  // Version 2 adds the shared-memory calls, which write-ahead logging uses. The two null entries
  // are the memory-mapping calls of version 3, which SQLite does not use at this version.
  static constexpr sqlite3_io_methods kMethods = {2,
                                                  Close,
                                                  Read,
                                                  Write,
                                                  Truncate,
                                                  Sync,
                                                  FileSize,
                                                  Lock,
                                                  Unlock,
                                                  CheckReservedLock,
                                                  FileControl,
                                                  SectorSize,
                                                  DeviceCharacteristics,
                                                  ShmMap,
                                                  ShmLock,
                                                  ShmBarrier,
                                                  ShmUnmap,
                                                  nullptr,
                                                  nullptr};
};

FaultyVfs::FaultyVfs(std::string name) : name_(std::move(name)), real_(sqlite3_vfs_find(nullptr)) {
  vfs_ = *real_;
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(File));
  // SQLite keeps this pointer, so name_ must stay unchanged while the file system is registered.
  vfs_.zName = name_.c_str();
  vfs_.pNext = nullptr;
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  // The 0 keeps the usual default: a connection gets this file system only by asking for its name.
  sqlite3_vfs_register(&vfs_, 0);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&vfs_);
}

int FaultyVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
  auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
  auto* wrapper = reinterpret_cast<File*>(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the wrapper
  // is complete.
  wrapper->base.pMethods = nullptr;
  // Read-only opens still go through, so existing data can be read while writing is refused.
  if (self->refuseOpen_ && (flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
  auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(self->real_->szOsFile));
  if (!real) return SQLITE_NOMEM;
  // The default file system gets its own table, not the copy, whose pAppData now points to this
  // object.
  int result = self->real_->xOpen(self->real_, name, real, flags, out);
  if (result != SQLITE_OK) {
    // The same rule applies to the real file: a failed open that set pMethods still needs its
    // close before the memory goes.
    if (real->pMethods) real->pMethods->xClose(real);
    sqlite3_free(real);
    return result;
  }
  wrapper->owner = self;
  wrapper->real = real;
  wrapper->base.pMethods = &File::kMethods;
  return SQLITE_OK;
}

}  // namespace Engine
