#include "search/sort_key.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace search {

namespace {

// A unit's case fold; a low surrogate after a high one folds as the whole character, as
// QString's case-insensitive compare takes it.
char32_t foldedAt(const char16_t *units, qsizetype i) {
  const char16_t unit = units[i];
  if (QChar::isLowSurrogate(unit) && i > 0 && QChar::isHighSurrogate(units[i - 1]))
    return QChar::toCaseFolded(QChar::surrogateToUcs4(units[i - 1], unit));
  return QChar::toCaseFolded(char32_t(unit));
}

// A symbol below 254 is one byte, the symbol plus one: every folded ASCII character, the
// common case, takes the quick way. Any other symbol is 255 and then the symbol in three
// bytes of seven bits each plus one, high first: it sorts after every one-byte symbol,
// among others by value. No byte of a key is 0, and a key ends where its bytes end, so
// a text that begins another sorts first, as in QString's compare.
constexpr char32_t kOneByte = 254;
constexpr uchar kEscape = 0xFF;

uchar *writeSymbol(uchar *out, char32_t symbol) {
  if (symbol < kOneByte) {
    *out++ = uchar(symbol + 1);
    return out;
  }
  *out++ = kEscape;
  *out++ = uchar((symbol >> 14 & 0x7F) + 1);
  *out++ = uchar((symbol >> 7 & 0x7F) + 1);
  *out++ = uchar((symbol & 0x7F) + 1);
  return out;
}

uchar *writeKey(uchar *out, QStringView text, bool ignoreCase) {
  const char16_t *const units = text.utf16();
  const qsizetype size = text.size();
  // The quick way, for a text of ASCII characters only: one loop without branches,
  // which the compiler turns into vector code. Anything else is written again the long
  // way.
  const char16_t toLower = ignoreCase ? u'a' - u'A' : 0;
  char16_t outside = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    outside |= unit >= 0x80;
    out[i] = uchar(unit + 1 + (char16_t(unit - u'A') < 26 ? toLower : 0));
  }
  if (!outside)
    return out + size;
  for (qsizetype i = 0; i < size; ++i)
    out = writeSymbol(out, ignoreCase ? foldedAt(units, i) : char32_t(units[i]));
  return out;
}

constexpr qsizetype kLongestSymbol = 4;
constexpr qsizetype kChunk = 8;

} // namespace

SortKeyColumn::SortKeyColumn(bool ignoreCase, int expectedRows) : ignoreCase_(ignoreCase) {
  begin_.reserve(std::size_t(std::max(expectedRows, 0)) + 1);
  begin_.push_back(0);
  bytes_.resize(std::size_t(std::max(expectedRows, 0)) * 16 + kChunk);
}

void SortKeyColumn::add(QStringView text) {
  const qsizetype used = begin_.back();
  // Room for the longest key the text can make and eight bytes after it.
  const std::size_t needed = used + text.size() * kLongestSymbol + kChunk;
  if (needed > bytes_.size())
    bytes_.resize(std::max(needed, bytes_.size() * 2));
  uchar *const start = bytes_.data() + used;
  begin_.push_back(used + (writeKey(start, text, ignoreCase_) - start));
}

void SortKeyColumn::clear() { begin_.resize(1); }

int SortKeyColumn::compareFrom(int a, int b, qsizetype depth) const {
  const qsizetype sizeA = size(a);
  const qsizetype sizeB = size(b);
  const qsizetype common = std::min(sizeA, sizeB) - depth;
  if (common > 0)
    if (const int c = std::memcmp(bytes_.data() + begin_[a] + depth, bytes_.data() + begin_[b] + depth,
                                  std::size_t(common)))
      return c;
  return sizeA == sizeB ? 0 : sizeA < sizeB ? -1 : 1;
}

} // namespace search
