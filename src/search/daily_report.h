#pragma once
// The daily report: the search list as print steps, in the order the list shows it.

#include "printing/print_steps.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace search {

struct DailyReport {
  QString fromDate; // short date texts of the two pickers
  QString toDate;
  QString sortText; // the sort box's text, its prompt when nothing was chosen
  QString keyword;  // as typed now, even if typed after the last search
  QString totalsLine;
  std::vector<QStringList> rows; // the five cells of each listed row, in list order
  // The office's report: the heading of a sixth cell of each row (where the ticket is
  // kept); empty for a station's own report.
  QString placeHeading;
};

// The printed width in twips of a text at a font size.
using TextWidth = std::function<int(const QString &text, double size)>;

// Title, range, totals and column headings, then one numbered line per row 0.5 cm
// apart. A row that would pass the printable height (twips) starts a new page, which
// repeats the headings at its top; rows keep their numbering.
// Given the printable width (twips) and how wide a text prints, a totals line wider
// than the page from its left margin wraps between its parts, as the window shows it,
// its lines 0.5 cm apart, and the table moves down by the lines it added.
printing::PrintSteps dailyReportSteps(const DailyReport &report, int printableHeight, int printableWidth = 0,
                                      const TextWidth &width = {});

} // namespace search
