/*
 * Drives the login window through the Shell fixture and checks what pressing O.K. leads to:
 * refusals with their messages, the move into the working state, the profile window for a user
 * without a profile, removal of leftover files, file permissions, compaction, and the lock shared
 * with another running copy. Each test builds a fresh Shell whose folder holds user databases made
 * by makeUser, and the helpers here alter or measure those files directly through store::Database
 * and stat. Table-driven tests pair a _data slot that declares columns with a test slot that
 * fetches them in the same order. Tests that fix the date call setClockForTest before logging in,
 * and call awaitBackupCheck before looking for the dated backup.
 */
#include "shell_fixture.h"
#include "store/clock.h"
#include "store/credentials.h"
#include "store/database.h"
#include "store/file_ops.h"
#include "store/user_database.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

// Ways prepare can alter anna's database before the login; refusals stores the value as an int
// column and casts it back.
enum class Fixture { Normal, EmptyStoredPassword, TwoSettingRows, Damaged };

// Always makes user anna with password secret and the facility code of the first Ostrine row, then
// alters the file according to the fixture; Normal leaves it untouched.
void prepare(Shell &shell, Fixture fixture) {
  const QString path =
      shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"), QStringLiteral("40500000"));
  if (fixture == Fixture::EmptyStoredPassword) {
    store::Database db(path);
    // The UPDATE has no WHERE, so every Setting row gets an empty password, and the row that uses
    // it checks that an empty typed password still does not match.
    db.exec("UPDATE Setting SET Password = '';");
  } else if (fixture == Fixture::TwoSettingRows) {
    store::Database db(path);
    // Adds a second Setting row for anna whose hash matches other; the table expects other to be
    // refused, so a password from this extra row must not let anna in.
    db.prepare("INSERT INTO Setting (UserID, Password) VALUES ('anna', ?);")
        .bind(1, store::hashPassword(QStringLiteral("other")))
        .run();
  } else if (fixture == Fixture::Damaged) {
    QFile f(path);
    // Truncate first, so the 8192 bytes written next are the whole file and it no longer opens as
    // a database; the row then expects kUnreadable.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray(8192, '\x5a'));
  }
}

