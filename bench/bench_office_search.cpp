// The office's search, against the private PostgreSQL server of
// scripts/office_server.sh (VARNEL_PG_HOST, VARNEL_PG_PORT):
//   varnel_bench_office_search [tickets]     default 1000000
// An office holding `tickets` tickets of ten stations over a year (made by the server
// itself), then, medians of 5 runs:
// 1. A year's office search as the window runs it: the office asked on a connection of
//    its own, every listed ticket read into the list, its places and its totals; beside
//    the floor: the same statement through libpq, every column of every row read.
// 2. A re-sort of that list by trucking company, as the station re-sorts (the first sort
//    makes the list's sort keys), and then by vendor.
// Prints a Markdown table.

#include "office/connection.h"
#include "office/office_schema.h"
#include "office/office_search.h"
#include "office_bench_support.h"
#include "search/list_order.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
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
               "  n % 4, n % 3, ((n % 50000) / 100.0)::text, (n % 50000) / 100.0, 'user' || s, 'Door201'"
               " FROM (SELECT i % 10 AS s, i / 10 + 1 AS n,"
               "  $1::date + (i * 365 / $2::bigint)::int AS d FROM generate_series(0, $2::bigint - 1) i) g",
               {kFirst.toString(Qt::ISODate).toUtf8(), QByteArray::number(tickets)}),
         "fill", c.error());
    must(c.run("ANALYZE varnel.tickets"), "analyze", c.error());
    std::fprintf(stderr, "office filled with %lld tickets in %.0f s\n", static_cast<long long>(tickets),
                 msSince(t) / 1000);
  }

  const office::OfficeCriteria year{kFirst, kLast, QString(), QString()};
  constexpr int kRuns = 5;
  std::vector<double> searchMs, floorMs, sortMs, statementMs, resortMs;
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
    const auto s = Clock::now();
    const std::vector<int> order =
        search::sortedOrder(found.listing, search::TruckCoColumn, search::listedOrder(found.listing));
    sortMs.push_back(msSince(s));
    must(int(order.size()) == listed, "sort");
    // A second choice finds the sort keys made by the first.
    const auto again = Clock::now();
    const std::vector<int> byVendor = search::sortedOrder(found.listing, search::VendorColumn, order);
    resortMs.push_back(msSince(again));
    must(int(byVendor.size()) == listed, "sort again");
  }
  const double search = median(searchMs), floor = median(floorMs);
  std::printf("| %lld tickets, ten stations | median of %d | beside the floor |\n|---|---|---|\n",
              static_cast<long long>(tickets), kRuns);
  std::printf("| a year's office search (%d listed) | %.0f ms | %.2fx |\n", listed, search, search / floor);
  std::printf("| floor: the same statement through libpq, every column read | %.0f ms | 1.00x |\n", floor);
  std::printf("| of which the statement alone, through the program's connection | %.0f ms | %.2fx |\n",
              median(statementMs), median(statementMs) / floor);
  std::printf("| re-sort by trucking company (the sort keys made) | %.1f ms | |\n", median(sortMs));
  std::printf("| re-sort again, by vendor | %.1f ms | |\n", median(resortMs));
  return 0;
}
