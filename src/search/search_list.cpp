/*
 * Builds the search list ticket by ticket and sorts it by a chosen column. `ListingBuilder::add`
 * writes the shown date, ticket, joined purchase orders, trucking company and vendor into the text
 * table, keeping each stored trade date beside it for a calendar sort. `sortColumnFor` turns a
 * choice's text into its column, `sortKeys` gives the columns that break ties, and `sortRows`
 * applies one order from `sortedOrder` to the cells and the dates.
 */
#include "search/search_list.h"

#include "search/list_order.h"
#include "store/date_text.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace search {

namespace {

QString shownDate(const QString &stored) {
  // A stored date that is not ISO is shown as it is stored.
  const QDate date = QDate::fromString(stored, Qt::ISODate);
  return date.isValid() ? store::dateText(date) : stored;
}

} // namespace

void ListingBuilder::add(const store::TradeRowView &ticket) {
  // The date texts are made again only when the day changes. The empty check makes the first
  // ticket convert, since the fields may still hold a former list's day.
  if (listing_.tradeDates.empty() || ticket.tradeDate != storedDate_) {
    storedDate_ = ticket.tradeDate.toByteArray();
    tradeDate_ = QString::fromUtf8(ticket.tradeDate);
    shownDate_ = shownDate(tradeDate_);
  }
  listing_.tradeDates.push_back(tradeDate_);
  app::TextTable &cells = listing_.cells;
  cells.newRow();
  cells.addCell(shownDate_);
  cells.addCellUtf8(ticket.ticket);
  // Purchase orders are stored with "|" between them.
  cells.addCellUtf8Joined(ticket.po, '|', u", ");
  cells.addCellUtf8(ticket.truckCo);
  cells.addCellUtf8(ticket.vendor);
}

int sortColumnFor(const QString &choice) {
  if (choice == QLatin1String("Truck Company"))
    return TruckCoColumn;
  if (choice == QLatin1String("Ticket"))
    return TicketColumn;
  if (choice == QLatin1String("Vendor"))
    return VendorColumn;
  return 0;
}

std::array<int, 4> sortKeys(int column) {
  std::array<int, 4> keys{};
  for (int i = 0; i < 4; ++i)
    keys[i] = (column - 1 + i) % kListColumns + 1;
  return keys;
}

void sortRows(Listing &listing, int column) {
  if (column < 1 || column > kListColumns)
    return;
  const std::vector<int> order = sortedOrder(listing, column, listedOrder(listing));
  // The cells and the dates take the same order, so each date stays with its row.
  listing.cells.reorderRows(order);
  std::vector<QString> sortedDates;
  sortedDates.reserve(order.size());
  for (const int from : order)
    sortedDates.push_back(listing.tradeDates[from]);
  listing.tradeDates = std::move(sortedDates);
  // The keys are in the former order of the rows: the next sort makes them again.
  listing.forgetSorting();
}

} // namespace search
