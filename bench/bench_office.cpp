// The office database's figures, against the private PostgreSQL server of
// scripts/office_server.sh (VARNEL_PG_HOST, VARNEL_PG_PORT):
//   varnel_bench_office [tickets]     default 100000
// 1. Delivery of the benchmark database's whole backlog into an empty office, beside
//    the floor: the server's COPY of the same rows into a table of the same shape.
// 2. Save, save again and close with the office up and with it unreachable (a loopback
//    port that never answers), beside the same with no office set up: median and
//    slowest of each.
// Prints a Markdown table.

#include "generator/bench_database.h"
#include "office/connection.h"
#include "office/courier.h"
#include "office/feed.h"
#include "office_bench_support.h"
#include "store/office_outbox.h"
#include "store/trade_table.h"
#include "store/user_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using office_bench::admin;
using office_bench::Clock;
using office_bench::msSince;
using office_bench::must;

void writeService(const QString &path, const QString &host, const QString &port, const QString &db) {
  QFile f(path);
  must(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "service file");
  f.write(
      QStringLiteral("[varnel]\nhost=%1\nport=%2\nuser=postgres\ndbname=%3\n").arg(host, port, db).toUtf8());
}

// A loopback port that takes connections and never answers.
int silentPort(quint16 *port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  must(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&a), len) == 0 && ::listen(fd, 16) == 0 &&
           ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0,
       "loopback port");
  *port = ntohs(a.sin_port);
  return fd;
}

struct Times {
  double median = 0;
  double slowest = 0;
};

