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
#include "store/facility.h"
#include "store/office_outbox.h"
#include "store/user_database.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace search {

namespace {

const QString kSortPrompt = QStringLiteral("     -  Sort by -");
// 12465 x 7605 twips
constexpr int kWidth = 831;
constexpr int kHeight = 507;
// The office's column of where each ticket is kept, in characters.
constexpr int kPlaceChars = 24;

// The office's window is wider by its station column, so that column shows without
// scrolling sideways and the criteria keep their room beside the facility choice.
int officeWidth(const QWidget *window) {
  return kWidth + window->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kPlaceChars + 8;
}

// A listed ticket whose total charge is no amount: the search fails as any other would.
struct UnreadableTotalCharge : std::runtime_error {
  UnreadableTotalCharge() : std::runtime_error("a total charge that is no amount") {}
};

QPointer<SearchWindow> theWindow;
QPointer<SearchWindow> theOfficeWindow;
const QString kOfficeCaption = QStringLiteral("Office Search - every station's tickets");
const QString kAllFacilities = QStringLiteral("All facilities");
const QString kPlaceHeading = QStringLiteral("Station");
std::function<bool(const QString &)> ticketOpener;

// The busy pointer while a long list is read or printed.
struct BusyPointer {
  BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

SearchWindow::SearchWindow(QWidget *parent) : SearchWindow(nullptr, QString(), parent) {}

SearchWindow::SearchWindow(std::unique_ptr<office::OfficeSearch> office, QString ownStation, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SearchWindow>()), office_(std::move(office)),
      ownStation_(std::move(ownStation)) {
  ui_->setupUi(this);
  resize(office_ ? officeWidth(this) : kWidth, kHeight);

  ui_->CbSort->setPlaceholderText(kSortPrompt);
  ui_->CbSort->setCurrentIndex(-1);

  QPalette resultColours = ui_->tbResult->palette();
  resultColours.setColor(QPalette::WindowText, Qt::red);
  ui_->tbResult->setPalette(resultColours);
  // The line takes the window's width and no more: its lines are made to fit it.
  ui_->tbResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  app::Grid *grid = ui_->Spr1;
  QStringList headings{QStringLiteral("Date"), QStringLiteral("Ticket No."), QStringLiteral("P.O. No."),
                       QStringLiteral("Truck Company"), QStringLiteral("Vendor")};
  if (office_)
    headings << kPlaceHeading;
  grid->setHeadings(headings);
  const int widths[] = {10, 10, 24, 18, 24, kPlaceChars};
  for (int c = 0; c < headings.size(); ++c)
    grid->setColumnWidthChars(c + 1, widths[c]);
  // The last column takes what is left, so the list fits the window without side
  // scrolling.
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

  if (office_)
    setUpOffice();

  if (app::MainWindow *main = app::MainWindow::instance())
    main->enableWorkingMenu();
  InitList();
  LoadList();
}

void SearchWindow::setUpOffice() {
  setObjectName(QStringLiteral("frmOfficeSearch"));
  setWindowTitle(kOfficeCaption);
  facility_ = new QComboBox(this);
  facility_->setObjectName(QStringLiteral("CbFacility"));
  facility_->addItem(kAllFacilities);
  facility_->addItems(store::facilityNames());
  ui_->layoutCriteria->insertWidget(ui_->layoutCriteria->indexOf(ui_->lbKeyword), facility_);
  connect(facility_, &QComboBox::textActivated, this, &SearchWindow::searchAgain);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("pbOffice"));
  progress_->setFormat(QStringLiteral("%v / %m"));
  progress_->setMaximumWidth(120);
  progress_->hide();
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  cancel_->hide();
  ui_->layoutCriteria->addWidget(progress_);
  ui_->layoutCriteria->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, &SearchWindow::cancelOfficeSearch);
  connect(office_.get(), &office::OfficeSearch::progress, this, &SearchWindow::showOfficeProgress);
  connect(office_.get(), &office::OfficeSearch::finished, this, &SearchWindow::officeAnswered);
  // A long list's sorting is made beside the window after it shows; until it comes, a
  // re-sort sorts as the station's list does.
  connect(office_.get(), &office::OfficeSearch::sortingReady, this,
          [this] { adoptSorting(listing_, office_->takeSorting()); });
  connect(office_.get(), &office::OfficeSearch::ticketFetched, this, &SearchWindow::officeTicketFetched);
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::InitList() {
  ui_->Spr1->clearRows(kListRows);
  // The grid no longer shares the list's texts: the emptied list keeps its blocks, and
  // the next search writes into them without growing them again.
  listing_.clear();
  order_.clear();
  places_.clear();
}

void SearchWindow::LoadList() {
  if (office_) {
    askOffice();
    return;
  }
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
  // The office's list stays as it is until the office answered.
  if (office_) {
    askOffice();
    return;
  }
  InitList();
  LoadList();
}

void SearchWindow::onCellClicked(int, int row) {
  if (row < 1)
    return;
  if (office_) {
    if (row <= int(order_.size()))
      openOfficeTicket(order_[row - 1]);
    return;
  }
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
  if (office_)
    r.placeHeading = kPlaceHeading;
  const int columns = office_ ? office::kPlaceColumn : kListColumns;
  r.rows.reserve(listing_.rows());
  for (int row = 1; row <= listing_.rows(); ++row) {
    QStringList cells;
    for (int col = 1; col <= columns; ++col)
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

// ------------------------------------------------------------ the office's list

void SearchWindow::askOffice() {
  office::OfficeCriteria criteria;
  criteria.from = ui_->dtpFrom->date();
  criteria.to = ui_->dtpTo->date();
  criteria.keyword = ui_->tbKeyword->text();
  if (facility_->currentIndex() > 0)
    criteria.facility = facility_->currentText();
  office_->start(criteria);
  showOfficeProgress(0, 0);
  progress_->show();
  cancel_->show();
}

void SearchWindow::showOfficeProgress(int done, int total) {
  // Without a total yet the bar only says the office is being asked.
  progress_->setRange(0, total);
  progress_->setValue(done);
}

void SearchWindow::cancelOfficeSearch() {
  office_->cancel();
  progress_->hide();
  cancel_->hide();
}

void SearchWindow::officeAnswered() {
  office::OfficeListing found = office_->take();
  progress_->hide();
  cancel_->hide();
  using Outcome = office::OfficeListing::Outcome;
  switch (found.outcome) {
  case Outcome::Cancelled:
    return;
  case Outcome::Unreachable:
    app::showMessage(QStringLiteral("The office database cannot be reached: %1").arg(found.reason),
                     app::Buttons::Ok, QString(), app::Icon::Exclamation);
    return;
  case Outcome::UnreadableCharge:
    app::showMessage(QStringLiteral("LoadList has an error!"));
    return;
  case Outcome::Listed:
    break;
  }
  InitList();
  listing_ = std::move(found.listing);
  places_ = std::move(found.places);
  order_ = listedOrder(listing_);
  fillGrid();
  totalsLine_ = found.totals.line();
  showTotals();
  newestDelivery_ = found.newestDelivery;
  officeAnswered_ = true;
  showOfficeCaption();
}

void SearchWindow::showOfficeCaption() {
  QString caption = kOfficeCaption;
  if (officeAnswered_)
    caption += newestDelivery_.isValid()
                   ? QStringLiteral(", delivered up to ") + store::dateText(newestDelivery_.date()) +
                         QLatin1Char(' ') + newestDelivery_.time().toString(QStringLiteral("HH:mm:ss"))
                   : QStringLiteral(", nothing delivered yet");
  setWindowTitle(caption);
}

void SearchWindow::openOfficeTicket(int listed) {
  const office::TicketPlace &place = places_[listed];
  const QString ticket = listing_.cells.text(listed, TicketColumn - 1);
  if (!ownStation_.isEmpty() && place.station == ownStation_) {
    ViewForm(ticket);
    return;
  }
  // Another station's: fetched beside the window and shown read-only.
  office_->fetchTicket(place);
}

void SearchWindow::officeTicketFetched() {
  const office::FetchedTicket fetched = office_->takeTicket();
  if (!fetched.ticket) {
    app::showMessage(QStringLiteral("The ticket is kept at %1's station; the office cannot show it: %2")
                         .arg(fetched.place.userId, fetched.reason),
                     app::Buttons::Ok, QString(), app::Icon::Exclamation);
    return;
  }
  app::showOfficeTicket(*fetched.ticket, office::placeText(fetched.place));
}

SearchWindow *openSearchWindow() { return theWindow; }

SearchWindow *openOfficeSearchWindow() { return theOfficeWindow; }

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

void openOfficeSearch() {
  const bool loading = !search::theOfficeWindow;
  if (loading) {
    // Which listed tickets are the user's own: the station of the signed-in database.
    QString station;
    try {
      station = store::readStation(store::session().db()).station;
    } catch (const std::exception &) {
      // none known: every ticket opens read-only
    }
    search::theOfficeWindow = new search::SearchWindow(std::make_unique<office::OfficeSearch>(), station);
  }
  QMdiSubWindow *frame = showChild(search::theOfficeWindow);
  if (loading && frame)
    // No wider than the main window's work area, so Print stays in sight.
    frame->resize(frame->mdiArea() ? std::min(search::officeWidth(search::theOfficeWindow),
                                              frame->mdiArea()->viewport()->width())
                                   : search::officeWidth(search::theOfficeWindow),
                  search::kHeight);
}

} // namespace app
