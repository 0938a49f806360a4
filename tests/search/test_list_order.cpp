// The re-sort of the search list against the rule it replaces: whole rows by the four
// keys of the choice, the trade date by its stored text, the other cells by QString's
// case-insensitive compare, rows equal in every key in the order they were shown. The
// texts carry the traps of such a sort: letter case beyond ASCII, characters that fold
// into others, surrogate pairs, shared beginnings longer than a chunk of the keys,
// empty cells.
#include "search/list_order.h"
#include "search/search_list.h"
#include "search/sort_key.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

using Row = std::array<QString, search::kListColumns>; // trade date, then the four other cells

// The rule as the list was sorted before: a stable sort of the rows in their present
// order, comparing text by text.
std::vector<int> formerOrder(const search::Listing &listing, int column, std::vector<int> order) {
  const std::array<int, 4> keys = search::sortKeys(column);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (const int col : keys) {
      const int c =
          col == search::DateColumn
              ? QString::compare(listing.tradeDates[a], listing.tradeDates[b])
              : listing.cells.cell(a, col - 1).compare(listing.cells.cell(b, col - 1), Qt::CaseInsensitive);
      if (c != 0)
        return c < 0;
    }
    return false;
  });
  return order;
}

search::Listing listingOf(const std::vector<Row> &rows) {
  search::Listing listing;
  for (const Row &row : rows) {
    listing.tradeDates.push_back(row[0]);
    listing.cells.newRow();
    for (const QString &text : row)
      listing.cells.addCell(text);
  }
  return listing;
}

QString units(std::initializer_list<char16_t> list) {
  return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
}

// Texts that fold, or almost fold, into one another.
QStringList trickyTexts() {
  return {QString(), " ", "a", "A", "a ", "acme", "Acme", "ACME", "Acme Freight", "acme freight",
          "Acme Freight Inc.", "ACME FREIGHT INC.", "Acme Freight Inc. #2", "Acme Freight Inc. #10",
          "1234567", "12345678", "12345678x", "1234567Z", "1234567890123456", "12345678901234567",
          "123456789012345678901234",
          // Between the capitals and the small letters in ASCII.
          "_x", "[x", "`x", "Ax", "~", QString::fromUtf8("\x7f"),
          // Accents, and letters whose fold is another character.
          QString::fromUtf8("Éclair"), QString::fromUtf8("éclair"), "eclair", "Eclair",
          QString::fromUtf8("Straße"), "STRASSE", "strasse", QString::fromUtf8("ẞ"), QString::fromUtf8("ß"),
          QString::fromUtf8("\u212A"), "k", "K", QString::fromUtf8("Σ"), QString::fromUtf8("σ"),
          QString::fromUtf8("ς"), QString::fromUtf8("İ"), QString::fromUtf8("ı"), "i", "I",
          QString::fromUtf8("Ÿ"), QString::fromUtf8("ÿ"), QString::fromUtf8("µ"), QString::fromUtf8("μ"),
          QString::fromUtf8("Μ"), QString::fromUtf8("\u00fe"), QString::fromUtf8("\u0100"),
          // Surrogate pairs: Deseret capital and small letters, a parcel; a NUL; units
          // of a pair on their own, one before a character above the surrogates.
          QString::fromUtf8("𐐀"), QString::fromUtf8("𐐨"), QString::fromUtf8("a𐐀"), QString::fromUtf8("a𐐨b"),
          QString::fromUtf8("📦"), QString::fromUtf8("a📦"), units({u'a', 0, u'b'}), units({0xD801}),
          units({0xDC00}), units({0xD801, 0xE000}), units({0xD801, 0xDC00}), QString::fromUtf8("\uffff")};
}

int sign(int value) { return (value > 0) - (value < 0); }

// Many rows of tricky texts, many of them tied, some in every key.
std::vector<Row> trickyRows(std::mt19937 &random) {
  const QStringList texts = trickyTexts();
  const QStringList dates = {"2026-01-09", "2026-01-10", "2025-12-31", "2026-01-09",
                             "",           "03/10/26",   "2026-1-9"};
  auto pick = [&](const QStringList &from) { return from[int(random() % from.size())]; };
  std::vector<Row> rows;
  for (int i = 0; i < 900; ++i)
    rows.push_back({pick(dates), pick(texts), pick(texts), pick(texts), pick(texts)});
  // Ties in every key: the same row again and again, in other letter cases.
  for (int i = 0; i < 300; ++i)
    rows.push_back(
        {"2026-01-09", i % 2 ? "T1" : "t1", "P", i % 3 ? "Acme Freight Inc." : "ACME freight inc.", "Bee"});
  return rows;
}

} // namespace

