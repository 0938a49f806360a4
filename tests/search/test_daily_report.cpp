// The daily report as print steps, and painted on PDF pages.
#include "search/daily_report.h"
#include "search/search_totals.h"
#include "support/system_numbers.h"

#include "printing/ui/printer.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using printing::PrintStep;
using Kind = printing::PrintStep::Kind;

namespace {

// Builds the step a report prints for one piece of text; fields left unset keep PrintStep's
// defaults, so the expected steps equal the report's own only while those defaults match what
// dailyReportSteps leaves in them.
PrintStep text(bool centred, int x, int y, const QString &t, double size) {
  PrintStep s;
  s.centred = centred;
  s.x = x;
  s.y = y;
  s.text = t;
  s.size = size;
  return s;
}

// x of No., Date, Ticket No., P.O. No., Truck Company, Vendor (1, 1.8, 4, 6.5, 11, 15 cm)
const int kX[] = {567, 1021, 2268, 3686, 6237, 8505};

// One table line: the c-th cell goes at column kX[c], all in 9 pt, in the order the cells are
// given.
printing::PrintSteps tableLine(int y, const QStringList &cells) {
  printing::PrintSteps out;
  for (int c = 0; c < cells.size(); ++c)
    out.push_back(text(false, kX[c], y, cells[c], 9));
  return out;
}

const QStringList kHeadings = {"No.", "Date", "Ticket No.", "P.O. No.", "Truck Company", "Vendor"};

// Row i's ticket is "T" and i padded to five digits, so row 7 is "T00007"; the PDF test finds each
// row by that text. The totals line is the one an empty SearchTotals makes.
search::DailyReport reportOf(int rows) {
  search::DailyReport r;
  r.fromDate = QStringLiteral("3/1/2026");
  r.toDate = QStringLiteral("3/10/2026");
  r.sortText = QStringLiteral("     -  Sort by -");
  r.totalsLine = search::SearchTotals().line();
  for (int i = 1; i <= rows; ++i)
    r.rows.push_back({QStringLiteral("3/1/2026"), QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("A1, B2"), QStringLiteral("Rollo"), QStringLiteral("Bay")});
  return r;
}

// The row numbers printed, in print order.
QStringList rowNumbers(const printing::PrintSteps &steps) {
  // Keeps the 9-pt texts in the No. column but the heading itself, which are the row numbers.
  QStringList out;
  for (const auto &s : steps)
    if (s.kind == Kind::Text && s.x == kX[0] && s.size == 9 && s.text != QLatin1String("No."))
      out << s.text;
  return out;
}

} // namespace

class TestDailyReport : public QObject {
  Q_OBJECT

private slots:
  // Lines sit 1 cm (567 twips) apart: title at the top, dates with sort and search at 1 cm, totals
  // at 2 cm, headings at 3 cm.
  void emptyList() {
    search::DailyReport r = reportOf(0);
    printing::PrintSteps expected = {
        text(true, 0, 0, "Daily Report", 16),
        text(false, 567, 567, "3/1/2026 ~ 3/10/2026             -  Sort by -       Search : ", 12),
        // The totals line as the window shows it, in the system's number format.
        text(false, 567, 1134,
             testing_support::inSystemNumbers(
                 "Charge :$0.00/0        Check :$0.00/0        Cash :$0.00/0        Managed :$0.00/0        "
                 "Total :$0.00/0"),
             11)};
    const auto headings = tableLine(1701, kHeadings);
    expected.insert(expected.end(), headings.begin(), headings.end());
    QCOMPARE(search::dailyReportSteps(r, 15000), expected);

    // Only the second step holds the sort text and keyword, so changing them is checked there
    // alone.
    r.sortText = QStringLiteral("Vendor");
    r.keyword = QStringLiteral("Ann's");
    QCOMPARE(search::dailyReportSteps(r, 15000)[1].text,
             QStringLiteral("3/1/2026 ~ 3/10/2026        Vendor       Search : Ann's"));
  }

  // A totals line wider than the page from its margin wraps between its parts, 0.5 cm
  // apart, and the table moves down by the lines it added.
  void wideTotalsWrapAndMoveTheTableDown() {
    search::DailyReport r = reportOf(1);
    // At 11 pt each character is 110 twips wide, so 40 characters fill the width given below.
    const auto charWidth = [](const QString &t, double size) { return int(t.size() * size * 10); };
    // Room for two zero-sum parts (about 40 characters at 11 pt) after the 1 cm margin.
    const int width = 567 + 110 * 40;
    const auto steps = search::dailyReportSteps(r, 0, width, charWidth);
    QStringList lines;
    for (const auto &s : steps) {
      if (s.size != 11)
        continue;
      QCOMPARE(s.x, 567);
      // Wrapped lines run at 2, 2.5 and 3 cm.
      QCOMPARE(s.y, printing::twips(2 + 0.5 * lines.size()));
      QVERIFY2(charWidth(s.text, 11) <= width - 567, qPrintable(s.text));
      lines << s.text;
    }
    QCOMPARE(lines.size(), 3);
    // Joining with the eight-space separator gives back the whole totals line, so a wrap breaks
    // only at the separators and drops them.
    QCOMPARE(lines.join(QStringLiteral("        ")), r.totalsLine);
    const int headingsY = printing::twips(3 + 0.5 * 2);
    // Steps 0 to 4 are the title, the date line and three totals lines; the headings move from 3
    // cm to 4 cm and the one row sits 0.5 cm below.
    QCOMPARE(steps[5], text(false, kX[0], headingsY, "No.", 9));
    QCOMPARE(steps.back().y, printing::twips(3 + 0.5 * 2 + 0.5));
    // A line that fits keeps the one line at 2 cm.
    QCOMPARE(search::dailyReportSteps(r, 0, 567 + 110 * 200, charWidth), search::dailyReportSteps(r, 0));
  }

