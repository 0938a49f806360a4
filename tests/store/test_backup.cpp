/*
 * Tests three things in a temporary app folder: pruning of dated backups, the daily
 * backup-and-compact step, and the case-insensitive lookup of a user's database file. The helpers
 * create placeholder files, list a folder's files, read one integer from a query, and fill Trade
 * before deleting most of it so the file has free pages. Each test builds its own TempAppFolder.
 * Where the code under test needs them, it sets the session's database file name or a fixed clock
 * before calling PruneBackups, BackupAndCompact or findFileName. Injected file-operation failures
 * are switched off in cleanup after every test function.
 */
#include "store/clock.h"
#include "store/database.h"
#include "store/file_ops.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace testing_support;

namespace {

// Database file of user "anna"; dated backups are this name followed by "(yyyyMMdd)".
const QString kDb = QStringLiteral("Trade-anna.mdb");

// Only the file's existence and name matter to the tests, so one byte of content is enough.
void touch(const QString &path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("x");
}

// Lists files only, sorted by name, so before/after comparisons do not depend on directory order.
QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

qint64 scalar(const QString &path, const char *sql) {
  store::Database db(path);
  auto q = db.prepare(sql);
  q.step();
  return q.integer(0);
}

// Fills Trade, then deletes most of it so the file has free pages to give back.
void fillAndThin(const QString &path, int rows) {
  // One transaction wraps every insert and the delete, which are committed together at the end.
  store::Database db(path);
  store::Transaction tx(db);
  auto insert = db.prepare("INSERT INTO Trade (Ticket, Notes) VALUES (?, ?);");
  for (int i = 0; i < rows; ++i) {
    insert.reset();
    // reset lets the one prepared insert run again; the 400-character Notes make rows large enough
    // that deleting most of them frees whole pages.
    insert.bind(1, QStringLiteral("T%1").arg(i)).bind(2, QString(400, QLatin1Char('n'))).run();
  }
  // For rows = 2000 the bound is 1900, so only multiples of 4 from 4 to 1900 survive: 475 rows,
  // the count freePagesAreGivenBack expects.
  db.prepare("DELETE FROM Trade WHERE No % 4 <> 0 OR No > ?;").bind(1, rows - 100).run();
  tx.commit();
}

} // namespace

class TestBackup : public QObject {
  Q_OBJECT
private slots:
  // QtTest runs cleanup after every test function, so an injected failure never carries into the
  // next test even if a check aborts early.
  void cleanup() { store::fileops::failAtCall(0); }

