#pragma once
// The check of the login's copy of the database, run beside the window: a thread of
// its own with its own connection to the copy, so the user works while the engine
// reads every page. The report comes back on the window's thread.

#include "store/damaged_database.h"
#include "store/user_database.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace login {

class BackupChecker : public QObject {
public:
  using Report = std::function<void(const QString &dbFileName, const store::BackupCheck &)>;
  explicit BackupChecker(QObject *parent = nullptr) : QObject(parent) {}
  // Stops a check still running at once and waits for its thread.
  ~BackupChecker() override { stop(); }
  BackupChecker(const BackupChecker &) = delete;
  BackupChecker &operator=(const BackupChecker &) = delete;

  // Checks the copy of the database under uncheckedBackupNameFor, which the caller
  // wrote while holding `copyLock` (its lock file): the lock stays with the check until
  // it reports, so no other login writes over the copy meanwhile. A check still running
  // is stopped first. `report` runs on this object's thread, unless stopped.
  void start(const QString &folder, const QString &dbFileName, const QDate &day, store::DatabaseLock copyLock,
             Report report);
  // Ends a running check without a report (the program is ending).
  void stop();
  bool running() const { return running_; }

private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  bool running_ = false;
  quint64 generation_ = 0; // of the latest start, on this object's thread
};

} // namespace login
