// The two receipt layouts as print steps: every label and value at its place, the
// folding of multi-line boxes and the facility rules.
#include "printing/receipt_layout.h"
#include "printing/receipt_values.h"

#include "store/date_text.h"
#include "support/system_numbers.h"

#include <QTest>

using printing::PrintStep;
using printing::PrintSteps;
using printing::twips;

namespace {

// Chooses which of the two receipt builders the helper below calls; data-driven tests store it as
// an int column and cast it back.
enum class Layout { Cmp10, SiPix };

// Every receipt is built from the same ReceiptFacts, so the header, picture and footer are fixed.
// Only the ticket and the vendor numbers change between tests, and the vendor numbers default to
// empty.
PrintSteps layout(Layout which, const tickets::TicketRecord &ticket, const QString &vendorNumbers = {}) {
  printing::ReceiptFacts facts;
  facts.addressLine1 = QStringLiteral("1 Dock Rd");
  facts.addressLine2 = QStringLiteral("Town, ST 00000");
  facts.vendorNumbers = vendorNumbers;
  facts.picturePath = QStringLiteral("/sig.BMP");
  // A fixed print time lets the expected footer be built with footerText from the same QDateTime.
  facts.printedAt = QDateTime(QDate(2026, 3, 4), QTime(14, 5));
  return which == Layout::Cmp10 ? printing::cmp10Receipt(ticket, facts)
                                : printing::sipixReceipt(ticket, facts);
}

// Turns one step into a comparable string, so a QCOMPARE on two lists reports the first step that
// differs. Text steps show their size in points. A centred step shows "centred" in place of its x,
// so its x is never compared.
QString describe(const PrintStep &s) {
  if (s.kind == PrintStep::Kind::Picture)
    return QStringLiteral("picture %1,%2 %3").arg(s.x).arg(s.y).arg(s.text);
  const QString where = s.centred ? QStringLiteral("centred") : QString::number(s.x);
  return QStringLiteral("%1,%2 %3pt %4").arg(where).arg(s.y).arg(s.size).arg(s.text);
}

// Keeps the steps in the order the builder emitted them, so the whole-receipt tests check that
// order as well as each position.
QStringList describeAll(const PrintSteps &steps) {
  QStringList out;
  for (const PrintStep &s : steps)
    out << describe(s);
  return out;
}

// Expected text at x and y in centimetres.
QString text(double xCm, double yCm, double size, const QString &value) {
  // Uses the same twips() that the layouts use, so expected positions follow its exact rounding.
  // The format matches the non-centred form produced by describe(): for example, x 0 and y 1.5 cm
  // give "0,850 8pt …", as the twips data below pins 1.5 cm to 850.
  return QStringLiteral("%1,%2 %3pt %4").arg(twips(xCm)).arg(twips(yCm)).arg(size).arg(value);
}
// An amount as printed, written in C's format.
QString money(const QString &cText) { return testing_support::inSystemNumbers(cText); }

// Matches the centred form produced by describe(): only y, size and text are given.
QString centred(double yCm, double size, const QString &value) {
  return QStringLiteral("centred,%1 %2pt %3").arg(twips(yCm)).arg(size).arg(value);
}

// Returns the first text step whose text equals the value exactly, skipping pictures, or null if
// there is none. The pointer points into the steps, so the steps must stay alive while it is used.
// A value that appears twice, such as "Ostrine" for both facility and invoice, resolves to its
// first, upper occurrence.
const PrintStep *findText(const PrintSteps &steps, const QString &value) {
  for (const PrintStep &s : steps)
    if (s.kind == PrintStep::Kind::Text && s.text == value)
      return &s;
  return nullptr;
}

// The texts printed below the line of one label and above the line of another, as
// "row x text" with rows numbered from 1 and x in twips.
QStringList band(const PrintSteps &steps, const QString &fromLabel, const QString &toLabel) {
  // Each label is found by its first occurrence. Entries keep the emission order, and rows are
  // numbered in order of first appearance, not sorted by y.
  const PrintStep *from = findText(steps, fromLabel);
  const PrintStep *to = findText(steps, toLabel);
  // A missing label produces one marker entry, so the comparison fails with a readable difference
  // instead of dereferencing null.
  if (!from || !to)
    return {QStringLiteral("label missing")};
  QList<int> rows;
  QStringList out;
  for (const PrintStep &s : steps) {
    // The comparison is strict, so anything on either label's own row is left out, including a
    // value printed beside the lower label.
    if (s.kind != PrintStep::Kind::Text || s.y <= from->y || s.y >= to->y)
      continue;
    // Every distinct y gets the next row number when it is first seen. Later steps at the same y
    // reuse it, so a label and its value on one row both read as row 1.
    if (!rows.contains(s.y))
      rows << s.y;
    out << QStringLiteral("%1 %2 %3").arg(rows.indexOf(s.y) + 1).arg(s.x).arg(s.text);
  }
  return out;
}

// Expected band entries, written "row|x in cm|text".
QStringList expectedBand(const QStringList &entries) {
  // Turns "row|cm|text" into the "row x text" form that band() produces, with x converted to
  // twips. Parts after the second bar are joined back with '|', so a text containing '|' survives
  // intact.
  QStringList out;
  for (const QString &e : entries) {
    const QStringList parts = e.split(QLatin1Char('|'));
    out << QStringLiteral("%1 %2 %3")
               .arg(parts[0])
               .arg(twips(parts[1].toDouble()))
               .arg(parts.mid(2).join('|'));
  }
  return out;
}

// Builds count one-character entries joined by '|', starting at first. For example, lines(4) gives
// "A|B|C|D" and lines(6, '1') gives "1|2|3|4|5|6"; a count of zero gives an empty string. The
// expectations below show each '|'-separated entry of a box printed as one item of a comma list.
QString lines(int count, char first = 'A') {
  QStringList out;
  for (int i = 0; i < count; ++i)
    out << QString(QLatin1Char(char(first + i)));
  return out.join(QLatin1Char('|'));
}

// Every field is filled, so every label of both layouts prints in the whole-receipt tests. ROO set
// to 1 yields "Roll-Off-Only", payment code Cash yields "Cash", and "1234.5" prints as 1,234.50.
tickets::TicketRecord sampleTicket() {
  tickets::TicketRecord t;
  t.UserID = QStringLiteral("kim");
  // A first character of '4' selects Ostrine, as the facility test shows, so the facility value is
  // "Ostrine" and the CSL line prints.
  t.Ticket = QStringLiteral("40500001");
  t.TradeDate = QDate(2026, 3, 3);
  t.Door = QStringLiteral("Door201");
  t.InvoiceTO = QStringLiteral("Ostrine");
  t.TruckCo = QStringLiteral("Fast Freight");
  t.Truck = QStringLiteral("T7");
  t.Trailer = QStringLiteral("TR9");
  t.Trip = QStringLiteral("TP3");
  t.PO = QStringLiteral("PO1");
  t.Vendor = QStringLiteral("Acme");
  t.Apptmt = QStringLiteral("08:00");
  t.ArrivalT = QStringLiteral("08:10");
  t.US = QStringLiteral("08:20");
  t.UE = QStringLiteral("09:00");
  t.ROO = 1;
  t.PFrom = QStringLiteral("20");
  t.PTo = QStringLiteral("18");
  t.EIn = QStringLiteral("5");
  t.EOut = QStringLiteral("4");
  t.Layers = QStringLiteral("2");
  t.Restacks = QStringLiteral("1");
  t.Cases = QStringLiteral("300");
  t.PaymentType = tickets::code::Cash;
  t.BC = QStringLiteral("1234.5");
  t.HC = QStringLiteral("10");
  t.TC = QStringLiteral("1244.5");
  t.CSL = QStringLiteral("3");
  t.RN = QStringLiteral("Rae");
  t.CEID = QStringLiteral("E1");
  t.DName = QStringLiteral("Dee");
  return t;
}

} // namespace

