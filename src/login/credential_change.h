#pragma once
// The change of credentials as plain work on the user databases: registration of a
// new user ID (a copy of the template database) and change of a user's ID or password.
// A failed attempt takes back every file it made; the user's own database is never
// lost. The credential window gathers the boxes, calls it and tells the outcome.

#include "store/user_database.h"

#include <QString>

namespace login {

struct CredentialRequest {
  bool registering = false; // a new ID from the template, else a change of the current ID
  QString currentUserId;
  QString newUserId;
  QString currentPassword;
  QString newPassword;
  QString confirmPassword;
};

struct CredentialChange {
  enum class Outcome {
    Done,                 // written; the session's database is the new (or same) ID's
    NoId,                 // no new ID, or for a change no current ID
    BadCharacters,        // the new ID holds a character no file name can carry
    TooLong,              // a file name made from the new ID would not fit the file system
    IdTaken,              // another user's database has the new ID's name
    TemplateMissing,      // registration: no template database in the program's folder
    TemplateNotCopied,    // registration: the template could not be copied
    NotRegistered,        // change: no database for the current ID
    InUse,                // change of ID: another running copy is signed in with it
    NotCopied,            // change of ID: the database could not be copied
    NotPlaced,            // the written copy could not take the new ID's name
    Unreadable,           // the database is damaged or keyed otherwise
    WrongCurrentId,       // the stored ID differs from the current ID typed
    WrongCurrentPassword, // the stored password differs from the one typed
    ConfirmationDiffers,  // new password and confirmation differ
    PasswordTooShort,     // the new password has fewer than 4 characters
    NotWritten,           // the new credentials could not be written
    OldNotRemoved,        // the old ID's database could not go: the change was taken back
    BothKept,             // ... and the copy under the new ID could not go either
  };
  Outcome outcome = Outcome::Done;
  QString oldFileName; // BothKept: the old ID's database left in the folder
  int longestId = 0;   // TooLong: the longest ID of plain letters the folder takes
  // A change of ID holds the old database's lock until the caller lets this go, so no
  // running copy signs in with the old ID meanwhile.
  store::DatabaseLock lock;
};

// Runs the change in the session's application folder. Every outcome but Done leaves
// the user databases as they were. A refusal found before a database is selected
// leaves the session's database as it was; a later one empties it.
CredentialChange changeCredentials(store::Session &session, const CredentialRequest &request);

} // namespace login
