#include "store/user_database.h"

#include "store/clock.h"
#include "store/facility.h"
#include "store/file_ops.h"
#include "store/office_outbox.h"
#include "store/profile_table.h"
#include "store/progress.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <unistd.h>

namespace store {

DatabaseLock::DatabaseLock(const QString &folder, const QString &fileName, Kind kind)
    : exclusive_(kind == Kind::Exclusive), path_(QDir(folder).filePath(lockFileNameFor(fileName))) {
  fd_ = fileops::lock(path_, exclusive_);
}

DatabaseLock::DatabaseLock(DatabaseLock &&other) noexcept
    : fd_(std::exchange(other.fd_, fileops::kLockUnavailable)), exclusive_(other.exclusive_),
      path_(std::move(other.path_)) {}

DatabaseLock &DatabaseLock::operator=(DatabaseLock &&other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, fileops::kLockUnavailable);
    exclusive_ = other.exclusive_;
    path_ = std::move(other.path_);
  }
  return *this;
}

void DatabaseLock::share() {
  if (!exclusive())
    return;
  if (fileops::shareLock(fd_))
    exclusive_ = false;
  else
    release(); // a lock that failed to change kind is gone: say so rather than pretend
}

void DatabaseLock::release() { fileops::unlock(std::exchange(fd_, fileops::kLockUnavailable)); }

QString lockFileNameFor(const QString &fileName) {
  return QStringLiteral(".") + fileName + QStringLiteral(".lock");
}

Session &Session::instance() {
  static Session s;
  return s;
}

void Session::setFolders(const QString &appFolder, const QString &sharedFolder) {
  closeConnection();
  lock_.release();
  appFolder_ = appFolder;
  sharedFolder_ = sharedFolder;
}

QString Session::templatePath() const {
  return QDir(sharedFolder_).filePath(QString::fromLatin1(kTemplateFileName));
}

QString Session::pathOf(const QString &fileName) const { return QDir(appFolder_).filePath(fileName); }

void Session::setDatabaseFileName(const QString &fileName) {
  closeConnection();
  if (fileName != dbFileName_)
    lock_.release();
  dbFileName_ = fileName;
}

void Session::clearDatabase() {
  closeConnection();
  lock_.release();
  dbFileName_.clear();
}

Session::LockResult Session::lockDatabase() {
  if (dbFileName_.isEmpty())
    return LockResult::None;
  if (lock_.held())
    return lock_.exclusive() ? LockResult::Alone : LockResult::Shared;
  lock_ = DatabaseLock(appFolder_, dbFileName_, DatabaseLock::Kind::Exclusive);
  if (lock_.held())
    return LockResult::Alone;
  // Where no lock file can be made, no other copy holds one either; nor can a file be
  // swapped there, so the compaction that needs the lock is refused all the same.
  if (!lock_.conflicted())
    return LockResult::None;
  lock_ = DatabaseLock(appFolder_, dbFileName_, DatabaseLock::Kind::Shared);
  return lock_.held() ? LockResult::Shared : LockResult::Busy;
}

bool Session::holdsAlone(const QString &path) const {
  return lock_.exclusive() && !dbFileName_.isEmpty() && databasePath() == path;
}

Database &Session::db() {
  if (dbFileName_.isEmpty())
    throw DbError(14, "no user database is selected");
  if (!db_ || db_->path() != databasePath()) {
    // The office's delivery reads and empties the outbox on a connection of its own, in
    // short transactions; their commits' syncs can still take seconds on a busy disk.
    // This connection waits those out rather than fail a save or a read.
    db_ = std::make_unique<Database>(databasePath(), Database::Mode::OpenExisting,
                                     officeOutboxOn() ? 10000 : Database::kBusyTimeoutMs);
  }
  return *db_;
}

void Session::closeConnection() { db_.reset(); }

void Session::reset() {
  closeConnection();
  lock_.release();
  dbFileName_.clear();
  userId_.clear();
}

QString databaseFileNameFor(const QString &userId) {
  return QStringLiteral("Trade-") + userId + QStringLiteral(".mdb");
}

QString findFileName(const QString &folder, const QString &name) {
  // A name that reaches into another folder names no user database.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QString();
  if (QFileInfo(QDir(folder).filePath(name)).isFile())
    return name;
  // A user ID typed in other letter case reaches the same database, as it did on the
  // file system the data files come from; the name is returned as stored.
  const auto entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString &entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return entry;
  return QString();
}

long backupDateNumber(const QString &dbFileName, const QString &candidate) {
  // The eight characters after the name and its "(", read by their leading digits.
  const QString piece = candidate.mid(dbFileName.size() + 1, 8);
  long number = 0;
  for (QChar c : piece) {
    if (!c.isDigit() || c.unicode() > '9')
      break;
    number = number * 10 + (c.unicode() - '0');
  }
  return number;
}

