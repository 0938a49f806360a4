// A copy of the program killed in the middle of a save leaves the database half-written
// beside its hot journal. A change of ID made through the credential window afterwards
// must move what was committed, not the half-written bytes, and leave no journal behind
// that a later registration of the old ID would roll into its fresh database.
#include "login/shell_fixture.h"
#include "store/credentials.h"
#include "store/setting_table.h"
#include "store/user_database.h"
#include "ticket_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every ticket a database holds, as a digest (the Setting row is left out: a change of
// ID rewrites it).
QString tickets(const QString &path) {
  store::Database db(path);
  auto q = db.prepare("SELECT No, Ticket, PO, Vendor, Notes, TC, JobClose FROM Trade ORDER BY No;");
  QCryptographicHash hash(QCryptographicHash::Sha256);
  while (q.step())
    for (int col = 0; col < 7; ++col)
      hash.addData((q.text(col) + QLatin1Char('\x1f')).toUtf8());
  return QString::fromLatin1(hash.result().toHex());
}

QByteArray bytes(const QString &path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void type(Shell &shell, const char *box, const QString &text) {
  auto *edit = shell.control<QLineEdit>("frmChangePSW", box);
  if (edit->isEnabled())
    QTest::keyClicks(edit, text);
}

void pressOk(Shell &shell) {
  QTest::mouseClick(shell.control<QPushButton>("frmChangePSW", "btnOK"), Qt::LeftButton);
}

} // namespace

class TestCrashBeforeIdChange : public QObject {
  Q_OBJECT
private slots:
  void idChangeMovesTheCommittedDatabase() {
    Shell shell;
    const QString anna = shell.folder.makeUser("anna", "secret", "40500000");
    QCOMPARE(reliability::fillTickets(anna, 3000), 3001);
    const QString committed = tickets(anna);

    QProcess writer;
    writer.start(QStringLiteral(WRITER_CHILD), {anna});
    QVERIFY(writer.waitForStarted(10000));
    while (!writer.canReadLine())
      QVERIFY(writer.waitForReadyRead(30000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("mid-save"));
    writer.kill(); // SIGKILL in the middle of the save
    QVERIFY(writer.waitForFinished(10000));

    // The fault is real: the journal is hot, and the file's bytes without it are no
    // longer the committed database.
    const QString journal = store::journalPathOf(anna);
    QVERIFY(QFileInfo(journal).size() > 0);
    {
      QTemporaryDir scratch;
      QFile::copy(anna, scratch.filePath("bytes.mdb"));
      bool same = false;
      try {
        same = tickets(scratch.filePath("bytes.mdb")) == committed;
      } catch (const store::DbError &) {
      }
      QVERIFY(!same);
    }

    shell.control<QRadioButton>("frmPassword", "optPassword")->click();
    type(shell, "tbCurrentUserID", "anna");
    type(shell, "tbNewUserID", "carol");
    type(shell, "tbCurrentPSW", "secret");
    type(shell, "tbNewPSW", "fresh");
    type(shell, "tbConfirmPSW", "fresh");
    pressOk(shell);

    QCOMPARE(shell.messages.texts(),
             QStringList{"Your registraion is complete successfully!   Please log in again!"});
    const QString carol = shell.folder.file("Trade-carol.mdb");
    QCOMPARE(reliability::integrityOf(carol), QStringLiteral("ok"));
    QCOMPARE(tickets(carol), committed);
    QCOMPARE(QDir(shell.folder.path()).entryList({"Trade-*"}, QDir::Files | QDir::Hidden),
             QStringList{"Trade-carol.mdb"});

    // The old ID registered again gets the template as it is, not the dead save.
    shell.messages.clear();
    shell.control<QRadioButton>("frmPassword", "optNewReg")->click();
    type(shell, "tbNewUserID", "anna");
    type(shell, "tbNewPSW", "abcd");
    type(shell, "tbConfirmPSW", "abcd");
    pressOk(shell);
    QCOMPARE(shell.messages.texts(), QStringList{});
    QVERIFY(shell.child("frmEmployeeInfo"));
    store::session().closeConnection();
    QCOMPARE(reliability::integrityOf(anna), QStringLiteral("ok"));
    QCOMPARE(tickets(anna), tickets(shell.folder.file("VarnelBase")));
    QVERIFY(!QFileInfo::exists(journal));
    store::Database fresh(anna);
    QCOMPARE(store::readFirstSetting(fresh)->userId, QStringLiteral("anna"));
  }
};

QTEST_MAIN(TestCrashBeforeIdChange)
#include "test_crash_before_id_change.moc"
