// The credential change on its own: each outcome with the databases it leaves, the
// database the session selects and the lock it hands back. A failing file operation
// (the file_ops seam) reaches the undo branches.
#include "login/credential_change.h"
#include "store/credentials.h"
#include "store/database.h"
#include "store/file_ops.h"
#include "store/setting_table.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace testing_support;
using Outcome = login::CredentialChange::Outcome;

namespace {

// Lists the files matching "Trade-*" in name order, so each database and any suffixed copy of it
// is counted.
QStringList databases(const TempAppFolder &folder) {
  return QDir(folder.path()).entryList({QStringLiteral("Trade-*")}, QDir::Files, QDir::Name);
}

// Reads a whole file so a test can show that a database was left byte for byte unchanged.
QByteArray bytes(const QString &path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

} // namespace

class TestCredentialChange : public QObject {
  Q_OBJECT
private slots:
  // Clears the seam after each row, in case a check failed before the reset inside the test.
  void cleanup() { store::fileops::failAtCall(0); }

  void outcomes_data() {
    QTest::addColumn<bool>("registering");
    QTest::addColumn<QString>("currentId");
    QTest::addColumn<QString>("newId");
    QTest::addColumn<QString>("currentPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<int>("failingCall"); // 0: every file operation succeeds
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selected"); // the session's database afterwards
    // Whether the lock handed back still holds the database.
    QTest::addColumn<bool>("lockHeld");
    const QStringList anna{"Trade-anna.mdb"};
    // A registration adds the new database beside the existing one and selects it, with no lock
    // handed back.
    QTest::newRow("registration") << true << ""
                                  << "bob"
                                  << ""
                                  << "abcd" << 0 << int(Outcome::Done)
                                  << QStringList{"Trade-anna.mdb", "Trade-bob.mdb"} << "Trade-bob.mdb"
                                  << false;
    QTest::newRow("registration, template not copied")
        << true << ""
        << "bob"
        << ""
        << "abcd" << 1 << int(Outcome::TemplateNotCopied) << anna << "" << false;
    // A new ID replaces the old database with one under the new name, selects it and keeps the
    // lock.
    QTest::newRow("new ID") << false << "anna"
                            << "carol"
                            << "secret"
                            << "fresh" << 0 << int(Outcome::Done) << QStringList{"Trade-carol.mdb"}
                            << "Trade-carol.mdb" << true;
    QTest::newRow("new ID, copy fails") << false << "anna"
                                        << "carol"
                                        << "secret"
                                        << "fresh" << 1 << int(Outcome::NotCopied) << anna << "" << true;
    QTest::newRow("registration, copy cannot take its name")
        << true << ""
        << "bob"
        << ""
        << "abcd" << 2 << int(Outcome::NotPlaced) << anna << "" << false;
    QTest::newRow("new ID, copy cannot take its name")
        << false << "anna"
        << "carol"
        << "secret"
        << "fresh" << 2 << int(Outcome::NotPlaced) << anna << "" << true;
    // When the old file cannot be removed, the copy is taken back and only the old database
    // remains.
    QTest::newRow("new ID, old database cannot go")
        << false << "anna"
        << "carol"
        << "secret"
        << "fresh" << 3 << int(Outcome::OldNotRemoved) << anna << "" << true;
    // A wrong current password removes the copy again and leaves the old database as it was.
    QTest::newRow("new ID, wrong password takes the copy back")
        << false << "anna"
        << "carol"
        << "wrong"
        << "fresh" << 0 << int(Outcome::WrongCurrentPassword) << anna << "" << true;
    // A change of letter case alone renames the one database rather than copying it.
    QTest::newRow("letter case only")
        << false << "anna"
        << "Anna"
        << "secret"
        << "fresh" << 0 << int(Outcome::Done) << QStringList{"Trade-Anna.mdb"} << "Trade-Anna.mdb" << true;
    // If that rename fails, the change still counts as Done and the database keeps its old name,
    // which the session then selects.
    QTest::newRow("letter case only, rename fails: kept under the old name")
        << false << "anna"
        << "Anna"
        << "secret"
        << "fresh" << 1 << int(Outcome::Done) << anna << "Trade-anna.mdb" << true;
    QTest::newRow("same ID, short password")
        << false << "anna"
        << "anna"
        << "secret"
        << "abc" << 0 << int(Outcome::PasswordTooShort) << anna << "" << false;
    // One letter longer than the longest plain ID that the temp folder's file system allows.
    const QString tooLong(store::longestPlainId(store::fileNameLimit(QDir::tempPath())) + 1,
                          QLatin1Char('k'));
    QTest::newRow("registration, ID too long") << true << "" << tooLong << ""
                                               << "abcd" << 0 << int(Outcome::TooLong) << anna << "" << false;
    QTest::newRow("new ID too long") << false << "anna" << tooLong << "secret"
                                     << "fresh" << 0 << int(Outcome::TooLong) << anna << "" << false;
    QTest::newRow("no new ID: nothing selected") << false << "anna"
                                                 << ""
                                                 << "secret"
                                                 << "fresh" << 0 << int(Outcome::NoId) << anna << "" << false;
  }
  void outcomes() {
    QFETCH(bool, registering);
    QFETCH(QString, currentId);
    QFETCH(QString, newId);
    QFETCH(QString, currentPassword);
    QFETCH(QString, newPassword);
    QFETCH(int, failingCall);
    QFETCH(int, outcome);
    QFETCH(QStringList, left);
    QFETCH(QString, selected);
    QFETCH(bool, lockHeld);
    TempAppFolder folder;
    const QString anna = folder.makeUser(QStringLiteral("anna"), QStringLiteral("secret"));
    const QByteArray annaBefore = bytes(anna);

    // The seam makes the nth file operation after this call fail. For a new ID the order is the
    // copy, its rename to the new name, then removal of the old file, so 1, 2 and 3 each hit one
    // step in turn.
    store::fileops::failAtCall(failingCall);
    // The new password is passed twice, as password and confirmation, so a mismatch never decides
    // an outcome here.
    const login::CredentialChange change = login::changeCredentials(
        store::session(), {registering, currentId, newId, currentPassword, newPassword, newPassword});
    store::fileops::failAtCall(0);

    QCOMPARE(int(change.outcome), outcome);
    QCOMPARE(databases(folder), left);
    QCOMPARE(store::session().databaseFileName(), selected);
    QCOMPARE(change.lock.held(), lockHeld);
    // Every outcome except Done must leave the existing database byte for byte as it was.
    if (change.outcome != Outcome::Done) {
      QCOMPARE(bytes(anna), annaBefore);
      return;
    }
    // Closes the session's connection before the selected file is opened directly.
    store::session().closeConnection();
    store::Database db(folder.file(selected));
    // A database with no settings row yields an empty row, so the comparisons below fail rather
    // than read nothing.
    const store::SettingRow row = store::readFirstSetting(db).value_or(store::SettingRow{});
    QCOMPARE(row.userId, newId);
    QVERIFY(store::verifyPassword(row.password, newPassword));
  }

  // Every name made from an ID must fit the file system, counted in bytes: an ID that
  // fits only its database would never get a backup or a lock file.
  void idFitsFileNames_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("fits");
    const QString cjk = QStringLiteral("\u5009"); // three bytes in UTF-8
    // The longest plain ID is the limit less 42 bytes, so a 255-byte limit gives 213 letters and a
    // 143-byte limit gives 101.
    QTest::newRow("plain, at the limit") << QString(213, 'k') << 255 << true;
    QTest::newRow("plain, one over") << QString(214, 'k') << 255 << false;
    QTest::newRow("236 bytes: the lock file fits, the backup does not") << QString(236, 'k') << 255 << false;
    // One two-byte letter makes 213 letters count as 214 bytes, one over the limit.
    QTest::newRow("one accented letter at the limit")
        << QString(212, 'k') + QStringLiteral("\u00e9") << 255 << false;
    // 71 three-byte letters make 213 bytes, exactly the limit; 72 make 216.
    QTest::newRow("three-byte script, 71 letters") << cjk.repeated(71) << 255 << true;
    QTest::newRow("three-byte script, 72 letters") << cjk.repeated(72) << 255 << false;
    QTest::newRow("a file system of 143-byte names") << QString(101, 'k') << 143 << true;
    QTest::newRow("143-byte names, one over") << QString(102, 'k') << 143 << false;
  }
  void idFitsFileNames() {
    QFETCH(QString, id);
    QFETCH(int, limit);
    QFETCH(bool, fits);
    QCOMPARE(store::idFitsFileNames(id, limit), fits);
    // For example, 255 - 42 = 213, the length of the first row that fits.
    QCOMPARE(store::longestPlainId(limit), limit - 42);
  }

  // The rule against the real file system: at the longest plain ID every name can be
  // made; one letter more and one cannot.
  void longestIdMeetsTheFileSystem() {
    TempAppFolder folder;
    // The limit is read from the folder's own file system, not assumed.
    const long limit = store::fileNameLimit(folder.path());
    const auto allMade = [&](const QString &id) {
      bool made = true;
      for (const QString &name : store::fileNamesFor(id)) {
        QFile f(folder.file(name));
        // The open comes before && so it runs for every name even after one has failed, and made
        // turns false if any open fails.
        made = f.open(QIODevice::WriteOnly) && made;
        f.close();
        // Each file is removed again so the next name and the next ID start from the same folder.
        f.remove();
      }
      return made;
    };
    QVERIFY(allMade(QString(store::longestPlainId(limit), 'k')));
    QVERIFY(!allMade(QString(store::longestPlainId(limit) + 1, 'k')));
  }
};

QTEST_GUILESS_MAIN(TestCredentialChange)
#include "test_credential_change.moc"
