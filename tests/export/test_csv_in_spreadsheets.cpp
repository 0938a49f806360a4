// The day's export file as the office opens it: LibreOffice Calc (headless, formulas
// evaluated on import) and Python's csv module each read one row of 57 fields per job,
// holding the texts as exported; nothing typed runs as a formula. Skips when either
// reader is not installed.
#include "export/csv_line.h"
#include "export/ui/csv_export.h"

#include "store/clock.h"
#include "store/date_text.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kToday(2026, 3, 4);

tickets::TicketRecord job(const QString &number) {
  tickets::TicketRecord t;
  t.UserID = QStringLiteral("kim");
  t.Ticket = number;
  t.TradeDate = kToday;
  t.PaymentType = tickets::code::Cash;
  return t;
}

// Jobs with the texts staff have typed or pasted that spreadsheets and CSV readers
// take for something else, and one plain job after them.
QList<tickets::TicketRecord> hostileDay() {
  tickets::TicketRecord quoted = job(QStringLiteral("40500001"));
  quoted.DName = QStringLiteral("\"Big Joe");
  quoted.Product = QStringLiteral("Bob \"Big\" O'Neil");
  quoted.PO = QStringLiteral("\"A1\"\r\nB2");

  tickets::TicketRecord formulas = job(QStringLiteral("40500002"));
  formulas.TruckCo = QStringLiteral("=1+1");
  formulas.InvoiceTO = QStringLiteral("+2+3");
  formulas.CheckNum = QStringLiteral("-2+3");
  formulas.Trailer = QStringLiteral("@SUM(A1:A2)");
  formulas.Load = QStringLiteral("=HYPERLINK(\"http://example.com\";\"open\")");
  formulas.RN = QStringLiteral("  =1+1");
  formulas.Notes = QStringLiteral("\t=1+1\r\n=2+2");
  formulas.Vendor = QStringLiteral("=A1\r\nBeta");
  formulas.Pro = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  formulas.Truck = QStringLiteral("'=already quoted");
  formulas.Cases = QStringLiteral("-3");
  formulas.BC = QStringLiteral("-5.5");
  formulas.HC = QStringLiteral("=1+1");
  formulas.TC = QStringLiteral("12.50");
  formulas.Product = QStringLiteral("Müller =ok");

  return {quoted, formulas, job(QStringLiteral("40500003"))};
}

// A plain number as exported ("12.50", "-3"): the spreadsheet keeps its value.
bool isNumber(const QString &text, double *value) {
  static const QRegularExpression number(QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$)"));
  if (!number.match(text).hasMatch())
    return false;
  *value = text.toDouble();
  return true;
}

QList<QStringList> rowsOf(const QJsonValue &value) {
  QList<QStringList> rows;
  for (const QJsonValue &row : value.toArray()) {
    QStringList fields;
    for (const QJsonValue &field : row.toArray())
      fields << field.toString();
    rows << fields;
  }
  return rows;
}

} // namespace

class TestCsvInSpreadsheets : public QObject {
  Q_OBJECT
private slots:
  void init() { store::setClockForTest(QDateTime(kToday, QTime(17, 30))); }
  void cleanup() { store::setClockForTest({}); }

  void eachJobIsOneRowOfItsTexts() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
      QSKIP("LibreOffice Calc (soffice) is not installed; scripts/setup.sh test installs it");
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
      QSKIP("python3 is not installed; scripts/setup.sh test installs it");

    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("kim"));
    testing_support::MessageRecorder messages;
    QList<QStringList> exported;
    for (const tickets::TicketRecord &t : hostileDay()) {
      QVERIFY(exporting::SaveTOCSV(t, QStringLiteral("=9")));
      exported << exporting::csvFields(t, QStringLiteral("=9"));
    }
    QCOMPARE(messages.texts(), QStringList());

    QTemporaryDir work;
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral(READ_DAY_FILE),
                  folder.file(store::folderDateText(kToday) + QStringLiteral("/kim-myFile.csv")),
                  work.path()});
    QVERIFY(reader.waitForFinished(300000));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonObject seen = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();

    // Python reads exactly what was written.
    QCOMPARE(rowsOf(seen.value(QStringLiteral("python"))), exported);

    // Calc: the same rows; a plain number keeps its value (Calc writes 12.50 as 12.5);
    // a formula that ran would show its result instead of the text.
    const QList<QStringList> calc = rowsOf(seen.value(QStringLiteral("calc")));
    QCOMPARE(calc.size(), exported.size());
    for (qsizetype row = 0; row < calc.size(); ++row) {
      QCOMPARE(calc[row].size(), exporting::kFieldCount);
      for (int field = 0; field < exporting::kFieldCount; ++field) {
        const QString &want = exported[row][field];
        const QString &got = calc[row][field];
        double wantValue = 0;
        double gotValue = 0;
        if (isNumber(want, &wantValue) && isNumber(got, &gotValue))
          QVERIFY2(qFuzzyCompare(wantValue + 1, gotValue + 1),
                   qPrintable(QStringLiteral("row %1 field %2: %3 read as %4")
                                  .arg(row + 1)
                                  .arg(field + 1)
                                  .arg(want, got)));
        else
          QVERIFY2(got == want, qPrintable(QStringLiteral("row %1 field %2: %3 read as %4")
                                               .arg(row + 1)
                                               .arg(field + 1)
                                               .arg(want, got)));
      }
    }
  }
};

QTEST_MAIN(TestCsvInSpreadsheets)
#include "test_csv_in_spreadsheets.moc"
