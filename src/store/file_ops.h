#pragma once
// Every file operation of the program goes through here, so tests can make the
// Nth operation fail and check that nothing was lost.

#include <QByteArray>
#include <QString>

namespace store::fileops {

bool exists(const QString &path);
// Which file a path names now: its device and inode, or 0 when there is none. A file
// renamed into the path's place is another file, with another identity.
struct FileIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  bool operator==(const FileIdentity &) const = default;
};
FileIdentity identity(const QString &path);
// Every file and folder made here is its owner's only (files 0600, folders 0700) from
// the moment it exists, whatever the umask; and every new name is made durable by
// syncing its folder.

// Copies beside the target ("<to>.part"), flushes, renames over the target and syncs
// the folder. The copy is readable and writable by its owner only, whatever the source
// allows.
bool copyReplacing(const QString &from, const QString &to);
// Copies into a new file at the target (one there is replaced), readable and writable by
// its owner only, flushed; the caller renames it into place once it is ready.
bool copy(const QString &from, const QString &to);
// A second name for an existing file (a hard link); fails when the name is taken.
bool link(const QString &from, const QString &to);
// Atomic rename over an existing target; the folders of both names are synced.
bool rename(const QString &from, const QString &to);
bool remove(const QString &path);
// Makes the folder and any missing parents, each owner-only, each parent synced.
bool makeFolder(const QString &path);
// Appends the bytes and flushes them to disk; the file is created owner-only when
// missing, and then its folder synced. On a short write the file is cut back to its
// old length: all of the bytes or none.
bool append(const QString &path, const QByteArray &bytes);
// Writes a whole file beside the target, syncs it, renames it into place and syncs the
// folder.
bool writeFile(const QString &path, const QByteArray &bytes);
// Flushes a written file to disk.
bool sync(const QString &path);
// Flushes a folder's entries (the names made, renamed or removed in it) to disk.
bool syncFolder(const QString &folder);
// Makes a new empty file, readable and writable by its owner only; fails when the
// name is taken.
bool createPrivate(const QString &path);
// Takes a file that exists away from every other local user (owner read and write
// only). It changes no byte of the file, so the test seam does not count it.
bool setOwnerOnly(const QString &path);
// The same for a folder: its owner may list, enter and write it, nobody else.
bool setOwnerOnlyFolder(const QString &path);

// An advisory lock on a lock file, made owner-only when missing. Never waits: the
// descriptor that holds the lock until unlock, kLockConflict when another holder's lock
// conflicts, kLockUnavailable when the lock file cannot be opened (a read-only folder).
// The lock dies with the process, so a lock file left behind never blocks anyone. Not
// counted by the test seam.
inline constexpr int kLockConflict = -1;
inline constexpr int kLockUnavailable = -2;
int lock(const QString &path, bool exclusive);
// Turns a held exclusive lock into a shared one in one step, so other holders may
// share it and none can take it exclusively in between.
bool shareLock(int fd);
void unlock(int fd);

// Test seam: the Nth operation from now (1 = the next) fails; 0 switches it off.
void failAtCall(int n);
// Number of operations since the last failAtCall.
int callCount();

} // namespace store::fileops
