#include "login/credential_change.h"

#include "store/credentials.h"
#include "store/file_ops.h"
#include "store/setting_table.h"

#include <optional>

namespace login {

namespace {

using Outcome = CredentialChange::Outcome;

// Characters no file name can hold: an ID with them names no database.
bool fitsFileName(const QString &id) {
  for (QChar c : id)
    if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
      return false;
  return true;
}

// What one attempt did, so a failed attempt can undo exactly that.
struct Attempt {
  store::Session &session;
  const CredentialRequest &request;
  QString createdFile;          // full path of the database this attempt made
  QString placedName;           // the name the made copy takes once written
  QString currentFileName;      // the user's own database (change)
  bool sameFileNewCase = false; // the new ID names the user's own file in other case
  store::DatabaseLock moving;   // held through a change of ID
  int longestId = 0;            // TooLong: what the folder takes
};

// False when a file name made from the ID would not fit the folder's file system: the
// database would work, but never get its backup or its lock file.
bool fitsFileSystem(Attempt &a, const QString &id) {
  const long limit = store::fileNameLimit(a.session.appFolder());
  a.longestId = store::longestPlainId(limit);
  return store::idFitsFileNames(id, limit);
}

// The new ID's database is first made under a name of its own and selected, so the
// credentials are written into it before it carries the ID's name: an attempt cut
// short leaves no database that admits nobody.
void selectCopyInMaking(Attempt &a, const QString &newName) {
  a.createdFile = a.session.pathOf(store::copyInMakingNameFor(newName));
  a.placedName = newName;
  a.session.setDatabaseFileName(store::copyInMakingNameFor(newName));
}

// The template copied for the new ID, selected under its name in the making.
Outcome newRegister(Attempt &a) {
  store::Session &s = a.session;
  const QString &newId = a.request.newUserId;
  if (newId.isEmpty())
    return Outcome::NoId;
  if (!fitsFileName(newId))
    return Outcome::BadCharacters;
  if (!fitsFileSystem(a, newId))
    return Outcome::TooLong;
  const QString newName = store::databaseFileNameFor(newId);
  if (!store::findFileName(s.appFolder(), newName).isEmpty())
    return Outcome::IdTaken;
  const QString templatePath = s.templatePath();
  if (!store::fileops::exists(templatePath))
    return Outcome::TemplateMissing;
  s.closeConnection();
  const QString inMaking = s.pathOf(store::copyInMakingNameFor(newName));
  if (!store::fileops::copy(templatePath, inMaking))
    return Outcome::TemplateNotCopied;
  selectCopyInMaking(a, newName);
  return Outcome::Done;
}

// The user's database selected; when the ID changes, a copy of it under the new ID's
// name in the making.
Outcome changePassword(Attempt &a) {
  store::Session &s = a.session;
  const QString &newId = a.request.newUserId;
  const QString &currentId = a.request.currentUserId;
  if (newId.isEmpty() || currentId.isEmpty())
    return Outcome::NoId;
  a.currentFileName = store::findFileName(s.appFolder(), store::databaseFileNameFor(currentId));
  if (a.currentFileName.isEmpty())
    return Outcome::NotRegistered;
  if (newId == currentId) {
    s.setDatabaseFileName(a.currentFileName);
    return Outcome::Done;
  }
  if (!fitsFileName(newId))
    return Outcome::BadCharacters;
  if (!fitsFileSystem(a, newId))
    return Outcome::TooLong;
  // The database will be removed or renamed: never under a copy that works on it. (A
  // folder where no lock file can be made takes no copy of the database either.)
  a.moving = store::DatabaseLock(s.appFolder(), a.currentFileName, store::DatabaseLock::Kind::Exclusive);
  if (a.moving.conflicted())
    return Outcome::InUse;
  const QString newName = store::databaseFileNameFor(newId);
  const QString existing = store::findFileName(s.appFolder(), newName);
  if (existing == a.currentFileName) {
    // Only the letter case differs and the name finds the user's own file: no copy.
    a.sameFileNewCase = true;
    s.setDatabaseFileName(a.currentFileName);
    return Outcome::Done;
  }
  if (!existing.isEmpty())
    return Outcome::IdTaken; // another user's database: never overwritten
  s.closeConnection();
  // Copied as the engine reads it: a save cut short by a crash left a journal, which
  // opening the database rolls back first. The bytes alone would carry the half-made
  // save into the copy.
  const QString inMaking = s.pathOf(store::copyInMakingNameFor(newName));
  try {
    store::Database current(s.pathOf(a.currentFileName));
    if (!store::copyWhole(current, inMaking, store::CopyTo::NewFile))
      return Outcome::NotCopied;
  } catch (const store::DbError &e) {
    return e.busy() ? Outcome::InUse : Outcome::Unreadable;
  }
  selectCopyInMaking(a, newName);
  return Outcome::Done;
}

// The typed current ID and password against the selected database's Setting row, and
// the new password against its confirmation and the least length.
Outcome checkTyped(Attempt &a) {
  const CredentialRequest &r = a.request;
  std::optional<store::SettingRow> stored;
  try {
    stored = store::readFirstSetting(a.session.db());
  } catch (const store::DbError &) {
    return Outcome::Unreadable;
  }
  QString storedPassword;
  if (stored) {
    if (!stored->userId.isEmpty() && r.currentUserId != stored->userId)
      return Outcome::WrongCurrentId;
    storedPassword = stored->password;
  }
  // An empty stored value means no password yet (the template): only an empty box passes.
  const bool currentMatches = storedPassword.isEmpty()
                                  ? r.currentPassword.isEmpty()
                                  : store::verifyPassword(storedPassword, r.currentPassword);
  if (!currentMatches)
    return Outcome::WrongCurrentPassword;
  if (r.newPassword != r.confirmPassword)
    return Outcome::ConfirmationDiffers;
  if (r.newPassword.size() < 4)
    return Outcome::PasswordTooShort;
  return Outcome::Done;
}

bool writeCredentials(Attempt &a) {
  const QString hash = store::hashPassword(a.request.newPassword);
  try {
    if (hash.isEmpty())
      throw store::DbError(1, "the password could not be sealed");
    store::writeFirstSetting(a.session.db(), a.request.newUserId, hash);
  } catch (const store::DbError &) {
    return false;
  }
  return true;
}

// Takes back what the attempt made. Only a file this attempt made goes; the user's own
// database never does.
void undo(Attempt &a) {
  a.session.closeConnection();
  if (!a.createdFile.isEmpty())
    store::removeDatabase(a.createdFile);
  a.createdFile.clear();
  a.session.clearDatabase();
}

// The written copy takes the new ID's name, and the session follows it.
bool placeCopy(Attempt &a) {
  if (a.placedName.isEmpty())
    return true;
  store::Session &s = a.session;
  s.closeConnection();
  const QString placed = s.pathOf(a.placedName);
  if (!store::renameDatabase(a.createdFile, placed))
    return false;
  store::fileops::sync(s.appFolder());
  a.createdFile = placed;
  s.setDatabaseFileName(a.placedName);
  return true;
}

// Moves the user's database to the new ID's name once the change is written. False
// when the old database cannot be removed.
bool retireOldDatabase(Attempt &a) {
  store::Session &s = a.session;
  s.closeConnection();
  if (a.sameFileNewCase) {
    // The file carries the ID's letters as typed: rename it in place.
    const QString newName = store::databaseFileNameFor(a.request.newUserId);
    if (store::renameDatabase(s.pathOf(a.currentFileName), s.pathOf(newName)))
      s.setDatabaseFileName(newName);
    return true;
  }
  // The new database is written in full; the old name goes. Kept, it would still open
  // with the old ID and password, an old copy beside the moved one.
  return store::removeDatabase(s.pathOf(a.currentFileName));
}

Outcome run(Attempt &a) {
  const CredentialRequest &r = a.request;
  const Outcome selected = r.registering ? newRegister(a) : changePassword(a);
  if (selected != Outcome::Done)
    return selected;
  const Outcome checked = checkTyped(a);
  if (checked != Outcome::Done) {
    undo(a);
    return checked;
  }
  if (!writeCredentials(a)) {
    undo(a);
    return Outcome::NotWritten;
  }
  if (!placeCopy(a)) {
    undo(a);
    return Outcome::NotPlaced;
  }
  if (!r.currentUserId.isEmpty() && r.newUserId != r.currentUserId && !retireOldDatabase(a)) {
    // One usable database: the copy under the new ID goes again, the old one stays.
    const QString copy = a.createdFile;
    undo(a);
    return store::fileops::exists(copy) ? Outcome::BothKept : Outcome::OldNotRemoved;
  }
  return Outcome::Done;
}

} // namespace

CredentialChange changeCredentials(store::Session &session, const CredentialRequest &request) {
  Attempt attempt{session, request, {}, {}, {}, false, {}, 0};
  CredentialChange result;
  result.outcome = run(attempt);
  result.oldFileName = attempt.currentFileName;
  result.longestId = attempt.longestId;
  result.lock = std::move(attempt.moving);
  return result;
}

} // namespace login
