#include "search/ui/search_window.h"

#include "ui_search_window.h"

#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "app/ui/windows.h"
#include "app/vector_state.h"
#include "printing/ui/printer.h"
#include "search/list_order.h"
#include "search/search_totals.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/date_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>

#include <stdexcept>

namespace search {

namespace {

const QString kSortPrompt = QStringLiteral("     -  Sort by -");
// 12465 x 7605 twips
constexpr int kWidth = 831;
constexpr int kHeight = 507;

// A listed ticket whose total charge is no amount: the search fails as any other would.
struct UnreadableTotalCharge : std::runtime_error {
  UnreadableTotalCharge() : std::runtime_error("a total charge that is no amount") {}
};

QPointer<SearchWindow> theWindow;
std::function<bool(const QString &)> ticketOpener;

// The busy pointer while a long list is read or printed.
struct BusyPointer {
  BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

SearchWindow::SearchWindow(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::SearchWindow>()) {
  ui_->setupUi(this);
  resize(kWidth, kHeight);

  ui_->CbSort->setPlaceholderText(kSortPrompt);
  ui_->CbSort->setCurrentIndex(-1);

  QPalette resultColours = ui_->tbResult->palette();
  resultColours.setColor(QPalette::WindowText, Qt::red);
  ui_->tbResult->setPalette(resultColours);
  // The line takes the window's width and no more: its lines are made to fit it.
  ui_->tbResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  app::Grid *grid = ui_->Spr1;
  grid->setHeadings({QStringLiteral("Date"), QStringLiteral("Ticket No."), QStringLiteral("P.O. No."),
                     QStringLiteral("Truck Company"), QStringLiteral("Vendor")});
  const int widths[] = {10, 10, 24, 18, 24};
  for (int c = 0; c < kListColumns; ++c)
    grid->setColumnWidthChars(c + 1, widths[c]);
  // Vendor takes what is left, so the list fits the window without side scrolling.
  grid->horizontalHeader()->setStretchLastSection(true);

  const QDate today = store::today();
  for (QDateEdit *picker : {ui_->dtpFrom, ui_->dtpTo}) {
    picker->setDisplayFormat(store::shortDateFormat());
    picker->setDate(today);
    connect(picker, &QDateEdit::dateChanged, this, &SearchWindow::searchAgain);
  }
  connect(ui_->btnSave, &QPushButton::clicked, this, &SearchWindow::searchAgain);
  connect(ui_->btnPrint, &QPushButton::clicked, this, &SearchWindow::PrintReport);
  connect(ui_->CbSort, &QComboBox::textActivated, this, &SearchWindow::onSortChosen);
  connect(grid, &app::Grid::cellClicked, this, &SearchWindow::onCellClicked);

  if (app::MainWindow *main = app::MainWindow::instance())
    main->enableWorkingMenu();
  InitList();
  LoadList();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::InitList() {
  ui_->Spr1->clearRows(kListRows);
  // The grid no longer shares the list's texts: the emptied list keeps its blocks, and
  // the next search writes into them without growing them again.
  listing_.clear();
  order_.clear();
}

void SearchWindow::LoadList() {
  BusyPointer busy;
  app::clearVectorUpperHalves();
  SearchTotals totals;
  // An emptied list lends its blocks; a list still shown stays as it is if the search fails.
  ListingBuilder listed(listing_.rows() == 0 ? std::exchange(listing_, Listing()) : Listing());
  try {
    store::visitTrade(ui_->dtpFrom->date(), ui_->dtpTo->date(), ui_->tbKeyword->text(),
                      [&](const store::TradeRowView &found) {
                        if (!totals.add(found.paymentType, found.charge, found.tc))
                          throw UnreadableTotalCharge();
                        listed.add(found);
                      });
  } catch (const std::exception &) {
    app::showMessage(QStringLiteral("LoadList has an error!"));
    return;
  }
  listing_ = listed.take();
  order_ = listedOrder(listing_);
  fillGrid();
  totalsLine_ = totals.line();
  showTotals();
}

void SearchWindow::showTotals() {
  // A year's totals are wider than the window: the line keeps its size and wraps,
  // between its parts only.
  QLabel *label = ui_->tbResult;
  const int room = label->contentsRect().width();
  if (room == shownRoom_ && totalsLine_ == shownLine_)
    return;
  shownRoom_ = room;
  shownLine_ = totalsLine_;
  const QFontMetrics metrics(label->font());
  const auto width = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
  label->setText(wrappedTotals(totalsLine_, room, width).join(QLatin1Char('\n')));
}

void SearchWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  showTotals();
}

void SearchWindow::fillGrid() {
  app::Grid *grid = ui_->Spr1;
  grid->setRowTexts(listing_.cells, order_);
  // The ticket number in the highlight colour marks it as the way into the ticket.
  grid->setColumnTextColor(TicketColumn, palette().color(QPalette::Highlight));
}

void SearchWindow::RecordReArrange(int column) {
  // The texts stay where the search put them; the grid is handed the new order.
  app::clearVectorUpperHalves();
  order_ = sortedOrder(listing_, column, order_);
  fillGrid();
}

void SearchWindow::onSortChosen(const QString &choice) {
  if (const int column = sortColumnFor(choice))
    RecordReArrange(column);
}

void SearchWindow::searchAgain() {
  InitList();
  LoadList();
}

void SearchWindow::onCellClicked(int, int row) {
  if (row < 1)
    return;
  const QString ticket = ui_->Spr1->text(TicketColumn, row);
  if (!ticket.isEmpty())
    ViewForm(ticket);
}

void SearchWindow::ViewForm(const QString &ticket) {
  if (ticketOpener)
    ticketOpener(ticket);
  else
    app::openSavedTicket(ticket);
}

QString SearchWindow::sortText() const {
  return ui_->CbSort->currentIndex() < 0 ? kSortPrompt : ui_->CbSort->currentText();
}

DailyReport SearchWindow::report() const {
  DailyReport r;
  r.fromDate = store::dateText(ui_->dtpFrom->date());
  r.toDate = store::dateText(ui_->dtpTo->date());
  r.sortText = sortText();
  r.keyword = ui_->tbKeyword->text();
  r.totalsLine = totalsLine_;
  r.rows.reserve(listing_.rows());
  for (int row = 1; row <= listing_.rows(); ++row) {
    QStringList cells;
    for (int col = 1; col <= kListColumns; ++col)
      cells << ui_->Spr1->text(col, row);
    r.rows.push_back(cells);
  }
  return r;
}

void SearchWindow::PrintReport() {
  // A printer failure is reported by the printer code itself; the window stays.
  const QSize page = printing::printablePage();
  printing::printOnDefaultPrinter(
      dailyReportSteps(report(), page.height(), page.width(), printing::printedWidth));
}

SearchWindow *openSearchWindow() { return theWindow; }

void setTicketOpenerForTest(std::function<bool(const QString &)> opener) { ticketOpener = std::move(opener); }

} // namespace search

namespace app {

void openSearch() {
  const bool loading = !search::theWindow;
  if (loading)
    search::theWindow = new search::SearchWindow;
  QMdiSubWindow *frame = showChild(search::theWindow);
  if (loading && frame)
    frame->resize(search::kWidth, search::kHeight);
}

void closeSearch() { closeChild(search::theWindow); }

} // namespace app
