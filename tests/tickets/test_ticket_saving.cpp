/*
 * Tests the rules that guard writes to the Trade table. `checkEmpty` checks the required fields;
 * `InsertInfo`, `UpdateInfo` and `CloseInfo` refuse or write and report through messages;
 * `updateTicket` and `closeTicket` are raced against a second connection; and forced database
 * failures must leave rows unchanged. `init` gives every test a fresh `TempAppFolder` signed in as
 * "anna", and `cleanup` drops it, so no rows carry over between tests. The returned `SaveOutcome`
 * tests true on success and carries the written row id and the message, and the local helpers
 * count rows with direct SQL to prove that nothing extra was written.
 */
#include "store/trade_table.h"
#include "store/user_database.h"
#include "support/test_support.h"
#include "tickets/save_rules.h"
#include "tickets/trade_fixture.h"
#include "tickets/ui/rules_with_messages.h"

#include <QTest>
#include <QThread>

#include <thread>

using namespace testing_support;
using tickets::TicketRecord;

namespace {

// Counts the rows holding exactly this ticket number, so a test can prove that a refused write
// added no second row with the same number.
int rowsOf(const QString &ticket) {
  auto q = store::session().db().prepare("SELECT COUNT(*) FROM Trade WHERE Ticket = ?;");
  q.bind(1, ticket);
  q.step();
  return int(q.integer(0));
}

// Counts all rows in Trade; tests compare the count before and after a refused write.
int tradeRows() {
  auto q = store::session().db().prepare("SELECT COUNT(*) FROM Trade;");
  q.step();
  return int(q.integer(0));
}

// A new ticket with "Check" chosen and nothing else.
TicketRecord checkOnly(const QString &ticket) {
  // No UserID or Charge is set here; "Check" (`tickets::code::Check`) needs no charge type to pass
  // `checkEmpty`.
  TicketRecord r;
  r.TradeDate = QDate(2026, 3, 9);
  r.Ticket = ticket;
  r.PaymentType = tickets::code::Check;
  return r;
}

} // namespace

class TestTicketSaving : public QObject {
  Q_OBJECT
private slots:
  void init() {
    folder_.reset(new TempAppFolder);
    folder_->signIn(QStringLiteral("anna"));
  }
  void cleanup() { folder_.reset(); }

