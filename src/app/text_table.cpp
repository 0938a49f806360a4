/*
 * Holds a list's texts as spans into one shared block of characters. Rows are built with newRow
 * followed by addCell calls that fill the last row, and UTF-8 from the database is converted
 * straight into the block. setCell appends the new text and leaves the old text behind as dead
 * characters, which compactIfWasteful later squeezes out. reorderRows and resizeRows move or drop
 * spans only, never characters. Because the block and the span list are Qt implicitly shared
 * containers, copies of a table share them until one copy writes.
 */
#include "app/text_table.h"

#include <QStringDecoder>

#include <algorithm>

namespace app {

QStringView TextTable::cell(int row, int col) const {
  if (row < 0 || col < 0 || col >= columns_ || row >= rows())
    return {};
  // The view points into the block: any later write that grows the block or compacts it leaves the
  // view dangling.
  const Span &span = cells_.at(qsizetype(row) * columns_ + col);
  return QStringView(chars_.constData() + span.begin, span.size);
}

void TextTable::newRow() {
  // Without columns no row can hold a cell, so the table stays empty.
  if (columns_ == 0)
    return;
  cells_.resize(cells_.size() + columns_);
  nextCol_ = 0;
}

TextTable::Span *TextTable::nextCell() {
  // Cells always fill the last row; before the first newRow, or once columns_ cells have been
  // added, the text goes nowhere.
  if (cells_.isEmpty() || nextCol_ >= columns_)
    return nullptr;
  return &cells_[cells_.size() - columns_ + nextCol_++];
}

QChar *TextTable::makeRoom(qsizetype characters) {
  // The block grows to the largest of what is needed, twice its size and 256: with 256 characters,
  // 250 used and 20 wanted, it becomes 512. data() detaches a shared block, so a copy of the table
  // keeps its own texts.
  if (chars_.size() - used_ < characters)
    chars_.resize(std::max(used_ + characters, std::max<qsizetype>(chars_.size() * 2, 256)));
  return chars_.data();
}

void TextTable::addCell(QStringView text) {
  if (Span *span = nextCell()) {
    QChar *block = makeRoom(text.size());
    // Spans hold offsets rather than pointers, so a block moved by growing leaves them valid.
    span->begin = used_;
    std::copy(text.begin(), text.end(), block + used_);
    used_ += text.size();
    span->size = text.size();
  }
}

void TextTable::addCellUtf8(QByteArrayView utf8) {
  if (Span *span = nextCell()) {
    // No UTF-8 text makes more UTF-16 characters than it has bytes.
    QChar *block = makeRoom(utf8.size());
    span->begin = used_;
    used_ = writeUtf8(block + used_, utf8, true) - block;
    span->size = used_ - span->begin;
  }
}

void TextTable::addCellUtf8Joined(QByteArrayView utf8, char bar, QStringView separator) {
  Span *span = nextCell();
  if (!span)
    return;
  // Each byte may become a whole separator: "a|b" with ", " gets room for 6 characters and writes
  // the 4 of "a, b".
  QChar *block = makeRoom(utf8.size() * std::max<qsizetype>(separator.size(), 1));
  span->begin = used_;
  QChar *out = block + used_;
  // No character of more than one byte contains the bar's byte, so each piece between
  // bars converts as it would within the whole text.
  const char *bytes = utf8.data();
  for (qsizetype from = 0;;) {
    qsizetype at = from;
    while (at < utf8.size() && bytes[at] != bar)
      ++at;
    // Only the first piece starts the cell's text, so a byte order mark there is dropped, and one
    // after a bar is kept.
    out = writeUtf8(out, utf8.sliced(from, at - from), from == 0);
    if (at == utf8.size())
      break;
    out = std::copy(separator.begin(), separator.end(), out);
    from = at + 1;
  }
  used_ = out - block;
  span->size = used_ - span->begin;
}

QChar *TextTable::writeUtf8(QChar *out, QByteArrayView utf8, bool textStart) {
  qsizetype i = 0;
  // Most stored text is plain ASCII, one character a byte.
  for (; i < utf8.size() && uchar(utf8[i]) < 0x80; ++i)
    *out++ = QLatin1Char(utf8[i]);
  if (i < utf8.size()) {
    // The rest as QString::fromUtf8 reads it: a byte order mark is dropped at the
    // start of the text and kept as a character after it, a faulty byte becomes the
    // replacement character.
    const bool keepMark = !textStart || i > 0;
    QStringDecoder decoder(QStringDecoder::Utf8, keepMark ? QStringDecoder::Flag::Stateless |
                                                                QStringDecoder::Flag::ConvertInitialBom
                                                          : QStringDecoder::Flag::Stateless);
    out = decoder.appendToBuffer(out, utf8.sliced(i));
  }
  return out;
}

void TextTable::setCell(int row, int col, QStringView text) {
  if (row < 0 || col < 0 || col >= columns_)
    return;
  if (row >= rows())
    resizeRows(row + 1);
  QChar *block = makeRoom(text.size());
  Span &span = cells_[qsizetype(row) * columns_ + col];
  // The old text stays in the block as dead characters, and the new text goes after the used part.
  deadChars_ += span.size;
  span.begin = used_;
  std::copy(text.begin(), text.end(), block + used_);
  used_ += text.size();
  span.size = text.size();
  compactIfWasteful();
}

void TextTable::resizeRows(int rows) {
  rows = std::max(rows, 0);
  if (rows == 0) {
    clear();
    return;
  }
  const qsizetype count = qsizetype(rows) * columns_;
  // Texts of dropped rows become dead characters, and added rows are empty spans. Setting nextCol_
  // to columns_ makes addCell write nothing until the next newRow.
  for (qsizetype i = count; i < cells_.size(); ++i)
    deadChars_ += cells_.at(i).size;
  cells_.resize(count);
  nextCol_ = columns_;
  compactIfWasteful();
}

void TextTable::reorderRows(const std::vector<int> &order) {
  const int count = rows();
  // An order of the wrong length, or one holding an index out of range, leaves the table
  // unchanged. Only spans move, so a row named twice shares its texts.
  if (int(order.size()) != count)
    return;
  QList<Span> reordered;
  reordered.reserve(cells_.size());
  for (const int from : order) {
    if (from < 0 || from >= count)
      return;
    const auto first = cells_.cbegin() + qsizetype(from) * columns_;
    reordered.append(first, first + columns_);
  }
  cells_ = std::move(reordered);
}

void TextTable::clear() {
  chars_.clear();
  used_ = 0;
  cells_.clear();
  nextCol_ = 0;
  deadChars_ = 0;
}

void TextTable::reuse() {
  // A block shared with a copy is let go rather than reused, so the copy keeps its texts;
  // otherwise the old characters remain as room to be overwritten.
  if (!chars_.isDetached())
    chars_ = QString();
  if (!cells_.isDetached())
    cells_ = QList<Span>();
  used_ = 0;
  cells_.resize(0);
  nextCol_ = 0;
  deadChars_ = 0;
}

void TextTable::compactIfWasteful() {
  constexpr qsizetype kTolerated = 4096;
  // Compaction needs more than 4096 dead characters and more than half of the used ones dead: with
  // 10000 used and 5001 dead it copies the 4999 live ones, while 6000 dead out of 20000 waits.
  if (deadChars_ <= kTolerated || deadChars_ <= used_ / 2)
    return;
  QString live;
  live.reserve(used_ - deadChars_);
  for (Span &span : cells_) {
    const qsizetype begin = live.size();
    live.append(QStringView(chars_.constData() + span.begin, span.size));
    span.begin = begin;
  }
  chars_ = std::move(live);
  used_ = chars_.size();
  deadChars_ = 0;
}

} // namespace app
