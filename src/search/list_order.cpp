#include "search/list_order.h"

#include "search/sort_key.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace search {

namespace {

struct Item {
  quint64 chunk; // eight bytes of the row's key where the run is being split
  int row;
  int place; // in the present order
};

// Rows [first, last) of the work, tied in the keys before `level` and in the first
// `depth` bytes of that level's key, in their present order.
struct Task {
  std::size_t first;
  std::size_t last;
  int level;
  qsizetype depth;
};

// Runs this short are sorted by comparing their keys outright.
constexpr std::ptrdiff_t kFewRows = 16;
// Runs longer than this are sorted a byte at a time rather than by comparisons.
constexpr std::ptrdiff_t kRadixRows = 256;

// Sorts the rows by eight bytes of their key at a time: each run of rows still tied goes
// on to the next eight bytes, or to the next key once its keys have ended together.
class Sorter {
public:
  Sorter(const Listing &listing, int column) {
    const std::array<int, 4> columns = sortKeys(column);
    for (std::size_t level = 0; level < keys_.size(); ++level)
      keys_[level] = &listing.keys[columns[level] - 1];
  }

  std::vector<int> order(const std::vector<int> &present) {
    items_.resize(present.size());
    for (std::size_t i = 0; i < present.size(); ++i)
      items_[i] = {0, present[i], int(i)};
    tasks_.push_back({0, items_.size(), 0, 0});
    while (!tasks_.empty()) {
      const Task task = tasks_.back();
      tasks_.pop_back();
      if (std::ptrdiff_t(task.last - task.first) <= kFewRows)
        compareOutright(task);
      else
        splitByChunk(task);
    }
    std::vector<int> rows(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
      rows[i] = items_[i].row;
    return rows;
  }

private:
  int compareItems(const Item &x, const Item &y, int level, qsizetype depth) const {
    for (int l = level; l < int(keys_.size()); ++l)
      if (const int c = keys_[l]->compareFrom(x.row, y.row, l == level ? depth : 0))
        return c;
    return x.place < y.place ? -1 : x.place > y.place ? 1 : 0;
  }

  // Sorts a short run by insertion: by the next eight bytes of its keys, and where
  // those are equal, by the rest of the keys.
  void compareOutright(const Task &task) {
    const SortKeyColumn &key = *keys_[task.level];
    Item *const first = items_.data() + task.first;
    Item *const last = items_.data() + task.last;
    for (Item *it = first; it != last; ++it)
      it->chunk = key.chunkAt(it->row, task.depth);
    auto before = [&](const Item &x, const Item &y) {
      if (x.chunk != y.chunk)
        return x.chunk < y.chunk;
      return compareItems(x, y, task.level, task.depth) < 0;
    };
    for (Item *i = first + 1; i < last; ++i) {
      const Item moving = *i;
      Item *j = i;
      for (; j > first && before(moving, *(j - 1)); --j)
        *j = *(j - 1);
      *j = moving;
    }
  }

  // Sorts the items by their chunks, keeping the order of equal ones, a byte at a time
  // from the lowest, skipping bytes they all share.
  void radixSort(Item *first, Item *last) {
    const std::size_t n = last - first;
    spare_.resize(n);
    std::array<std::array<quint32, 256>, 8> counts{};
    for (const Item *it = first; it != last; ++it)
      for (int b = 0; b < 8; ++b)
        ++counts[b][it->chunk >> (8 * b) & 0xFF];
    Item *from = first;
    Item *to = spare_.data();
    for (int b = 0; b < 8; ++b) {
      std::array<quint32, 256> &count = counts[b];
      if (std::find(count.begin(), count.end(), n) != count.end())
        continue;
      quint32 at = 0;
      for (quint32 &c : count)
        at += std::exchange(c, at);
      for (const Item *it = from; it != from + n; ++it)
        to[count[it->chunk >> (8 * b) & 0xFF]++] = *it;
      std::swap(from, to);
    }
    if (from != first)
      std::copy(from, from + n, first);
  }

  // Sorts the run by the next eight bytes of its keys and hands on each run still tied.
  void splitByChunk(const Task &task) {
    const SortKeyColumn &key = *keys_[task.level];
    Item *const first = items_.data() + task.first;
    Item *const last = items_.data() + task.last;
    bool inOrder = true;
    for (Item *it = first; it != last; ++it) {
      it->chunk = key.chunkAt(it->row, task.depth);
      inOrder = inOrder && (it == first || (it - 1)->chunk <= it->chunk);
    }
    // A run already in order by these bytes, such as the tickets of one trucking
    // company, needs no sorting.
    if (!inOrder) {
      if (last - first > kRadixRows)
        radixSort(first, last);
      else
        std::sort(first, last, [](const Item &a, const Item &b) {
          return a.chunk != b.chunk ? a.chunk < b.chunk : a.place < b.place;
        });
    }
    const qsizetype next = task.depth + 8;
    for (Item *run = first; run != last;) {
      Item *end = run + 1;
      while (end != last && end->chunk == run->chunk)
        ++end;
      if (end - run > 1) {
        const std::size_t from = run - items_.data();
        const std::size_t to = end - items_.data();
        // Keys shorter than the eight bytes have ended together; longer ones read on,
        // unless they are the same to the end.
        if (key.size(run->row) >= next && !sameToEnd(key, run, end, next))
          tasks_.push_back({from, to, task.level, next});
        else if (task.level + 1 < int(keys_.size()))
          tasks_.push_back({from, to, task.level + 1, 0});
      }
      run = end;
    }
  }

  static bool sameToEnd(const SortKeyColumn &key, const Item *first, const Item *last, qsizetype depth) {
    return std::all_of(first + 1, last,
                       [&](const Item &item) { return key.compareFrom(first->row, item.row, depth) == 0; });
  }

  std::array<const SortKeyColumn *, 4> keys_{};
  std::vector<Item> items_;
  std::vector<Item> spare_; // the radix sort's second buffer
  std::vector<Task> tasks_;
};

int listedRows(const Listing &listing) { return std::min(listing.rows(), int(listing.tradeDates.size())); }

bool hasSortKeys(const Listing &listing) {
  return int(listing.keys.size()) == kListColumns &&
         std::all_of(listing.keys.begin(), listing.keys.end(),
                     [&](const SortKeyColumn &column) { return column.rows() == listedRows(listing); });
}

bool hasRanks(const Listing &listing, int column) {
  return listing.ranks[column - 1].size() == std::size_t(listedRows(listing)) && listedRows(listing) > 0;
}

// The rows of `present` ordered by their ranks, rows of one rank in their present order:
// counted once into each rank's place, then laid out.
std::vector<int> orderByRank(const std::vector<quint32> &rank, const std::vector<int> &present) {
  const quint32 top = *std::max_element(rank.begin(), rank.end());
  std::vector<quint32> start(std::size_t(top) + 2, 0);
  for (const int row : present)
    ++start[rank[row] + 1];
  for (std::size_t r = 1; r < start.size(); ++r)
    start[r] += start[r - 1];
  std::vector<int> order(present.size());
  for (const int row : present)
    order[start[rank[row]]++] = row;
  return order;
}

} // namespace

void makeSortKeys(Listing &listing) {
  if (hasSortKeys(listing))
    return;
  const int rows = listedRows(listing);
  if (int(listing.keys.size()) != kListColumns) {
    listing.keys.clear();
    for (int col = 1; col <= kListColumns; ++col)
      listing.keys.emplace_back(col != DateColumn, rows);
  }
  for (SortKeyColumn &column : listing.keys)
    column.clear();
  // Row by row: the cells of a row lie together, so the texts are read in one pass.
  for (int row = 0; row < rows; ++row) {
    listing.keys[DateColumn - 1].add(listing.tradeDates[row]);
    for (int col = DateColumn + 1; col <= kListColumns; ++col)
      listing.keys[col - 1].add(listing.cells.cell(row, col - 1));
  }
}

std::vector<int> listedOrder(const Listing &listing) {
  std::vector<int> order(listedRows(listing));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

std::vector<int> sortedOrder(Listing &listing, int column, const std::vector<int> &present) {
  if (column < 1 || column > kListColumns)
    return present;
  if (hasRanks(listing, column) && present.size() == std::size_t(listedRows(listing)))
    return orderByRank(listing.ranks[column - 1], present);
  makeSortKeys(listing);
  if (!hasSortKeys(listing))
    return present;
  return Sorter(listing, column).order(present);
}

std::vector<quint32> sortRanks(Listing &listing, int column) {
  if (column < 1 || column > kListColumns)
    return {};
  makeSortKeys(listing);
  if (!hasSortKeys(listing))
    return {};
  const std::vector<int> order = Sorter(listing, column).order(listedOrder(listing));
  const std::array<int, 4> columns = sortKeys(column);
  const auto tied = [&](int a, int b) {
    return std::all_of(columns.begin(), columns.end(),
                       [&](int c) { return listing.keys[c - 1].compareFrom(a, b, 0) == 0; });
  };
  std::vector<quint32> rank(order.size());
  quint32 at = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && !tied(order[i - 1], order[i]))
      ++at;
    rank[order[i]] = at;
  }
  return rank;
}

Listing prepareSorting(Listing rows, const std::atomic<bool> *stop) {
  const auto stopped = [stop] { return stop && stop->load(); };
  rows.forgetSorting();
  makeSortKeys(rows);
  for (const int column : kSortChoiceColumns) {
    if (stopped())
      return Listing();
    rows.ranks[column - 1] = sortRanks(rows, column);
  }
  return stopped() ? Listing() : rows;
}

void adoptSorting(Listing &listing, Listing &&prepared) {
  const int rows = listedRows(listing);
  if (listedRows(prepared) != rows || !hasSortKeys(prepared))
    return;
  listing.keys = std::move(prepared.keys);
  for (int column = 1; column <= kListColumns; ++column)
    if (hasRanks(prepared, column))
      listing.ranks[column - 1] = std::move(prepared.ranks[column - 1]);
}

} // namespace search
