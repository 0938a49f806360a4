#pragma once
// A user database the engine finds damaged, and the way back to its newest whole
// backup. Nothing here talks to the user: the login window asks and tells.

#include "store/database.h"

#include <QDate>
#include <QList>
#include <QString>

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
// one when it is empty); nothing when there is none.
std::optional<DatedBackup> newestWholeBackup(const QString &folder, const QString &dbFileName,
                                             const std::function<bool(Database &)> &accept = {});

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
