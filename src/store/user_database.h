#pragma once
// The signed-in user's database: file naming, the run-time values every window
// reaches it through, the daily dated backup with compaction, and the facility test.

#include "store/database.h"
#include "store/file_ops.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace store {

// The advisory lock through which running copies of the program learn who works on a
// user database. A signed-in copy holds it shared; replacing or removing the database
// (compaction, change of ID) needs it exclusive, so it never happens under a running
// copy. It lives on a hidden lock file beside the database, never on the database: the
// engine's own locks on the database are dropped when any other descriptor of it is
// closed, and compaction puts a new file in the database's place. The lock file stays
// when the lock goes (removing it could let two holders lock two different files);
// the lock itself dies with the program, so a lock file left behind blocks nobody.
class DatabaseLock {
public:
  enum class Kind { Shared, Exclusive };
  DatabaseLock() = default;
  // Takes the lock of the file in the folder without waiting; held() tells whether it
  // was had.
  DatabaseLock(const QString &folder, const QString &fileName, Kind kind);
  ~DatabaseLock() { release(); }
  DatabaseLock(DatabaseLock &&other) noexcept;
  DatabaseLock &operator=(DatabaseLock &&other) noexcept;
  DatabaseLock(const DatabaseLock &) = delete;
  DatabaseLock &operator=(const DatabaseLock &) = delete;

  bool held() const { return fd_ >= 0; }
  bool exclusive() const { return held() && exclusive_; }
  // Not had because another holder's lock conflicts (not because no lock file can be
  // made there).
  bool conflicted() const { return fd_ == fileops::kLockConflict; }
  // The full path of the lock file.
  const QString &path() const { return path_; }
  // From exclusive to shared: other copies may sign in as well.
  void share();
  void release();

private:
  int fd_ = fileops::kLockUnavailable;
  bool exclusive_ = false;
  QString path_;
};

// "." + database file name + ".lock"
QString lockFileNameFor(const QString &fileName);

// Run-time values, one set per running program.
class Session {
public:
  static Session &instance();

  // The folder of every user database, backup and day folder: the program's own
  // folder for a portable copy, the user's data folder for an installed program.
  QString appFolder() const { return appFolder_; }
  // The folder the template and the placeholder picture are read from.
  QString sharedFolder() const { return sharedFolder_; }
  // One folder for everything, as a portable copy has it.
  void setAppFolder(const QString &folder) { setFolders(folder, folder); }
  void setFolders(const QString &appFolder, const QString &sharedFolder);
  QString templatePath() const;

  QString databaseFileName() const { return dbFileName_; }
  QString userId() const { return userId_; }
  void setUserId(const QString &id) { userId_ = id; }

  // Sets the database file name. Another file than before gives up the lock on the
  // old one.
  void setDatabaseFileName(const QString &fileName);
  // Empties the database file name and gives up the lock.
  void clearDatabase();

  enum class LockResult {
    Alone,  // no other running copy works on the database: held exclusive
    Shared, // another copy is signed in as this user: held shared
    Busy,   // another copy is compacting or moving the database: not held
    None,   // no lock file can be made there (a read-only folder): not held
  };
  // Locks the selected database for this session, kept until the session changes
  // database or the program ends.
  LockResult lockDatabase();
  // Lets other copies sign in as this user too (after the login's compaction).
  void shareDatabaseLock() { lock_.share(); }
  // True when this session holds the database at the path exclusively.
  bool holdsAlone(const QString &path) const;

  QString databasePath() const { return pathOf(dbFileName_); }
  QString pathOf(const QString &fileName) const;

  // The open connection to the user database, opened on first use and reused.
  // Throws DbError when there is no database or it cannot be opened.
  Database &db();
  // Closes the kept connection; done before any file operation on the database.
  void closeConnection();

  // Back to the state before login (tests).
  void reset();

private:
  QString appFolder_;
  QString sharedFolder_;
  QString dbFileName_;
  QString userId_;
  std::unique_ptr<Database> db_;
  DatabaseLock lock_;
};

inline Session &session() { return Session::instance(); }

