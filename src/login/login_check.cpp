#include "login/login_check.h"

#include "store/credentials.h"
#include "store/setting_table.h"
#include "store/user_database.h"

namespace login {

namespace {

// The typed ID and password against a first Setting row: both exact, and a row missing
// either admits nobody.
bool admits(const std::optional<store::SettingRow> &row, const QString &typedUserId,
            const QString &typedPassword) {
  if (!row || row->userId.isEmpty() || row->password.isEmpty())
    return false;
  return typedUserId == row->userId && store::verifyPassword(row->password, typedPassword);
}

} // namespace

LoginCheck checkLogin(const QString &typedUserId, const QString &typedPassword) {
  using Outcome = LoginCheck::Outcome;
  if (typedUserId.isEmpty())
    return {Outcome::EmptyUserId, {}, {}, {}};
  store::Session &s = store::session();
  const QString found = store::findFileName(s.appFolder(), store::databaseFileNameFor(typedUserId));
  s.setDatabaseFileName(found);
  if (found.isEmpty())
    return {Outcome::NoDatabase, {}, {}, {}};

  std::optional<store::SettingRow> row;
  try {
    row = store::readFirstSetting(s.db());
  } catch (const store::DbError &e) {
    s.clearDatabase();
    if (e.busy())
      return {Outcome::InUse, {}, found, {}};
    // A backup to go back to, when the typed credentials open it.
    LoginCheck unreadable{Outcome::Unreadable, {}, found, {}};
    unreadable.wholeBackup = store::newestWholeBackup(s.appFolder(), found, [&](store::Database &db) {
      return admits(store::readFirstSetting(db), typedUserId, typedPassword);
    });
    if (unreadable.wholeBackup)
      unreadable.storedUserId = typedUserId;
    return unreadable;
  }
  if (!admits(row, typedUserId, typedPassword))
    return {Outcome::WrongCredentials, {}, found, {}};
  // Signed in from here on: other running copies learn of it through the lock. One that
  // is compacting or moving the database right now keeps this one out.
  if (s.lockDatabase() == store::Session::LockResult::Busy) {
    s.clearDatabase();
    return {Outcome::InUse, {}, found, {}};
  }
  // Checked before the login's backup: a damaged file must never replace or outlive a
  // whole backup.
  bool whole = false;
  try {
    whole = store::passesCheck(s.db());
  } catch (const store::DbError &) {
    s.clearDatabase();
    return {Outcome::InUse, {}, found, {}};
  }
  if (!whole)
    return {Outcome::Damaged, row->userId, found, store::newestWholeBackup(s.appFolder(), found)};
  return {Outcome::Admitted, row->userId, found, {}};
}

store::Restore goBackToBackup(const LoginCheck &check) {
  store::Session &s = store::session();
  store::Restore restore;
  if (!check.wholeBackup)
    return restore;
  restore = store::restoreBackup(s.appFolder(), check.fileName, *check.wholeBackup);
  if (restore.outcome != store::Restore::Outcome::Done)
    return restore;
  s.setDatabaseFileName(check.fileName);
  if (s.lockDatabase() == store::Session::LockResult::Busy) {
    s.clearDatabase();
    restore.outcome = store::Restore::Outcome::InUse;
  }
  return restore;
}

} // namespace login
