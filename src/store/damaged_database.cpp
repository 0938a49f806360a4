#include "store/damaged_database.h"

#include "store/clock.h"
#include "store/file_ops.h"
#include "store/progress.h"
#include "store/stoppable_vfs.h"
#include "store/user_database.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>

#include <algorithm>
#include <memory>

namespace store {

namespace {

enum class Verdict { Whole, Damaged, Stopped };

// quick_check reads every page in use and checks the structure; it leaves out only the
// comparison of each index with its table, which costs as much again. Without `stop`
// the waiting window repaints meanwhile; with it, the check runs beside the window and
// is interrupted once stop is set. Throws DbError only when another program holds the
// file.
Verdict runCheck(Database &db, const std::atomic<bool> *stop) {
  if (stop)
    sqlite3_progress_handler(
        db.handle(), 20000,
        [](void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool> *>(stop));
  else
    reportProgressDuringStatements(db.handle());
  Verdict verdict = Verdict::Damaged;
  try {
    Statement check = db.prepare("PRAGMA quick_check(1);");
    if (check.step() && check.text(0) == QLatin1String("ok"))
      verdict = Verdict::Whole;
    // The check walks the pages in one step of the engine: a stop fails its reads
    // (stoppableVfs), which it tells as damage.
    if (stop && stop->load())
      verdict = Verdict::Stopped;
  } catch (const DbError &e) {
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    if (stop && stop->load())
      return Verdict::Stopped;
    if (e.busy())
      throw;
    return Verdict::Damaged;
  }
  sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
  return verdict;
}

// Opened through the way whose reads fail once stop is set, when there is a stop.
std::unique_ptr<Database> openToCheck(const QString &path, const std::atomic<bool> *stop) {
  if (!stop)
    return std::make_unique<Database>(path);
  const StopReadsOn stopping(*stop);
  return std::make_unique<Database>(path, Database::Mode::OpenExisting, Database::kBusyTimeoutMs,
                                    stoppableVfs());
}

} // namespace

bool passesCheck(Database &db) { return runCheck(db, nullptr) == Verdict::Whole; }

QList<DatedBackup> datedBackups(const QString &folder, const QString &dbFileName) {
  QList<DatedBackup> found;
  const QString prefix = dbFileName + QStringLiteral("(");
  const auto entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
  for (const QString &entry : entries) {
    if (!entry.startsWith(prefix) || entry.size() != prefix.size() + 9 || !entry.endsWith(QLatin1Char(')')))
      continue;
    const QDate date = QDate::fromString(entry.mid(prefix.size(), 8), QStringLiteral("yyyyMMdd"));
    if (date.isValid())
      found.append({entry, date});
  }
  std::sort(found.begin(), found.end(),
            [](const DatedBackup &a, const DatedBackup &b) { return a.date > b.date; });
  return found;
}

std::optional<DatedBackup> newestWholeBackup(const QString &folder, const QString &dbFileName,
                                             const std::function<bool(Database &)> &accept,
                                             const std::atomic<bool> *stop) {
  for (const DatedBackup &backup : datedBackups(folder, dbFileName)) {
    if (stop && stop->load())
      return std::nullopt;
    try {
      const std::unique_ptr<Database> db = openToCheck(QDir(folder).filePath(backup.fileName), stop);
      if (runCheck(*db, stop) == Verdict::Whole && (!accept || accept(*db)))
        return backup;
    } catch (const DbError &) {
      // Not a whole backup: the next older one is tried.
    }
  }
  return std::nullopt;
}

Restore restoreBackup(const QString &folder, const QString &dbFileName, const DatedBackup &backup) {
  Session &s = session();
  s.closeConnection();
  Restore result;
  // The file is swapped: never under another running copy.
  const QString dbPath = QDir(folder).filePath(dbFileName);
  DatabaseLock own;
  if (!s.holdsAlone(dbPath)) {
    own = DatabaseLock(folder, dbFileName, DatabaseLock::Kind::Exclusive);
    if (own.conflicted()) {
      result.outcome = Restore::Outcome::InUse;
      return result;
    }
  }
  const QString keptAs = damagedFileNameFor(dbFileName, now());
  const QString keptPath = QDir(folder).filePath(keptAs);
  const QString inMaking = QDir(folder).filePath(copyInMakingNameFor(dbFileName));
  if (fileops::exists(keptPath) || !fileops::copy(QDir(folder).filePath(backup.fileName), inMaking))
    return result;
  // The damaged file keeps its journal, if it has one: the two belong together, and
  // the journal must never be rolled into the backup.
  const QString journal = journalPathOf(dbPath);
  const bool hasJournal = fileops::exists(journal);
  const auto undo = [&] {
    if (hasJournal)
      fileops::rename(journalPathOf(keptPath), journal);
    fileops::remove(inMaking);
  };
  if (hasJournal && !fileops::rename(journal, journalPathOf(keptPath))) {
    fileops::remove(inMaking);
    return result;
  }
  // The damaged file gets its second name first, then the copy takes the database's
  // name in one step: at no moment is there no database under the user's name.
  if (!fileops::link(dbPath, keptPath)) {
    undo();
    return result;
  }
  if (!renameDatabase(inMaking, dbPath)) {
    fileops::remove(keptPath); // only the second name: the file stays the database
    undo();
    return result;
  }
  fileops::sync(folder);
  result.outcome = Restore::Outcome::Done;
  result.keptAs = keptAs;
  return result;
}

BackupCheck checkTodaysBackup(const QString &folder, const QString &dbFileName, const QDate &day,
                              const std::atomic<bool> &stop) {
  const QDir dir(folder);
  const QString unchecked = dir.filePath(uncheckedBackupNameFor(dbFileName));
  BackupCheck result;
  Verdict verdict = Verdict::Damaged;
  try {
    const std::unique_ptr<Database> db = openToCheck(unchecked, &stop);
    verdict = runCheck(*db, &stop);
  } catch (const DbError &) {
    // A copy that cannot be opened at all (its first page damaged) is damaged; a busy
    // one cannot be, as nothing but this check opens it.
    verdict = stop.load() ? Verdict::Stopped : Verdict::Damaged;
  }
  switch (verdict) {
  case Verdict::Stopped:
    fileops::remove(unchecked);
    result.outcome = BackupCheck::Outcome::Stopped;
    return result;
  case Verdict::Damaged:
    // A copy of a damaged file is no backup: it goes, and so nothing is pruned.
    fileops::remove(unchecked);
    result.outcome = BackupCheck::Outcome::Damaged;
    result.wholeBackup = newestWholeBackup(folder, dbFileName, {}, &stop);
    if (stop.load())
      result.outcome = BackupCheck::Outcome::Stopped;
    return result;
  case Verdict::Whole:
    break;
  }
  // Pruned before the copy is dated, as the login did before it made the copy: the
  // three newest older backups stay beside the day's.
  PruneBackups(folder, dbFileName);
  const QString dated = dir.filePath(dbFileName + QStringLiteral("(") +
                                     day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(")"));
  if (!fileops::rename(unchecked, dated)) {
    fileops::remove(unchecked); // the next login makes its copy afresh
    return result;
  }
  fileops::sync(folder);
  result.outcome = BackupCheck::Outcome::Dated;
  return result;
}

} // namespace store