class TestListOrder : public QObject {
  Q_OBJECT

private slots:
  // Every two keys compare as their texts do, and the first eight bytes of two keys
  // either order them or leave them as tied as the rest of the keys says.
  void keysCompareAsTheTexts_data() {
    QTest::addColumn<bool>("ignoreCase");
    QTest::newRow("letter case ignored") << true;
    QTest::newRow("as stored") << false;
  }
  void keysCompareAsTheTexts() {
    QFETCH(bool, ignoreCase);
    const QStringList texts = trickyTexts();
    search::SortKeyColumn keys(ignoreCase);
    for (const QString &text : texts)
      keys.add(text);
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int a = 0; a < texts.size(); ++a)
      for (int b = 0; b < texts.size(); ++b) {
        const int expected = sign(QStringView(texts[a]).compare(texts[b], cs));
        const QByteArray pair = (texts[a] + " / " + texts[b]).toUtf8();
        QVERIFY2(sign(keys.compareFrom(a, b, 0)) == expected, pair.constData());
        const quint64 x = keys.chunkAt(a, 0);
        const quint64 y = keys.chunkAt(b, 0);
        QVERIFY2(x == y ? keys.compareFrom(a, b, 8) == keys.compareFrom(a, b, 0)
                        : sign(x < y ? -1 : 1) == expected,
                 pair.constData());
      }
  }

  // Every single UTF-16 unit, and every character beyond them that has a case fold,
  // sorts as the former rule put it: the case folds the keys are made of are the ones
  // QString's compare uses.
  void everyCharacterSortsAsBefore() {
    std::vector<Row> rows;
    for (char32_t c = 0; c <= 0xFFFF; ++c)
      rows.push_back({"d", "t", "p", QString(QChar(char16_t(c))), "v"});
    for (char32_t c = 0x10000; c <= 0x10FFFF; ++c)
      if (QChar::toCaseFolded(c) != c || QChar::toUpper(c) != c)
        rows.push_back({"d", "t", "p", QString::fromUcs4(&c, 1), "v"});
    search::Listing listing = listingOf(rows);
    const std::vector<int> listed = search::listedOrder(listing);
    QCOMPARE(search::sortedOrder(listing, search::TruckCoColumn, listed),
             formerOrder(listing, search::TruckCoColumn, listed));
  }

  // Many rows of tricky texts, many of them tied, sorted by each column's keys from
  // the listed order and from a shuffled one, then one sort after another, as a user
  // chooses them: each order is the former rule's.
  void rowsSortAsBefore() {
    std::mt19937 random(16);
    search::Listing listing = listingOf(trickyRows(random));

    std::vector<int> shuffled = search::listedOrder(listing);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (int column = 1; column <= search::kListColumns; ++column) {
      const std::vector<int> listed = search::listedOrder(listing);
      QCOMPARE(search::sortedOrder(listing, column, listed), formerOrder(listing, column, listed));
      QCOMPARE(search::sortedOrder(listing, column, shuffled), formerOrder(listing, column, shuffled));
    }
    std::vector<int> now = search::listedOrder(listing);
    std::vector<int> before = now;
    for (const int column :
         {search::TruckCoColumn, search::TicketColumn, search::VendorColumn, search::TruckCoColumn}) {
      now = search::sortedOrder(listing, column, now);
      before = formerOrder(listing, column, before);
      QCOMPARE(now, before);
    }
  }

  // Ranked once beside the window, as the office's long list is: each sort choice, from
  // the listed order, a shuffled one and one sort after another, gives the former rule's
  // order. A ranking stopped midway, or made for other rows, is not taken.
  void rankedSortsAsBefore() {
    std::mt19937 random(21);
    const std::vector<Row> rows = trickyRows(random);
    search::Listing listing = listingOf(rows);
    search::adoptSorting(listing, search::prepareSorting(listing));
    std::vector<int> shuffled = search::listedOrder(listing);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const int column : search::kSortChoiceColumns) {
      QCOMPARE(listing.ranks[column - 1].size(), rows.size());
      const std::vector<int> listed = search::listedOrder(listing);
      QCOMPARE(search::sortedOrder(listing, column, listed), formerOrder(listing, column, listed));
      QCOMPARE(search::sortedOrder(listing, column, shuffled), formerOrder(listing, column, shuffled));
    }
    std::vector<int> now = shuffled;
    std::vector<int> before = now;
    for (const int column :
         {search::VendorColumn, search::TruckCoColumn, search::TicketColumn, search::VendorColumn}) {
      now = search::sortedOrder(listing, column, now);
      before = formerOrder(listing, column, before);
      QCOMPARE(now, before);
    }

    const std::atomic<bool> stop{true};
    QCOMPARE(search::prepareSorting(listing, &stop).rows(), 0);
    search::Listing fewer = listingOf({rows.begin(), rows.begin() + 40});
    search::adoptSorting(fewer, search::prepareSorting(listing));
    QVERIFY(fewer.ranks[search::TruckCoColumn - 1].empty());
    const std::vector<int> listed = search::listedOrder(fewer);
    QCOMPARE(search::sortedOrder(fewer, search::TruckCoColumn, listed),
             formerOrder(fewer, search::TruckCoColumn, listed));
  }

  // The keys belong to one list: a list sorted in place, or made again in a former
  // list's blocks with as many rows, makes its own.
  void keysAreMadeAgainForNewRows() {
    const std::vector<Row> first = {{"2026-01-09", "T1", "P", "Bolt", "Zed"},
                                    {"2026-01-09", "T2", "P", "Acme", "Ant"},
                                    {"2026-01-10", "T3", "P", "Crane", "Bee"}};
    search::Listing listing = listingOf(first);
    search::sortRows(listing, search::TruckCoColumn);
    search::sortRows(listing, search::VendorColumn);
    QCOMPARE(listing.cells.text(0, search::VendorColumn - 1), QStringLiteral("Ant"));
    QCOMPARE(listing.cells.text(2, search::VendorColumn - 1), QStringLiteral("Zed"));
    // Sorted through an order, the list keeps its keys for the next sort.
    QCOMPARE(search::sortedOrder(listing, search::VendorColumn, search::listedOrder(listing)),
             std::vector<int>({0, 1, 2}));

    search::ListingBuilder again(std::move(listing));
    for (const char *vendor : {"Cove", "Bay", "Ash"})
      again.add({"2026-01-09", "T", "", "", vendor, 0, 0, "0"});
    search::Listing remade = again.take();
    const std::vector<int> order =
        search::sortedOrder(remade, search::VendorColumn, search::listedOrder(remade));
    QCOMPARE(order, std::vector<int>({2, 1, 0}));
  }
};

QTEST_GUILESS_MAIN(TestListOrder)
#include "test_list_order.moc"