Times summarize(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

office::Feed *runningFeed = nullptr;

// The feed's first round comes at sign-in, before any save: the benchmark lets it end
// (the database opened, the office met or found away) before the timed writes.
void awaitFirstRound(const office::Feed &feed) {
  using State = office::FeedStatus::State;
  const auto t = Clock::now();
  while (feed.status().state == State::Starting || feed.status().state == State::NoUserYet) {
    must(msSince(t) < 60000, "the feed's first round");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The times of saves (insert), saves again (update) and closes of new tickets.
struct WriteSamples {
  std::vector<double> insert, update, close;
};

struct WriteTimes {
  Times insert, update, close;
};

WriteTimes summarize(const WriteSamples &s) {
  return {summarize(s.insert), summarize(s.update), summarize(s.close)};
}

// Saves, saves again and closes `rounds` new tickets numbered from `firstNumber`, one
// after another as fast as the engine takes them, then pauses 0-400 ms before the next
// ticket, as staff go on to the next truck: the feed's rounds (a quarter of a second
// after the writing pauses) fall now between tickets, now on the next ticket's writes.
void timeWrites(int rounds, int firstNumber, WriteSamples &into) {
  static std::mt19937 pauses(20261213);
  // The program opens the session's connection (its key derived) at sign-in, never in a
  // save: it is open before the first timed write.
  store::session().db();
  for (int i = 0; i < rounds; ++i) {
    tickets::TicketRecord r;
    r.UserID = QStringLiteral("bench");
    r.TradeDate = QDate(2026, 3, 9);
    r.Ticket = QStringLiteral("9%1").arg(firstNumber + i, 7, 10, QLatin1Char('0'));
    r.PaymentType = 3;
    r.Door = QStringLiteral("Door201");
    r.TC = QStringLiteral("10");
    auto t = Clock::now();
    store::insertTrade(r);
    into.insert.push_back(msSince(t));
    r.TC = QStringLiteral("12.5");
    t = Clock::now();
    store::updateTrade(r);
    into.update.push_back(msSince(t));
    t = Clock::now();
    store::closeTrade(r);
    into.close.push_back(msSince(t));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(0, 400)(pauses)));
  }
}

// The server done with what came before (its checkpoint written, new tables vacuumed
// and analysed, as autovacuum would do them later) and the disk written back, so that
// what is timed next does not pay for it.
void quietServer(const QString &db) {
  office::Connection c;
  must(c.open(admin(db)), "connect", c.error());
  must(c.run("VACUUM ANALYZE") && c.run("CHECKPOINT"), "vacuum", c.error());
  c.close();
  ::sync();
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const qint64 tickets = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
  const QString host = qEnvironmentVariable("VARNEL_PG_HOST");
  const QString port = qEnvironmentVariable("VARNEL_PG_PORT");
  must(!host.isEmpty() && !port.isEmpty(), "server", QStringLiteral("source scripts/office_server.sh first"));

  const bench::BenchFiles files = bench::ensureBenchDatabases(QStringLiteral(VARNEL_BENCH_DATA), tickets,
                                                              QStringLiteral(VARNEL_APP_DIR "/VarnelBase"));
  QTemporaryDir work;
  const QString fileName = store::databaseFileNameFor(QString::fromLatin1(bench::kUserId));
  must(QFile::copy(files.compact, work.filePath(fileName)), "copy");
  QFile::setPermissions(work.filePath(fileName), QFile::ReadOwner | QFile::WriteOwner);
  // The copy on the disk before anything is timed: its writing back must not slow the
  // first setting's syncs.
  ::sync();
  store::session().setAppFolder(work.path());
  store::session().setDatabaseFileName(fileName);
  store::session().setUserId(QString::fromLatin1(bench::kUserId));
  const QString serviceFile = work.filePath(QStringLiteral("pg_service.conf"));
  qputenv("PGSERVICEFILE", serviceFile.toUtf8());

  // A fresh office.
  const QString db = QStringLiteral("varnel_bench_office");
  {
    office::Connection c;
    must(c.open(admin(QStringLiteral("postgres"))), "connect", c.error());
    c.run(("DROP DATABASE IF EXISTS " + db).toUtf8().constData());
    must(c.run(("CREATE DATABASE " + db).toUtf8().constData()), "create database", c.error());
  }
  writeService(serviceFile, host, port, db);
  store::setOfficeOutboxOn(true);

  // 1. The backlog, and the floor, each begun on a quiet server.
  quietServer(QStringLiteral("postgres"));
  std::atomic<bool> stop{false};
  double deliveryMs = 0;
  qint64 delivered = 0;
  {
    office::Courier courier(office::kServiceConninfo, &stop);
    const auto t = Clock::now();
    const office::Round round = courier.deliver(work.path(), fileName);
    deliveryMs = msSince(t);
    must(round.outcome == office::Round::Outcome::Delivered, "delivery", round.reason);
    delivered = round.delivered;
  }
  double floorMs = 0;
  {
    office::Connection c;
    must(c.open(admin(db)), "connect", c.error());
    const QString dump = QDir(host).filePath(QStringLiteral("bench-office.copy"));
    must(c.run(QStringLiteral("COPY varnel.tickets TO '%1'").arg(dump).toUtf8().constData()), "dump",
         c.error());
    must(c.run("CREATE TABLE varnel.tickets_floor (LIKE varnel.tickets INCLUDING ALL)"), "floor table",
         c.error());
    quietServer(db);
    const auto t = Clock::now();
    must(c.run(QStringLiteral("COPY varnel.tickets_floor FROM '%1'").arg(dump).toUtf8().constData()), "copy",
         c.error());
    floorMs = msSince(t);
    QFile::remove(dump);
  }

  // 2. Writes beside no office, an office up, an office unreachable: the settings take
  // turns in short spells, in a shuffled order, so that a slow spell of the disk does
  // not fall on one alone.
  quietServer(db);
  quint16 deadPort = 0;
  const int deadFd = silentPort(&deadPort);
  store::setTicketQueuedHook([] {
    if (runningFeed)
      runningFeed->wake();
  });
  constexpr int kRounds = 200;
  constexpr int kSpell = 5;
  enum class Setting { None, Up, Away };
  std::array<Setting, 3> order{Setting::None, Setting::Up, Setting::Away};
  std::mt19937 shuffle(7);
  WriteSamples samples[3];
  int number = 1;
  for (int spell = 0; spell < kRounds / kSpell; ++spell) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (const Setting setting : order) {
      WriteSamples &into = samples[static_cast<int>(setting)];
      store::setOfficeOutboxOn(setting != Setting::None);
      store::session().closeConnection(); // reopened with this setting's busy timeout
      if (setting == Setting::None) {
        timeWrites(kSpell, number, into);
      } else {
        office::Connection::Limits limits;
        if (setting == Setting::Up) {
          writeService(serviceFile, host, port, db);
        } else {
          writeService(serviceFile, QStringLiteral("127.0.0.1"), QString::number(deadPort), db);
          // The feed's first try ends sooner than the program's 10 s, so that the run is
          // not mostly waiting; its later tries fall on the timed writes as they would.
          limits.connect = std::chrono::seconds(2);
        }
        office::Feed feed(office::kServiceConninfo, limits);
        runningFeed = &feed;
        feed.start();
        feed.setDatabase(work.path(), fileName);
        awaitFirstRound(feed);
        timeWrites(kSpell, number, into);
        feed.stop();
        runningFeed = nullptr;
      }
      number += kSpell;
    }
  }
  ::close(deadFd);
  const WriteTimes none = summarize(samples[0]);
  const WriteTimes up = summarize(samples[1]);
  const WriteTimes away = summarize(samples[2]);

  std::printf("| %lld tickets | time | beside the floor |\n|---|---|---|\n", static_cast<long long>(tickets));
  std::printf("| delivery of the backlog (%lld rows) | %.0f ms | %.2fx |\n",
              static_cast<long long>(delivered), deliveryMs, deliveryMs / floorMs);
  std::printf("| floor: COPY of the same rows | %.0f ms | 1.00x |\n", floorMs);
  auto row = [&](const char *what, const Times &t, const Times &base) {
    std::printf("| %s | median %.2f ms, slowest %.2f ms | %.2fx |\n", what, t.median, t.slowest,
                t.median / base.median);
  };
  row("save, no office", none.insert, none.insert);
  row("save, office up", up.insert, none.insert);
  row("save, office unreachable", away.insert, none.insert);
  row("save again, no office", none.update, none.update);
  row("save again, office up", up.update, none.update);
  row("save again, office unreachable", away.update, none.update);
  row("close, no office", none.close, none.close);
  row("close, office up", up.close, none.close);
  row("close, office unreachable", away.close, none.close);
  return 0;
}