class TestReceiptLayout : public QObject {
  Q_OBJECT

private slots:
  // Pins the exact integer for each centimetre value that the layouts rely on: the first CMP10
  // body line, the SiPix body start, both row steps, a negative x and zero. The row names state
  // the rounding case that each one covers.
  void twipsRoundHalvesToEven_data() {
    QTest::addColumn<double>("cm");
    QTest::addColumn<int>("expected");
    QTest::newRow("first body line") << 1.5 << 850;
    QTest::newRow("half up to even") << 2.5 << 1418;
    QTest::newRow("inexact half") << 9.5 << 5386;
    QTest::newRow("line step") << 0.42 << 238;
    QTest::newRow("sipix step") << 0.7 << 397;
    QTest::newRow("left of the page") << -1.4 << -794;
    QTest::newRow("zero") << 0.0 << 0;
  }
  void twipsRoundHalvesToEven() {
    QFETCH(double, cm);
    QFETCH(int, expected);
    QCOMPARE(twips(cm), expected);
  }

  // Checks the complete CMP10 receipt in order. It prints 8 pt throughout, with the name and a
  // two-line address centred at 0, 0.4 and 0.8 cm. It then has one label per row at x 0 with its
  // value at a label-specific x; From/To and In/Out share a row, with the second pair at 2.5 cm.
  // The signature picture sits at a negative x and the footer at 16.6 cm.
  void cmp10PlacesEveryLine() {
    const tickets::TicketRecord t = sampleTicket();
    const double s = 8;
    // Row r sits at 1.5 + 0.42·r cm, so row 0 is 1.5 cm (850 twips) and row 28, the driver's line,
    // is 13.26 cm.
    auto row = [](int r) { return 1.5 + 0.42 * r; };
    // clang-format off
    const QStringList expected = {
        centred(0, s, "Ralvane"),
        centred(0.4, s, "1 Dock Rd"),
        centred(0.8, s, "Town, ST 00000"),
        text(0, row(0), s, "Ticket # :"),       text(1.2, row(0), s, "40500001"),
        text(0, row(1), s, "Date :"),           text(1.2, row(1), s, store::dateText(t.TradeDate)),
        text(0, row(2), s, "Facility :"),       text(1.2, row(2), s, "Ostrine"),
        text(0, row(3), s, "Door :"),           text(1.2, row(3), s, "Door201"),
        text(0, row(4), s, "Invoice TO :"),     text(1.6, row(4), s, "Ostrine"),
        text(0, row(5), s, "Truck Co. :"),      text(1.6, row(5), s, "Fast Freight"),
        text(0, row(6), s, "Truck # :"),        text(1.3, row(6), s, "T7"),
        text(0, row(7), s, "Trailer # :"),      text(1.3, row(7), s, "TR9"),
        text(0, row(8), s, "P.O. # :"),         text(1.0, row(8), s, "PO1"),
        text(0, row(9), s, "Trip # :"),         text(1.0, row(9), s, "TP3"),
        text(0, row(10), s, "Vendor :"),        text(1.2, row(10), s, "Acme"),
        text(0, row(11), s, "Appt. Time :"),    text(1.8, row(11), s, "08:00"),
        text(0, row(12), s, "Arrival Time :"),  text(1.8, row(12), s, "08:10"),
        text(0, row(13), s, "Time Start :"),    text(1.8, row(13), s, "08:20"),
        text(0, row(14), s, "Finish :"),        text(1.8, row(14), s, "09:00"),
        text(0, row(15), s, "Load Details :"),  text(1.8, row(15), s, "Roll-Off-Only"),
        text(0, row(16), s, "From :"),          text(0.9, row(16), s, "20"),
        text(2.5, row(16), s, "To :"),          text(3.1, row(16), s, "18"),
        text(0, row(17), s, "In :"),            text(0.5, row(17), s, "5"),
        text(2.5, row(17), s, "Out :"),         text(3.2, row(17), s, "4"),
        text(0, row(18), s, "Layer(s) :"),      text(1.3, row(18), s, "2"),
        text(0, row(19), s, "Restack(s) :"),    text(1.6, row(19), s, "1"),
        text(0, row(20), s, "Cases :"),         text(1.2, row(20), s, "300"),
        text(0, row(21), s, "Payment Method :"), text(2.4, row(21), s, "Cash"),
        text(0, row(22), s, "Base Fee : $"),    text(1.7, row(22), s, money("1,234.50")),
        text(0, row(23), s, "Handling Fee : $"), text(2.2, row(23), s, money("10.00")),
        text(0, row(24), s, "Total Fee : $"),   text(1.7, row(24), s, money("1,244.50")),
        text(0, row(25), s, "CSL : $"),         text(1.4, row(25), s, money("3.00")),
        text(0, row(26), s, "Rcv's Name :"),    text(1.8, row(26), s, "Rae"),
        text(0, row(27), s, "Ralvane ID :"),    text(1.3, row(27), s, "E1"),
        text(0, row(28), s, "Driver's Name :"), text(2.1, row(28), s, "Dee"),
        QStringLiteral("picture %1,%2 /sig.BMP").arg(twips(-1.4)).arg(twips(13.98)),
        text(0, 16.6, s, printing::footerText(QDateTime(QDate(2026, 3, 4), QTime(14, 5)))),
    };
    // clang-format on
    QCOMPARE(describeAll(layout(Layout::Cmp10, t)), expected);
  }