  // Each row gives a date, a ticket, a payment code, a charge type and the expected message; an
  // empty message means the record passes.
  void requiredFields_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<int>("payment");
    QTest::addColumn<int>("charge");
    QTest::addColumn<QString>("message");
    const QDate day(2026, 3, 9);
    // The date is checked before the ticket, so this row gets the date message even though ticket
    // and payment are also missing.
    QTest::newRow("no date comes first") << QDate() << "" << 0 << 0 << "Please enter Trade Date";
    QTest::newRow("no ticket") << day << "" << 3 << 0 << "Please enter Ticket No";
    QTest::newRow("no payment") << day << "40500001" << 0 << 1 << "Please select Payment type.";
    QTest::newRow("unknown payment code") << day << "40500001" << 7 << 0 << "Please select Payment type.";
    // Payment code 1 needs charge type 1 or 2; payment 3 needs none, and 7 counts as no payment.
    QTest::newRow("charge without type") << day << "40500001" << 1 << 0 << "Please select Charge type.";
    QTest::newRow("charge to warehouse") << day << "40500001" << 1 << 1 << "";
    QTest::newRow("charge to trucking co.") << day << "40500001" << 1 << 2 << "";
    QTest::newRow("cash needs no charge type") << day << "40500001" << 3 << 0 << "";
  }

  void requiredFields() {
    QFETCH(QDate, date);
    QFETCH(QString, ticket);
    QFETCH(int, payment);
    QFETCH(int, charge);
    QFETCH(QString, message);
    TicketRecord r;
    r.TradeDate = date;
    r.Ticket = ticket;
    r.PaymentType = payment;
    r.Charge = charge;
    QCOMPARE(tickets::checkEmpty(r), message);

    // Every write refuses with the same message and writes nothing.
    if (!message.isEmpty()) {
      MessageRecorder messages;
      const int before = tradeRows();
      // Each writer checks the required fields itself, so the row id passed to update and close
      // does not matter here.
      QVERIFY(!tickets::InsertInfo(r));
      QVERIFY(!tickets::UpdateInfo(r, 0));
      QVERIFY(!tickets::CloseInfo(r, 0));
      QCOMPARE(messages.texts(), QStringList({message, message, message}));
      QCOMPARE(tradeRows(), before);
    }
  }

  void newTicketWithOnlyAPaymentIsInserted() {
    MessageRecorder messages;
    TicketRecord r = checkOnly(QStringLiteral("40500001"));
    // The stored UserID becomes the signed-in "anna", whatever the record carried.
    r.UserID = QStringLiteral("someone else");
    QVERIFY(tickets::InsertInfo(r));
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("Your job is updated!")}));

    const TicketRecord back = *store::findTicket(r.Ticket);
    QCOMPARE(back.UserID, QStringLiteral("anna"));
    // The signature file name is built from the ticket: "sign" + "40500001" + ".BMP".
    QCOMPARE(back.signature, QStringLiteral("sign40500001.BMP"));
    QCOMPARE(back.Charge, 0);
    QCOMPARE(back.US, tickets::kEmptyTime);
    QCOMPARE(back.TruckCo, QString());
    QVERIFY(!back.JobClose);
  }

  void usedNumberIsRefusedEvenWhenClosed() {
    store::closeTrade(checkOnly(QStringLiteral("40500001")));
    MessageRecorder messages;
    const int before = tradeRows();
    // A closed row with the same number still blocks the insert, and no row is added.
    QVERIFY(!tickets::InsertInfo(checkOnly(QStringLiteral("40500001"))));
    QCOMPARE(messages.last(), QStringLiteral("This ticket no. is already taken. Please, enter other no."));
    QCOMPARE(tradeRows(), before);
  }

  void savedTicketIsUpdatedAndClosed() {
    MessageRecorder messages;
    TicketRecord r = fullTicket();
    const tickets::SaveOutcome inserted = tickets::InsertInfo(r);
    QVERIFY(inserted);
    r.Notes = QStringLiteral("it's done");
    // The row id returned by the insert is the caller's own row, so the update and close that
    // follow are accepted.
    QVERIFY(tickets::UpdateInfo(r, inserted.row));
    QVERIFY(tickets::CloseInfo(r, inserted.row));
    QCOMPARE(messages.texts(),
             QStringList({QStringLiteral("Your job is updated!"), QStringLiteral("Your job is updated!"),
                          QStringLiteral("Your job is closed!")}));
    const TicketRecord back = *store::findTicket(r.Ticket);
    QVERIFY(back.JobClose);
    QCOMPARE(back.Notes, QStringLiteral("it's done"));
  }

  // A save or close writes only the row its caller stands for: a number whose row is
  // another job's is refused and nothing is written; a free number gets its row.
  void onlyTheCallersOwnRowIsWritten() {
    TicketRecord theirs = fullTicket();
    store::insertTrade(theirs);
    const TicketRecord stored = *store::findTicket(theirs.Ticket);
    MessageRecorder messages;
    TicketRecord mine = checkOnly(theirs.Ticket);
    // Row 0 (no row yet) and stored.No + 1 (some other row id) both differ from the existing row,
    // so update and close are refused each time, giving four messages.
    for (const qint64 ownRow : {qint64(0), stored.No + 1}) {
      QVERIFY(!tickets::UpdateInfo(mine, ownRow));
      QVERIFY(!tickets::CloseInfo(mine, ownRow));
    }
    QCOMPARE(messages.texts(),
             QStringList(4, QStringLiteral("This ticket no. is already taken. Please, enter other no.")));
    QCOMPARE(*store::findTicket(theirs.Ticket), stored);
    QCOMPARE(rowsOf(theirs.Ticket), 1);

    mine.Ticket = QStringLiteral("40500077");
    // A number with no row, closed with row 0, gets a new row written as closed, and its id is
    // returned.
    const tickets::SaveOutcome closed = tickets::CloseInfo(mine, 0);
    QVERIFY(closed);
    QCOMPARE(closed.row, store::findTicket(mine.Ticket)->No);
    QVERIFY(store::findTicket(mine.Ticket)->JobClose);
  }

  // Another copy of the program, signed in on this database, takes the number while
  // this one's save or close waits for the database: the write is refused with the
  // duplicate message, and the other copy's job stays as it wrote it.
  void anotherCopyTakingTheNumberMeanwhileKeepsItsJob() {
    for (const bool close : {false, true}) {
      const QString ticket = close ? QStringLiteral("40500088") : QStringLiteral("40500089");
      store::Database otherCopy(store::session().db().path());
      // `BEGIN IMMEDIATE` takes SQLite's write lock on the second connection, so the writer thread
      // must wait until `COMMIT`.
      otherCopy.exec("BEGIN IMMEDIATE;");
      auto add = otherCopy.prepare("INSERT INTO Trade (Trade, TradeDate, Ticket, PaymentType, TruckCo) "
                                   "VALUES (1, '2026-03-09', ?, 3, ?);");
      add.bind(1, ticket);
      add.bind(2, QStringLiteral("Other Copy"));
      add.run();
      tickets::SaveOutcome outcome;
      std::thread writing([&] {
        const TicketRecord mine = checkOnly(ticket);
        outcome = close ? tickets::closeTicket(mine, 0) : tickets::updateTicket(mine, 0);
      });
      // The half-second pause lets the thread reach the lock before the other copy commits its
      // row.
      QThread::msleep(500); // the write has looked and waits for the database
      otherCopy.exec("COMMIT;");
      writing.join();
      QVERIFY(!outcome);
      QCOMPARE(outcome.message, QStringLiteral("This ticket no. is already taken. Please, enter other no."));
      QCOMPARE(rowsOf(ticket), 1);
      const TicketRecord kept = *store::findTicket(ticket);
      QCOMPARE(kept.TruckCo, QStringLiteral("Other Copy"));
      // The other copy's values, payment 3 and its TruckCo, survive, so the waiting write changed
      // nothing.
      QCOMPARE(kept.PaymentType, int(tickets::code::Cash));
      QVERIFY(!kept.JobClose);
    }
  }

  void databaseFailuresAreReportedAndChangeNothing() {
    TicketRecord r = fullTicket();
    store::insertTrade(r);
    const TicketRecord stored = *store::findTicket(r.Ticket);
    // These triggers abort every update and insert on Trade, so each write fails inside the
    // database.
    store::session().db().exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON Trade "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                               "CREATE TRIGGER refuse_insert BEFORE INSERT ON Trade "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    MessageRecorder messages;
    r.Notes = QStringLiteral("changed");
    QVERIFY(!tickets::UpdateInfo(r, stored.No));
    QVERIFY(!tickets::CloseInfo(r, stored.No));
    QVERIFY(!tickets::InsertInfo(checkOnly(QStringLiteral("40500002"))));
    // Update and close both report "Update error!"; only the insert reports "Insert error!".
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("Update error!"), QStringLiteral("Update error!"),
                                            QStringLiteral("Insert error!")}));
    QCOMPARE(*store::findTicket(r.Ticket), stored);
  }

  void noDatabaseIsAnErrorNotACrash() {
    // Clearing the database and closing the connection leaves no database, and each write must
    // report an error.
    store::session().clearDatabase();
    store::session().closeConnection();
    MessageRecorder messages;
    QVERIFY(!tickets::InsertInfo(checkOnly(QStringLiteral("40500001"))));
    // A close with row 0 reports "Update error!", not "Insert error!", even though it would insert
    // on a free number.
    QVERIFY(!tickets::CloseInfo(checkOnly(QStringLiteral("40500001")), 0));
    QCOMPARE(messages.texts(),
             QStringList({QStringLiteral("Insert error!"), QStringLiteral("Update error!")}));
  }

private:
  // Created in `init` and reset in `cleanup`, so each test owns its folder and database.
  std::unique_ptr<TempAppFolder> folder_;
};

QTEST_MAIN(TestTicketSaving)
#include "test_ticket_saving.moc"
