/*
 * Checks the store's Trade table functions against a fresh signed-in user database in each test:
 * insert, update and close of a ticket row, the closed flag, the lookup of a door's open job, and
 * how null columns read back. Most tests write through the store and then read rows back with
 * plain SQL or findTicket. This way a wrong column, an extra row or a lost value shows up. Signing
 * in writes one seed Trade row (Ticket 40500000, Facility Ostrine), which the close test renumbers
 * so a close lands on an existing row.
 */
#include "store/trade_table.h"
#include "store/user_database.h"
#include "support/test_support.h"
#include "tickets/trade_fixture.h"

#include <QSet>
#include <QTest>

using namespace testing_support;
using tickets::TicketRecord;

namespace {

// Counts rows directly with SQL. A save that adds a second row for the same ticket then shows as 2
// instead of being hidden by a reader that returns only one row.
int rowsOf(const QString &ticket) {
  auto q = store::session().db().prepare("SELECT COUNT(*) FROM Trade WHERE Ticket = ?;");
  q.bind(1, ticket);
  q.step();
  return int(q.integer(0));
}

// Runs raw SQL on the signed-in database, to seed or change rows in ways the store functions would
// not write themselves.
void run(const char *sql) { store::session().db().exec(sql); }

// The columns a save or close never writes, as they were before.
void keepUntouched(TicketRecord *after, const TicketRecord &before) {
  // Copying these three from the stored row lets a whole-record comparison check every other
  // field.
  after->Trade = before.Trade;
  after->No = before.No;
  after->Facility = before.Facility;
}

} // namespace

class TestTradeTable : public QObject {
  Q_OBJECT
private slots:
  // Each test gets its own temporary folder and signs in as anna with the default password and
  // facility code 40500000. That writes the Setting row, the profile and the seed Trade row.
  void init() {
    folder_.reset(new TempAppFolder);
    folder_->signIn(QStringLiteral("anna"));
  }
  // Destroying the folder resets the session and the clock override before the temporary folder
  // itself is removed.
  void cleanup() { folder_.reset(); }

  void insertStoresEveryColumnExactly() {
    const TicketRecord r = fullTicket();
    store::insertTrade(r);

    // Read back with plain SQL, so the check covers the stored encodings and not just a round trip
    // through the store's own reader.
    auto q = store::session().db().prepare("SELECT * FROM Trade WHERE Ticket = '40500001';");
    QVERIFY(q.step());
    // Stored encodings, read without the program's own reader.
    QCOMPARE(q.text("TradeDate"), QStringLiteral("2026-03-09"));
    // An insert sets Trade to 1 and leaves the job open.
    QCOMPARE(q.integer("Trade"), 1);
    QCOMPARE(q.integer("JobClose"), 0);
    QCOMPARE(q.text("InvoiceTO"), QStringLiteral("O'Hare Freight"));
    QCOMPARE(q.text("PO"), QStringLiteral("A1|B2|C3"));
    QCOMPARE(q.text("Notes"), QStringLiteral("call 'Bo'\r\nlater; DROP TABLE Trade; --"));
    QCOMPARE(q.text("ArrivalT"), QStringLiteral("1_:__"));
    QCOMPARE(q.text("CheckNum"), QStringLiteral("0012"));
    QCOMPARE(q.integer("Stream"), 2);
    QCOMPARE(q.integer("PYes_No_W"), 3);
    // Exactly one row exists for the ticket.
    QVERIFY(!q.step());

    // The round trip returns the record unchanged except for two fields: No, which the table
    // assigns, and Facility, which an insert leaves empty.
    TicketRecord back = *store::findTicket(r.Ticket);
    QVERIFY(back.No > 0);
    QCOMPARE(back.Facility, QString());
    TicketRecord expected = r;
    expected.No = back.No;
    QCOMPARE(back, expected);
  }