// "Trade-" + user ID + ".mdb"
QString databaseFileNameFor(const QString &userId);
inline constexpr const char *kTemplateFileName = "VarnelBase";
inline constexpr const char *kCompactionTarget = "temp.mdb";

// Looks for a file in the folder by name, ignoring letter case as the user's
// file system of record did; returns the name as stored, or empty.
QString findFileName(const QString &folder, const QString &name);

// The rollback journal the engine keeps beside a database while it writes. A write cut
// short (a crash, a power cut) leaves it behind: the file is not whole until the engine
// opens it and rolls the write back from the journal, which belongs to that name alone.
QString journalPathOf(const QString &databasePath);

// Copies the connection's database file while the connection holds a read transaction:
// the connection's first read rolled back any write cut short, and no commit lands
// while the bytes are copied. NewFile: a new file at the target; Replacing: written
// beside the target and renamed over it. Throws DbError.
enum class CopyTo { NewFile, Replacing };
bool copyWhole(Database &db, const QString &to, CopyTo how);

// Renames a database that no connection holds. Refused while its journal exists (the
// file is not whole without it); a journal at the new name, whose database is gone,
// would be rolled into the renamed file, so it goes first.
bool renameDatabase(const QString &from, const QString &to);
// Removes a database that no connection holds; refused while its journal exists, so
// no journal is ever left without its file.
bool removeDatabase(const QString &path);

// The copy a registration or change of ID makes under its own name first, and renames
// to the database file name once the credentials are in it.
QString copyInMakingNameFor(const QString &fileName);

// The login's copy of the database while it is checked beside the window: it takes
// its dated name only once the check finds it whole. Its lock file keeps a second
// login from writing over it while the check runs.
QString uncheckedBackupNameFor(const QString &fileName);

// The name a damaged database is kept under when a backup takes its place:
// database file name + ".damaged-" + the moment as yyyyMMdd-HHmmss.
QString damagedFileNameFor(const QString &fileName, const QDateTime &when);

// Every file name the program makes from a user ID: its database with the copy in the
// making, dated backups and their copies in the making, the lock file, a damaged file
// kept aside, and the journals of those the engine opens.
QStringList fileNamesFor(const QString &userId);
// The longest name the folder's file system takes, in bytes.
long fileNameLimit(const QString &folder);
// True when every file name made from the ID fits in `limit` bytes.
bool idFitsFileNames(const QString &userId, long limit);
// The longest ID of plain letters that fits: the limit to tell the user.
int longestPlainId(long limit);

// Deletes dated backups of the current database beyond the three newest.
void PruneBackups();
// The same for the named database in the folder; touches no session (runs beside the
// window too).
void PruneBackups(const QString &folder, const QString &dbFileName);

// Removes what an interrupted registration or change of ID left in the folder: the
// half-made copies "Trade-*.mdb.part". Never a database or a dated backup.
void RemoveCopyLeftovers(const QString &folder);

// InUse: another running copy works on the database, so it was backed up but not
// compacted.
enum class BackupResult { Done, NoDatabase, Failed, InUse };
// Today's dated backup (or the copy under `backupFileName` when one is given), then
// compaction through "temp.mdb" and an atomic rename; a "temp.mdb" left by an
// interrupted compaction goes in any case. The database stays whole whatever fails,
// and is readable by its owner only. The caller shows the failure message.
BackupResult BackupAndCompact(const QString &folder, const QString &fileName,
                              const QString &backupFileName = {});

// The date number of a file name that starts with the database file name
// (leading digits after the "("), 0 when there are none.
long backupDateNumber(const QString &dbFileName, const QString &candidate);
// The file names PruneBackups removes out of the names found, in order.
QStringList backupsToPrune(const QString &dbFileName, const QStringList &found);

// True when the profile's facility code is Ostrine's (store/facility.h). False when
// there is no profile or the code is another facility's. Throws DbError.
bool Is_Ostrine();
// Is_Ostrine for the windows that open the door lists: a profile that cannot be read
// counts as not Ostrine, so no door list opens. Never throws.
bool facilityIsOstrine();

} // namespace store
