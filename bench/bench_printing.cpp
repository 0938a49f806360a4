// Printing to PDF in place of the default printer: a receipt in each layout, and the
// daily report of a day of about 300 tickets.
#include "bench_context.h"
#include "benchmarks.h"
#include "figures_table.h"

#include "app/ui/windows.h"
#include "printing/ui/printer.h"
#include "printing/ui/receipt.h"
#include "search/ui/search_window.h"
#include "store/reference_lists.h"
#include "store/trade_search.h"
#include "store/trade_table.h"
#include "store/user_database.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdlib>

namespace bench {

namespace {

// The PDF always goes to one fixed name in the work folder, so each print overwrites the last one,
// and the report benchmark can delete it and then check that it was written again.
QString pdfPath() { return QDir(context().workFolder).filePath(QStringLiteral("print.pdf")); }

// The trade day nearest the newest whose ticket count is closest to 300.
QDate dayOfAbout300() {
  // The date starts invalid and the distance starts at SIZE_MAX, so the first day that has tickets
  // always becomes the best so far.
  QDate best;
  std::size_t bestDistance = SIZE_MAX;
  // Walks back from the day before lastDay to lastDay minus 14, which is 14 days; lastDay minus 15
  // is excluded. Newer days come first and the test below is a strict `<`, so a tie goes to the
  // newer day. For example, 290 tickets two days back and 310 five days back are both 10 away from
  // 300, and the first is kept.
  for (QDate day = context().lastDay.addDays(-1); day > context().lastDay.addDays(-15);
       day = day.addDays(-1)) {
    const std::size_t n = store::searchTrade(day, day, QString()).size();
    // Takes the absolute difference without going below zero in unsigned arithmetic: 280 gives 20
    // and 330 gives 30.
    const std::size_t distance = n > 300 ? n - 300 : 300 - n;
    // Days with no tickets are skipped. If all 14 are empty, best stays invalid and the require
    // below fails.
    if (n > 0 && distance < bestDistance) {
      best = day;
      bestDistance = distance;
    }
  }
  require(best.isValid(), "a day of tickets for the report");
  return best;
}

void printReceipt(benchmark::State &state, bool cmp10) {
  printing::printToFileForTest(pdfPath());
  // The last sample ticket is used. Its vendor numbers are worked out once, before timing, so only
  // the print call is timed.
  const std::optional<tickets::TicketRecord> ticket = store::findTicket(context().sampleTickets.last());
  require(ticket.has_value(), "a ticket to print");
  const QString numbers = store::vendorNumbersOf(ticket->Vendor.split(QLatin1Char('|')));
  timeEach(state, [&] {
    const bool printed =
        cmp10 ? printing::PrintReceipt2(*ticket, numbers) : printing::PrintReceipt(*ticket, numbers);
    require(printed, "the receipt");
  });
  printing::printToFileForTest(QString());
}

} // namespace

void registerPrintingBenchmarks() {
  add("op/receipt to PDF, CMP10", [](benchmark::State &state) { printReceipt(state, true); });
  add("op/receipt to PDF, SiPix", [](benchmark::State &state) { printReceipt(state, false); });

  // Both date pickers are set to the chosen day with their signals blocked, and the keyword is
  // cleared. The list is loaded once, before timing, so each timed click prints the same day's
  // rows.
  add("op/daily report to PDF", [](benchmark::State &state) {
    if (!search::openSearchWindow())
      app::openSearch();
    search::SearchWindow *window = search::openSearchWindow();
    const QDate day = dayOfAbout300();
    for (const char *name : {"dtpFrom", "dtpTo"}) {
      auto *picker = window->findChild<QDateEdit *>(QLatin1String(name));
      const QSignalBlocker quiet(picker);
      picker->setDate(day);
    }
    window->findChild<QLineEdit *>(QStringLiteral("tbKeyword"))->clear();
    window->InitList();
    window->LoadList();
    printing::printToFileForTest(pdfPath());
    auto *print = window->findChild<QPushButton *>(QStringLiteral("btnPrint"));
    // The old PDF is removed before each click, so the size check proves that this click wrote the
    // file.
    timeEach(
        state, [&] { QFile::remove(pdfPath()); },
        [&] {
          print->click();
          require(QFile(pdfPath()).size() > 0, "the daily report");
        });
    state.counters["rows"] = window->listedCount();
    printing::printToFileForTest(QString());
  });

  addFigure({"receipt to PDF, CMP10 layout", "op/receipt to PDF, CMP10", "", Goal::None, 0});
  addFigure({"receipt to PDF, SiPix layout", "op/receipt to PDF, SiPix", "", Goal::None, 0});
  addFigure({"daily report of ~300 rows to PDF", "op/daily report to PDF", "", Goal::None, 0});
}

} // namespace bench
