// The totals line, the list cells and the re-sorting of the search list.
#include "search/search_list.h"
#include "search/search_totals.h"
#include "store/date_text.h"
#include "support/system_numbers.h"

#include <QTest>

using search::PaymentClass;

// Registers PaymentClass with Qt's meta-type system so that QTest::addColumn<PaymentClass> and
// QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(PaymentClass)

namespace {

// A ticket as the search finds it: date, ticket, purchase orders, trucking company, vendors.
struct Stored {
  // Purchase orders and vendors are given '|'-joined, the way a stored ticket holds several of
  // them in one field.
  const char *tradeDate, *ticket, *po, *truckCo, *vendor;
};

// Feeds the tickets to a ListingBuilder in the order given, so row i of the listing is tickets[i].
// The three trailing values are the same for every row, so only the five text fields differ
// between rows.
search::Listing listingOf(const std::vector<Stored> &tickets) {
  search::ListingBuilder builder;
  for (const Stored &t : tickets)
    builder.add({t.tradeDate, t.ticket, t.po, t.truckCo, t.vendor, 0, 0, "0"});
  return builder.take();
}

// listing.cells.text takes the row first and then the column, both counted from 0. The window grid
// in the other test file counts both from 1 and takes the column first.
QStringList rowOf(const search::Listing &listing, int row) {
  QStringList cells;
  for (int col = 0; col < search::kListColumns; ++col)
    cells << listing.cells.text(row, col);
  return cells;
}

} // namespace

// Checks the search rules without any window: payment classes, reading stored total charges, the
// totals line and its wrapping, the listed cells, the sort choices and stable multi-key sorts.
class TestSearchRules : public QObject {
  Q_OBJECT

private slots:
  // Payment type 1 is Charge unless the charge code is 1, which makes it Managed. Types 2 and 3
  // are Check and Cash whatever the code. Types 0, 4 and -1 fall to None.
  void classification_data() {
    QTest::addColumn<int>("paymentType");
    QTest::addColumn<int>("charge");
    QTest::addColumn<PaymentClass>("expected");
    QTest::newRow("charge to trucking co.") << 1 << 2 << PaymentClass::Charge;
    QTest::newRow("charge to no one") << 1 << 0 << PaymentClass::Charge;
    QTest::newRow("charge, unknown charge code") << 1 << 7 << PaymentClass::Charge;
    QTest::newRow("charge to warehouse is managed") << 1 << 1 << PaymentClass::Managed;
    QTest::newRow("check, warehouse flag ignored") << 2 << 1 << PaymentClass::Check;
    QTest::newRow("cash") << 3 << 0 << PaymentClass::Cash;
    QTest::newRow("no payment type") << 0 << 1 << PaymentClass::None;
    QTest::newRow("unknown payment type") << 4 << 0 << PaymentClass::None;
    QTest::newRow("negative payment type") << -1 << 1 << PaymentClass::None;
  }
  void classification() {
    QFETCH(int, paymentType);
    QFETCH(int, charge);
    QFETCH(PaymentClass, expected);
    QCOMPARE(search::classify(paymentType, charge), expected);

    // One ticket counts in its own class and in Total, nowhere else.
    search::SearchTotals totals;
    // "10" is a readable amount, so add succeeds on every row, including the None rows.
    QVERIFY(totals.add(paymentType, charge, "10"));
    // The loop demands 1 and 10.0 in the expected class and zero in the others. None has no entry
    // here, so a None ticket leaves all four at zero and shows only in Total.
    const std::pair<PaymentClass, const search::PaymentTotal *> classes[] = {
        {PaymentClass::Charge, &totals.charge},
        {PaymentClass::Check, &totals.check},
        {PaymentClass::Cash, &totals.cash},
        {PaymentClass::Managed, &totals.managed}};
    for (const auto &[cls, total] : classes) {
      QCOMPARE(total->count, cls == expected ? 1 : 0);
      QCOMPARE(total->sum, cls == expected ? 10.0 : 0.0);
    }
    QCOMPARE(totals.total.count, 1);
    QCOMPARE(totals.total.sum, 10.0);
  }