  void rowsInListOrderHalfACentimetreApart() {
    search::DailyReport r = reportOf(0);
    r.rows = {{"3/2/2026", "40500009", "", "", "Ann's"},
              {"3/1/2026", "40500001", "A1, B2", "Rollo", "Bay|Cove"}};
    const auto steps = search::dailyReportSteps(r, 15000);
    // The first nine steps are the title, the date line, the totals and the six headings; the rows
    // follow.
    printing::PrintSteps rows(steps.begin() + 9, steps.end());
    // Rows keep the list's order, not their dates': the 3/2 row is first, at 3.5 cm (1984), and
    // the next is at 4 cm (2268).
    printing::PrintSteps expected = tableLine(1984, {"1", "3/2/2026", "40500009", "", "", "Ann's"});
    const auto second = tableLine(2268, {"2", "3/1/2026", "40500001", "A1, B2", "Rollo", "Bay|Cove"});
    expected.insert(expected.end(), second.begin(), second.end());
    QCOMPARE(rows, expected);
  }

  // Height 0 means no page breaks: row n sits at 3 + 0.5n cm, so row 10 at 8 cm (4536) and row 100
  // at 53 cm (30051), and no NewPage step appears.
  void rowPositionsWithoutPageBreaks() {
    // With no page height known the rows run on: the tenth at 8 cm, the hundredth at 53 cm.
    const auto steps = search::dailyReportSteps(reportOf(100), 0);
    auto yOfRow = [&](int n) {
      for (const auto &s : steps)
        if (s.x == kX[0] && s.text == QString::number(n))
          return s.y;
      return -1;
    };
    QCOMPARE(yOfRow(10), 4536);
    QCOMPARE(yOfRow(100), 30051);
    for (const auto &s : steps)
      QVERIFY(s.kind == Kind::Text);
  }

  void longListContinuesOnNewPages_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pages");
    // Page 1 holds rows whose foot stays within the height: 3 cm + 0.5 cm each.
    QTest::newRow("fits one page") << 20 << 15000 << 1;
    QTest::newRow("exactly full page") << 4 << 3119 << 1; // 4th row at 5 cm: 2835 + 284
    QTest::newRow("one row over") << 5 << 3119 << 2;
    // At 15000 twips page 1 takes rows 1 to 45 (row 46's foot reaches 15026) and each later page
    // 51 from y 284, so 150 rows need 45 + 51 + 51 + 3, four pages.
    QTest::newRow("many pages") << 150 << 15000 << 4;
    // No row fits under page 1's headings, so each of the 3 rows goes onto a page of its own: 4
    // pages.
    QTest::newRow("page too short for any row") << 3 << 100 << 4;
  }
  void longListContinuesOnNewPages() {
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(int, pages);
    const auto steps = search::dailyReportSteps(reportOf(rows), height);

    QStringList expectedNumbers;
    for (int i = 1; i <= rows; ++i)
      expectedNumbers << QString::number(i);
    QCOMPARE(rowNumbers(steps), expectedNumbers);

    int newPages = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].kind != Kind::NewPage)
        continue;
      ++newPages;
      // Each further page starts with the headings at its top, then its first row.
      QVERIFY(i + 7 < steps.size());
      const printing::PrintSteps next(steps.begin() + i + 1, steps.begin() + i + 7);
      QCOMPARE(next, tableLine(0, kHeadings));
      QCOMPARE(steps[i + 7].y, 284);
    }
    QCOMPARE(newPages + 1, pages);
    // Pages shorter than two rows cannot keep a row's foot inside, so the check is skipped there;
    // texts above 9 pt are the title and header lines, which are left out.
    if (height > 284 * 2)
      for (const auto &s : steps)
        QVERIFY2(s.kind != Kind::Text || s.y + 284 <= height || s.size > 9, qPrintable(s.text));
  }

  void longReportOnPdfPagesHasEveryRowOnce() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    {
      QPdfWriter writer(pdf);
      writer.setPageSize(QPageSize(QPageSize::Letter));
      // The writer's page height in device pixels, turned into twips at 1440 to the inch.
      const int height = int(writer.height() * 1440.0 / writer.logicalDpiY());
      QVERIFY(printing::paintSteps(writer, search::dailyReportSteps(reportOf(150), height)));
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString all = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext ends each page with a form feed.
    const QStringList pages = all.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() > 1, qPrintable(all.left(500)));
    for (int i = 1; i <= 150; ++i) {
      const QString ticket = QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));
      // Each ticket found exactly once means no row was lost or printed twice across a page break.
      QVERIFY2(all.count(ticket) == 1, qPrintable(ticket));
    }
    for (const QString &page : pages)
      QVERIFY(page.contains(QLatin1String("Ticket No.")) && page.contains(QLatin1String("Truck Company")));
    // The title is printed on the first page only, while the headings come back on each page.
    QCOMPARE(all.count(QLatin1String("Daily Report")), 1);
  }
};

QTEST_MAIN(TestDailyReport)
#include "test_daily_report.moc"