  // Checks the complete SiPix receipt. It prints 15 pt text in two columns, at x 0 and 9 cm, and
  // has a 20 pt name over a 16 pt address joined onto one line. The payment, ID and fee lines come
  // in a different order from CMP10, the picture sits at 3, 16.1 cm and the footer at 19 cm.
  void sipixPlacesEveryLine() {
    const tickets::TicketRecord t = sampleTicket();
    const double s = 15;
    // Row r sits at 2.5 + 0.7·r cm, so row 18, the driver and CSL line, is 15.1 cm.
    auto row = [](int r) { return 2.5 + 0.7 * r; };
    // clang-format off
    const QStringList expected = {
        centred(0, 20, "Ralvane"),
        centred(0.9, 16, "1 Dock Rd, Town, ST 00000"),
        text(0, row(0), s, "Ticket # :"),        text(2.3, row(0), s, "40500001"),
        text(9, row(0), s, "Date :"),            text(10.6, row(0), s, store::dateText(t.TradeDate)),
        text(0, row(1), s, "Facility :"),        text(2.3, row(1), s, "Ostrine"),
        text(0, row(2), s, "Door :"),            text(2.3, row(2), s, "Door201"),
        text(0, row(3), s, "Invoice TO :"),      text(3.1, row(3), s, "Ostrine"),
        text(0, row(4), s, "Truck Co. :"),       text(3.1, row(4), s, "Fast Freight"),
        text(0, row(5), s, "Truck # :"),         text(2.2, row(5), s, "T7"),
        text(9, row(5), s, "Trailer # :"),       text(11.4, row(5), s, "TR9"),
        text(0, row(6), s, "P.O. # :"),          text(2.2, row(6), s, "PO1"),
        text(0, row(7), s, "Trip # :"),          text(2.2, row(7), s, "TP3"),
        text(0, row(8), s, "Vendor :"),          text(2.2, row(8), s, "Acme"),
        text(0, row(9), s, "Appt. Time :"),      text(3.0, row(9), s, "08:00"),
        text(9, row(9), s, "Arrival Time :"),    text(12.4, row(9), s, "08:10"),
        text(0, row(10), s, "Time Start :"),     text(3.0, row(10), s, "08:20"),
        text(9, row(10), s, "Finish :"),         text(11.0, row(10), s, "09:00"),
        text(0, row(11), s, "Load Details :"),   text(3.4, row(11), s, "Roll-Off-Only"),
        text(0, row(12), s, "Pallets From :"),   text(3.5, row(12), s, "20"),
        text(5.2, row(12), s, "To :"),           text(6.3, row(12), s, "18"),
        text(9, row(12), s, "In :"),             text(10.0, row(12), s, "5"),
        text(12.5, row(12), s, "Out :"),         text(13.8, row(12), s, "4"),
        text(0, row(13), s, "Layer(s) :"),       text(2.4, row(13), s, "2"),
        text(9, row(13), s, "Restack(s) :"),     text(12.0, row(13), s, "1"),
        text(0, row(14), s, "Cases :"),          text(2.4, row(14), s, "300"),
        text(9, row(14), s, "Base Fee : $"),     text(12.1, row(14), s, money("1,234.50")),
        text(0, row(15), s, "Payment Method :"), text(4.5, row(15), s, "Cash"),
        text(0, row(16), s, "Ralvane ID :"),     text(2.3, row(16), s, "E1"),
        text(9, row(16), s, "Handling Fee : $"), text(13.1, row(16), s, money("10.00")),
        text(0, row(17), s, "Rcv's Name :"),     text(3.3, row(17), s, "Rae"),
        text(9, row(17), s, "Total Fee : $"),    text(12.1, row(17), s, money("1,244.50")),
        text(0, row(18), s, "Driver's Name :"),  text(3.8, row(18), s, "Dee"),
        text(9, row(18), s, "CSL : $"),          text(11.7, row(18), s, money("3.00")),
        QStringLiteral("picture %1,%2 /sig.BMP").arg(twips(3)).arg(twips(16.1)),
        text(0, 19.0, s, printing::footerText(QDateTime(QDate(2026, 3, 4), QTime(14, 5)))),
    };
    // clang-format on
    QCOMPARE(describeAll(layout(Layout::SiPix, t)), expected);
  }