  // Every value differs, so a field written into another column's place shows.
  void eachFieldIsStoredUnderItsOwnColumn() {
    TicketRecord r = fullTicket();
    r.TruckCo = QStringLiteral("Zed Lines");
    r.Restacks = QStringLiteral("R2");
    r.DCases = QStringLiteral("D2");
    // The eleven integer fields get 61 to 71 in the order listed, e.g. PaymentType 61, Charge 62,
    // Stream 71. Each expected text below is then unique.
    int code = 61;
    for (int *field : {&r.PaymentType, &r.Charge, &r.Full_P, &r.Floor_P, &r.ROO, &r.PW, &r.ROB, &r.BO,
                       &r.DNo_Yes, &r.PYes_No_W, &r.Stream})
      *field = code++;
    store::insertTrade(r);

    // Expected text per column. Integers compare as their decimal text, and the date in
    // year-month-day form.
    const std::pair<const char *, QString> stored[] = {{"UserID", r.UserID},
                                                       {"TradeDate", "2026-03-09"},
                                                       {"Ticket", r.Ticket},
                                                       {"PaymentType", "61"},
                                                       {"Charge", "62"},
                                                       {"InvoiceTO", r.InvoiceTO},
                                                       {"TruckCo", r.TruckCo},
                                                       {"CheckNum", r.CheckNum},
                                                       {"Apptmt", r.Apptmt},
                                                       {"ArrivalT", r.ArrivalT},
                                                       {"US", r.US},
                                                       {"UE", r.UE},
                                                       {"DT", r.DT},
                                                       {"Truck", r.Truck},
                                                       {"Trailer", r.Trailer},
                                                       {"Load", r.Load},
                                                       {"Trip", r.Trip},
                                                       {"Pro", r.Pro},
                                                       {"Door", r.Door},
                                                       {"PO", r.PO},
                                                       {"Vendor", r.Vendor},
                                                       {"Cases", r.Cases},
                                                       {"Items", r.Items},
                                                       {"BC", r.BC},
                                                       {"HC", r.HC},
                                                       {"TC", r.TC},
                                                       {"Full_P", "63"},
                                                       {"Floor_P", "64"},
                                                       {"ROO", "65"},
                                                       {"PW", "66"},
                                                       {"ROB", "67"},
                                                       {"BO", "68"},
                                                       {"Layers", r.Layers},
                                                       {"Restacks", r.Restacks},
                                                       {"PFrom", r.PFrom},
                                                       {"PTo", r.PTo},
                                                       {"CHEP", r.CHEP},
                                                       {"EIn", r.EIn},
                                                       {"EOut", r.EOut},
                                                       {"CEID", r.CEID},
                                                       {"RN", r.RN},
                                                       {"Product", r.Product},
                                                       {"Weight", r.Weight},
                                                       {"Volume", r.Volume},
                                                       {"DNo_Yes", "69"},
                                                       {"DCases", r.DCases},
                                                       {"DRC", r.DRC},
                                                       {"PYes_No_W", "70"},
                                                       {"DExplain", r.DExplain},
                                                       {"Notes", r.Notes},
                                                       {"DName", r.DName},
                                                       {"signature", r.signature},
                                                       {"CSL", r.CSL},
                                                       {"Stream", "71"}};
    // Guards the test itself: if two expected values were equal, a field swapped between those two
    // columns would still pass, so the set must be as large as the list.
    QSet<QString> distinct;
    for (const auto &[column, value] : stored)
      distinct.insert(value);
    QCOMPARE(distinct.size(), qsizetype(std::size(stored)));

    auto q = store::session().db().prepare("SELECT * FROM Trade WHERE Ticket = '40500001';");
    QVERIFY(q.step());
    for (const auto &[column, value] : stored)
      QVERIFY2(q.text(column) == value, column);
  }

  void updateWritesTheOneRowOfItsTicket() {
    TicketRecord r = fullTicket();
    store::insertTrade(r);
    const TicketRecord stored = *store::findTicket(r.Ticket);
    r.Vendor = QStringLiteral("Dunn's");
    r.PaymentType = tickets::code::Cash;
    // Saving twice checks that a repeated update rewrites the same row instead of adding another
    // one.
    store::updateTrade(r);
    store::updateTrade(r);

    QCOMPARE(rowsOf(r.Ticket), 1);
    TicketRecord back = *store::findTicket(r.Ticket);
    // The row keeps its No, so it is the same row and not a replacement.
    QCOMPARE(back.No, stored.No);
    QCOMPARE(back.Vendor, QStringLiteral("Dunn's"));
    QCOMPARE(back.PaymentType, int(tickets::code::Cash));
  }

  void updateOfAMissingTicketAddsAnOpenRow() {
    store::insertTrade(fullTicket(QStringLiteral("40500001")));
    // Kept whole, to prove the row under the old number is left untouched by the update below.
    const TicketRecord oldRow = *store::findTicket(QStringLiteral("40500001"));
    // A saved ticket whose number was changed in the form.
    const TicketRecord renumbered = fullTicket(QStringLiteral("40500009"));
    // No row exists for 40500009, so the update adds one instead of failing or rewriting 40500001.
    store::updateTrade(renumbered);

    const TicketRecord added = *store::findTicket(QStringLiteral("40500009"));
    QVERIFY(!added.JobClose);
    // A higher No shows the row was added after the first one.
    QVERIFY(added.No > oldRow.No);
    QCOMPARE(added.Trade, 0); // only the insert writes Trade
    QCOMPARE(*store::findTicket(QStringLiteral("40500001")), oldRow);
  }

