#pragma once
// The rows of the search list as the grid shows them, and their re-sorting.

#include "app/text_table.h"
#include "search/sort_key.h"
#include "store/trade_search.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace search {

// Grid columns of the list.
enum ListColumn { DateColumn = 1, TicketColumn, PoColumn, TruckCoColumn, VendorColumn };
inline constexpr int kListColumns = 5;
// Rows the grid holds while a list is shown; a longer result makes it grow.
inline constexpr int kListRows = 9999;

// The listed tickets: the five grid texts of each (date in the system's short form,
// ticket, purchase orders joined by ", ", trucking company, vendors as stored) in one
// table the grid can share, and each one's trade date as stored (ISO), so that a sort
// by date goes by the calendar.
struct Listing {
  Listing() = default;
  // A list with columns after the five (the office's column of where each ticket is
  // kept); sorting and the totals know only the five.
  explicit Listing(int columns) : cells(columns) {}

  app::TextTable cells{kListColumns};
  std::vector<QString> tradeDates;
  // Each column's sort keys (sort_key.h), made by the first sort of the list and kept
  // for the next ones (list_order.h): the trade date's as stored, the others' ignoring
  // letter case.
  std::vector<SortKeyColumn> keys;
  // Each row's rank in the order of a sort choice, by column - 1, where made
  // (list_order.h): a sort by that column is then one pass over the rows.
  std::array<std::vector<quint32>, kListColumns> ranks;

  int rows() const { return cells.rows(); }
  // Empties the list but keeps its blocks (app::TextTable::reuse) for the next search.
  void clear() {
    cells.reuse();
    tradeDates.clear();
    forgetSorting();
  }
  // The keys and ranks belong to the rows as they stand: rows moved or replaced drop them.
  void forgetSorting() {
    for (SortKeyColumn &column : keys)
      column.clear();
    for (std::vector<quint32> &rank : ranks)
      rank.clear();
  }
};

// Makes the listing ticket by ticket, in the order the search finds them; given a
// former list, it writes into that list's blocks.
class ListingBuilder {
public:
  ListingBuilder() = default;
  explicit ListingBuilder(int columns) : listing_(columns) {}
  explicit ListingBuilder(Listing former) : listing_(std::move(former)) { listing_.clear(); }
  void add(const store::TradeRowView &ticket);
  // The same, with the texts of the columns after the five.
  void add(const store::TradeRowView &ticket, QStringView more) {
    add(ticket);
    listing_.cells.addCell(more);
  }
  Listing take() { return std::exchange(listing_, Listing()); }

private:
  Listing listing_;
  // The tickets of one day come together: the day's texts are made once.
  QByteArray storedDate_;
  QString tradeDate_;
  QString shownDate_;
};

// The column a sort choice of the list sorts by: "Truck Company" 4, "Ticket" 2,
// "Vendor" 5; 0 for any other text.
int sortColumnFor(const QString &choice);
// The chosen column, then each next column to the right, wrapping from 5 to 1.
std::array<int, 4> sortKeys(int column);
// Sorts whole rows ascending by the four keys; rows equal in all keys keep their order.
// Dates compare by calendar, other cells as shown, ignoring letter case.
void sortRows(Listing &listing, int column);

} // namespace search
