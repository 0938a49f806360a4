// One page of the encrypted user database overwritten on disk, then a login through the
// login window. The login lets the user in at once and checks its copy of the database
// beside the window: a damaged copy never becomes a backup nor prunes one, every backup
// is kept, the newest whole one is offered, and going back keeps the damaged file under
// a name of its own. A damaged first page leaves the file unopenable: the same offer,
// before the login goes on, to a user whose typed password opens that backup.
#include "login/shell_fixture.h"
#include "store/clock.h"
#include "store/damaged_database.h"
#include "store/date_text.h"
#include "store/file_ops.h"
#include "store/user_database.h"
#include "ticket_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr int kPageSize = 4096;
constexpr int kTicketPage = 50; // a page of Trade rows
const QString kUnreadable = QStringLiteral(
    "The user database cannot be opened: the file is damaged or was not made by this program.");

// Overwrites bytes in the middle of one page, as a failing disk sector would.
void damagePage(const QString &path, int page) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek(qint64(page - 1) * kPageSize + 1000));
  f.write(QByteArray(16, '\x5a'));
}

QByteArray bytes(const QString &path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

QString backupOf(const QString &day) { return QStringLiteral("Trade-anna.mdb(%1)").arg(day); }

} // namespace

class TestDamagedDatabase : public QObject {
  Q_OBJECT
private slots:
  // Page 0: nothing damaged. A database that opens logs in at once and is checked
  // beside the window, through the copy the login makes of it; one that cannot be
  // opened is offered its backup before the login goes on.
  void loginOnADamagedDatabase_data() {
    QTest::addColumn<int>("page");            // the page overwritten
    QTest::addColumn<QStringList>("backups"); // before the login; "!" marks a damaged one
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer");   // to the offer; -1: none is made
    QTest::addColumn<int>("messages"); // shown in all
    QTest::addColumn<bool>("goneBack");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("dated"); // today's backup made, the oldest pruned
    const QStringList three{"20100125", "20100126", "20100127", "!20100128"};
    const int yes = int(app::Answer::Yes), no = int(app::Answer::No);
    QTest::newRow("whole") << 0 << three << "secret" << -1 << 0 << false << true << true;
    QTest::newRow("damaged page, go back")
        << kTicketPage << three << "secret" << yes << 2 << true << true << false;
    QTest::newRow("damaged page, work on")
        << kTicketPage << three << "secret" << no << 1 << false << true << false;
    QTest::newRow("damaged page, no whole backup")
        << kTicketPage << QStringList{"!20100128"} << "secret" << -1 << 1 << false << true << false;
    QTest::newRow("unopenable, go back") << 1 << three << "secret" << yes << 2 << true << true << true;
    QTest::newRow("unopenable, stay") << 1 << three << "secret" << no << 2 << false << false << false;
    QTest::newRow("unopenable, password the backup does not take")
        << 1 << three << "wrong" << -1 << 1 << false << false << false;
  }
  void loginOnADamagedDatabase() {
    QFETCH(int, page);
    QFETCH(QStringList, backups);
    QFETCH(QString, password);
    QFETCH(int, answer);
    QFETCH(int, messages);
    QFETCH(bool, goneBack);
    QFETCH(bool, signedIn);
    QFETCH(bool, dated);
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    QCOMPARE(reliability::fillTickets(anna, 2000), 2001);
    const reliability::Contents whole = reliability::contentsOf(anna);
    QMap<QString, QByteArray> backupBytes;
    for (QString day : backups) {
      const bool damaged = day.startsWith('!');
      day.remove('!');
      const QString path = shell.folder.file(backupOf(day));
      QVERIFY(QFile::copy(anna, path));
      if (damaged)
        damagePage(path, kTicketPage);
      backupBytes[backupOf(day)] = bytes(path);
    }
    if (page > 0)
      damagePage(anna, page);
    const QByteArray damagedBytes = bytes(anna);
    QCOMPARE(QFileInfo(anna).size() > kTicketPage * kPageSize, true);

    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(7, 30)));
    if (answer >= 0)
      shell.messages.answer(app::Answer(answer));
    shell.logIn("anna", password);

    const QString unchecked = shell.folder.file(store::uncheckedBackupNameFor("Trade-anna.mdb"));
    const QString today = shell.folder.file(backupOf("20100129"));
    if (page != 1) {
      // The login is done before the check reports: nothing said yet, the menu enabled.
      QVERIFY2(shell.messages.texts().isEmpty(), qPrintable(shell.messages.texts().join('|')));
      QVERIFY(shell.workingMenuEnabled());
    }
    shell.awaitBackupCheck();
    QCOMPARE(shell.messages.messages().size(), messages);
    QVERIFY(!QFileInfo::exists(unchecked));

    const QList<app::Message> shown = shell.messages.messages();
    const QString kept = QStringLiteral("Trade-anna.mdb.damaged-20100129-073000");
    if (answer >= 0) {
      QCOMPARE(shown[0].buttons, app::Buttons::YesNo);
      QCOMPARE(shown[0].title, QStringLiteral("Damaged database"));
      QVERIFY2(shown[0].text.contains(store::dateText(QDate(2010, 1, 27))), qPrintable(shown[0].text));
    }
    if (goneBack) {
      QCOMPARE(shown[1].text,
               QStringLiteral("Your database is now the backup of %1. The damaged file is kept beside it as "
                              "\"%2\".")
                   .arg(store::dateText(QDate(2010, 1, 27)), kept));
      QCOMPARE(bytes(shell.folder.file(kept)), damagedBytes);
      store::session().closeConnection();
      QCOMPARE(reliability::contentsOf(anna), whole);
      QCOMPARE(reliability::integrityOf(anna), QStringLiteral("ok"));
    } else {
      QVERIFY(!QFileInfo::exists(shell.folder.file(kept)));
    }
    if (dated) {
      // The copy was found whole: it is today's backup, and the oldest went.
      QCOMPARE(reliability::contentsOf(today), whole);
      QVERIFY(!QFileInfo::exists(shell.folder.file(backupOf("20100125"))));
      backupBytes.remove(backupOf("20100125"));
    } else {
      // No backup of a damaged file, and none older pruned.
      QVERIFY(!QFileInfo::exists(today));
    }
    if (!signedIn)
      QCOMPARE(shown.last().text, kUnreadable);
    for (auto it = backupBytes.cbegin(); it != backupBytes.cend(); ++it)
      QVERIFY2(bytes(shell.folder.file(it.key())) == it.value(), qPrintable(it.key()));
    QCOMPARE(shell.workingMenuEnabled(), signedIn);
    QCOMPARE(shell.child("frmPassword") == nullptr, signedIn);
  }

  // Another running copy signed in as the same user is still checking its copy of the
  // database: this login writes no copy over it, and makes no backup of its own.
  void aLoginWhileAnotherChecksItsCopy() {
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    const QString backup = shell.folder.file(backupOf("20100127"));
    QVERIFY(QFile::copy(anna, backup));
    const QString unchecked = shell.folder.file(store::uncheckedBackupNameFor("Trade-anna.mdb"));
    QFile theirs(unchecked);
    QVERIFY(theirs.open(QIODevice::WriteOnly));
    theirs.write("the other copy's database, being checked");
    theirs.close();
    const QByteArray theirBytes = bytes(unchecked), backupBytes = bytes(backup);
    const store::DatabaseLock theirCheck(shell.folder.path(), store::uncheckedBackupNameFor("Trade-anna.mdb"),
                                         store::DatabaseLock::Kind::Exclusive);
    QVERIFY(theirCheck.held());
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(7, 30)));

    shell.logIn("anna", "secret");

    QVERIFY(shell.workingMenuEnabled());
    QVERIFY(!login::backupCheckRunning());
    QCOMPARE(shell.messages.texts(), QStringList());
    QCOMPARE(bytes(unchecked), theirBytes);
    QCOMPARE(bytes(backup), backupBytes);
    QVERIFY(!QFileInfo::exists(shell.folder.file(backupOf("20100129"))));
  }

  // The program ends while its copy is checked: the check ends without a word, its copy
  // goes, and nothing is dated or pruned.
  void aCheckStoppedByTheProgramsEnd() {
    testing_support::TempAppFolder folder;
    const QString anna = folder.makeUser("anna", "secret", "40500000");
    QCOMPARE(reliability::fillTickets(anna, 2000), 2001);
    const QString unchecked = folder.file(store::uncheckedBackupNameFor("Trade-anna.mdb"));
    QVERIFY(QFile::copy(anna, unchecked));
    QMap<QString, QByteArray> backupBytes;
    for (const char *day : {"20100125", "20100126", "20100127", "20100128"}) {
      QVERIFY(QFile::copy(anna, folder.file(backupOf(day))));
      backupBytes[backupOf(day)] = bytes(folder.file(backupOf(day)));
    }
    const std::atomic<bool> stop{true};
    const store::BackupCheck check =
        store::checkTodaysBackup(folder.path(), "Trade-anna.mdb", QDate(2010, 1, 29), stop);
    QCOMPARE(check.outcome, store::BackupCheck::Outcome::Stopped);
    QVERIFY(!QFileInfo::exists(unchecked));
    QVERIFY(!QFileInfo::exists(folder.file(backupOf("20100129"))));
    for (auto it = backupBytes.cbegin(); it != backupBytes.cend(); ++it)
      QVERIFY2(bytes(folder.file(it.key())) == it.value(), qPrintable(it.key()));
  }

  // Going back with each of its file operations failing in turn (the copy of the
  // backup, the damaged file's journal moved, its second name, the copy's rename):
  // nothing changes. Done, the damaged file and its journal are kept together.
  void goingBackChangesNothingUntilItIsDone_data() {
    QTest::addColumn<int>("failingCall");
    for (int call = 0; call <= 4; ++call)
      QTest::addRow("failing call %d", call) << call;
  }
  void goingBackChangesNothingUntilItIsDone() {
    QFETCH(int, failingCall);
    testing_support::TempAppFolder folder;
    const QString anna = folder.makeUser("anna", "secret", "40500000");
    const QString backup = folder.file(backupOf("20100127"));
    QVERIFY(QFile::copy(anna, backup));
    damagePage(anna, 1);
    const QString journal = store::journalPathOf(anna);
    QFile hot(journal);
    QVERIFY(hot.open(QIODevice::WriteOnly));
    hot.write("the journal of the damaged file");
    hot.close();
    const QByteArray damaged = bytes(anna), backupBytes = bytes(backup), journalBytes = bytes(journal);
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(7, 30)));

    store::fileops::failAtCall(failingCall);
    const store::Restore restore =
        store::restoreBackup(folder.path(), "Trade-anna.mdb", {backupOf("20100127"), QDate(2010, 1, 27)});
    store::fileops::failAtCall(0);

    const QString kept = folder.file("Trade-anna.mdb.damaged-20100129-073000");
    QCOMPARE(bytes(backup), backupBytes);
    QVERIFY(!QFileInfo::exists(folder.file("Trade-anna.mdb.part")));
    if (failingCall == 0) {
      QCOMPARE(restore.outcome, store::Restore::Outcome::Done);
      QCOMPARE(bytes(anna), backupBytes);
      QVERIFY(!QFileInfo::exists(journal));
      QCOMPARE(bytes(kept), damaged);
      QCOMPARE(bytes(store::journalPathOf(kept)), journalBytes);
    } else {
      QCOMPARE(restore.outcome, store::Restore::Outcome::Failed);
      QCOMPARE(bytes(anna), damaged);
      QCOMPARE(bytes(journal), journalBytes);
      QVERIFY(!QFileInfo::exists(kept));
      QVERIFY(!QFileInfo::exists(store::journalPathOf(kept)));
    }
  }
};

QTEST_MAIN(TestDamagedDatabase)
#include "test_damaged_database.moc"