QStringList backupsToPrune(const QString &dbFileName, const QStringList &found) {
  std::set<long, std::greater<>> numbers;
  for (const QString &name : found.mid(0, 100))
    numbers.insert(backupDateNumber(dbFileName, name));
  QStringList doomed;
  int rank = 0;
  for (long n : numbers) {
    if (++rank <= 3 || n == 0)
      continue;
    doomed << dbFileName + QStringLiteral("(") + QString::number(n) + QStringLiteral(")");
  }
  return doomed;
}

void PruneBackups() { PruneBackups(session().appFolder(), session().databaseFileName()); }

void PruneBackups(const QString &folder, const QString &name) {
  if (name.isEmpty())
    return;
  const QDir dir(folder);
  QStringList found;
  const auto entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
  for (const QString &entry : entries) {
    if (!entry.startsWith(name))
      continue;
    // A dated copy left half-made by a login that never finished: never a backup.
    if (entry.startsWith(name + QStringLiteral("(")) && entry.endsWith(QStringLiteral(").part"))) {
      fileops::remove(dir.filePath(entry));
      continue;
    }
    found << entry;
  }
  for (const QString &doomed : backupsToPrune(name, found)) {
    const QString path = dir.filePath(doomed);
    if (fileops::exists(path))
      fileops::remove(path); // a backup that cannot go simply stays
  }
}

QString journalPathOf(const QString &databasePath) { return databasePath + QStringLiteral("-journal"); }

bool copyWhole(Database &db, const QString &to, CopyTo how) {
  // Read lock: nobody can commit while the file is copied.
  db.exec("BEGIN; SELECT count(*) FROM sqlite_master;");
  const bool copied =
      how == CopyTo::Replacing ? fileops::copyReplacing(db.path(), to) : fileops::copy(db.path(), to);
  db.exec(copied ? "COMMIT;" : "ROLLBACK;");
  return copied;
}

bool renameDatabase(const QString &from, const QString &to) {
  if (fileops::exists(journalPathOf(from)))
    return false;
  const QString orphan = journalPathOf(to);
  if (!fileops::exists(to) && fileops::exists(orphan) && !fileops::remove(orphan))
    return false;
  return fileops::rename(from, to);
}

bool removeDatabase(const QString &path) {
  if (fileops::exists(journalPathOf(path)))
    return false;
  return fileops::remove(path);
}

QString copyInMakingNameFor(const QString &fileName) { return fileName + QStringLiteral(".part"); }

QString uncheckedBackupNameFor(const QString &fileName) { return fileName + QStringLiteral(".unchecked"); }

QString damagedFileNameFor(const QString &fileName, const QDateTime &when) {
  return fileName + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QStringList fileNamesFor(const QString &userId) {
  const QString db = databaseFileNameFor(userId);
  const QString backup = db + QStringLiteral("(20101231)");
  const QString damaged = damagedFileNameFor(db, QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)));
  const QString inMaking = copyInMakingNameFor(db);
  const QString unchecked = uncheckedBackupNameFor(db);
  QStringList names{db,
                    inMaking,
                    backup,
                    backup + QStringLiteral(".part"),
                    lockFileNameFor(db),
                    damaged,
                    unchecked,
                    unchecked + QStringLiteral(".part"),
                    lockFileNameFor(unchecked)};
  for (const QString &opened : {db, inMaking, backup, damaged, unchecked})
    names << journalPathOf(opened);
  return names;
}

long fileNameLimit(const QString &folder) {
  const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  return limit > 0 ? limit : NAME_MAX;
}

bool idFitsFileNames(const QString &userId, long limit) {
  for (const QString &name : fileNamesFor(userId))
    if (QFile::encodeName(name).size() > limit)
      return false;
  return true;
}

int longestPlainId(long limit) {
  qsizetype longest = 0;
  for (const QString &name : fileNamesFor(QString()))
    longest = std::max(longest, QFile::encodeName(name).size());
  return int(std::max<long>(0, limit - long(longest)));
}

void RemoveCopyLeftovers(const QString &folder) {
  const auto entries = QDir(folder).entryList({QStringLiteral("Trade-*.mdb.part")},
                                              QDir::Files | QDir::Hidden, QDir::Unsorted);
  for (const QString &entry : entries) {
    // The name filter ignores letter case; the copy's own name does not.
    if (entry.startsWith(QLatin1String("Trade-")) && entry.endsWith(QLatin1String(".mdb.part"))) {
      // A copy cut short while its credentials were written keeps a journal: it goes
      // with the copy. Either that cannot go simply stays.
      const QString path = QDir(folder).filePath(entry);
      if (!fileops::exists(journalPathOf(path)) || fileops::remove(journalPathOf(path)))
        fileops::remove(path);
    }
  }
}