  // Purchase orders and employee IDs: CMP10 in groups of three below the label,
  // SiPix a first group of five beside the label and the rest on one line.
  void multiLineBoxesFold_data() {
    // The layout is stored as an int and cast back to Layout in the test.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("po");
    QTest::addColumn<QStringList>("expected");
    const int cmp10 = int(Layout::Cmp10), sipix = int(Layout::SiPix);
    // An empty CMP10 box still prints its label with no value, while the SiPix "none" row expects
    // nothing at all between the neighbouring labels, not even the label.
    QTest::newRow("cmp10 none") << cmp10 << QString() << QStringList{"1|0|P.O. # :"};
    QTest::newRow("cmp10 one") << cmp10 << lines(1) << QStringList{"1|0|P.O. # :", "1|1.0|A"};
    // CMP10 keeps a single value beside its label at 1.0 cm. With more values, it prints them all
    // on rows below the label at 0.2 cm, three per row, with the last row holding the remainder.
    QTest::newRow("cmp10 four") << cmp10 << lines(4)
                                << QStringList{"1|0|P.O. # :", "2|0.2|A, B, C", "3|0.2|D"};
    // Six values fill exactly two rows, with no empty third row after them.
    QTest::newRow("cmp10 six") << cmp10 << lines(6, '1')
                               << QStringList{"1|0|P.O. # :", "2|0.2|1, 2, 3", "3|0.2|4, 5, 6"};
    QTest::newRow("cmp10 seven") << cmp10 << lines(7)
                                 << QStringList{"1|0|P.O. # :", "2|0.2|A, B, C", "3|0.2|D, E, F", "4|0.2|G"};
    QTest::newRow("cmp10 eleven") << cmp10 << lines(11)
                                  << QStringList{"1|0|P.O. # :", "2|0.2|A, B, C", "3|0.2|D, E, F",
                                                 "4|0.2|G, H, I", "5|0.2|J, K"};
    QTest::newRow("sipix none") << sipix << QString() << QStringList{};
    // SiPix prints up to five values on the label's own row at 2.2 cm. The sixth value and any
    // after it go on the next row at the same x.
    QTest::newRow("sipix one") << sipix << lines(1) << QStringList{"1|0|P.O. # :", "1|2.2|A"};
    QTest::newRow("sipix four") << sipix << lines(4) << QStringList{"1|0|P.O. # :", "1|2.2|A, B, C, D"};
    QTest::newRow("sipix five") << sipix << lines(5) << QStringList{"1|0|P.O. # :", "1|2.2|A, B, C, D, E"};
    QTest::newRow("sipix six") << sipix << lines(6)
                               << QStringList{"1|0|P.O. # :", "1|2.2|A, B, C, D, E", "2|2.2|F"};
    QTest::newRow("sipix seven") << sipix << lines(7)
                                 << QStringList{"1|0|P.O. # :", "1|2.2|A, B, C, D, E", "2|2.2|F, G"};
  }
  // Checks the purchase-order box between the Trailer and Trip labels, then reuses the same
  // expectations for the employee-ID box. For the IDs, the label is swapped and the single-line x
  // values 1.0 and 2.2 are moved to 1.3 and 2.3. The folded x of 0.2 is left unchanged, so CMP10
  // IDs must fold to the same x as purchase orders.
  void multiLineBoxesFold() {
    QFETCH(int, which);
    QFETCH(QString, po);
    QFETCH(QStringList, expected);
    tickets::TicketRecord t = sampleTicket();
    t.PO = po;
    const QStringList want = expectedBand(expected);
    QCOMPARE(band(layout(Layout(which), t), QStringLiteral("Trailer # :"), QStringLiteral("Trip # :")), want);

    // Employee IDs fold by the same rule under their own label and single-line x.
    t.CEID = po;
    QStringList idWant = expected;
    for (QString &e : idWant) {
      e.replace(QStringLiteral("P.O. # :"), QStringLiteral("Ralvane ID :"));
      e.replace(QStringLiteral("|1.0|"), QStringLiteral("|1.3|"))
          .replace(QStringLiteral("|2.2|"), QStringLiteral("|2.3|"));
    }
    // On CMP10 the ID box sits between the receiver and driver rows. On SiPix it sits between the
    // payment and receiver rows, and that band also holds the handling-fee line, which is filtered
    // out.
    if (Layout(which) == Layout::Cmp10) {
      QCOMPARE(
          band(layout(Layout::Cmp10, t), QStringLiteral("Rcv's Name :"), QStringLiteral("Driver's Name :")),
          expectedBand(idWant));
    } else {
      // The handling fee shares the last ID line (or the payment line without IDs).
      const PrintSteps steps = layout(Layout::SiPix, t);
      QStringList got = band(steps, QStringLiteral("Payment Method :"), QStringLiteral("Rcv's Name :"));
      // Band entries read "row x text", so the fee value is matched as a suffix of a space plus
      // its formatted amount, and the label is matched by its '$'. With no IDs, the fee shares the
      // payment row, which band() already excludes, so the expected SiPix "none" band stays empty.
      got.removeIf([](const QString &e) {
        return e.contains(QLatin1Char('$')) || e.endsWith(QLatin1Char(' ') + money("10.00"));
      });
      QCOMPARE(got, expectedBand(idWant));
    }
  }