  // Each row lists the files created before pruning and the subset expected to be deleted.
  void pruneKeepsTheThreeNewest_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("gone");
    const auto b = [](const char *date) {
      return kDb + QStringLiteral("(") + QLatin1String(date) + QStringLiteral(")");
    };
    QTest::newRow("three or fewer: nothing goes")
        << QStringList{b("20100101"), b("20100102"), b("20100103")} << QStringList{};
    QTest::newRow("four: the oldest goes")
        << QStringList{b("20100104"), b("20100101"), b("20100103"), b("20100102")}
        << QStringList{b("20100101")};
    // The three newest by date are 20100102, 20100103 and 29991231, so a date after today still
    // takes a kept slot.
    QTest::newRow("a future date counts among the newest")
        << QStringList{b("20100101"), b("20100102"), b("20100103"), b("29991231")}
        << QStringList{b("20100101")};
    // Names without a readable date are neither counted nor deleted; of the five dated backups the
    // two oldest go.
    QTest::newRow("dateless look-alikes never go") << QStringList{kDb + QStringLiteral(".bak"),
                                                                  kDb + QStringLiteral("(old)"),
                                                                  b("20100101"),
                                                                  b("20100102"),
                                                                  b("20100103"),
                                                                  b("20100104"),
                                                                  b("20100105")}
                                                   << QStringList{b("20100101"), b("20100102")};
    // The half-made copy is deleted and not counted, leaving exactly three dated backups, so none
    // of them goes.
    QTest::newRow("a copy left half-made goes and does not count")
        << QStringList{b("20100101") + QStringLiteral(".part"), b("20100102"), b("20100103"), b("20100104")}
        << QStringList{b("20100101") + QStringLiteral(".part")};
    // Bob's backup is not among anna's, so anna has only three and nothing is deleted, Bob's file
    // included.
    QTest::newRow("another user's backups are not counted")
        << QStringList{QStringLiteral("Trade-bob.mdb(20100101)"), b("20100102"), b("20100103"), b("20100104")}
        << QStringList{};
  }
  void pruneKeepsTheThreeNewest() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, gone);
    TempAppFolder folder;
    folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"));
    for (const QString &name : present)
      touch(folder.file(name));
    // PruneBackups works from the session's database file name, so it is set before the call.
    store::session().setDatabaseFileName(kDb);
    store::PruneBackups();
    for (const QString &name : present)
      QCOMPARE(QFileInfo::exists(folder.file(name)), !gone.contains(name));
    // The live database itself must survive pruning.
    QVERIFY(QFileInfo::exists(folder.file(kDb)));
  }

  // Pruning first leaves 26, 27 and 28 of January; the backup then adds the clock's day, 29
  // January, giving four backups.
  void loginDayKeepsFourWithTodays() {
    TempAppFolder folder;
    folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"));
    for (const char *date : {"20100125", "20100126", "20100127", "20100128"})
      touch(folder.file(kDb + QStringLiteral("(%1)").arg(QLatin1String(date))));
    // The fixed clock decides the date in the new backup's name.
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(8, 0)));
    store::session().setDatabaseFileName(kDb);
    store::PruneBackups();
    QCOMPARE(store::BackupAndCompact(folder.path(), kDb), store::BackupResult::Done);
    QCOMPARE(filesIn(folder.path()).filter(QStringLiteral("Trade-anna.mdb(")),
             (QStringList{kDb + "(20100126)", kDb + "(20100127)", kDb + "(20100128)", kDb + "(20100129)"}));
    // The compaction's working file must not be left behind.
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("temp.mdb"))));
  }

  void sameDayBackupIsReplaced() {
    TempAppFolder folder;
    const QString path = folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"));
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(8, 0)));
    const QString backup = path + QStringLiteral("(20100129)");
    // The first backup of the day is taken while Trade is empty.
    QCOMPARE(store::BackupAndCompact(folder.path(), kDb), store::BackupResult::Done);
    QCOMPARE(scalar(backup, "SELECT COUNT(*) FROM Trade;"), 0);
    {
      store::Database db(path);
      db.exec("INSERT INTO Trade (Ticket) VALUES ('40500001');");
    }
    // The second backup on the same day overwrites "(20100129)", so that file's count rises from 0
    // to 1.
    QCOMPARE(store::BackupAndCompact(folder.path(), kDb), store::BackupResult::Done);
    QCOMPARE(scalar(backup, "SELECT COUNT(*) FROM Trade;"), 1);
  }

  void missingDatabaseDoesNothing() {
    TempAppFolder folder;
    const QStringList before = filesIn(folder.path());
    // With no database file present, the call reports NoDatabase and creates no file at all.
    QCOMPARE(store::BackupAndCompact(folder.path(), kDb), store::BackupResult::NoDatabase);
    QCOMPARE(filesIn(folder.path()), before);
  }

  void freePagesAreGivenBack() {
    TempAppFolder folder;
    const QString path = folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"));
    fillAndThin(path, 2000);
    // Precondition: thinning really left free pages, otherwise the shrink check below would prove
    // nothing.
    QVERIFY(scalar(path, "PRAGMA freelist_count;") > 0);
    const qint64 sizeBefore = QFileInfo(path).size();

    QCOMPARE(store::BackupAndCompact(folder.path(), kDb), store::BackupResult::Done);
    QVERIFY(QFileInfo(path).size() < sizeBefore);
    QCOMPARE(scalar(path, "PRAGMA freelist_count;"), 0);
    QCOMPARE(scalar(path, "SELECT COUNT(*) FROM Trade;"), 475);
    // The user's Setting row must survive compaction along with Trade.
    QCOMPARE(scalar(path, "SELECT COUNT(*) FROM Setting WHERE UserID = 'anna';"), 1);
    // Rows keep counting on from the highest number ever given, not the highest left.
    {
      store::Database db(path);
      db.exec("INSERT INTO Trade (Ticket) VALUES ('next');");
    }
    // fillAndThin's highest number was 2000 while the highest left is 1900, so 2001 shows the
    // counter survived compaction.
    QCOMPARE(scalar(path, "SELECT MAX(No) FROM Trade;"), 2001);
  }

  // The login's connection is used for the backup; whatever follows the backup is
  // written into the file that stays, compacted or not.
  void writesAfterTheBackupLandInTheDatabase_data() {
    // Runs the same check with and without free pages, so both the plain-backup path and the
    // compacting path are covered.
    QTest::addColumn<bool>("freePages");
    QTest::newRow("nothing to compact") << false;
    QTest::newRow("compacted") << true;
  }
  void writesAfterTheBackupLandInTheDatabase() {
    QFETCH(bool, freePages);
    TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    if (freePages)
      fillAndThin(path, 800);
    // Counted on a separate connection before the backup, as the baseline for the row added
    // afterwards.
    const qint64 rows = scalar(path, "SELECT COUNT(*) FROM Trade;");
    store::session().db(); // opened by the credential check

    QCOMPARE(store::BackupAndCompact(folder.path(), kDb), store::BackupResult::Done);
    // Writes through the session's connection after the backup; the count below shows the write
    // reached the database file.
    store::session().db().exec("INSERT INTO Trade (Ticket) VALUES ('after');");
    // The session's connection is closed before scalar opens its own connection to read the file.
    store::session().closeConnection();
    QCOMPARE(scalar(path, "SELECT COUNT(*) FROM Trade;"), rows + 1);
    // The file ends with no free pages in both rows: none were made, or compaction gave them back.
    QCOMPARE(scalar(path, "PRAGMA freelist_count;"), 0);
  }

  // Every file operation of a backup in turn fails: the database always opens with
  // its key and holds every row.
  void failureAtAnyStepLeavesTheDatabaseWhole_data() {
    QTest::addColumn<int>("failingCall");
    // Operations 1 to 4 are each made to fail in turn.
    for (int n = 1; n <= 4; ++n)
      QTest::newRow(qPrintable(QStringLiteral("operation %1").arg(n))) << n;
  }
  void failureAtAnyStepLeavesTheDatabaseWhole() {
    QFETCH(int, failingCall);
    TempAppFolder folder;
    const QString path = folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"));
    fillAndThin(path, 800);
    // A stale working file from an earlier run must not stop the backup or leave the database
    // damaged.
    touch(folder.file(QStringLiteral("temp.mdb"))); // left by an earlier run
    const qint64 rows = scalar(path, "SELECT COUNT(*) FROM Trade;");

    store::fileops::failAtCall(failingCall);
    const store::BackupResult result = store::BackupAndCompact(folder.path(), kDb);
    // Read before the reset: the number of file operations this backup actually made.
    const int operations = store::fileops::callCount();
    store::fileops::failAtCall(0);

    // If the backup made fewer operations than failingCall, the failure never fired, so only the
    // database contents are checked.
    if (failingCall <= operations)
      QCOMPARE(result, store::BackupResult::Failed);
    QCOMPARE(scalar(path, "SELECT COUNT(*) FROM Trade;"), rows);
    QCOMPARE(scalar(path, "SELECT COUNT(*) FROM Setting WHERE UserID = 'anna';"), 1);
    // No half-made copy may remain next to the database.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
  }

  void otherLetterCaseFindsTheStoredName() {
    TempAppFolder folder;
    folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"));
    // A name differing only in letter case returns the name as stored, an unknown user returns an
    // empty string, and a name containing "../" is not resolved.
    QCOMPARE(store::findFileName(folder.path(), QStringLiteral("Trade-ANNA.mdb")), kDb);
    QCOMPARE(store::findFileName(folder.path(), QStringLiteral("Trade-bob.mdb")), QString());
    QCOMPARE(store::findFileName(folder.path(), QStringLiteral("../Trade-anna.mdb")), QString());
  }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
