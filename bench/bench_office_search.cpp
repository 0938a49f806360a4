// The office's search, against the private PostgreSQL server of
// scripts/office_server.sh (VARNEL_PG_HOST, VARNEL_PG_PORT):
//   varnel_bench_office_search [tickets]     default 1000000
// An office holding `tickets` tickets of ten stations over a year (made by the server
// itself), then, medians of 5 runs:
// 1. A year's office search as the window runs it: the office asked on a connection of
//    its own, every listed ticket read into the list, its places and its totals; beside
//    the floor: the same statement through libpq, every column of every row read.
// 2. The list's sorting made beside the window once it shows (sort keys and the ranks of
//    the three sort choices), then a re-sort by each choice; and, for comparison, the
//    re-sort a user gets before that sorting has come (as the station sorts, the first
//    sort making the keys).
// 3. The same in the real window: the year searched there, then each choice made in its
//    sort box, the grid painted.
// Prints a Markdown table.

#include "office/connection.h"
#include "office/office_schema.h"
#include "office/office_search.h"
#include "office_bench_support.h"
#include "search/list_order.h"
#include "search/ui/search_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using office_bench::admin;
using office_bench::Clock;
using office_bench::msSince;
using office_bench::must;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const QDate kFirst(2025, 1, 1);
const QDate kLast(2025, 12, 31);

