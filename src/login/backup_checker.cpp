#include "login/backup_checker.h"

#include <QMetaObject>

namespace login {

void BackupChecker::start(const QString &folder, const QString &dbFileName, const QDate &day,
                          store::DatabaseLock copyLock, Report report) {
  stop();
  stop_ = false;
  running_ = true;
  const quint64 generation = ++generation_;
  thread_ = std::thread([this, generation, folder, dbFileName, day, lock = std::move(copyLock),
                         report = std::move(report)]() mutable {
    const store::BackupCheck result = store::checkTodaysBackup(folder, dbFileName, day, stop_);
    lock.release();
    if (result.outcome == store::BackupCheck::Outcome::Stopped)
      return;
    QMetaObject::invokeMethod(
        this,
        [this, generation, dbFileName, result, report] {
          // A report of a check stopped for a later one is not told.
          if (generation != generation_)
            return;
          // The thread has ended its work; join it before the report may start another.
          if (thread_.joinable())
            thread_.join();
          report(dbFileName, result);
          running_ = false;
        },
        Qt::QueuedConnection);
  });
}

void BackupChecker::stop() {
  stop_ = true;
  if (thread_.joinable())
    thread_.join();
  running_ = false;
}

} // namespace login
