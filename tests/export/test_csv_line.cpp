// The export line: 57 fields in a fixed order, whatever the values hold.
#include "export/csv_line.h"

#include "store/date_text.h"
#include "support/system_numbers.h"

#include <QTest>

#include <functional>

using Edit = std::function<void(tickets::TicketRecord &)>;
// Lets a std::function that edits the sample ticket be a column of the data-driven rows and be
// fetched by QFETCH.
Q_DECLARE_METATYPE(Edit)

namespace {

// Every field holds its own distinct text or code, so a field out of place shows up in the
// expected line; as that line shows, Charge and Warehouse export as 1, Partial as 2 and Traffic as
// 2.
tickets::TicketRecord sampleTicket() {
  tickets::TicketRecord t;
  t.UserID = QStringLiteral("kim");
  t.TradeDate = QDate(2026, 3, 3);
  t.Ticket = QStringLiteral("40500001");
  t.PaymentType = tickets::code::Charge;
  t.Charge = tickets::code::Warehouse;
  t.InvoiceTO = QStringLiteral("Ostrine");
  t.TruckCo = QStringLiteral("Fast Freight");
  t.CheckNum = QStringLiteral("C9");
  t.Apptmt = QStringLiteral("08:00");
  t.ArrivalT = QStringLiteral("08:10");
  t.US = QStringLiteral("08:20");
  t.UE = QStringLiteral("09:00");
  t.DT = QStringLiteral("__:__");
  t.Truck = QStringLiteral("T7");
  t.Trailer = QStringLiteral("TR9");
  t.Load = QStringLiteral("L1");
  t.Trip = QStringLiteral("TP3");
  t.Pro = QStringLiteral("PR2");
  t.Door = QStringLiteral("Door201");
  t.PO = QStringLiteral("A1|B2|C3");
  t.Vendor = QStringLiteral("Acme|Beta");
  t.Cases = QStringLiteral("300");
  t.Items = QStringLiteral("12");
  t.BC = QStringLiteral("50");
  t.HC = QStringLiteral("10");
  t.TC = QStringLiteral("60");
  t.Full_P = tickets::code::Partial;
  t.Floor_P = tickets::code::Floor;
  t.ROO = 1;
  t.PW = 0;
  t.ROB = 1;
  t.BO = 0;
  t.Layers = QStringLiteral("2");
  t.Restacks = QStringLiteral("1");
  t.PFrom = QStringLiteral("20");
  t.PTo = QStringLiteral("18");
  t.CHEP = QStringLiteral("3");
  t.EIn = QStringLiteral("5");
  t.EOut = QStringLiteral("4");
  t.CEID = QStringLiteral("E1|E2");
  t.RN = QStringLiteral("Rae");
  t.Product = QStringLiteral("Soap");
  t.Weight = QStringLiteral("900");
  t.Volume = QStringLiteral("40");
  t.DNo_Yes = tickets::code::DamageYes;
  t.DCases = QStringLiteral("2");
  t.DRC = QStringLiteral("Crushed");
  t.PYes_No_W = tickets::code::PicturesWarehouse;
  t.DExplain = QStringLiteral("Top row");
  t.Notes = QStringLiteral("Late");
  t.DName = QStringLiteral("Dee");
  t.CSL = QStringLiteral("3");
  t.Stream = tickets::code::Traffic;
  return t;
}

} // namespace

class TestCsvLine : public QObject {
  Q_OBJECT

private slots:
  void fieldsStandInFileOrder() {
    // Field 52 is a signature name made from the ticket number, field 53 the vendor numbers with
    // their comma turned into a space, fields 55 and 56 stay empty, and field 57 holds the stream
    // code.
    const QString expected =
        QStringLiteral("kim,") + store::dateText(QDate(2026, 3, 3)) +
        QStringLiteral(
            ",40500001,1,1,Ostrine,Fast Freight,C9,08:00,08:10,08:20,09:00,__:__,T7,TR9,L1,TP3,PR2,"
            "Door201,A1|B2|C3,Acme|Beta,300,12,50,10,60,2,1,1,0,1,0,2,1,20,18,3,5,4,E1|E2,Rae,Soap,900,"
            "40,2,2,Crushed,3,Top row,Late,Dee,sign40500001.BMP,101  205,3,,,2");
    QCOMPARE(exporting::csvLine(sampleTicket(), QStringLiteral("101, 205")), expected);
  }