  // A listed ticket's TC: the stored amount, whatever number format wrote it; an empty
  // TC (a ticket without fees yet) counts as 0; anything else fails the search.
  void totalCharges_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal point") << "125.5" << true << 125.5;
    // A lone comma is read as the decimal mark, so the value is 42.5, not 425. A comma next to a
    // point, as in the thousands-separator row, is refused.
    QTest::newRow("decimal comma, not 425") << "42,5" << true << 42.5;
    QTest::newRow("whole") << "80" << true << 80.0;
    QTest::newRow("empty") << "" << true << 0.0;
    QTest::newRow("blanks") << "  " << true << 0.0;
    QTest::newRow("thousands separator") << "1,234.50" << false << 0.0;
    QTest::newRow("dollar sign") << "$12.25" << false << 0.0;
    QTest::newRow("words") << "n/a" << false << 0.0;
  }
  void totalCharges() {
    QFETCH(QString, stored);
    QFETCH(bool, readable);
    QFETCH(double, value);
    const QByteArray utf8 = stored.toUtf8();
    // An empty optional means unreadable. Empty or blank text is not unreadable: it reads as 0.
    QCOMPARE(search::totalChargeValue(utf8).has_value(), readable);
    if (readable)
      QCOMPARE(*search::totalChargeValue(utf8), value);

    search::SearchTotals totals;
    // Payment type 3 with code 0 is Cash. A failed add counts nothing, so the cash count stays 0
    // and Total's sum stays 0.0, which is the value column of every unreadable row.
    QCOMPARE(totals.add(3, 0, utf8), readable);
    QCOMPARE(totals.cash.count, readable ? 1 : 0);
    QCOMPARE(totals.total.sum, value);
  }

  void totalsLine() {
    using testing_support::inSystemNumbers;
    search::SearchTotals totals;
    // With nothing added, each part reads $0.00/0. The parts come in a fixed order, Charge, Check,
    // Cash, Managed, Total, with eight spaces between them.
    QCOMPARE(totals.line(),
             inSystemNumbers("Charge :$0.00/0        Check :$0.00/0        Cash :$0.00/0        "
                             "Managed :$0.00/0        Total :$0.00/0"));
    QVERIFY(totals.add(1, 2, "1000.25"));
    QVERIFY(totals.add(1, 0, "250"));
    QVERIFY(totals.add(1, 1, "75,5"));
    QVERIFY(totals.add(2, 0, "40"));
    QVERIFY(totals.add(3, 0, ""));
    QVERIFY(totals.add(0, 0, "9.99"));
    // Charge sums 1000.25 and 250 to 1250.25 over 2 tickets. "75,5" with code 1 gives Managed
    // 75.50. Cash counts its empty amount as $0.00/1. Type 0 adds 9.99 only to Total: 1250.25 + 40
    // + 75.5 + 9.99 = 1375.74 over 6.
    QCOMPARE(totals.line(),
             inSystemNumbers("Charge :$1,250.25/2        Check :$40.00/1        Cash :$0.00/1        "
                             "Managed :$75.50/1        Total :$1,375.74/6"));
  }

  // The totals line too wide for its room breaks only between its parts, and its lines
  // joined again are the line. Text here is as wide as it has characters.
  void wrappedTotals_data() {
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("lines");
    const QString charge = QStringLiteral("Charge :$1/1"), check = QStringLiteral("Check :$22/2"),
                  cash = QStringLiteral("Cash :$333/3"), gap = QStringLiteral("        ");
    // Each part is 12 characters and the gap is 8, so the whole line is 12 + 8 + 12 + 8 + 12 = 52.
    // Room 52 fits it exactly, and room 51 moves Cash to a second line.
    QTest::newRow("room to spare") << 100 << QStringList{charge + gap + check + gap + cash};
    QTest::newRow("exactly the line") << 52 << QStringList{charge + gap + check + gap + cash};
    QTest::newRow("one part over") << 51 << QStringList{charge + gap + check, cash};
    // Charge and Check together need 32, so room 31 gives each part a line. Room 5 is narrower
    // than any part, yet no part is cut.
    QTest::newRow("a part a line") << 31 << QStringList{charge, check, cash};
    QTest::newRow("narrower than a part") << 5 << QStringList{charge, check, cash};
  }
  void wrappedTotals() {
    QFETCH(int, room);
    QFETCH(QStringList, lines);
    const QString line = lines.join(QStringLiteral("        "));
    // The width function counts characters. The expected whole line is the lines joined by the
    // gap, so each break must drop exactly one eight-space gap.
    QCOMPARE(search::wrappedTotals(line, room, [](const QString &text) { return int(text.size()); }), lines);
  }

  void listedCells() {
    const search::Listing listing =
        listingOf({{"2026-03-10", "40500001", "A1|B2||C3", "Rollo Freight", "Ann's Farm|Bay Foods"},
                   // A stored date that is no date is shown as stored rather than as a blank.
                   {"03/10/26", "40500002", "|", "", "Éclair Bäckerei"}});
    // The date cell is store::dateText of the parsed date. In purchase orders each '|' becomes ",
    // " and empty pieces are kept, while vendors keep their '|' as stored.
    QCOMPARE(rowOf(listing, 0), QStringList({store::dateText(QDate(2026, 3, 10)), "40500001", "A1, B2, , C3",
                                             "Rollo Freight", "Ann's Farm|Bay Foods"}));
    // A lone "|" gives two empty pieces, so the cell is ", ". Non-ASCII vendor text passes through
    // unchanged.
    QCOMPARE(rowOf(listing, 1), QStringList({"03/10/26", "40500002", ", ", "", "Éclair Bäckerei"}));
  }

  void listedRowsShowEachRowsDate() {
    // A date repeats after a different one, so a date carried over from the row before would show
    // up wrong in the last row.
    const char *dates[] = {"2026-01-09", "2026-01-09", "2026-01-10", "2026-01-09"};
    std::vector<Stored> tickets;
    for (const char *date : dates)
      tickets.push_back({date, "T", "", "", ""});
    const search::Listing listing = listingOf(tickets);
    for (int i = 0; i < 4; ++i)
      QCOMPARE(listing.cells.text(i, 0),
               store::dateText(QDate::fromString(QString::fromLatin1(dates[i]), Qt::ISODate)));
  }

  void sortChoices_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("column");
    // The numbers are the window grid's 1-based columns: 2 is the ticket, 4 the truck company, 5
    // the vendors. Matching is exact and case-sensitive, so anything else gives 0, meaning no
    // sort.
    QTest::newRow("truck company") << "Truck Company" << 4;
    QTest::newRow("ticket") << "Ticket" << 2;
    QTest::newRow("vendor") << "Vendor" << 5;
    QTest::newRow("prompt") << "     -  Sort by -" << 0;
    QTest::newRow("other case") << "ticket" << 0;
    QTest::newRow("empty") << "" << 0;
  }
  void sortChoices() {
    QFETCH(QString, choice);
    QFETCH(int, column);
    QCOMPARE(search::sortColumnFor(choice), column);
  }

  void sorts_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<std::vector<int>>("order");
    // Truck Company, Vendor, Date (by calendar: 1/9 before 1/10), Ticket No.
    QTest::newRow("truck company") << 4 << std::vector<int>{7, 6, 2, 5, 1, 0, 4, 3};
    // Ticket No., P.O. No., Truck Company, Vendor
    QTest::newRow("ticket") << 2 << std::vector<int>{2, 5, 4, 0, 1, 7, 6, 3};
    // Vendor, Date, Ticket No., P.O. No.
    QTest::newRow("vendor") << 5 << std::vector<int>{7, 2, 5, 3, 6, 1, 4, 0};
    // Column 0 leaves the rows in listing order.
    QTest::newRow("no sort column") << 0 << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
  }
  void sorts() {
    QFETCH(int, column);
    QFETCH(std::vector<int>, order);
    // Rows 2 and 5 differ only in letter case: equal in every key, they keep their order.
    const search::Listing listed = listingOf({{"2026-01-10", "T2", "P1", "Acme", "Zed"},
                                              {"2026-01-09", "T2", "P1", "Acme", "Zed"},
                                              {"2026-01-09", "T1", "P9", "acme", "Bee"},
                                              {"2026-01-09", "T3", "P0", "Bolt", "Bee"},
                                              {"2026-01-10", "T2", "P0", "Acme", "Zed"},
                                              {"2026-01-09", "T1", "P9", "Acme", "Bee"},
                                              {"2026-01-09", "T3", "P0", "Able", "Bee"},
                                              {"2026-01-09", "T3", "P0", "Able", "Ant"}});
    // The sort works on a copy, so listed stays as the reference order.
    search::Listing sorted = listed;
    search::sortRows(sorted, column);
    QCOMPARE(sorted.rows(), listed.rows());
    for (size_t i = 0; i < order.size(); ++i) {
      QVERIFY2(rowOf(sorted, int(i)) == rowOf(listed, order[i]), qPrintable(QString::number(i)));
      // The trade dates are held apart from the cells and must move with their rows.
      QCOMPARE(sorted.tradeDates[i], listed.tradeDates[order[i]]);
    }
  }
};

// No widgets are made, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestSearchRules)
#include "test_search_rules.moc"