  // Each row names the text whose row the SiPix handling-fee label and value must share: the
  // payment value when there are no IDs, otherwise the last ID line.
  void sipixHandlingFeeSharesTheLastLine_data() {
    QTest::addColumn<QString>("ceid");
    QTest::addColumn<QString>("sharedWith");
    QTest::newRow("no IDs: payment line") << QString() << "Cash";
    QTest::newRow("one ID") << lines(1) << "A";
    QTest::newRow("seven IDs: second line") << lines(7) << "F, G";
  }
  // The receiver's row must also carry the total fee. It must lie more than 0.6 cm below the
  // shared row, which, with rows 0.7 cm apart, rules out sharing or overlapping that row.
  void sipixHandlingFeeSharesTheLastLine() {
    QFETCH(QString, ceid);
    QFETCH(QString, sharedWith);
    tickets::TicketRecord t = sampleTicket();
    t.CEID = ceid;
    const PrintSteps steps = layout(Layout::SiPix, t);
    const PrintStep *label = findText(steps, QStringLiteral("Handling Fee : $"));
    const PrintStep *value = findText(steps, money("10.00"));
    const PrintStep *line = findText(steps, sharedWith);
    QVERIFY(label && value && line);
    QCOMPARE(label->y, line->y);
    QCOMPARE(value->y, line->y);
    // The receiver's line is the next line after the shared one.
    QCOMPARE(findText(steps, QStringLiteral("Rcv's Name :"))->y,
             findText(steps, QStringLiteral("Total Fee : $"))->y);
    QVERIFY(findText(steps, QStringLiteral("Rcv's Name :"))->y - line->y > twips(0.6));
  }

