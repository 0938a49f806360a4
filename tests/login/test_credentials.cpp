/*
 * UI tests of the credentials window, opened from the login window's two options: one registers a
 * new user, the other changes a password or ID. Each test builds a Shell and makes users'
 * databases in its temporary folder. It then clicks an option, types into the enabled boxes and
 * presses O.K. Checks then cover the recorded messages, the set of database files, their bytes,
 * permissions and settings row, and which windows are left. A refusal must leave every existing
 * file as it was with the window still open. Failures after validation are forced through the file
 * operation seam, and another signed-in copy is imitated by holding a shared lock on a database.
 */
#include "shell_fixture.h"
#include "store/credentials.h"
#include "store/database.h"
#include "store/file_ops.h"
#include "store/setting_table.h"
#include "store/user_database.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

namespace {

// The five boxes in the window's order; a member left empty types nothing.
struct Typed {
  QString currentId, newId, currentPassword, newPassword, confirm;
};

// Clicking either option on the login window opens the credentials window.
void openCredentials(Shell &shell, const char *option) {
  shell.control<QRadioButton>("frmPassword", option)->click();
}

// Types into the enabled boxes and clicks O.K.
void pressOk(Shell &shell, const Typed &t) {
  // Disabled boxes are skipped, so the current ID and password given for a registration are never
  // typed. Each enabled box is cleared first, so it holds only the given text.
  const auto type = [&](const char *name, const QString &text) {
    auto *box = shell.control<QLineEdit>("frmChangePSW", name);
    if (!box->isEnabled())
      return;
    box->clear();
    QTest::keyClicks(box, text);
  };
  type("tbCurrentUserID", t.currentId);
  type("tbNewUserID", t.newId);
  type("tbCurrentPSW", t.currentPassword);
  type("tbNewPSW", t.newPassword);
  type("tbConfirmPSW", t.confirm);
  QTest::mouseClick(shell.control<QPushButton>("frmChangePSW", "btnOK"), Qt::LeftButton);
}

// Permission bits of a file.
int modeOf(const QString &path) {
  struct stat info {};
  // Masks the mode to the permission, setuid, setgid and sticky bits; the result is -1 when stat
  // fails, which no expected mode equals.
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QStringList databases(const Shell &shell) {
  return QDir(shell.folder.path()).entryList({QStringLiteral("Trade-*")}, QDir::Files, QDir::Name);
}

QByteArray bytes(const QString &path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Opens the database file directly and returns its first settings row, or an empty row when there
// is none.
store::SettingRow setting(const QString &path) {
  store::Database db(path);
  return store::readFirstSetting(db).value_or(store::SettingRow{});
}

// COUNT(*) returns one row, so a single step reads the total.
qint64 tradeRows(const QString &path) {
  store::Database db(path);
  auto q = db.prepare("SELECT COUNT(*) FROM Trade;");
  q.step();
  return q.integer(0);
}

// A 3-character password draws this message, while "abcd" with 4 characters is accepted elsewhere
// in these tests.
const QString kShort = QStringLiteral("Please enter more than 4 characters !");

} // namespace

class TestCredentials : public QObject {
  Q_OBJECT
private slots:
  void registrationOpensTheProfile() {
    Shell shell;
    // Installed with the program, readable by all; the copy is the new user's alone.
    QFile(shell.folder.file("VarnelBase"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The registration option disables the current ID and current password boxes.
    openCredentials(shell, "optNewReg");
    QVERIFY(!shell.control<QLineEdit>("frmChangePSW", "tbCurrentUserID")->isEnabled());
    QVERIFY(!shell.control<QLineEdit>("frmChangePSW", "tbCurrentPSW")->isEnabled());
    pressOk(shell, {{}, "bob", {}, "abcd", "abcd"});

    QCOMPARE(shell.messages.texts(), QStringList{});
    // The template file does not match "Trade-*", so the new user's database is the only one
    // listed.
    QCOMPARE(databases(shell), QStringList{"Trade-bob.mdb"});
    // The copy gets owner read and write only, although the template was made readable by group
    // and others.
    QCOMPARE(modeOf(shell.folder.file("Trade-bob.mdb")), 0600);
    const store::SettingRow row = setting(shell.folder.file("Trade-bob.mdb"));
    QCOMPARE(row.userId, QStringLiteral("bob"));
    QVERIFY(store::verifyPassword(row.password, QStringLiteral("abcd")));
    // On success the credentials window is gone and the login window is hidden. The employee
    // information window shows the new ID, and the working menus stay disabled.
    QVERIFY(!shell.child("frmChangePSW"));
    QVERIFY(!shell.child("frmPassword")->isVisibleTo(&shell.main));
    QCOMPARE(shell.control<QLineEdit>("frmEmployeeInfo", "tbUserID")->text(), QStringLiteral("bob"));
    QVERIFY(!shell.workingMenuEnabled());
  }

  void registrationRefusals_data() {
    QTest::addColumn<QString>("newId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::newRow("no ID") << ""
                           << "abcd"
                           << "abcd"
                           << "Pleae input your ID !";
    QTest::newRow("3 characters") << "bob"
                                  << "abc"
                                  << "abc" << kShort;
    QTest::newRow("confirmation differs") << "bob"
                                          << "abcd"
                                          << "abce"
                                          << "New Password and Confirm Password is wrong !";
    QTest::newRow("ID taken") << "anna"
                              << "abcd"
                              << "abcd"
                              << "Your ID already is in being!";
    // A taken ID is refused whatever its letter case.
    QTest::newRow("ID taken in other case") << "ANNA"
                                            << "abcd"
                                            << "abcd"
                                            << "Your ID already is in being!";
    // A slash is one of the characters that no file name can carry.
    QTest::newRow("ID no file can carry")
        << "a/b"
        << "abcd"
        << "abcd"
        << "Your ID may not contain any of these characters:  \\ / : * ? \" < > |";
    // The longest name made from it would be one byte more than the file system takes.
    const long limit = store::fileNameLimit(QDir::tempPath());
    QTest::newRow("ID too long for its file names")
        << QString(store::longestPlainId(limit) + 1, QLatin1Char('k')) << "abcd"
        << "abcd"
        << QStringLiteral("Your ID is too long: the names of its database, backups and lock file would not "
                          "fit this computer's file system. Please choose an ID of at most %1 letters "
                          "(fewer in scripts other than Latin); nothing was changed.")
               .arg(store::longestPlainId(limit));
  }
  void registrationRefusals() {
    QFETCH(QString, newId);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    const QByteArray before = bytes(anna);
    openCredentials(shell, "optNewReg");
    pressOk(shell, {{}, newId, {}, password, confirm});

    // Each refusal raises exactly one message; the short-password one also uses the "Notice" title
    // and the information icon.
    QCOMPARE(shell.messages.texts(), QStringList{message});
    if (message == kShort) {
      QCOMPARE(shell.messages.messages().first().title, QStringLiteral("Notice"));
      QCOMPARE(shell.messages.messages().first().icon, app::Icon::Information);
    }
    QCOMPARE(databases(shell), QStringList{"Trade-anna.mdb"});
    QCOMPARE(bytes(anna), before);
    // No database is selected and the credentials window stays open for another try.
    QVERIFY(store::session().databaseFileName().isEmpty());
    QVERIFY(shell.child("frmChangePSW"));
  }

  void registrationWithoutTemplateChangesNothing() {
    Shell shell;
    // Without the template the copy cannot be made: one message names the file, no database
    // appears and the login window stays visible.
    QFile::remove(shell.folder.file("VarnelBase"));
    openCredentials(shell, "optNewReg");
    pressOk(shell, {{}, "bob", {}, "abcd", "abcd"});
    QCOMPARE(shell.messages.texts().size(), 1);
    QVERIFY(shell.messages.last().contains("VarnelBase"));
    QCOMPARE(databases(shell), QStringList{});
    QVERIFY(shell.child("frmPassword")->isVisibleTo(&shell.main));
  }

  void passwordChangeKeepsTheFile() {
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    openCredentials(shell, "optPassword");
    // Keeping the same ID changes only the password, inside the existing file.
    pressOk(shell, {"anna", "anna", "secret", "fresh", "fresh"});

    QCOMPARE(shell.messages.texts(),
             QStringList{"Your registraion is complete successfully!   Please log in again!"});
    QCOMPARE(databases(shell), QStringList{"Trade-anna.mdb"});
    QVERIFY(store::verifyPassword(setting(anna).password, "fresh"));
    // After success both options are cleared and the credentials window is closed.
    QVERIFY(!shell.control<QRadioButton>("frmPassword", "optPassword")->isChecked());
    QVERIFY(!shell.control<QRadioButton>("frmPassword", "optNewReg")->isChecked());
    QVERIFY(!shell.child("frmChangePSW"));
  }

  void newIdMovesEveryTicket() {
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    {
      store::Database db(anna);
      // Three tickets are added, and the moved database must count 4 rows, so the one row already
      // in the made database moves too.
      for (const char *ticket : {"40500001", "40500002", "40500003"})
        db.prepare("INSERT INTO Trade (Ticket, Door) VALUES (?, 'Door201');").bind(1, ticket).run();
    }
    // A suffixed copy that also matches "Trade-*"; it is still there after the ID change.
    QFile::copy(anna, anna + "(20100101)");
    openCredentials(shell, "optPassword");
    pressOk(shell, {"anna", "carol", "secret", "fresh", "fresh"});

    QCOMPARE(shell.messages.texts(),
             QStringList{"Your registraion is complete successfully!   Please log in again!"});
    // The old database is gone, while its suffixed copy stays under the old name.
    QCOMPARE(databases(shell), (QStringList{"Trade-anna.mdb(20100101)", "Trade-carol.mdb"}));
    const QString carol = shell.folder.file("Trade-carol.mdb");
    QCOMPARE(tradeRows(carol), 4);
    QCOMPARE(setting(carol).userId, QStringLiteral("carol"));
    // The moved database is readable and writable by its owner only.
    QCOMPARE(modeOf(carol), 0600);

    // The new credentials open the moved database.
    shell.logIn("carol", "fresh");
    // Logging in with the new ID and password enables the working menus.
    QVERIFY(shell.workingMenuEnabled());
  }

  void letterCaseOnlyChangeKeepsOneDatabase() {
    Shell shell;
    shell.folder.makeUser("anna", "secret", "40500000");
    openCredentials(shell, "optPassword");
    pressOk(shell, {"anna", "Anna", "secret", "fresh", "fresh"});
    // A letter-case-only change leaves one database under the new spelling, with the settings row
    // updated to match.
    QCOMPARE(databases(shell), QStringList{"Trade-Anna.mdb"});
    QCOMPARE(setting(shell.folder.file("Trade-Anna.mdb")).userId, QStringLiteral("Anna"));
  }

  // The old database cannot be removed: the change is taken back and said so, and the
  // old ID and password still open the one database there is.
  void idChangeWhoseOldDatabaseStaysIsTakenBack() {
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    openCredentials(shell, "optPassword");
    store::fileops::failAtCall(3); // the copy, its rename to the new ID, the old file's removal
    pressOk(shell, {"anna", "carol", "secret", "fresh", "fresh"});
    store::fileops::failAtCall(0);

    QCOMPARE(
        shell.messages.texts(),
        QStringList{"Your ID could not be changed: the database of your current ID could not be removed. "
                    "Nothing was changed; log in with your current ID and password."});
    // Only the old database is left, still holding the old ID.
    QCOMPARE(databases(shell), QStringList{"Trade-anna.mdb"});
    QCOMPARE(setting(anna).userId, QStringLiteral("anna"));
    // The credentials window stays open after the change is taken back.
    QVERIFY(shell.child("frmChangePSW"));

    shell.messages.clear();
    // The old ID and password still log in with no message and enable the working menus.
    shell.logIn("anna", "secret");
    QCOMPARE(shell.messages.texts(), QStringList{});
    QVERIFY(shell.workingMenuEnabled());
  }

  // A failed change leaves both users' databases as they were and no other file.
  void changeRefusals_data() {
    QTest::addColumn<QString>("currentId");
    QTest::addColumn<QString>("newId");
    QTest::addColumn<QString>("currentPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("anotherCopySignedIn"); // as anna
    QTest::newRow("wrong password, new ID") << "anna"
                                            << "carol"
                                            << "wrong"
                                            << "fresh"
                                            << "fresh"
                                            << "Current Password is wrong !" << false;
    QTest::newRow("wrong password, same ID") << "anna"
                                             << "anna"
                                             << "wrong"
                                             << "fresh"
                                             << "fresh"
                                             << "Current Password is wrong !" << false;
    QTest::newRow("current ID unknown") << "zed"
                                        << "carol"
                                        << "secret"
                                        << "fresh"
                                        << "fresh"
                                        << "Your ID was not registered!" << false;
    QTest::newRow("no new ID") << "anna"
                               << ""
                               << "secret"
                               << "fresh"
                               << "fresh"
                               << "Pleae input your ID !" << false;
    QTest::newRow("new ID is another user's") << "anna"
                                              << "bob"
                                              << "secret"
                                              << "fresh"
                                              << "fresh"
                                              << "Your ID already is in being!" << false;
    // The current ID must match its letter case, unlike the check for a taken ID.
    QTest::newRow("current ID in other case") << "ANNA"
                                              << "carol"
                                              << "secret"
                                              << "fresh"
                                              << "fresh"
                                              << "Current UserID is wrong !" << false;
    QTest::newRow("short password, new ID") << "anna"
                                            << "carol"
                                            << "secret"
                                            << "abc"
                                            << "abc" << kShort << false;
    QTest::newRow("short password, same ID") << "anna"
                                             << "anna"
                                             << "secret"
                                             << "abc"
                                             << "abc" << kShort << false;
    QTest::newRow("confirmation differs") << "anna"
                                          << "carol"
                                          << "secret"
                                          << "fresh"
                                          << "Fresh"
                                          << "New Password and Confirm Password is wrong !" << false;
    const QString inUse =
        QStringLiteral("Your ID cannot be changed now: another copy of the program is signed "
                       "in with it. Please close that copy and try again; nothing was changed.");
    QTest::newRow("another copy signed in") << "anna"
                                            << "carol"
                                            << "secret"
                                            << "fresh"
                                            << "fresh" << inUse << true;
    QTest::newRow("another copy signed in, letter case only") << "anna"
                                                              << "Anna"
                                                              << "secret"
                                                              << "fresh"
                                                              << "fresh" << inUse << true;
  }

  void changeRefusals() {
    QFETCH(QString, currentId);
    QFETCH(QString, newId);
    QFETCH(QString, currentPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(bool, anotherCopySignedIn);
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    const QString bob = shell.folder.makeUser("bob", "bobpass", "10500000");
    const QByteArray annaBefore = bytes(anna), bobBefore = bytes(bob);
    // A default lock holds nothing; rows that imitate another signed-in copy give it a shared lock
    // on the first user's database, so the change is refused.
    store::DatabaseLock otherCopy;
    if (anotherCopySignedIn)
      otherCopy =
          store::DatabaseLock(shell.folder.path(), "Trade-anna.mdb", store::DatabaseLock::Kind::Shared);
    openCredentials(shell, "optPassword");
    pressOk(shell, {currentId, newId, currentPassword, newPassword, confirm});

    QCOMPARE(shell.messages.texts(), QStringList{message});
    // Both users' databases remain, and no other file matching "Trade-*" is left behind.
    QCOMPARE(databases(shell), (QStringList{"Trade-anna.mdb", "Trade-bob.mdb"}));
    QCOMPARE(bytes(anna), annaBefore);
    QCOMPARE(bytes(bob), bobBefore);
    QVERIFY(shell.child("frmChangePSW"));
  }

  void enterMovesOnWithoutPressingOk() {
    Shell shell;
    openCredentials(shell, "optPassword");
    // Focus is only given to widgets in an active window, so the test waits for the main window
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&shell.main));
    const char *order[] = {"tbCurrentUserID", "tbNewUserID", "tbCurrentPSW", "tbNewPSW", "tbConfirmPSW"};
    shell.control<QLineEdit>("frmChangePSW", order[0])->setFocus();
    for (int i = 0; i < 5; ++i) {
      auto *box = shell.control<QLineEdit>("frmChangePSW", order[i]);
      QVERIFY2(box->hasFocus(), order[i]);
      // Enter in each box must move focus to the next one, and from the last box to O.K.
      QTest::keyClick(box, Qt::Key_Return);
    }
    QVERIFY(shell.control<QPushButton>("frmChangePSW", "btnOK")->hasFocus());
    // No message appears, so Enter never pressed O.K. along the way.
    QCOMPARE(shell.messages.texts(), QStringList{});
  }
};

QTEST_MAIN(TestCredentials)
#include "test_credentials.moc"
