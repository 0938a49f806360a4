// The user database held by another connection, damaged, keyed otherwise; the template
// gone; the application folder read-only: a clear message each time, the program goes
// on, nothing is deleted and nothing typed is lost.
#include "store/clock.h"
#include "store/database.h"
#include "store/date_text.h"
#include "ticket_store.h"
#include "tickets/ticket_form_state.h"

#include "login/shell_fixture.h"
#include "tickets/form_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace {

// The exact text expected when the login's backup or compaction cannot be done;
// databaseInUseAtLogin and readOnlyFolderAtLogin expect it as the only message, while the login
// still goes through.
const QString kBackupFailed = QStringLiteral("Please close MS Access software!");
// Expected word for word whether the file holds random bytes, nothing, only part of its bytes or
// another key; both the login and the change of ID must show it.
const QString kUnreadable = QStringLiteral("The user database cannot be opened: the file is damaged or was "
                                           "not made by this program.");

void logIn(Shell &shell, const QString &id, const QString &password) {
  shell.control<QLineEdit>("frmPassword", "tbUserID")->setText(id);
  shell.control<QLineEdit>("frmPassword", "tbPassword")->setText(password);
  shell.control<QPushButton>("frmPassword", "btnOK")->click();
}

// Every file of a folder with its bytes, but for the empty lock files through which
// running copies of the program see each other.
QMap<QString, QByteArray> snapshot(const QString &folder) {
  // Keyed by file name, so one QCOMPARE of two snapshots catches a file added, deleted or changed
  // in any byte.
  QMap<QString, QByteArray> files;
  // QDir::Hidden brings in dot-files too; only names that both start with a dot and end in ".lock"
  // are dropped, so ".x.lock" is skipped while ".x" is still compared.
  for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".lock")))
      continue;
    QFile f(QDir(folder).filePath(name));
    f.open(QIODevice::ReadOnly);
    files.insert(name, f.readAll());
  }
  return files;
}

