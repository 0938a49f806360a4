/*
 * Builds the daily report as a list of print steps: a centred title, a line with the date range,
 * sort text and keyword, the totals line, the column headings, then one numbered line per row.
 * Positions are kept in centimetres and turned into twips by printing::twips only when each step
 * is sent. tableLine places cells at fixed column starts, using the seven-column layout when the
 * report has a place heading. When the next row would pass the printable height, a NewPage step is
 * pushed and the headings repeat at that page's top.
 */
#include "search/daily_report.h"

#include "search/search_totals.h"

#include <iterator>

namespace search {

namespace {

using printing::PrintStep;

constexpr double kTitleSize = 16;
constexpr double kRangeSize = 12;
constexpr double kTotalsSize = 11;
constexpr double kTableSize = 9;
constexpr double kTotalsTop = 2;                        // cm
constexpr double kTotalsX = 1;                          // cm
constexpr double kHeadingsTop = 3;                      // cm, first page, below a one-line total
constexpr double kRowStep = 0.5;                        // cm
constexpr double kColumnX[] = {1, 1.8, 4, 6.5, 11, 15}; // cm: No., then the five cells
// The office's report: the same, closer, and where each ticket is kept.
constexpr double kOfficeColumnX[] = {1, 1.8, 4, 6.2, 9.8, 12.8, 16};

void text(printing::PrintSteps &steps, bool centred, double xCm, double yCm, const QString &text,
          double size) {
  printing::SendPrint(steps, centred, printing::twips(xCm), printing::twips(yCm), text, size);
}

void tableLine(printing::PrintSteps &steps, double yCm, const QStringList &cells, bool office) {
  const double *columnX = office ? kOfficeColumnX : kColumnX;
  // The loop stops at the shorter of the cells and the column starts, so any cell beyond the
  // layout's six (or seven) starts is not printed.
  const int columns = office ? int(std::size(kOfficeColumnX)) : int(std::size(kColumnX));
  for (int c = 0; c < cells.size() && c < columns; ++c)
    text(steps, false, columnX[c], yCm, cells[c], kTableSize);
}

QStringList headings(const DailyReport &report) {
  QStringList h = {QStringLiteral("No."),      QStringLiteral("Date"),          QStringLiteral("Ticket No."),
                   QStringLiteral("P.O. No."), QStringLiteral("Truck Company"), QStringLiteral("Vendor")};
  if (!report.placeHeading.isEmpty())
    h << report.placeHeading;
  return h;
}

} // namespace

printing::PrintSteps dailyReportSteps(const DailyReport &report, int printableHeight, int printableWidth,
                                      const TextWidth &width) {
  printing::PrintSteps steps;
  text(steps, true, 0, 0, QStringLiteral("Daily Report"), kTitleSize);
  text(steps, false, 1, 1,
       report.fromDate + QStringLiteral(" ~ ") + report.toDate + QStringLiteral("        ") +
           report.sortText + QStringLiteral("       Search : ") + report.keyword,
       kRangeSize);
  QStringList totals{report.totalsLine};
  // Wrapping needs both a positive width and a measure; otherwise the totals stay one line. The
  // room is counted from the totals' 1 cm left margin.
  if (printableWidth > 0 && width) {
    const int room = printableWidth - printing::twips(kTotalsX);
    totals = wrappedTotals(report.totalsLine, room,
                           [&width](const QString &part) { return width(part, kTotalsSize); });
  }
  for (int line = 0; line < totals.size(); ++line)
    text(steps, false, kTotalsX, kTotalsTop + kRowStep * line, totals[line], kTotalsSize);
  // Each added totals line moves the table down 0.5 cm: with three totals lines the headings sit
  // at 3 + 0.5 × 2 = 4 cm.
  double headingsTop = kHeadingsTop + kRowStep * double(totals.size() - 1);
  const bool office = !report.placeHeading.isEmpty();
  tableLine(steps, headingsTop, headings(report), office);

  const int rowHeight = printing::twips(kRowStep);
  int rowsOnPage = 0;
  for (size_t i = 0; i < report.rows.size(); ++i) {
    // Rows sit one step below the headings: the first row under one totals line is at 3 + 0.5 × 1
    // = 3.5 cm.
    double y = headingsTop + kRowStep * (rowsOnPage + 1);
    // A printable height of 0 or less turns paging off. Otherwise the row's bottom, its top plus
    // one row height, must stay within the page.
    const bool fits = printableHeight <= 0 || printing::twips(y) + rowHeight <= printableHeight;
    // A continuation page takes its first row even when the page is too short for it,
    // so every row is printed.
    const bool pageHasRoom = headingsTop > 0 || rowsOnPage > 0;
    if (!fits && pageHasRoom) {
      PrintStep page;
      page.kind = PrintStep::Kind::NewPage;
      steps.push_back(page);
      // Continuation pages put the headings at 0 cm and their first row at 0.5 cm.
      headingsTop = 0;
      rowsOnPage = 0;
      tableLine(steps, headingsTop, headings(report), office);
      y = headingsTop + kRowStep;
    }
    QStringList cells = report.rows[i];
    // Numbers run from 1 across all pages by the row's place in `report.rows`, not restarting per
    // page.
    cells.prepend(QString::number(i + 1));
    tableLine(steps, y, cells, office);
    ++rowsOnPage;
  }
  return steps;
}

} // namespace search
