#pragma once
// The credential test of the login: which user database the typed ID names, whether
// the typed ID and password are the ones stored in its Setting row, and whether the
// engine finds the database whole before any backup is made of it.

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
    Damaged,          // admitted, but the database fails the engine's check
    Admitted,
  };
  Outcome outcome = Outcome::EmptyUserId;
  QString storedUserId; // set when admitted or damaged, and with a whole backup
  QString fileName;     // the database file found
  // Damaged or Unreadable: the newest dated backup that passes the check (for an
  // unreadable database, one whose credentials are the typed ones).
  std::optional<store::DatedBackup> wholeBackup;
};

// Sets the session's database file name to the file found (empty when there is none
// or it cannot be read) and tests the credentials against its first Setting row.
// Both comparisons are exact; a row missing its ID or password admits nobody. An
// admitted user's session holds the database's lock (Session::lockDatabase); so does
// a damaged one's.
LoginCheck checkLogin(const QString &typedUserId, const QString &typedPassword);

// Puts the check's whole backup in place of the damaged or unreadable database, which
// is kept aside, and selects and locks it as an admitted login does.
store::Restore goBackToBackup(const LoginCheck &check);

} // namespace login
