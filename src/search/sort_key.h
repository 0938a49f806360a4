#pragma once
// The sort keys of one column of the list: each row's text turned once into a string of
// bytes that compares, byte by byte, as the text compares with QString's compare, with
// letter case ignored or (for stored dates) as it is. Sorting then reads a few bytes of
// a compact block instead of folding the case of the same texts over and over.

#include <QStringView>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

#include <vector>

namespace search {

class SortKeyColumn {
public:
  // With `ignoreCase`, each UTF-16 unit of a text counts by its case fold, as
  // QStringView::compare(Qt::CaseInsensitive) takes it (a surrogate pair folds as its
  // character); otherwise by its value, as Qt::CaseSensitive takes it.
  explicit SortKeyColumn(bool ignoreCase = true, int expectedRows = 0);

  // The key of the next row, rows counting from 0.
  void add(QStringView text);
  int rows() const { return int(begin_.size()) - 1; }
  // No rows; the blocks are kept for the next ones.
  void clear();

  qsizetype size(int row) const { return begin_[row + 1] - begin_[row]; }
  // Eight bytes of a row's key from `depth` on, the first in the highest byte, 0 past
  // the end of the key. For keys tied before `depth`, a larger number is a larger key;
  // equal numbers leave them tied to depth + 8, and equal to the end when one of them
  // is shorter than that.
  quint64 chunkAt(int row, qsizetype depth) const {
    const qsizetype left = size(row) - depth;
    if (left <= 0)
      return 0;
    quint64 chunk;
    std::memcpy(&chunk, bytes_.data() + begin_[row] + depth, sizeof chunk);
    chunk = qFromBigEndian(chunk);
    return left >= 8 ? chunk : chunk & ~(~quint64(0) >> (8 * left));
  }
  // The two keys compared from `depth` on, tied before it: negative, 0 or positive.
  int compareFrom(int a, int b, qsizetype depth) const;

private:
  bool ignoreCase_;
  std::vector<qsizetype> begin_; // row i's key is bytes_[begin_[i], begin_[i + 1])
  // The keys, then at least eight more bytes, so that eight can be read from any key.
  std::vector<uchar> bytes_;
};

} // namespace search
