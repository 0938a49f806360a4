#include "store/file_ops.h"

#include "store/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <atomic>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::fileops {

namespace {
// Atomic: the check of the login's copy works on files beside the window.
std::atomic<int> failAt = 0;
std::atomic<int> calls = 0;

// Counts the call; false when the test seam wants this one to fail.
bool allowed() {
  const int call = ++calls;
  const int failing = failAt;
  return failing == 0 || call != failing;
}
} // namespace

void failAtCall(int n) {
  failAt = n;
  calls = 0;
}

int callCount() { return calls; }

bool exists(const QString &path) { return QFileInfo::exists(path); }

FileIdentity identity(const QString &path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return {};
  return {quint64(st.st_dev), quint64(st.st_ino)};
}

bool sync(const QString &path) {
  int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0)
    return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool syncFolder(const QString &folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

namespace {

// A new name in a folder (a file made, renamed into place) lasts a power cut only once
// the folder itself is on disk. The step the name came from has happened by then, so a
// folder that cannot be synced does not turn it into a failure.
bool syncFolderOf(const QString &path) { return syncFolder(QFileInfo(path).absolutePath()); }

// Writes every byte, going on after interrupted and partial writes.
bool writeAll(int fd, const QByteArray &bytes) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    written += n;
  }
  return true;
}

// Copies the bytes inside the kernel where the file system allows it, else by reading
// and writing: a database of hundreds of megabytes is copied at every login.
bool copyBytes(const QString &from, const QString &to) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return false;
  // Owner-only from its first byte on: a user database holds every ticket and the
  // password hash, and the template it may come from is readable by all.
  const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  if (::fchmod(out, 0600) != 0) {
    ::close(in);
    ::close(out);
    return false;
  }
  bool ok = true;
  struct stat info {};
  const double total = ::fstat(in, &info) == 0 && info.st_size > 0 ? double(info.st_size) : 0.0;
  double copied = 0;
  ssize_t n;
  // Pieces of 32 MB, so a waiting window hears how far the copy has come.
  while ((n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 25, 0)) > 0) {
    copied += double(n);
    if (total > 0)
      reportProgress(copied / total);
  }
  if (n < 0) {
    // No copy in the kernel here: start again with plain reads and writes.
    ok = ::lseek(in, 0, SEEK_SET) == 0 && ::lseek(out, 0, SEEK_SET) == 0 && ::ftruncate(out, 0) == 0;
    std::vector<char> block(1 << 20);
    while (ok) {
      const ssize_t got = ::read(in, block.data(), block.size());
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0) {
        ok = got == 0;
        break;
      }
      for (ssize_t done = 0; ok && done < got;) {
        const ssize_t put = ::write(out, block.data() + done, std::size_t(got - done));
        if (put < 0 && errno == EINTR)
          continue;
        ok = put > 0;
        done += put;
      }
    }
  }
  ::close(in);
  return ::close(out) == 0 && ok;
}

} // namespace

bool copyReplacing(const QString &from, const QString &to) {
  if (!allowed())
    return false;
  const QString part = to + ".part";
  QFile::remove(part);
  if (!copyBytes(from, part)) {
    QFile::remove(part);
    return false;
  }
  if (!sync(part) || ::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
    QFile::remove(part);
    return false;
  }
  syncFolderOf(to);
  return true;
}

bool copy(const QString &from, const QString &to) {
  if (!allowed())
    return false;
  QFile::remove(to);
  if (!copyBytes(from, to) || !sync(to)) {
    QFile::remove(to);
    return false;
  }
  return true;
}

bool createPrivate(const QString &path) {
  if (!allowed())
    return false;
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  return ::close(fd) == 0;
}

bool setOwnerOnly(const QString &path) { return ::chmod(QFile::encodeName(path).constData(), 0600) == 0; }

bool setOwnerOnlyFolder(const QString &path) {
  return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

namespace {
// A lock of the open file itself (not of the process): two openings conflict even in
// one process, closing another descriptor of the file leaves it alone, and turning a
// held exclusive lock into a shared one is one step, with no moment without a lock.
bool takeLock(int fd, bool exclusive) {
  struct flock wholeFile {};
  wholeFile.l_type = exclusive ? F_WRLCK : F_RDLCK;
  wholeFile.l_whence = SEEK_SET;
  wholeFile.l_start = 0;
  wholeFile.l_len = 0;
  int rc;
  do
    rc = ::fcntl(fd, F_OFD_SETLK, &wholeFile);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}
} // namespace

int lock(const QString &path, bool exclusive) {
  // Close-on-exec: a program started from here must not keep the lock alive after us.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    return kLockUnavailable;
  if (!takeLock(fd, exclusive)) {
    ::close(fd);
    return kLockConflict;
  }
  return fd;
}

// Nobody else holds the file while the exclusive lock is ours, so this never conflicts;
// the lock changes kind in place.
bool shareLock(int fd) { return fd >= 0 && takeLock(fd, false); }

void unlock(int fd) {
  if (fd >= 0)
    ::close(fd); // the lock goes with the last descriptor of its open file
}

bool rename(const QString &from, const QString &to) {
  if (!allowed())
    return false;
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return false;
  const QString fromFolder = QFileInfo(from).absolutePath();
  const QString toFolder = QFileInfo(to).absolutePath();
  syncFolder(toFolder);
  if (fromFolder != toFolder)
    syncFolder(fromFolder);
  return true;
}

bool link(const QString &from, const QString &to) {
  if (!allowed())
    return false;
  if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return false;
  syncFolderOf(to);
  return true;
}

bool remove(const QString &path) {
  if (!allowed())
    return false;
  return QFile::remove(path);
}

namespace {
// Each missing level is made owner-only from the start (the umask can only narrow
// 0700) and its parent synced, so a folder made just before a power cut is still there
// with what was written into it.
bool makeFolderLevels(const QString &full) {
  if (QFileInfo(full).isDir())
    return true;
  const QString parent = QFileInfo(full).path();
  if (parent != full && !makeFolderLevels(parent))
    return false;
  if (::mkdir(QFile::encodeName(full).constData(), 0700) != 0)
    return errno == EEXIST && QFileInfo(full).isDir();
  syncFolder(parent);
  return true;
}
} // namespace

bool makeFolder(const QString &path) {
  if (!allowed())
    return false;
  return makeFolderLevels(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool append(const QString &path, const QByteArray &bytes) {
  if (!allowed())
    return false;
  const QByteArray name = QFile::encodeName(path);
  // A file made here is the owner's only from its first byte; one that exists is
  // appended to as it is.
  bool made = true;
  int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0)
    return false;
  const off_t before = ::lseek(fd, 0, SEEK_END);
  const bool ok = before >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  // A full disk or a size limit can let part of the line through: the file goes back
  // to where it was, so it never holds half a line.
  if (!ok && before >= 0 && ::ftruncate(fd, before) == 0)
    ::fsync(fd);
  ::close(fd);
  // The first line of a new file: its name must last as well as its bytes.
  if (ok && made)
    syncFolderOf(path);
  return ok;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  if (!allowed())
    return false;
  // Written beside the target under a name of its own, owner-only from the start
  // (mkstemp makes it 0600), synced, renamed over the target, and the folder synced.
  QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
    ::unlink(temp.constData());
    return false;
  }
  syncFolderOf(path);
  return true;
}

} // namespace store::fileops
