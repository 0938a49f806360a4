// The login's wait: pruning old backups, today's dated backup and the compaction, once
// on a file with nothing to reclaim and once on a file with 5 % free pages; and the
// login as it runs, whose copy is checked beside the window before it takes its dated
// name, with the time of that check on its own.
#include "bench_context.h"
#include "benchmarks.h"
#include "figures_table.h"
#include "raw_engine.h"

#include "login/backup_checker.h"
#include "store/clock.h"
#include "store/damaged_database.h"
#include "store/user_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace bench {

namespace {

QString loginDatabase() { return QDir(context().loginFolder).filePath(userDatabaseFileName()); }

// Three older dated backups, as a user who logs in every day has them.
void placeOlderBackups() {
  for (int daysAgo : {1, 2, 3}) {
    const QString name = userDatabaseFileName() + QStringLiteral("(") +
                         context().lastDay.addDays(-daysAgo).toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(")");
    QFile backup(QDir(context().loginFolder).filePath(name));
    backup.open(QIODevice::WriteOnly);
  }
}

// The state the credential check leaves: the session on the user's database, its
// connection open.
void afterCredentialCheck() {
  // Every timing starts with nothing left to write out from the one before.
  ::sync();
  store::Session &s = store::session();
  s.setAppFolder(context().loginFolder);
  s.setDatabaseFileName(userDatabaseFileName());
  s.db();
}

void login() {
  store::PruneBackups();
  const store::BackupResult result = store::BackupAndCompact(context().loginFolder, userDatabaseFileName());
  require(result == store::BackupResult::Done, "the login's backup and compaction");
}

QString uncheckedName() { return store::uncheckedBackupNameFor(userDatabaseFileName()); }

// What the user waits for in the login as it runs: today's copy under its unchecked
// name, the compaction, and the check started beside the window.
void checkedLogin(login::BackupChecker &checker, bool &reported) {
  store::DatabaseLock copyLock(context().loginFolder, uncheckedName(), store::DatabaseLock::Kind::Exclusive);
  const store::BackupResult result =
      store::BackupAndCompact(context().loginFolder, userDatabaseFileName(), uncheckedName());
  require(result == store::BackupResult::Done, "the login's copy and compaction");
  reported = false;
  checker.start(context().loginFolder, userDatabaseFileName(), store::today(), std::move(copyLock),
                [&reported](const QString &, const store::BackupCheck &check) {
                  require(check.outcome == store::BackupCheck::Outcome::Dated, "a whole copy, dated");
                  reported = true;
                });
}

// Not timed: the check ends before the next timing starts.
void awaitCheck(const bool &reported) {
  while (!reported)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void afterLogin() {
  require(freePageCount(loginDatabase()) == 0, "a compacted database after the login");
  signInToWorkFolder();
}

QString floorBackup() { return loginDatabase() + QStringLiteral("(floor)"); }

} // namespace

void registerLoginBenchmarks() {
  add(
      "op/login, nothing to compact",
      [](benchmark::State &state) {
        raw::copyFile(context().files.compact, loginDatabase(), true);
        placeOlderBackups();
        timeEach(state, afterCredentialCheck, login);
        afterLogin();
      },
      7, 1);
  add(
      "op/login with its check, nothing to compact",
      [](benchmark::State &state) {
        raw::copyFile(context().files.compact, loginDatabase(), true);
        placeOlderBackups();
        login::BackupChecker checker;
        bool reported = true;
        timeEach(
            state,
            [&] {
              awaitCheck(reported);
              afterCredentialCheck();
            },
            [&] { checkedLogin(checker, reported); });
        awaitCheck(reported);
        afterLogin();
      },
      7, 1);
  // The check beside the window on its own: the login's copy read and checked on a
  // connection of its own (its key derived again), pruning, and the copy dated.
  add(
      "info/check of the login's copy, beside the window",
      [](benchmark::State &state) {
        const std::atomic<bool> never{false};
        const QString unchecked = QDir(context().loginFolder).filePath(uncheckedName());
        timeEach(
            state,
            [&] {
              raw::copyFile(context().files.compact, unchecked, true);
              ::sync();
            },
            [&] {
              require(store::checkTodaysBackup(context().loginFolder, userDatabaseFileName(), store::today(),
                                               never)
                              .outcome == store::BackupCheck::Outcome::Dated,
                      "a whole copy, dated");
            });
      },
      7, 1);
  // The program ending while the check runs: how long its end waits for the check.
  add(
      "info/a check under way stopped",
      [](benchmark::State &state) {
        const QString unchecked = QDir(context().loginFolder).filePath(uncheckedName());
        login::BackupChecker checker;
        timeEach(
            state,
            [&] {
              raw::copyFile(context().files.compact, unchecked, true);
              ::sync();
              store::DatabaseLock copyLock(context().loginFolder, uncheckedName(),
                                           store::DatabaseLock::Kind::Exclusive);
              checker.start(context().loginFolder, userDatabaseFileName(), store::today(),
                            std::move(copyLock), [](const QString &, const store::BackupCheck &) {});
              // Well into the check of a large file, past its key derivation; a small
              // file's check is over by then, and its stop has nothing left to end.
              ::usleep(1000 * 1000);
            },
            [&] { checker.stop(); });
        QFile::remove(unchecked);
      },
      7, 1);
  // What the check costs on the session's connection, and what the fuller check it
  // was chosen over would.
  add(
      "info/database check (quick_check)",
      [](benchmark::State &state) {
        raw::copyFile(context().files.compact, loginDatabase(), true);
        timeEach(state, afterCredentialCheck,
                 [] { require(store::passesCheck(store::session().db()), "whole"); });
        // Back on the work database: the benchmarks run in random order.
        signInToWorkFolder();
      },
      7, 1);
  add(
      "info/full integrity_check",
      [](benchmark::State &state) {
        raw::copyFile(context().files.compact, loginDatabase(), true);
        timeEach(state, afterCredentialCheck, [] {
          store::Statement check = store::session().db().prepare("PRAGMA integrity_check(1);");
          require(check.step() && check.text(0) == QLatin1String("ok"), "whole");
        });
        signInToWorkFolder();
      },
      3, 1);
  add(
      "floor/login, nothing to compact",
      [](benchmark::State &state) {
        timeEach(state, ::sync, [] { raw::copyFile(context().files.compact, floorBackup(), true); });
        QFile::remove(floorBackup());
      },
      7, 1);
  add(
      "info/plain copy, not flushed",
      [](benchmark::State &state) {
        timeEach(state, ::sync, [] { raw::copyFile(context().files.compact, floorBackup(), false); });
        QFile::remove(floorBackup());
        ::sync();
      },
      7, 1);

  add(
      "op/login, 5 % free pages",
      [](benchmark::State &state) {
        placeOlderBackups();
        timeEach(
            state,
            [] {
              store::session().closeConnection();
              raw::copyFile(context().files.withFreePages, loginDatabase(), true);
              afterCredentialCheck();
            },
            login);
        afterLogin();
      },
      3, 1);
  add(
      "floor/login, 5 % free pages",
      [](benchmark::State &state) {
        const QString target = QDir(context().loginFolder).filePath(QStringLiteral("floor-export.mdb"));
        timeEach(
            state,
            [] {
              raw::copyFile(context().files.withFreePages, loginDatabase(), true);
              ::sync();
            },
            [&] {
              raw::copyFile(loginDatabase(), floorBackup(), true);
              raw::exportTo(loginDatabase(), target);
            });
        QFile::remove(floorBackup());
        QFile::remove(target);
      },
      3, 1);

  addFigure({"login, nothing to compact (vs. flushed file copy)", "op/login, nothing to compact",
             "floor/login, nothing to compact", Goal::RatioAtMost, 1.2});
  addFigure({"login with its check, nothing to compact (vs. flushed file copy)",
             "op/login with its check, nothing to compact", "floor/login, nothing to compact",
             Goal::RatioAtMost, 1.5});
  addFigure({"the check beside the window, its own time (vs. flushed file copy)",
             "info/check of the login's copy, beside the window", "floor/login, nothing to compact",
             Goal::None, 0});
  addFigure({"a check under way stopped, as the program ends (for reference)",
             "info/a check under way stopped", "", Goal::None, 0});
  addFigure({"database check alone, quick_check (vs. flushed file copy)", "info/database check (quick_check)",
             "floor/login, nothing to compact", Goal::None, 0});
  addFigure({"full integrity_check, for comparison (vs. flushed file copy)", "info/full integrity_check",
             "floor/login, nothing to compact", Goal::None, 0});
  addFigure({"login, 5 % free pages (vs. copy + raw export)", "op/login, 5 % free pages",
             "floor/login, 5 % free pages", Goal::RatioAtMost, 1.2});
  addFigure(
      {"plain file copy, not flushed (for reference)", "info/plain copy, not flushed", "", Goal::None, 0});
}

} // namespace bench