namespace {

// Removes a compaction target that is not wanted, with the journal an export cut short
// left of it: kept, that journal would be rolled into the next compaction's target.
bool discardLeftover(const QString &path) {
  const QString journal = journalPathOf(path);
  if (fileops::exists(journal) && !fileops::remove(journal))
    return false;
  return !fileops::exists(path) || fileops::remove(path);
}

bool compact(const QString &folder, const QString &fullPath) {
  const QString target = QDir(folder).filePath(QString::fromLatin1(kCompactionTarget));
  {
    Database db(fullPath);
    qint64 freePageCount = 0;
    {
      // Finished before ATTACH: an unfinished read holds a transaction ATTACH refuses.
      Statement freePages = db.prepare("PRAGMA freelist_count;");
      if (freePages.step())
        freePageCount = freePages.integer(0);
    }
    // Nothing to reclaim: the compacted file would be this file again.
    if (freePageCount == 0)
      return true;
    // The connection may not create files, so the empty target is made first, owner-only
    // like the database it will replace.
    if (!fileops::createPrivate(target))
      return false;
    db.attach(target, "compacted");
    // The export is one long statement: let the waiting window repaint meanwhile.
    reportProgressDuringStatements(db.handle());
    db.exec("SELECT sqlcipher_export('compacted');");
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    db.exec("DETACH DATABASE compacted;");
  }
  if (!fileops::sync(target))
    return false;
  // The compacted copy replaces the database in one step: either file is whole.
  if (!fileops::rename(target, fullPath))
    return false;
  fileops::sync(folder);
  return true;
}

} // namespace

// Today's backup made under a read lock, on the connection the login opened when it
// is open on this file (opening the file again costs its key derivation). Tells how
// many free pages the file has.
static std::optional<qint64> backUpUnderReadLock(const QString &fullPath, const QString &backup) {
  std::unique_ptr<Database> own;
  Database *db = nullptr;
  if (session().databasePath() == fullPath && !session().databaseFileName().isEmpty()) {
    db = &session().db();
  } else {
    own = std::make_unique<Database>(fullPath);
    db = own.get();
  }
  qint64 freePages = 0;
  {
    Statement count = db->prepare("PRAGMA freelist_count;");
    if (count.step())
      freePages = count.integer(0);
  }
  if (!copyWhole(*db, backup, CopyTo::Replacing))
    return std::nullopt;
  return freePages;
}

BackupResult BackupAndCompact(const QString &folder, const QString &fileName, const QString &backupFileName) {
  const QString fullPath = QDir(folder).filePath(fileName);
  if (!fileops::exists(fullPath))
    return BackupResult::NoDatabase;
  // A database made before files were kept private is taken away from other users too.
  fileops::setOwnerOnly(fullPath);
  const QString backup = !backupFileName.isEmpty()
                             ? QDir(folder).filePath(backupFileName)
                             : fullPath + QStringLiteral("(") +
                                   store::today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(")");
  std::optional<qint64> freePages;
  try {
    freePages = backUpUnderReadLock(fullPath, backup);
    if (!freePages)
      return BackupResult::Failed;
  } catch (const DbError &) {
    session().closeConnection();
    return BackupResult::Failed;
  }

  // "temp.mdb" serves every user of the folder: it is touched only under its own lock,
  // so a copy signed in as another user never has it taken away mid-compaction.
  const QString target = QDir(folder).filePath(QString::fromLatin1(kCompactionTarget));
  DatabaseLock compacting(folder, QString::fromLatin1(kCompactionTarget), DatabaseLock::Kind::Exclusive);
  // Left by a compaction that was interrupted: it goes at every login.
  if (compacting.held() && !discardLeftover(target))
    return BackupResult::Failed;

  // Another running copy signed in as this user keeps its file: nothing is swapped
  // under it.
  DatabaseLock own;
  if (!session().holdsAlone(fullPath)) {
    own = DatabaseLock(folder, fileName, DatabaseLock::Kind::Exclusive);
    if (!own.held())
      return BackupResult::InUse;
  }
  // Nothing to reclaim: the file stays as it is, and so may the connection to it. With
  // another user's copy compacting right now, this one waits for the next login.
  if (*freePages == 0 || !compacting.held())
    return BackupResult::Done;

  // The compacted copy will replace the file: no connection may stay on the old one.
  session().closeConnection();
  try {
    // A connection that holds the file while the compaction works on it. Opening it
    // fails while another program is in the middle of a commit.
    Database guard(fullPath);
    // Write lock until the compacted copy is in place: a program with unsaved changes
    // would later write them into the replaced file and lose them, so it refuses the
    // compaction, and none can start one meanwhile.
    guard.exec("BEGIN IMMEDIATE;");
    if (!compact(folder, fullPath)) {
      discardLeftover(target);
      return BackupResult::Failed;
    }
  } catch (const DbError &) {
    discardLeftover(target);
    return BackupResult::Failed;
  }
  return BackupResult::Done;
}

bool Is_Ostrine() {
  const std::optional<QString> code = readFacilityCode(session().db());
  return code && isOstrine(*code);
}

bool facilityIsOstrine() {
  try {
    return Is_Ostrine();
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace store