  // Each case changes the sample and names one field (from 1) and its text.
  void oneField_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");
    // Each comma becomes one space and the space after it stays, so a comma followed by a space
    // leaves two.
    QTest::newRow("comma in a company")
        << Edit([](auto &t) { t.TruckCo = "Acme, Inc., East"; }) << 7 << "Acme  Inc.  East";
    QTest::newRow("comma in the user ID") << Edit([](auto &t) { t.UserID = "ki,m"; }) << 1 << "ki m";
    QTest::newRow("quotes pass unchanged")
        << Edit([](auto &t) { t.DName = "Bob \"Big\" O'Neil"; }) << 51 << "Bob \"Big\" O'Neil";
    // In a one-line box, CR and LF each become a space.
    QTest::newRow("line break in a one-line box")
        << Edit([](auto &t) { t.Truck = "T1\r\nT2"; }) << 14 << "T1  T2";
    // Bars joining lines are kept; only the comma becomes a space.
    QTest::newRow("commas inside joined lines") << Edit([](auto &t) { t.PO = "A,1|B"; }) << 20 << "A 1|B";
    // Notes and the damage explanation join their lines with bars instead: CRLF makes one bar, and
    // a lone LF or CR makes one each.
    QTest::newRow("notes on two lines")
        << Edit([](auto &t) { t.Notes = "first\r\nsecond"; }) << 50 << "first|second";
    QTest::newRow("notes with bare line feeds")
        << Edit([](auto &t) { t.Notes = "a\nb\rc"; }) << 50 << "a|b|c";
    QTest::newRow("empty notes") << Edit([](auto &t) { t.Notes.clear(); }) << 50 << "";
    QTest::newRow("explanation on lines") << Edit([](auto &t) { t.DExplain = "x,y\r\nz"; }) << 49 << "x y|z";
    QTest::newRow("damage no") << Edit([](auto &t) { t.DNo_Yes = tickets::code::DamageNo; }) << 45 << "1";
    QTest::newRow("damage yes") << Edit([](auto &t) { t.DNo_Yes = tickets::code::DamageYes; }) << 45 << "2";
    QTest::newRow("damage unanswered") << Edit([](auto &t) { t.DNo_Yes = 0; }) << 45 << "0";
    // A code outside the known set, like an unanswered one, exports as 0.
    QTest::newRow("unknown payment code") << Edit([](auto &t) { t.PaymentType = 7; }) << 4 << "0";
    QTest::newRow("no stream") << Edit([](auto &t) { t.Stream = 0; }) << 57 << "0";
    QTest::newRow("trade date, not today") << Edit([](auto &t) { t.TradeDate = QDate(2025, 12, 31); }) << 2
                                           << store::dateText(QDate(2025, 12, 31));
    // Spreadsheets run a field that starts with = + - @ as a formula, and CSV readers
    // take one that starts with a quote as a quoted field running on: an apostrophe in
    // front keeps each the typed text. Plain numbers keep their sign.
    QTest::newRow("leading quote") << Edit([](auto &t) { t.DName = "\"Big Joe"; }) << 51 << "'\"Big Joe";
    QTest::newRow("formula") << Edit([](auto &t) { t.TruckCo = "=1+1"; }) << 7 << "'=1+1";
    QTest::newRow("plus") << Edit([](auto &t) { t.InvoiceTO = "+2+3"; }) << 6 << "'+2+3";
    QTest::newRow("minus") << Edit([](auto &t) { t.CheckNum = "-2+3"; }) << 8 << "'-2+3";
    QTest::newRow("at") << Edit([](auto &t) { t.Trailer = "@SUM(A1)"; }) << 15 << "'@SUM(A1)";
    // The apostrophe goes before the blanks, which are kept.
    QTest::newRow("blanks before a formula") << Edit([](auto &t) { t.RN = "  =1"; }) << 41 << "'  =1";
    // The tab becomes a space and still counts as a blank before the formula.
    QTest::newRow("tab before a formula") << Edit([](auto &t) { t.Load = "\t=1"; }) << 16 << "' =1";
    QTest::newRow("first joined line a formula")
        << Edit([](auto &t) { t.Notes = "=1\r\nnext"; }) << 50 << "'=1|next";
    // Only the start of the whole field is guarded; a formula after a bar is left as typed.
    QTest::newRow("later joined line a formula")
        << Edit([](auto &t) { t.Notes = "first\r\n=1"; }) << 50 << "first|=1";
    // A plain number with a minus keeps its sign unquoted, but an amount field holding a formula
    // is quoted like any text.
    QTest::newRow("negative count") << Edit([](auto &t) { t.Cases = "-3"; }) << 22 << "-3";
    QTest::newRow("negative amount") << Edit([](auto &t) { t.BC = "-5.5"; }) << 24 << "-5.5";
    QTest::newRow("formula in an amount") << Edit([](auto &t) { t.HC = "=1+1"; }) << 25 << "'=1+1";
    QTest::newRow("ticket number a formula") << Edit([](auto &t) { t.Ticket = "-1+1"; }) << 3 << "'-1+1";
    // NUL, ESC, DEL and the line separator each become one space, giving three spaces after the b.
    QTest::newRow("NUL and control characters")
        << Edit([](auto &t) { t.Pro = QString("a") + QChar(0) + "b\x1b\x7f" + QChar(0x2028) + "c"; }) << 18
        << "a b   c";
    // The signature name is built from the ticket number whether or not such a file exists.
    QTest::newRow("signature named without a file")
        << Edit([](auto &t) { t.Ticket = "S0500002"; }) << 52 << "signS0500002.BMP";
  }
  void oneField() {
    QFETCH(Edit, edit);
    QFETCH(int, field);
    QFETCH(QString, expected);
    tickets::TicketRecord t = sampleTicket();
    edit(t);
    const QString line = exporting::csvLine(t, QStringLiteral("101, 205"));
    // 56 commas mean exactly 57 fields: no text may add a separator.
    QCOMPARE(line.count(QLatin1Char(',')), 56);
    QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    // Fields are numbered from 1 in the rows, so the index is one less.
    QCOMPARE(line.split(QLatin1Char(',')).at(field - 1), expected);
  }

  // Amounts typed in the system's number format leave with a decimal point: "42,5"
  // typed under German must not become "42 5".
  void amountsKeepTheirDecimals_data() {
    QTest::addColumn<QString>("typed"); // in C's format, typed in the system's
    QTest::newRow("decimal") << "42.5";
    QTest::newRow("cents") << "0.75";
    QTest::newRow("whole") << "120";
    // A trailing separator stays as typed rather than being tidied to a whole number.
    QTest::newRow("trailing separator") << "12.";
    QTest::newRow("empty") << "";
  }
  void amountsKeepTheirDecimals() {
    QFETCH(QString, typed);
    // Typed in the system's format, and as a ticket saved under each format holds it.
    for (const QString &text : {testing_support::inSystemNumbers(typed), typed,
                                QString(typed).replace(QLatin1Char('.'), QLatin1Char(','))}) {
      // Three spellings are tried: what inSystemNumbers gives for the typed text, the text itself,
      // and the text with a comma for its point; each must leave exactly as typed.
      tickets::TicketRecord t = sampleTicket();
      // Fields 24, 25, 26 and 54 below are these four amounts.
      t.BC = t.HC = t.TC = t.CSL = text;
      const QStringList fields = exporting::csvLine(t, QString()).split(QLatin1Char(','));
      // A decimal comma left in would split the line into more than 57 fields.
      QCOMPARE(fields.size(), exporting::kFieldCount);
      for (int field : {24, 25, 26, 54})
        QCOMPARE(fields.at(field - 1), typed);
    }
  }

  // Whatever every text holds, the line keeps 57 fields and stays one line.
  void hostileValuesKeepTheShape() {
    tickets::TicketRecord t;
    // Holds every character the line guards against: commas, a quote, CR and LF in several orders,
    // an apostrophe and a bar.
    const QString nasty = QStringLiteral(",\"a\r\nb,\n\r,'|");
    for (QString *text : {&t.UserID, &t.Ticket, &t.InvoiceTO, &t.TruckCo, &t.PO, &t.Vendor, &t.CEID,
                          &t.DExplain, &t.Notes, &t.DRC, &t.CSL, &t.DName})
      *text = nasty;
    // The same text is passed as the vendor numbers.
    const QString line = exporting::csvLine(t, nasty);
    QCOMPARE(line.split(QLatin1Char(',')).size(), exporting::kFieldCount);
    QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    const QStringList fields = line.split(QLatin1Char(','));
    // Fields 55 and 56 stay empty whatever the ticket holds.
    QCOMPARE(fields.at(54), QString());
    QCOMPARE(fields.at(55), QString());
  }
};

// No window is needed, since the line is built from the ticket alone.
QTEST_GUILESS_MAIN(TestCsvLine)
#include "test_csv_line.moc"
