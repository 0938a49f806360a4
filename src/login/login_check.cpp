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
  return {Outcome::Admitted, row->userId, found, {}};
}

store::Restore goBackToBackup(const QString &dbFileName, const store::DatedBackup &backup) {
  store::Session &s = store::session();
  store::Restore restore = store::restoreBackup(s.appFolder(), dbFileName, backup);
  if (restore.outcome != store::Restore::Outcome::Done)
    return restore;
  s.setDatabaseFileName(dbFileName);
  if (s.lockDatabase() == store::Session::LockResult::Busy) {
    s.clearDatabase();
    restore.outcome = store::Restore::Outcome::InUse;
  }
  return restore;
}

} // namespace login