// Events handled until `done` or a minute has passed; the wait sleeps between events, so
// that it takes no processor from the work it waits for.
bool settleUntil(const std::function<bool()> &done) {
  const auto t = Clock::now();
  QTimer look;
  look.start(10);
  while (!done()) {
    if (msSince(t) > 60000)
      return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

bool ranked(const search::SearchWindow &window) {
  return !window.listing().ranks[search::TruckCoColumn - 1].empty();
}

} // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const qint64 tickets = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
  must(!qEnvironmentVariable("VARNEL_PG_HOST").isEmpty(), "server",
       QStringLiteral("source scripts/office_server.sh first"));

  // A fresh office, filled by the server: ten stations, a year of trade days.
  const QString db = QStringLiteral("varnel_bench_office_search");
  {
    office::Connection c;
    must(c.open(admin(QStringLiteral("postgres"))), "connect", c.error());
    c.run(("DROP DATABASE IF EXISTS " + db).toUtf8().constData());
    must(c.run(("CREATE DATABASE " + db).toUtf8().constData()), "create database", c.error());
  }
  const QByteArray conninfo = admin(db);
  {
    office::Connection::Limits limits;
    limits.statement = std::chrono::minutes(30);
    office::Connection c;
    must(c.open(conninfo, nullptr, limits), "connect", c.error());
    QString error;
    must(office::ensureSchema(c, &error), "schema", error);
    const auto t = Clock::now();
    must(c.run("INSERT INTO varnel.tickets (station, no, version, changed_at, current_user_id, employee_name,"
               " facility_name, tradedate, trade_date, ticket, po, truckco, vendor, paymenttype, charge, tc,"
               " tc_amount, userid, door)"
               " SELECT 'station-' || s, n, 1, now(), 'user' || s, 'Employee ' || s,"
               "  CASE WHEN s < 5 THEN 'Ostrine' ELSE 'Tavrel DC' END, d::text, d,"
               "  to_char(40500000 + n, 'FM00000000'), 'PO' || (n * 7 % 100000) || '|PO' || (n % 977),"
               "  'Truck Co ' || (n * 31 % 500), 'Vendor ' || (n * 17 % 2000) || '|Vendor ' || (n % 2000),"
               "  n % 4, n % 3, trim_scale((n % 50000) / 100.0)::text, (n % 50000) / 100.0, 'user' || s, "
               "'Door201'"
               " FROM (SELECT i % 10 AS s, i / 10 + 1 AS n,"
               "  $1::date + (i * 365 / $2::bigint)::int AS d FROM generate_series(0, $2::bigint - 1) i) g",
               {kFirst.toString(Qt::ISODate).toUtf8(), QByteArray::number(tickets)}),
         "fill", c.error());
    must(c.run("VACUUM ANALYZE varnel.tickets"), "vacuum", c.error());
    std::fprintf(stderr, "office filled with %lld tickets in %.0f s\n", static_cast<long long>(tickets),
                 msSince(t) / 1000);
  }

  const office::OfficeCriteria year{kFirst, kLast, QString(), QString()};
  constexpr int kRuns = 5;
  std::vector<double> searchMs, floorMs, statementMs, unrankedMs, unrankedAgainMs, prepareMs;
  std::array<std::vector<double>, 3> rankedMs;
  int listed = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The floor: the same statement and parameters, every value of every row read.
    {
      PGconn *conn = PQconnectdb(conninfo.constData());
      must(PQstatus(conn) == CONNECTION_OK, "floor connect", QString::fromUtf8(PQerrorMessage(conn)));
      const QByteArray sql = office::officeSearchSql(year);
      const QList<office::Param> params = office::officeSearchParams(year);
      std::vector<const char *> values;
      for (const office::Param &p : params)
        values.push_back(p->constData());
      const auto t = Clock::now();
      PGresult *r = PQexecParams(conn, sql.constData(), int(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0);
      must(PQresultStatus(r) == PGRES_TUPLES_OK, "floor query", QString::fromUtf8(PQresultErrorMessage(r)));
      size_t bytes = 0;
      const int rows = PQntuples(r), cols = PQnfields(r);
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
          bytes += PQgetlength(r, i, j) + (PQgetvalue(r, i, j)[0] != 0);
      PQclear(r);
      floorMs.push_back(msSince(t));
      PQfinish(conn);
      must(bytes > 0, "floor read");
    }
    // The program's path: its own connection, the list, the places and the totals.
    office::Connection c;
    must(c.open(conninfo), "connect", c.error());
    {
      // Of which the statement alone, through the program's connection.
      const auto t = Clock::now();
      const office::Result r =
          c.exec(office::officeSearchSql(year).constData(), office::officeSearchParams(year));
      statementMs.push_back(msSince(t));
      must(r.ok(), "statement", r.error());
    }
    const auto t = Clock::now();
    office::OfficeListing found = office::searchOffice(c, year);
    searchMs.push_back(msSince(t));
    must(found.outcome == office::OfficeListing::Outcome::Listed, "search", found.reason);
    listed = found.listing.rows();

    // Before the sorting made beside the window has come: sorted as the station sorts.
    {
      search::Listing early = found.listing;
      const auto s = Clock::now();
      const std::vector<int> order =
          search::sortedOrder(early, search::TruckCoColumn, search::listedOrder(early));
      unrankedMs.push_back(msSince(s));
      const auto again = Clock::now();
      const std::vector<int> byVendor = search::sortedOrder(early, search::VendorColumn, order);
      unrankedAgainMs.push_back(msSince(again));
      must(int(byVendor.size()) == listed, "sort before the ranks");
    }
    // The sorting beside the window, then a re-sort by each choice in turn.
    const auto p = Clock::now();
    search::Listing sorting = search::prepareSorting(found.listing);
    prepareMs.push_back(msSince(p));
    search::adoptSorting(found.listing, std::move(sorting));
    must(!found.listing.ranks[search::TruckCoColumn - 1].empty(), "ranks");
    std::vector<int> order = search::listedOrder(found.listing);
    for (std::size_t k = 0; k < search::kSortChoiceColumns.size(); ++k) {
      const auto s = Clock::now();
      order = search::sortedOrder(found.listing, search::kSortChoiceColumns[k], order);
      rankedMs[k].push_back(msSince(s));
      must(int(order.size()) == listed, "ranked sort");
    }
  }

  // The real window: the year listed, its sorting come, each choice made in the sort box.
  std::array<std::vector<double>, 3> windowMs;
  std::vector<double> besideMs;
  {
    search::SearchWindow window(std::make_unique<office::OfficeSearch>(conninfo),
                                QStringLiteral("no station"));
    window.resize(1000, 700);
    window.show();
    auto *choices = window.findChild<QComboBox *>(QStringLiteral("CbSort"));
    must(choices && choices->count() == 3, "the sort box");
    for (int run = 0; run < kRuns; ++run) {
      window.findChild<QDateEdit *>(QStringLiteral("dtpTo"))->setDate(kFirst.addDays(run % 2));
      window.findChild<QDateEdit *>(QStringLiteral("dtpFrom"))->setDate(kFirst);
      window.findChild<QDateEdit *>(QStringLiteral("dtpTo"))->setDate(kLast);
      must(settleUntil([&] { return !window.searching() && window.listedCount() == listed; }),
           "window search");
      const auto shown = Clock::now();
      must(settleUntil([&] { return ranked(window); }), "window sorting");
      besideMs.push_back(msSince(shown));
      for (int i = 0; i < choices->count(); ++i) {
        const auto s = Clock::now();
        choices->setCurrentIndex(i);
        emit choices->textActivated(choices->itemText(i));
        QCoreApplication::processEvents();
        windowMs[i].push_back(msSince(s));
      }
    }
  }

  const double search = median(searchMs), floor = median(floorMs);
  std::printf("| %lld tickets, ten stations | median of %d | beside the floor |\n|---|---|---|\n",
              static_cast<long long>(tickets), kRuns);
  std::printf("| a year's office search (%d listed) | %.0f ms | %.2fx |\n", listed, search, search / floor);
  std::printf("| floor: the same statement through libpq, every column read | %.0f ms | 1.00x |\n", floor);
  std::printf("| of which the statement alone, through the program's connection | %.0f ms | %.2fx |\n",
              median(statementMs), median(statementMs) / floor);
  std::printf("| sorting made beside the window (keys, ranks of the three choices) | %.0f ms | |\n",
              median(prepareMs));
  std::printf("| the same in the window, from the list shown to the sorting come | %.0f ms | |\n",
              median(besideMs));
  const char *names[] = {"Truck Company", "Ticket", "Vendor"};
  for (std::size_t k = 0; k < rankedMs.size(); ++k)
    std::printf("| re-sort by %s, ranked | %.1f ms | goal < 50 ms |\n", names[k], median(rankedMs[k]));
  for (int i = 0; i < 3; ++i)
    std::printf("| in the window: \"%s\" chosen, grid painted | %.1f ms | goal < 50 ms |\n", names[i],
                median(windowMs[i]));
  std::printf("| before the sorting has come: by trucking company (keys made) | %.1f ms | |\n",
              median(unrankedMs));
  std::printf("| before the sorting has come: again, by vendor | %.1f ms | |\n", median(unrankedAgainMs));
  return 0;
}
