#pragma once
// A user database the engine finds damaged, and the way back to its newest whole
// backup. Nothing here talks to the user: the login window asks and tells.

#include "store/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace store {

// True when the engine finds the database whole: every page in use read and decrypted
// (a damaged page fails its authentication) and every table and index consistent.
// Throws DbError only when another program holds the file; every other failure is
// damage.
bool passesCheck(Database &db);

struct DatedBackup {
  QString fileName; // database file name + "(" + YYYYMMDD + ")"
  QDate date;
};

// The dated backups of the database in the folder, newest first.
QList<DatedBackup> datedBackups(const QString &folder, const QString &dbFileName);

// The newest dated backup that opens, passes the check and is taken by `accept` (every
// one when it is empty); nothing when there is none. Given `stop`, it reports no
// progress (it runs beside the window) and gives up once stop is set.
std::optional<DatedBackup> newestWholeBackup(const QString &folder, const QString &dbFileName,
                                             const std::function<bool(Database &)> &accept = {},
                                             const std::atomic<bool> *stop = nullptr);

// The login's copy of the database (uncheckedBackupNameFor), checked beside the window
// on a connection of its own. Whole: the backups beyond the three newest are pruned and
// the copy takes the day's dated name, replacing an earlier backup of that day.
// Damaged: the copy goes, every backup stays, and the newest whole one is named.
struct BackupCheck {
  enum class Outcome {
    Dated,   // whole, and now the day's backup
    Damaged, // the copy, so the database it was made of, fails the check
    Stopped, // the program is ending: the copy goes, nothing else changes
    Failed,  // whole, but it could not take its dated name: it goes
  };
  Outcome outcome = Outcome::Failed;
  std::optional<DatedBackup> wholeBackup; // Damaged: the newest backup to go back to
};
BackupCheck checkTodaysBackup(const QString &folder, const QString &dbFileName, const QDate &day,
                              const std::atomic<bool> &stop);

struct Restore {
  enum class Outcome {
    Done,   // the backup is the database now; the damaged file is kept as keptAs
    InUse,  // another running copy works on the database: nothing changed
    Failed, // a file could not be copied or renamed: nothing changed
  };
  Outcome outcome = Outcome::Failed;
  QString keptAs; // file name the damaged database is kept under
};

// Puts a copy of the backup in the database's place. The damaged file is never
// deleted: it is renamed to damagedFileNameFor (with its journal, if it has one). The
// backup itself stays as it is. Closes the session's connection.
Restore restoreBackup(const QString &folder, const QString &dbFileName, const DatedBackup &backup);

} // namespace store
