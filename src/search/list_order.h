#pragma once
// The order of the listed rows for a sort choice, quick enough for a year's list: the
// texts are turned once into compact sort keys (sort_key.h), the rows are ordered by
// eight bytes of their key at a time, and only rows still tied read on, into the next
// bytes or the next key. The texts themselves never move: a sort gives a new order of
// the listed rows.

#include "search/search_list.h"

#include <atomic>
#include <vector>

namespace search {

// The sort choices of the list, by their columns: Truck Company, Ticket, Vendor.
inline constexpr std::array<int, 3> kSortChoiceColumns = {TruckCoColumn, TicketColumn, VendorColumn};

// Makes the sort keys of every column, row after row, unless the list has them already.
void makeSortKeys(Listing &listing);

// The rows in the order the search listed them: 0, 1, 2...
std::vector<int> listedOrder(const Listing &listing);

// The rows sorted ascending by the keys of `column` (sortKeys): dates by their stored
// text, the other cells as shown, ignoring letter case, as QString's compare takes them.
// `present` is the order the rows are shown in now, each listed row once; rows equal in
// every key keep that order. Row i of the result is listed row result[i]. For a column
// outside 1..5 the present order stays. Makes the list's sort keys when it has none.
// With the column's ranks made (sortRanks), the order is one pass over `present`.
std::vector<int> sortedOrder(Listing &listing, int column, const std::vector<int> &present);

// Each listed row's rank in the order of `column` and the columns after it: rows equal
// in all four keys share one, a lower rank sorts first. A long list (the office's year,
// a million rows) takes a good part of a second to sort; ranked once beside the window,
// every later sort by the column is a single pass. Makes the list's sort keys when it
// has none.
std::vector<quint32> sortRanks(Listing &listing, int column);

// The keys and the ranks of every sort choice for a copy of a list's rows, meant to run
// beside the window; an empty list when `stop` is raised before it is done.
Listing prepareSorting(Listing rows, const std::atomic<bool> *stop = nullptr);
// Hands the keys and ranks prepared for `listing`'s rows over to it; nothing when they
// were prepared for other rows (the list was searched again or sorted in place).
void adoptSorting(Listing &listing, Listing &&prepared);

} // namespace search