  // Vendors: the vendor numbers follow the last vendor at Tavrel DC only.
  void vendorsPrintWithNumbersAtTavrel_data() {
    // The ticket's first character picks the facility. "77" is passed as the vendor numbers and
    // must appear in parentheses after the last vendor only for a '1' ticket, which selects Tavrel
    // DC. Unlike purchase orders, SiPix vendors here fold three per row, while CMP10 prints one
    // vendor per row at 1.2 cm. An empty vendor box prints neither label nor value in either
    // layout.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("vendors");
    QTest::addColumn<QStringList>("expected");
    const int cmp10 = int(Layout::Cmp10), sipix = int(Layout::SiPix);
    const QString wxyz = QStringLiteral("W|X|Y|Z");
    QTest::newRow("sipix tavrel four")
        << sipix << "10500001" << wxyz << QStringList{"1|0|Vendor :", "1|2.2|W, X, Y", "2|2.2|Z(77)"};
    QTest::newRow("sipix ostrine four")
        << sipix << "40500001" << wxyz << QStringList{"1|0|Vendor :", "1|2.2|W, X, Y", "2|2.2|Z"};
    QTest::newRow("sipix tavrel one") << sipix << "10500001"
                                      << "W" << QStringList{"1|0|Vendor :", "1|2.2|W(77)"};
    QTest::newRow("sipix none") << sipix << "10500001" << QString() << QStringList{};
    QTest::newRow("cmp10 tavrel four")
        << cmp10 << "10500001" << wxyz
        << QStringList{"1|0|Vendor :", "1|1.2|W", "2|1.2|X", "3|1.2|Y", "4|1.2|Z(77)"};
    QTest::newRow("cmp10 other two") << cmp10 << "S0500001"
                                     << "W|X" << QStringList{"1|0|Vendor :", "1|1.2|W", "2|1.2|X"};
    QTest::newRow("cmp10 none") << cmp10 << "10500001" << QString() << QStringList{};
  }
  // Every row passes "77", so the rows without numbers show that the facility alone suppresses
  // them.
  void vendorsPrintWithNumbersAtTavrel() {
    QFETCH(int, which);
    QFETCH(QString, ticket);
    QFETCH(QString, vendors);
    QFETCH(QStringList, expected);
    tickets::TicketRecord t = sampleTicket();
    t.Ticket = ticket;
    t.Vendor = vendors;
    QCOMPARE(band(layout(Layout(which), t, QStringLiteral("77")), QStringLiteral("Trip # :"),
                  QStringLiteral("Appt. Time :")),
             expectedBand(expected));
  }

