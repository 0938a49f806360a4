#pragma once
// frmSearch: the tickets of a range of trade dates, narrowed by a keyword, with the
// totals by payment, re-sorting, opening a listed ticket and the daily report.
// Handed the office's search, the same window lists every station's tickets from the
// office database, with where each is kept and a choice of facility; the office is
// asked beside the window, which shows how far it is and can cancel.

#include "office/office_search.h"
#include "search/daily_report.h"
#include "search/search_list.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QProgressBar;
class QPushButton;

namespace Ui {
class SearchWindow;
}

namespace search {

class SearchWindow : public QWidget {
  Q_OBJECT
public:
  explicit SearchWindow(QWidget *parent = nullptr);
  // The office's list; tickets of `ownStation` (the signed-in user's database) open in
  // the ticket form, the others read-only.
  SearchWindow(std::unique_ptr<office::OfficeSearch> office, QString ownStation, QWidget *parent = nullptr);
  ~SearchWindow() override;

  bool isOffice() const { return office_ != nullptr; }
  // True while the office is asked.
  bool searching() const { return office_ && office_->running(); }

  // Empties the grid and sets up its empty rows again.
  void InitList();
  // Lists the tickets of the current dates and keyword and sets the totals line.
  void LoadList();
  // Re-sorts the listed rows by a column (2, 4 or 5) and the columns after it.
  void RecordReArrange(int column);
  // Opens a ticket in the ticket form; the search window stays open.
  void ViewForm(const QString &ticket);

  int listedCount() const { return listing_.rows(); }
  const Listing &listing() const { return listing_; }
  // What the daily report prints now: the list as shown, the current criteria.
  DailyReport report() const;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void showTotals();
  void onCellClicked(int col, int row);
  void onSortChosen(const QString &choice);
  void searchAgain();
  void PrintReport();
  void fillGrid();
  QString sortText() const;
  void setUpOffice();
  void askOffice();
  void officeAnswered();
  void showOfficeProgress(int done, int total);
  void cancelOfficeSearch();
  void showOfficeCaption();
  void openOfficeTicket(int listedRow);
  void officeTicketFetched();

  std::unique_ptr<Ui::SearchWindow> ui_;
  Listing listing_;        // in the order the search found the tickets
  std::vector<int> order_; // the listed rows in the order the grid shows them
  QString totalsLine_;     // as the last search made it; the report prints it
  // The line and room the shown lines were made for; measuring costs more than the
  // rest of a short search.
  QString shownLine_;
  int shownRoom_ = -1;

  // The office's list only.
  std::unique_ptr<office::OfficeSearch> office_;
  QString ownStation_;
  std::vector<office::TicketPlace> places_; // in the listing's order
  QDateTime newestDelivery_;
  bool officeAnswered_ = false;
  QComboBox *facility_ = nullptr;
  QProgressBar *progress_ = nullptr;
  QPushButton *cancel_ = nullptr;
};

// The office's list while it is open, else nullptr.
SearchWindow *openOfficeSearchWindow();

// The window while it is open, else nullptr.
SearchWindow *openSearchWindow();

// Tests put their own ticket opener in place of the ticket form's; empty restores it.
void setTicketOpenerForTest(std::function<bool(const QString &)> opener);

} // namespace search
