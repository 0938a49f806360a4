#pragma once
// Passwords are kept only as argon2id strings, never in clear.

#include <QByteArray>
#include <QString>

namespace store {

// An argon2id string for the password (interactive limits). Empty on failure.
QString hashPassword(const QString &password);
// True when the typed password matches the stored string. An empty stored value
// matches nothing.
bool verifyPassword(const QString &stored, const QString &typed);

// Overwrites a password that is no longer needed with zeros where it lies, then empties
// the variable. The buffer is wiped in place, so every QString sharing it sees zeros:
// call it once the last of them is done with the password. A text in read-only memory
// (a literal) is only emptied.
void wipe(QString &password);
void wipe(QByteArray &password);

} // namespace store