// Permission bits of a file, -1 when it is missing.
int modeOf(const QString &path) {
  struct stat info {};
  // Masking with 07777 keeps only the permission, setuid, setgid and sticky bits: a regular file
  // after chmod 0644 reads back as 0644, not 0100644.
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Inode number of a file, 0 when stat fails; anotherRunningCopy compares it before and after the
// login to tell whether the file was replaced or left in place.
ino_t inodeOf(const QString &path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Number of unused pages in the SQLite freelist; makeUser's fresh database has none, and
// leaveFreePages leaves some.
qint64 freePages(const QString &path) {
  store::Database db(path);
  auto q = db.prepare("PRAGMA freelist_count;");
  q.step();
  return q.integer(0);
}

// Tickets written and most of them deleted again: the file has pages to give back.
void leaveFreePages(const QString &path) {
  store::Database db(path);
  // The 300 inserts and the delete commit together, so the deleted notes, about 300 × 400
  // characters, end up on freed pages.
  store::Transaction tx(db);
  auto insert = db.prepare("INSERT INTO Trade (Ticket, Notes) VALUES (?, ?);");
  for (int i = 0; i < 300; ++i) {
    // reset before each rebinding lets the one prepared statement run again.
    insert.reset();
    insert.bind(1, QStringLiteral("T%1").arg(i)).bind(2, QString(400, QLatin1Char('n'))).run();
  }
  // Deletes only the T-prefixed rows just added; this is what puts their pages on the freelist.
  db.exec("DELETE FROM Trade WHERE Ticket LIKE 'T%';");
  tx.commit();
}

// Creates or overwrites a small file that is not a database; used both for leftovers that must go
// and for files that must survive a login.
void touch(const QString &path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("left over");
}

// Expected when another copy holds an exclusive lock on the database.
const QString kInUse =
    QStringLiteral("The user database is in use by another program. Please close it and log in again.");

// Expected for the Damaged fixture.
const QString kUnreadable =
    QStringLiteral("The user database cannot be opened: the file is damaged or was not made "
                   "by this program.");

} // namespace

class TestLogin : public QObject {
  Q_OBJECT
private slots:
  // Every row leaves the login window open; boxesEmptied says whether both boxes are cleared after
  // the message, which the table expects only when a database opened but the password was
  // rejected.
  void refusals_data() {
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("boxesEmptied");
    const int normal = int(Fixture::Normal);
    QTest::newRow("empty user ID") << normal << ""
                                   << "secret"
                                   << "Please input the User ID !" << false;
    // zed has no database in the folder, yet the expected message is a password message.
    QTest::newRow("no database") << normal << "zed"
                                 << "secret"
                                 << "Your password is wrong !" << false;
    QTest::newRow("wrong password") << normal << "anna"
                                    << "Secret"
                                    << "Current Password is wrong !" << true;
    // ANNA differs from the stored anna only in letter case and must be refused like a wrong
    // password.
    QTest::newRow("ID in other letter case") << normal << "ANNA"
                                             << "secret"
                                             << "Current Password is wrong !" << true;
    QTest::newRow("empty stored password") << int(Fixture::EmptyStoredPassword) << "anna"
                                           << ""
                                           << "Current Password is wrong !" << true;
    QTest::newRow("second Setting row") << int(Fixture::TwoSettingRows) << "anna"
                                        << "other"
                                        << "Current Password is wrong !" << true;
    QTest::newRow("damaged database") << int(Fixture::Damaged) << "anna"
                                      << "secret" << kUnreadable << false;
  }
  // After each refusal nothing of the working state may exist: no user in the session, the working
  // menu off, and no dated backup for today.
  void refusals() {
    QFETCH(int, fixture);
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(bool, boxesEmptied);
    Shell shell;
    prepare(shell, Fixture(fixture));
    auto *user = shell.control<QLineEdit>("frmPassword", "tbUserID");
    auto *pass = shell.control<QLineEdit>("frmPassword", "tbPassword");
    user->setText(userId);
    pass->setText(password);
    shell.control<QPushButton>("frmPassword", "btnOK")->click();

    QCOMPARE(shell.messages.texts(), QStringList{message});
    QCOMPARE(user->text(), boxesEmptied ? QString() : userId);
    QCOMPARE(pass->text(), boxesEmptied ? QString() : password);
    QVERIFY(shell.child("frmPassword"));
    QVERIFY(!shell.workingMenuEnabled());
    QVERIFY(store::session().userId().isEmpty());
    // The dated backup is the database file name followed by today's date as yyyyMMdd in
    // parentheses, for example Trade-anna.mdb(20100129) on 29 January 2010.
    QVERIFY(!QFileInfo::exists(shell.folder.file(
        QStringLiteral("Trade-anna.mdb(%1)").arg(store::today().toString(QStringLiteral("yyyyMMdd"))))));
  }

  // Return in the user box only moves the focus on; it must not attempt a login or show a message.
  void enterInTheUserBoxMovesOn() {
    Shell shell;
    prepare(shell, Fixture::Normal);
    // Key clicks reach the focused box only once the main window is active, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowActive(&shell.main));
    auto *user = shell.control<QLineEdit>("frmPassword", "tbUserID");
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("anna"));
    QTest::keyClick(user, Qt::Key_Return);
    QVERIFY(shell.control<QLineEdit>("frmPassword", "tbPassword")->hasFocus());
    QVERIFY(shell.messages.texts().isEmpty());
    QVERIFY(shell.child("frmPassword"));
  }

  // Each row gives anna a different facility code and confirms with a different key; only the rows
  // named Ostrine expect the door list window.
  void successStartsTheWorkingState_data() {
    QTest::addColumn<QString>("facilityCode");
    QTest::addColumn<int>("key"); // 0: the O.K. button
    QTest::addColumn<bool>("doorListOpens");
    QTest::newRow("Ostrine, Enter") << "40500000" << int(Qt::Key_Return) << true;
    QTest::newRow("Ostrine, keypad Enter") << "40510000" << int(Qt::Key_Enter) << true;
    QTest::newRow("Tavrel DC, Tab") << "10500000" << int(Qt::Key_Tab) << false;
    QTest::newRow("Lirrow, O.K.") << "B0500000" << 0 << false;
  }
  void successStartsTheWorkingState() {
    QFETCH(QString, facilityCode);
    QFETCH(int, key);
    QFETCH(bool, doorListOpens);
    Shell shell;
    shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"), facilityCode);
    // A fixed clock makes the dated backup name predictable: Trade-anna.mdb(20100129).
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(7, 30)));
    shell.control<QLineEdit>("frmPassword", "tbUserID")->setText(QStringLiteral("anna"));
    auto *pass = shell.control<QLineEdit>("frmPassword", "tbPassword");
    QTest::keyClicks(pass, QStringLiteral("secret"));
    // key 0 means clicking O.K., so Return, keypad Enter, Tab and the button are all covered.
    if (key)
      QTest::keyClick(pass, Qt::Key(key));
    else
      shell.control<QPushButton>("frmPassword", "btnOK")->click();

    QCOMPARE(shell.messages.texts(), QStringList{});
    QVERIFY(!shell.child("frmPassword"));
    QVERIFY(shell.workingMenuEnabled());
    QCOMPARE(store::session().userId(), QStringLiteral("anna"));
    QCOMPARE(store::session().databaseFileName(), QStringLiteral("Trade-anna.mdb"));
    // Waits for the backup check before looking for the dated copy, which may not yet exist when
    // the key press returns.
    shell.awaitBackupCheck();
    QVERIFY(QFileInfo::exists(shell.folder.file(QStringLiteral("Trade-anna.mdb(20100129)"))));
    QCOMPARE(shell.child("frmNewDL") != nullptr, doorListOpens);
  }

  // A registration closed before its profile was saved: the next login brings the
  // profile back, and saving it opens the program as after a registration.
  void loginWithoutProfileOpensTheProfile() {
    Shell shell;
    // makeUser without a facility code leaves the profile unwritten, which is the state this test
    // needs.
    const QString path = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"));
    QVERIFY(QTest::qWaitForWindowActive(&shell.main));
    auto *user = shell.control<QLineEdit>("frmPassword", "tbUserID");
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("anna"));
    QTest::keyClick(user, Qt::Key_Return);
    auto *pass = shell.control<QLineEdit>("frmPassword", "tbPassword");
    QTest::keyClicks(pass, QStringLiteral("secret"));
    QTest::keyClick(pass, Qt::Key_Return);

    QCOMPARE(shell.messages.texts(), QStringList{});
    QVERIFY(!shell.child("frmPassword"));
    QVERIFY(shell.child("frmEmployeeInfo"));
    QCOMPARE(shell.control<QLineEdit>("frmEmployeeInfo", "tbUserID")->text(), QStringLiteral("anna"));
    QVERIFY(!shell.workingMenuEnabled());

    // The employee code box is an editable combo; Ctrl+A selects its current text so the typed 2
    // replaces it.
    QLineEdit *employeeCode = shell.control<QComboBox>("frmEmployeeInfo", "cbEmployeeC")->lineEdit();
    employeeCode->setFocus();
    QTest::keyClick(employeeCode, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(employeeCode, QStringLiteral("2"));
    QTest::keyClicks(shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpFirstN"), QStringLiteral("Anna"));
    QTest::mouseClick(shell.control<QPushButton>("frmEmployeeInfo", "btnSave"), Qt::LeftButton);

    QCOMPARE(shell.messages.texts(), QStringList{QStringLiteral("Employee Infomation is saved !")});
    QVERIFY(shell.workingMenuEnabled());
    QVERIFY(shell.child("frmDBUpdate201"));
    QVERIFY(!shell.child("frmEmployeeInfo"));
    QCOMPARE(store::session().userId(), QStringLiteral("anna"));
    store::Database db(path);
    auto profile = db.prepare("SELECT FCode, EmpFirstN FROM Employee_Info;");
    QVERIFY(profile.step());
    // Employee code 2 gives facility code 40510000, which is also the Ticket of the single seed
    // row in Trade, with facility name Ostrine.
    QCOMPARE(profile.text(0) + '|' + profile.text(1), QStringLiteral("40510000|Anna"));
    auto seed = db.prepare("SELECT Ticket, Facility FROM Trade ORDER BY No;");
    QVERIFY(seed.step());
    QCOMPARE(seed.text(0) + '|' + seed.text(1), QStringLiteral("40510000|Ostrine"));
    QVERIFY(!seed.step());
  }

  // What an interrupted compaction, registration or change of ID left goes at the next
  // login, also when there is nothing to compact; nothing that is a database does.
  void loginRemovesLeftovers() {
    Shell shell;
    const QString anna = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"), "40500000");
    // The database starts with no free pages, so this checks that leftovers go even when nothing
    // is compacted.
    QCOMPARE(freePages(anna), 0);
    // Leftovers: temp.mdb and Trade-<user>.mdb.part files, for any user.
    const QStringList leftovers{"temp.mdb", "Trade-anna.mdb.part", "Trade-bob.mdb.part"};
    // Kept: dated backups, .bak files, other users' databases, and a .part name whose letter case
    // differs from the leftover pattern.
    const QStringList kept{"Trade-anna.mdb(20100101)", "Trade-anna.mdb.bak", "Trade-bob.mdb",
                           "trade-x.MDB.part"};
    // Only missing names are created, so a file already in the folder keeps its content.
    for (const QString &name : leftovers + kept)
      if (!QFileInfo::exists(shell.folder.file(name)))
        touch(shell.folder.file(name));
    shell.logIn(QStringLiteral("anna"), QStringLiteral("secret"));

    QCOMPARE(shell.messages.texts(), QStringList{});
    QVERIFY(shell.workingMenuEnabled());
    for (const QString &name : leftovers)
      QVERIFY2(!QFileInfo::exists(shell.folder.file(name)), qPrintable(name));
    for (const QString &name : kept)
      QVERIFY2(QFileInfo::exists(shell.folder.file(name)), qPrintable(name));
  }

  // The database and its dated backup are the owner's alone after a login, compacted or
  // not, also when the database was readable by all before.
  void loginLeavesTheFilesTheOwnersOnly_data() {
    QTest::addColumn<bool>("compacted");
    QTest::newRow("nothing to compact") << false;
    QTest::newRow("compacted") << true;
  }
  void loginLeavesTheFilesTheOwnersOnly() {
    QFETCH(bool, compacted);
    Shell shell;
    const QString anna = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"), "40500000");
    if (compacted)
      leaveFreePages(anna);
    // 0644 makes the database readable by group and others before the login.
    QVERIFY(::chmod(QFile::encodeName(anna).constData(), 0644) == 0);
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(7, 30)));
    shell.logIn(QStringLiteral("anna"), QStringLiteral("secret"));

    QVERIFY(shell.workingMenuEnabled());
    QCOMPARE(freePages(anna), 0);
    // 0600 is read and write for the owner only.
    QCOMPARE(modeOf(anna), 0600);
    shell.awaitBackupCheck();
    QCOMPARE(modeOf(anna + QStringLiteral("(20100129)")), 0600);
    // The lock file beside the database must also end up owner-only.
    QCOMPARE(modeOf(shell.folder.file(store::lockFileNameFor(QStringLiteral("Trade-anna.mdb")))), 0600);
  }

  // Another running copy of the program, seen through the lock on anna's database.
  void anotherRunningCopy_data() {
    QTest::addColumn<int>("otherCopy"); // -1 none, else the kind of lock it holds
    QTest::addColumn<bool>("staleLockFile");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("compacted");
    const int none = -1, shared = int(store::DatabaseLock::Kind::Shared),
              exclusive = int(store::DatabaseLock::Kind::Exclusive);
    QTest::newRow("none") << none << false << QStringList{} << true << true;
    // A lock file left behind, with no copy holding the lock, must stop neither the login nor the
    // compaction.
    QTest::newRow("lock file of a copy that ended") << none << true << QStringList{} << true << true;
    // A shared lock lets the login go on with a warning but prevents the compaction.
    QTest::newRow("signed in as the same user")
        << shared << true << QStringList{"Please close MS Access software!"} << true << false;
    // An exclusive lock refuses the login with kInUse and no compaction.
    QTest::newRow("compacting or moving the database")
        << exclusive << true << QStringList{kInUse} << false << false;
  }
  void anotherRunningCopy() {
    QFETCH(int, otherCopy);
    QFETCH(bool, staleLockFile);
    QFETCH(QStringList, messages);
    QFETCH(bool, signedIn);
    QFETCH(bool, compacted);
    Shell shell;
    const QString anna = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"), "40500000");
    leaveFreePages(anna);
    // Recorded so a skipped compaction can be shown to leave the very same file in place.
    const ino_t inodeBefore = inodeOf(anna);
    const QString db = QStringLiteral("Trade-anna.mdb");
    if (staleLockFile)
      touch(shell.folder.file(store::lockFileNameFor(db)));
    // Declared outside the if so a lock taken for the row stays held through the login.
    store::DatabaseLock other;
    if (otherCopy >= 0) {
      other = store::DatabaseLock(shell.folder.path(), db, store::DatabaseLock::Kind(otherCopy));
      QVERIFY(other.held());
    }
    shell.logIn(QStringLiteral("anna"), QStringLiteral("secret"));

    QCOMPARE(shell.messages.texts(), messages);
    QCOMPARE(shell.workingMenuEnabled(), signedIn);
    QCOMPARE(!shell.child("frmPassword"), signedIn);
    // leaveFreePages guaranteed free pages, so a count of 0 means a compaction ran.
    QCOMPARE(freePages(anna) == 0, compacted);
    if (!compacted)
      QCOMPARE(inodeOf(anna), inodeBefore); // the very file the other copy has open
    // Drops the other copy's lock first, so the checks below see only the lock the session holds.
    other.release();

    // While signed in, no other copy may compact or move the database, but it may sign
    // in too; once the session ends, the lock is gone.
    const auto canLock = [&](store::DatabaseLock::Kind kind) {
      return store::DatabaseLock(shell.folder.path(), db, kind).held();
    };
    QCOMPARE(canLock(store::DatabaseLock::Kind::Exclusive), !signedIn);
    QVERIFY(canLock(store::DatabaseLock::Kind::Shared));
    store::session().reset();
    QVERIFY(canLock(store::DatabaseLock::Kind::Exclusive));
  }

  // A failed dated copy brings the same warning as a shared lock, and the login still completes.
  void failedBackupLetsTheLoginGoOn() {
    Shell shell;
    prepare(shell, Fixture::Normal);
    shell.control<QLineEdit>("frmPassword", "tbUserID")->setText(QStringLiteral("anna"));
    shell.control<QLineEdit>("frmPassword", "tbPassword")->setText(QStringLiteral("secret"));
    store::fileops::failAtCall(1); // the dated copy
    shell.control<QPushButton>("frmPassword", "btnOK")->click();
    // Set back to 0 right after the click, so the injected failure covers only this login.
    store::fileops::failAtCall(0);
    QCOMPARE(shell.messages.texts(), QStringList{QStringLiteral("Please close MS Access software!")});
    QVERIFY(shell.workingMenuEnabled());
    QVERIFY(!shell.child("frmPassword"));
  }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
