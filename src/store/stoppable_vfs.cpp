/*
 * Registers, once per process, a VFS that wraps the default one. Every call passes through
 * unchanged except two: xOpen stores the calling thread's current stop flag in the file, and xRead
 * fails with SQLITE_IOERR_READ once that flag is set. Each open file is a StoppableFile header
 * followed in the same block by the default VFS's own file. StopReadsOn sets the thread-local flag
 * that opens pick up and restores the previous one, so scopes nest.
 */
#include "store/stoppable_vfs.h"

#include <sqlcipher/sqlite3.h>

namespace store {

namespace {

// The flag that files opened on this thread will watch; null means their reads never stop. It is
// read only at open, so later scope changes do not affect files already open.
thread_local const std::atomic<bool> *openingWith = nullptr;

// The engine's file of the default way, held right behind this header.
struct StoppableFile {
  sqlite3_file base;
  const std::atomic<bool> *stop;
  // The engine allocates szOsFile bytes for each file, so the default VFS's file starts right
  // after this header.
  sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

StoppableFile *self(sqlite3_file *f) { return reinterpret_cast<StoppableFile *>(f); }
sqlite3_file *real(sqlite3_file *f) { return self(f)->real(); }

// Forwards close only when the wrapped file has methods; with none there is nothing to close.
int fileClose(sqlite3_file *f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int fileRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset) {
  // The flag is checked on each read, so a long statement fails at its next page read once it is
  // set; writes and other calls are never stopped.
  if (self(f)->stop && self(f)->stop->load())
    return SQLITE_IOERR_READ;
  return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset) {
  return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReservedLock(sqlite3_file *f, int *out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1: no shared memory (no write-ahead log) and no memory mapping, which the
// user databases do not use.
const sqlite3_io_methods kFileMethods = {1,
                                         fileClose,
                                         fileRead,
                                         fileWrite,
                                         fileTruncate,
                                         fileSync,
                                         fileSize,
                                         fileLock,
                                         fileUnlock,
                                         fileCheckReservedLock,
                                         fileControl,
                                         fileSectorSize,
                                         fileDeviceCharacteristics};

// pAppData holds the default VFS found at registration.
sqlite3_vfs *realVfs(sqlite3_vfs *vfs) { return static_cast<sqlite3_vfs *>(vfs->pAppData); }

int vfsOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *f, int flags, int *outFlags) {
  StoppableFile *file = self(f);
  // Cleared first so that, when the real open fails and leaves its pMethods null, the engine sees
  // no methods and does not call this file's close.
  file->base.pMethods = nullptr;
  file->stop = openingWith;
  const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, file->real(), flags, outFlags);
  if (file->real()->pMethods)
    file->base.pMethods = &kFileMethods;
  return rc;
}
int vfsDelete(sqlite3_vfs *vfs, const char *name, int syncDir) {
  return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}
int vfsAccess(sqlite3_vfs *vfs, const char *name, int flags, int *out) {
  return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out) {
  return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *vfs, const char *name) { return realVfs(vfs)->xDlOpen(realVfs(vfs), name); }
void vfsDlError(sqlite3_vfs *vfs, int size, char *out) { realVfs(vfs)->xDlError(realVfs(vfs), size, out); }
void (*vfsDlSym(sqlite3_vfs *vfs, void *handle, const char *symbol))(void) {
  return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs *vfs, void *handle) { realVfs(vfs)->xDlClose(realVfs(vfs), handle); }
int vfsRandomness(sqlite3_vfs *vfs, int size, char *out) {
  return realVfs(vfs)->xRandomness(realVfs(vfs), size, out);
}
int vfsSleep(sqlite3_vfs *vfs, int micros) { return realVfs(vfs)->xSleep(realVfs(vfs), micros); }
int vfsCurrentTime(sqlite3_vfs *vfs, double *out) { return realVfs(vfs)->xCurrentTime(realVfs(vfs), out); }
int vfsGetLastError(sqlite3_vfs *vfs, int size, char *out) {
  return realVfs(vfs)->xGetLastError(realVfs(vfs), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *out) {
  return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), out);
}

// Built by a static initializer on the first call, so it is registered only once even if threads
// race. The struct is never freed, since the engine keeps a pointer to it. Registering with 0
// keeps it from becoming the default VFS.
sqlite3_vfs *registered() {
  static sqlite3_vfs *vfs = [] {
    sqlite3_initialize();
    sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
    auto *stoppable = new sqlite3_vfs{};
    // Version 2 covers up to xCurrentTimeInt64; the version 3 system-call hooks are not provided.
    stoppable->iVersion = 2;
    // Room for the header and the default VFS's file in one block, as StoppableFile::real expects.
    stoppable->szOsFile = int(sizeof(StoppableFile)) + base->szOsFile;
    stoppable->mxPathname = base->mxPathname;
    stoppable->zName = "varnel-stoppable";
    stoppable->pAppData = base;
    stoppable->xOpen = vfsOpen;
    stoppable->xDelete = vfsDelete;
    stoppable->xAccess = vfsAccess;
    stoppable->xFullPathname = vfsFullPathname;
    stoppable->xDlOpen = vfsDlOpen;
    stoppable->xDlError = vfsDlError;
    stoppable->xDlSym = vfsDlSym;
    stoppable->xDlClose = vfsDlClose;
    stoppable->xRandomness = vfsRandomness;
    stoppable->xSleep = vfsSleep;
    stoppable->xCurrentTime = vfsCurrentTime;
    stoppable->xGetLastError = vfsGetLastError;
    stoppable->xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(stoppable, 0);
    return stoppable;
  }();
  return vfs;
}

} // namespace

// Calling this is what registers the VFS, so it must run before a connection is opened by this
// name.
const char *stoppableVfs() { return registered()->zName; }

// Saves the flag in force before, so nested scopes restore it in order; the flag must outlive
// every file opened in the scope, since those files keep its address.
StopReadsOn::StopReadsOn(const std::atomic<bool> &flag) : previous_(openingWith) { openingWith = &flag; }
StopReadsOn::~StopReadsOn() { openingWith = previous_; }

} // namespace store
