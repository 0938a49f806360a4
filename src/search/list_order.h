#pragma once
// The order of the listed rows for a sort choice, quick enough for a year's list: the
// texts are turned once into compact sort keys (sort_key.h), the rows are ordered by
// eight bytes of their key at a time, and only rows still tied read on, into the next
// bytes or the next key. The texts themselves never move: a sort gives a new order of
// the listed rows.

#include "search/search_list.h"

#include <vector>

namespace search {

// Makes the sort keys of every column, row after row, unless the list has them already.
void makeSortKeys(Listing &listing);

// The rows in the order the search listed them: 0, 1, 2...
std::vector<int> listedOrder(const Listing &listing);

// The rows sorted ascending by the keys of `column` (sortKeys): dates by their stored
// text, the other cells as shown, ignoring letter case, as QString's compare takes them.
// `present` is the order the rows are shown in now, each listed row once; rows equal in
// every key keep that order. Row i of the result is listed row result[i]. For a column
// outside 1..5 the present order stays. Makes the list's sort keys when it has none.
std::vector<int> sortedOrder(Listing &listing, int column, const std::vector<int> &present);

} // namespace search
