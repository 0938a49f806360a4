// Two running copies of the program on one user database. A save in one while the
// other holds the file for a moment (its login's backup reading it, its own save
// writing it) waits for the other copy and goes through, instead of failing at once.
#include "tickets/form_fixture.h"

#include <QProcess>

class TestTwoCopies : public QObject {
  Q_OBJECT
private slots:
  void saveWaitsForTheOtherCopy_data() {
    QTest::addColumn<QString>("hold");
    QTest::newRow("the other copy's backup reads") << "read";
    QTest::newRow("the other copy's save writes") << "write";
  }
  void saveWaitsForTheOtherCopy() {
    QFETCH(QString, hold);
    FormFixture f;
    tickets::TicketForm *form = f.openNew();
    choose(form, "optCheck");
    type(form, "tbTruck", QStringLiteral("T-1"));
    const QString ticket = text(form, "tbTicket");

    QProcess other;
    other.start(QStringLiteral(HOLDING_CHILD),
                {store::session().databasePath(), hold, QStringLiteral("1500")});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("holding"));

    press(form, "btnSave2");
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Your job is updated!")});
    QCOMPARE(rowsOf(ticket), 1);
    QCOMPARE(stored(ticket, "Truck").toString(), QStringLiteral("T-1"));
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
  }
};

QTEST_MAIN(TestTwoCopies)
#include "test_two_copies.moc"