// A database file written with another key: a real encrypted database, not ours.
void writeWithOtherKey(const QString &path) {
  // The file is removed first so sqlite3_open makes a new database rather than adding to the one
  // the fixture made.
  QFile::remove(path);
  sqlite3 *db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  // 11 is the byte length of "not-our-key"; the key is set before any statement, so every page
  // written is encrypted with it.
  sqlite3_key(db, "not-our-key", 11);
  sqlite3_exec(db,
               "CREATE TABLE Setting (UserID TEXT, Password TEXT); INSERT INTO Setting VALUES ('anna', 'x');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Another program's connection in the middle of writing: it has changed a row and
// not committed yet.
struct OtherWriter {
  // BEGIN IMMEDIATE takes the write lock at once and holds it until commit(); the uncommitted
  // insert gives the test a row whose survival it counts afterwards.
  explicit OtherWriter(const QString &path) : db(path) {
    db.exec("BEGIN IMMEDIATE;");
    db.exec("INSERT INTO Trade (Ticket, Notes) VALUES ('other-program', 'typed elsewhere');");
  }
  // Must be called before the object goes, or the 'other-program' row that databaseInUseAtLogin
  // counts is not kept.
  void commit() { db.exec("COMMIT;"); }
  store::Database db;
};

// Another program holding the file exclusively (a commit in progress, or a lock taken
// on purpose).
struct ExclusiveHolder {
  // The no-change UPDATE gives the exclusive transaction a write to hold, so while the holder
  // lives the program under test cannot use the file.
  explicit ExclusiveHolder(const QString &path) : db(path) {
    db.exec("BEGIN EXCLUSIVE;");
    db.exec("UPDATE Setting SET UserID = UserID;");
  }
  store::Database db;
};

// A connection of its own, opened after the others are closed, so the count reads what was
// committed: 1 means the other writer's row survived.
qint64 rowsWithTicket(const QString &path, const QString &ticket) {
  store::Database db(path);
  auto q = db.prepare("SELECT COUNT(*) FROM Trade WHERE Ticket = ?;");
  q.bind(1, ticket);
  q.step();
  return q.integer(0);
}

// Set only in the environment of the child that rerunUnprivileged starts, so that child runs the
// checks itself instead of starting another.
bool unprivilegedChild() { return qEnvironmentVariableIsSet("VARNEL_UNPRIVILEGED_CHILD"); }

} // namespace

class TestHostileEnvironment : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test, so no earlier test's splash time or trade date carries over.
  void init() {
    app::setSplashDurationForTest(0);
    tickets::setCurrentTradeDate(QDate());
  }

  // Another program writing to the database while the user logs in: the compaction
  // is refused, the login goes on, and the other program's work is not lost.
  void databaseInUseAtLogin() {
    Shell shell;
    const QString db = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"),
                                             QStringLiteral("10500000"), QStringLiteral("Tavrel DC"));
    reliability::fillTickets(db, 300);
    // Counted before the other writer inserts, so afterwards exactly one more row is expected.
    const qint64 rowsBefore = reliability::contentsOf(db).rows;
    {
      OtherWriter other(db);
      logIn(shell, QStringLiteral("anna"), QStringLiteral("secret"));
      QVERIFY(shell.workingMenuEnabled());
      // Told once the copy is found whole: the database was not damaged, only held.
      shell.awaitBackupCheck();
      QCOMPARE(shell.messages.texts(), QStringList{kBackupFailed});
      // Committed inside the block so the writer's connection ends with the block, before the
      // checks open theirs.
      other.commit();
    }
    // The program's own connection is closed so the integrity check and the counts see the file
    // with no other connection open.
    store::session().closeConnection();
    QCOMPARE(rowsWithTicket(db, QStringLiteral("other-program")), 1);
    QCOMPARE(reliability::integrityOf(db), QStringLiteral("ok"));
    QCOMPARE(reliability::contentsOf(db).rows, rowsBefore + 1);
  }

  void databaseHeldExclusivelyAtLogin() {
    Shell shell;
    const QString db =
        shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"), QStringLiteral("40500000"));
    // Taken before the holder starts, so the final comparison shows the refused login made no
    // backup, journal or other file.
    const auto before = snapshot(shell.folder.path());
    {
      ExclusiveHolder holder(db);
      logIn(shell, QStringLiteral("anna"), QStringLiteral("secret"));
    }
    QCOMPARE(shell.messages.texts().size(), 1);
    QVERIFY2(shell.messages.last().contains(QStringLiteral("in use")), qPrintable(shell.messages.last()));
    QVERIFY(shell.child("frmPassword"));
    QCOMPARE(snapshot(shell.folder.path()), before);
    // Once the other program lets go, the same login goes through.
    shell.messages.clear();
    // The holder's block has ended and with it the lock, so the same ID and password must now pass
    // with no message.
    logIn(shell, QStringLiteral("anna"), QStringLiteral("secret"));
    QCOMPARE(shell.messages.texts(), QStringList{});
    QVERIFY(shell.workingMenuEnabled());
  }

  void databaseInUseWhileSavingOrClosing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Save of a new ticket") << "btnSave2"
                                          << "Insert error!";
    QTest::newRow("Close of a saved ticket") << "btnClose"
                                             << "Update error!";
  }
  void databaseInUseWhileSavingOrClosing() {
    QFETCH(QString, button);
    QFETCH(QString, message);
    FormFixture f;
    tickets::TicketForm *form = f.openNew();
    choose(form, "optCheck");
    type(form, "tbTruck", QStringLiteral("T-1"));
    child<QPlainTextEdit>(form, "tbNotes")->setPlainText(QStringLiteral("left door\nwet"));
    const QString ticket = text(form, "tbTicket");
    // For the close row the ticket is saved first, so Close works on a row already stored.
    if (button == QLatin1String("btnClose")) {
      press(form, "btnSave2");
      QCOMPARE(f.messages.last(), QStringLiteral("Your job is updated!"));
    }
    // Typed after any save, so the trailer exists only in the form; the last check proves it was
    // kept through the failed press and stored by the retry.
    type(form, "tbTrailer", QStringLiteral("TR-9"));
    QMap<QString, QString> typed;
    // Every box's text is recorded before the failed press, to be compared with what the form
    // shows after it.
    for (const char *name : {"tbTruck", "tbTrailer", "tbNotes", "tbTicket", "tbDoor"})
      typed.insert(QLatin1String(name), text(form, name));
    const QString path = store::session().databasePath();
    // The day's export file; the failed Close must not have made it.
    const QString exportFile =
        f.folder.file(store::folderDateText(store::today()) + QStringLiteral("/u1-myFile.csv"));
    {
      ExclusiveHolder holder(path);
      f.messages.clear();
      press(form, button.toLatin1().constData());
      QCOMPARE(f.messages.texts(), QStringList{message});
    }
    // The failure did not close the form: it is still the open new-door instance.
    QCOMPARE(tickets::TicketForm::instance(tickets::FormMode::NewDoor), form);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
      QCOMPARE(text(form, it.key().toLatin1().constData()), it.value());
    QVERIFY(!QFile::exists(exportFile));
    // Free again: the same button does the work with what was kept.
    f.messages.clear();
    press(form, button.toLatin1().constData());
    // The retry must report what the held database prevented: the update for a new ticket, the
    // close for a saved one.
    QVERIFY(f.messages.texts().contains(message == QLatin1String("Insert error!")
                                            ? QStringLiteral("Your job is updated!")
                                            : QStringLiteral("Your job is closed!")));
    QCOMPARE(stored(ticket, "Trailer").toString(), QStringLiteral("TR-9"));
  }

  void unreadableDatabase_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("another key") << "key";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("cut short") << "truncated";
  }
  void unreadableDatabase() {
    QFETCH(QString, kind);
    Shell shell;
    const QString db = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"));
    QFile f(db);
    // "key" replaces the file with one keyed otherwise, "truncated" keeps its first third,
    // "random" and "empty" overwrite it with 64 KiB of random bytes or with nothing.
    if (kind == QLatin1String("key")) {
      writeWithOtherKey(db);
    } else if (kind == QLatin1String("truncated")) {
      // Works on the closed file by its path; a 30000-byte file, for example, is cut to 10000.
      f.resize(f.size() / 3);
    } else {
      QByteArray noise(kind == QLatin1String("empty") ? 0 : 64 * 1024, '\0');
      // A fixed seed gives the same bytes on each run, so a failure can be repeated.
      QRandomGenerator rng(7);
      for (char &c : noise)
        c = char(rng.bounded(256));
      f.open(QIODevice::WriteOnly | QIODevice::Truncate);
      f.write(noise);
      f.close();
    }
    // Taken after the damage, so the comparison proves the refused login and change of ID deleted
    // and made nothing.
    const auto before = snapshot(shell.folder.path());
    logIn(shell, QStringLiteral("anna"), QStringLiteral("secret"));
    QCOMPARE(shell.messages.texts(), QStringList{kUnreadable});
    QVERIFY(shell.child("frmPassword"));
    QVERIFY(!shell.workingMenuEnabled());
    // A change of ID from the unreadable file: refused, nothing made, nothing deleted.
    shell.control<QRadioButton>("frmPassword", "optPassword")->click();
    shell.control<QLineEdit>("frmChangePSW", "tbCurrentUserID")->setText(QStringLiteral("anna"));
    shell.control<QLineEdit>("frmChangePSW", "tbNewUserID")->setText(QStringLiteral("bob"));
    shell.control<QLineEdit>("frmChangePSW", "tbCurrentPSW")->setText(QStringLiteral("secret"));
    shell.control<QLineEdit>("frmChangePSW", "tbNewPSW")->setText(QStringLiteral("better"));
    shell.control<QLineEdit>("frmChangePSW", "tbConfirmPSW")->setText(QStringLiteral("better"));
    shell.control<QPushButton>("frmChangePSW", "btnOK")->click();
    QCOMPARE(shell.messages.last(), kUnreadable);
    QCOMPARE(snapshot(shell.folder.path()), before);
  }

  void missingTemplate() {
    Shell shell;
    // The registration needs this file; the message must name it and the folder must stay as it
    // was, with no half-made database left.
    QVERIFY(QFile::remove(shell.folder.file(QStringLiteral("VarnelBase"))));
    const auto before = snapshot(shell.folder.path());
    shell.control<QRadioButton>("frmPassword", "optNewReg")->click();
    shell.control<QLineEdit>("frmChangePSW", "tbNewUserID")->setText(QStringLiteral("newbie"));
    shell.control<QLineEdit>("frmChangePSW", "tbNewPSW")->setText(QStringLiteral("pass1"));
    shell.control<QLineEdit>("frmChangePSW", "tbConfirmPSW")->setText(QStringLiteral("pass1"));
    shell.control<QPushButton>("frmChangePSW", "btnOK")->click();
    QVERIFY2(shell.messages.last().contains(QStringLiteral("VarnelBase")), qPrintable(shell.messages.last()));
    QVERIFY(shell.child("frmChangePSW"));
    QCOMPARE(snapshot(shell.folder.path()), before);
  }

  // The folder's permissions do not bind the superuser: as root each check runs again
  // in a child process that has given up its privileges.
  void readOnlyFolderAtLogin() {
    bool skipped = false;
    // True only as root outside the child: the check then ran, or was skipped, in the child, and
    // this call has nothing more to do.
    if (rerunUnprivileged("readOnlyFolderAtLogin", skipped)) {
      if (skipped)
        QSKIP("no unprivileged user to run the check as");
      return;
    }
    Shell shell;
    const QString db = shell.folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"),
                                             QStringLiteral("10500000"), QStringLiteral("Tavrel DC"));
    reliability::fillTickets(db, 200);
    const auto before = snapshot(shell.folder.path());
    // Owner read and execute without write: no name in the folder can be made, renamed or deleted.
    QVERIFY(QFile::setPermissions(shell.folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    logIn(shell, QStringLiteral("anna"), QStringLiteral("secret"));
    // Write is given back before any check, so a failing comparison does not leave the folder
    // unwritable when the temporary folder is removed.
    QFile::setPermissions(shell.folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(shell.messages.texts(), QStringList{kBackupFailed});
    QVERIFY(shell.workingMenuEnabled());
    store::session().closeConnection();
    QCOMPARE(snapshot(shell.folder.path()), before);
  }

  void readOnlyFolderAtRegistration() {
    bool skipped = false;
    if (rerunUnprivileged("readOnlyFolderAtRegistration", skipped)) {
      if (skipped)
        QSKIP("no unprivileged user to run the check as");
      return;
    }
    Shell shell;
    const auto before = snapshot(shell.folder.path());
    QVERIFY(QFile::setPermissions(shell.folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    shell.control<QRadioButton>("frmPassword", "optNewReg")->click();
    shell.control<QLineEdit>("frmChangePSW", "tbNewUserID")->setText(QStringLiteral("newbie"));
    shell.control<QLineEdit>("frmChangePSW", "tbNewPSW")->setText(QStringLiteral("pass1"));
    shell.control<QLineEdit>("frmChangePSW", "tbConfirmPSW")->setText(QStringLiteral("pass1"));
    shell.control<QPushButton>("frmChangePSW", "btnOK")->click();
    // Restored before the checks, for the same reason as in readOnlyFolderAtLogin.
    QFile::setPermissions(shell.folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(shell.messages.last(),
             QStringLiteral("The database for the new ID could not be made; nothing was changed."));
    QVERIFY(shell.child("frmChangePSW"));
    QCOMPARE(snapshot(shell.folder.path()), before);
  }

private:
  // As root: runs the named test in a child process as the unprivileged user and
  // reports its result; true when the caller has nothing more to do.
  bool rerunUnprivileged(const char *testName, bool &skipped) {
    // Not root, or already the child: the caller runs the checks itself.
    if (geteuid() != 0 || unprivilegedChild())
      return false;
    QProcess child;
    // The same test program with one test function named as its argument runs only that function.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QLatin1String(testName)});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNEL_UNPRIVILEGED_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    // Removed so the child does not try to use the runtime folder of the user it started as.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    // Runs in the child before the program starts; the group is changed first because after setuid
    // the process could no longer change it, and a failure exits with 77, which the parent reads
    // as a skip.
    child.setChildProcessModifier([] {
      if (setgid(65534) != 0 || setuid(65534) != 0)
        _exit(77);
    });
    child.start();
    // QVERIFY fails with a plain return, which a function returning bool cannot use, so it runs
    // inside a void lambda; the failure is still recorded.
    [&] { QVERIFY(child.waitForFinished(120000)); }();
    // Both streams are joined so a failure shows the child's whole output.
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    skipped = child.exitCode() == 77;
    if (skipped)
      return true;
    [&] {
      QVERIFY2(child.exitCode() == 0, output.constData());
      // A zero exit code alone could come from a run that never reached the check; the PASS line
      // proves the named function ran and passed.
      QVERIFY2(output.contains(QByteArray("PASS   : TestHostileEnvironment::") + testName),
               output.constData());
    }();
    return true;
  }
};

QTEST_MAIN(TestHostileEnvironment)
#include "test_hostile_environment.moc"