  // The ticked list sets ROO, PW, ROB and BO in that order. CMP10 prints one detail per row at 1.8
  // cm and prints no label when nothing is ticked. SiPix joins the details with ", " on the
  // label's row at 3.4 cm, and always prints the label, followed by an empty value text, even with
  // nothing ticked.
  void loadDetails_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QList<int>>("ticked"); // ROO, PW, ROB, BO
    QTest::addColumn<QStringList>("expected");
    const int cmp10 = int(Layout::Cmp10), sipix = int(Layout::SiPix);
    QTest::newRow("cmp10 pin-wheel and bkdn only")
        << cmp10 << QList<int>{0, 1, 0, 1}
        << QStringList{"1|0|Load Details :", "1|1.8|Pin-Wheel", "2|1.8|Bkdn Only"};
    QTest::newRow("cmp10 nothing") << cmp10 << QList<int>{0, 0, 0, 0} << QStringList{};
    QTest::newRow("sipix pin-wheel and bkdn only")
        << sipix << QList<int>{0, 1, 0, 1} << QStringList{"1|0|Load Details :", "1|3.4|Pin-Wheel, Bkdn Only"};
    QTest::newRow("sipix all") << sipix << QList<int>{1, 1, 1, 1}
                               << QStringList{"1|0|Load Details :",
                                              "1|3.4|Roll-Off-Only, Pin-Wheel, R/0 + Bkdn, Bkdn Only"};
    QTest::newRow("sipix nothing") << sipix << QList<int>{0, 0, 0, 0}
                                   << QStringList{"1|0|Load Details :", "1|3.4|"};
  }
  void loadDetails() {
    QFETCH(int, which);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, expected);
    tickets::TicketRecord t = sampleTicket();
    t.ROO = ticked[0];
    t.PW = ticked[1];
    t.ROB = ticked[2];
    t.BO = ticked[3];
    // These are the labels bracketing the Load Details row in each layout. On SiPix, Finish shares
    // the Time Start row, and the next row starts with "Pallets From :".
    const QString before =
        Layout(which) == Layout::Cmp10 ? QStringLiteral("Finish :") : QStringLiteral("Time Start :");
    const QString after =
        Layout(which) == Layout::Cmp10 ? QStringLiteral("From :") : QStringLiteral("Pallets From :");
    QCOMPARE(band(layout(Layout(which), t), before, after), expectedBand(expected));
  }

  // The facility the ticket names is printed beside "Facility :"; only Ostrine prints
  // CSL. Every first character's facility is in tests/store/test_facility.cpp.
  void facilityByFirstCharacter_data() {
    // Only the ticket number's first character varies. 'B' maps to the same facility as '1', and
    // only the '4' facility prints the CSL line.
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("facility");
    QTest::addColumn<bool>("csl");
    QTest::newRow("1") << "10500001"
                       << "Tavrel DC" << false;
    QTest::newRow("4") << "40500001"
                       << "Ostrine" << true;
    QTest::newRow("9") << "90500001"
                       << "Quendal West" << false;
    QTest::newRow("S") << "S0500001"
                       << "Sample" << false;
    QTest::newRow("B") << "B0500001"
                       << "Tavrel DC" << false;
  }
  void facilityByFirstCharacter() {
    QFETCH(QString, ticket);
    QFETCH(QString, facility);
    QFETCH(bool, csl);
    tickets::TicketRecord t = sampleTicket();
    t.Ticket = ticket;
    // Both layouts must print the facility name on the label's row, and both must agree on whether
    // "CSL : $" appears.
    for (Layout which : {Layout::Cmp10, Layout::SiPix}) {
      const PrintSteps steps = layout(which, t);
      const PrintStep *label = findText(steps, QStringLiteral("Facility :"));
      const PrintStep *name = findText(steps, facility);
      QVERIFY(label && name);
      QCOMPARE(name->y, label->y);
      QCOMPARE(findText(steps, QStringLiteral("CSL : $")) != nullptr, csl);
    }
  }

  // Amounts get thousands separators and exactly two decimals, with "1234567.891" rounding to .89,
  // and a comma typed as the decimal mark is accepted. Text already containing a thousands
  // separator, an empty box and non-numeric text each count as no amount.
  void amountsPrintWithTwoDecimals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::newRow("thousands") << "1234.5"
                               << "1,234.50";
    QTest::newRow("zero") << "0"
                          << "0.00";
    QTest::newRow("millions") << "1234567.891"
                              << "1,234,567.89";
    QTest::newRow("negative") << "-5"
                              << "-5.00";
    QTest::newRow("typed with a decimal comma") << "12,5"
                                                << "12.50";
    QTest::newRow("typed with a decimal point") << "12.5"
                                                << "12.50";
    QTest::newRow("thousands separator: no amount") << "2,000.50"
                                                    << "2,000.50";
    QTest::newRow("empty box") << ""
                               << "";
    QTest::newRow("not a number") << "n/a"
                                  << "n/a";
  }
  // When printed equals typed, the input counts as no amount and must come back unchanged.
  // Otherwise the C-format expectation is converted through money(), so the test holds under any
  // system number format.
  void amountsPrintWithTwoDecimals() {
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    // Text that is no amount prints as typed; an amount in the system's number format.
    QCOMPARE(printing::formatAmount(typed), printed == typed ? typed : money(printed));
  }

  // Codes 1, 2 and 3 print Charge, Check and Cash, while 0 and 4 print an empty value. The value
  // is read as the step immediately after the label in the list, so the layout must emit each
  // value directly after its label and on the same row.
  void paymentMethodFollowsTheCode() {
    tickets::TicketRecord t = sampleTicket();
    const QStringList expected = {QString(), "Charge", "Check", "Cash", QString()};
    for (int code = 0; code <= 4; ++code) {
      t.PaymentType = code;
      const PrintSteps steps = layout(Layout::Cmp10, t);
      const PrintStep *label = findText(steps, QStringLiteral("Payment Method :"));
      const PrintStep &value = *(label + 1);
      QCOMPARE(value.y, label->y);
      QCOMPARE(value.text, expected[code]);
    }
  }
};

// Runs the tests without a GUI application object. The generated moc file included after it is
// needed because the Q_OBJECT test class is declared in this source file.
QTEST_GUILESS_MAIN(TestReceiptLayout)
#include "test_receipt_layout.moc"
