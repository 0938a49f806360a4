#pragma once
// The credential test of the login: which user database the typed ID names, and
// whether the typed ID and password are the ones stored in its Setting row. A database
// the engine cannot open at all is offered its newest whole backup here; one that
// opens is checked beside the window after the login (login/backup_checker.h).

#include "store/damaged_database.h"

#include <QString>

#include <optional>

namespace login {

struct LoginCheck {
  enum class Outcome {
    EmptyUserId,      // nothing typed
    NoDatabase,       // no user database for the ID
    Unreadable,       // the file is damaged or keyed otherwise
    InUse,            // another program holds the file while it writes, or another
                      // copy of this one is compacting or moving it
    WrongCredentials, // ID or password differ, or no complete credentials stored
    Admitted,
  };
  Outcome outcome = Outcome::EmptyUserId;
  QString storedUserId; // set when admitted, and with a whole backup
  QString fileName;     // the database file found
  // Unreadable: the newest dated backup that passes the check and whose credentials
  // are the typed ones.
  std::optional<store::DatedBackup> wholeBackup;
};

// Sets the session's database file name to the file found (empty when there is none
// or it cannot be read) and tests the credentials against its first Setting row.
// Both comparisons are exact; a row missing its ID or password admits nobody. An
// admitted user's session holds the database's lock (Session::lockDatabase).
LoginCheck checkLogin(const QString &typedUserId, const QString &typedPassword);

// Puts the whole backup in place of the damaged or unreadable database, which is kept
// aside, and selects and locks it as an admitted login does.
store::Restore goBackToBackup(const QString &dbFileName, const store::DatedBackup &backup);

} // namespace login