  void closeSetsJobCloseAndKeepsTheUnwrittenColumns() {
    // Turns the seed row written at sign-in, which has Facility Ostrine, into ticket 40500001 at
    // Door201. The close below then writes onto an existing row holding a column a close never
    // writes.
    run("UPDATE Trade SET Ticket = '40500001', Door = 'Door201' WHERE Facility IS NOT NULL;");
    const TicketRecord seed = *store::findTicket(QStringLiteral("40500001"));
    TicketRecord r = fullTicket();
    // fullTicket() uses ticket 40500001, so the close finds the renumbered seed row.
    store::closeTrade(r);

    TicketRecord back = *store::findTicket(r.Ticket);
    QVERIFY(back.JobClose);
    QCOMPARE(back.Facility, QStringLiteral("Ostrine"));
    // Same No: the close updated the seed row in place instead of adding one.
    QCOMPARE(back.No, seed.No);
    // Apart from the closed flag and the three unwritten columns, the stored row must equal what
    // was passed to closeTrade.
    r.JobClose = true;
    keepUntouched(&r, back);
    QCOMPARE(back, r);

    // Saving a closed ticket again keeps it closed.
    store::updateTrade(r);
    QVERIFY(*store::jobClosed(r.Ticket));
  }

  void closeOfAMissingTicketAddsAClosedRow() {
    // Closing an unknown ticket inserts its row already closed.
    store::closeTrade(fullTicket(QStringLiteral("40500003")));
    QCOMPARE(rowsOf(QStringLiteral("40500003")), 1);
    QCOMPARE(store::jobClosed(QStringLiteral("40500003")), std::optional<bool>(true));
    // A ticket with no row gives nullopt, which is distinct from an open row's false.
    QCOMPARE(store::jobClosed(QStringLiteral("40500004")), std::nullopt);
  }

  void openJobOfADoorIsTheNewestOpenRow() {
    // Door201 gets two open rows and a later closed one; Door202 is another door and must not be
    // picked.
    run("INSERT INTO Trade (Ticket, Door, JobClose) VALUES ('40500001', 'Door201', 0);"
        "INSERT INTO Trade (Ticket, Door, JobClose) VALUES ('40500002', 'Door201', 0);"
        "INSERT INTO Trade (Ticket, Door, JobClose) VALUES ('40500003', 'Door201', 1);"
        "INSERT INTO Trade (Ticket, Door, JobClose) VALUES ('40500004', 'Door202', 0);");
    // The newest open row wins, 40500002 over 40500001. The closed 40500003 is passed over even
    // though it was inserted last.
    QCOMPARE(store::findOpenJobOfDoor(QStringLiteral("Door201"))->Ticket, QStringLiteral("40500002"));
    QCOMPARE(store::findOpenJobOfDoor(QStringLiteral("Door203")), std::nullopt);
    // Once every Door201 row is closed, the door has no open job.
    run("UPDATE Trade SET JobClose = 1 WHERE Door = 'Door201';");
    QCOMPARE(store::findOpenJobOfDoor(QStringLiteral("Door201")), std::nullopt);
  }

  void nullColumnsReadAsEmptyBoxes() {
    // Only Ticket and Door are written. The lookup below still finds this row as an open job
    // although JobClose was never set.
    run("INSERT INTO Trade (Ticket, Door) VALUES ('40500005', 'Door201');");
    const TicketRecord r = *store::findOpenJobOfDoor(QStringLiteral("Door201"));
    QCOMPARE(r.Ticket, QStringLiteral("40500005"));
    QCOMPARE(r.Truck, QString());
    QCOMPARE(r.PO, QString()); // an empty box, not "__:__"
    QCOMPARE(r.CEID, QString());
    QCOMPARE(r.CSL, QString());
    // Null time columns read as kEmptyTime rather than as an empty string.
    QCOMPARE(r.Apptmt, tickets::kEmptyTime);
    QCOMPARE(r.DT, tickets::kEmptyTime);
    // A null integer column reads as 0, and a null date as an invalid QDate.
    QCOMPARE(r.PaymentType, 0);
    QVERIFY(!r.TradeDate.isValid());
  }

private:
  std::unique_ptr<TempAppFolder> folder_;
};

QTEST_MAIN(TestTradeTable)
#include "test_trade_table.moc"
