/*
 * Builds the benchmarks' shared setup once per process. The generated databases are ensured, two
 * application folders are made afresh, and the compact database is copied into the work folder.
 * The session is then signed in there, with the clock pinned to 14:00 on the newest trade day. The
 * open doors and 200 sample tickets are collected last; the tickets run from the seed plus 1 up to
 * the seed plus `tickets`. The last of them, k = 199, gives the seed + 1 + (tickets − 1). `add`
 * registers benchmarks that report their own time, and `require` ends the run on any failed setup
 * step.
 */
#include "bench_context.h"

#include "app/ui/message_box.h"
#include "generator/ticket_generator.h"
#include "store/clock.h"
#include "store/open_doors.h"
#include "store/user_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// A fresh application folder with the program's files beside the database.
void makeAppFolder(const QString &folder) {
  // QFile::copy does not overwrite, so the old folder goes first; a failed copy of either file is
  // not checked.
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  for (const char *name : {"VarnelBase", "signature.jpg"})
    QFile::copy(QStringLiteral(VARNEL_APP_DIR "/") + QLatin1String(name),
                QDir(folder).filePath(QLatin1String(name)));
}

void copyDatabase(const QString &from, const QString &to) {
  // Removed first for the same reason: a copy onto an existing file fails.
  QFile::remove(to);
  require(QFile::copy(from, to), "copy of the generated database");
  QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

Context &context() {
  // One Context for the whole process, built on first use.
  static Context c;
  return c;
}

QString userDatabaseFileName() { return store::databaseFileNameFor(QString::fromLatin1(kUserId)); }

void signInToWorkFolder() {
  store::Session &s = store::session();
  s.setAppFolder(context().workFolder);
  s.setDatabaseFileName(userDatabaseFileName());
  s.setUserId(QString::fromLatin1(kUserId));
}

void prepareContext(std::int64_t tickets) {
  Context &c = context();
  c.tickets = tickets;
  const QString data = QStringLiteral(VARNEL_BENCH_DATA);
  c.files = ensureBenchDatabases(data, tickets, QStringLiteral(VARNEL_APP_DIR "/VarnelBase"));
  c.workFolder = QDir(data).filePath(QStringLiteral("app-%1").arg(tickets));
  c.loginFolder = QDir(data).filePath(QStringLiteral("login-%1").arg(tickets));
  makeAppFolder(c.workFolder);
  makeAppFolder(c.loginFolder);
  copyDatabase(c.files.compact, QDir(c.workFolder).filePath(userDatabaseFileName()));

  // Ok-only messages are acknowledged and every other question is answered No, so no dialog waits
  // for a user.
  app::setMessageHandler([](const app::Message &m) {
    return m.buttons == app::Buttons::Ok ? app::Answer::Ok : app::Answer::No;
  });
  signInToWorkFolder();

  store::Database &db = store::session().db();
  {
    store::Statement last = db.prepare("SELECT max(TradeDate) FROM Trade;");
    last.step();
    c.lastDay = QDate::fromString(last.text(0), Qt::ISODate);
  }
  // An empty Trade table gives NULL, an invalid date, and stops here.
  require(c.lastDay.isValid(), "the newest trade date");
  store::setClockForTest(QDateTime(c.lastDay, QTime(14, 0)));

  for (const QString &door : store::openRowDoors())
    if (!door.isEmpty())
      c.openDoors << door;
  require(!c.openDoors.isEmpty(), "open jobs in the generated database");

  // Tickets from the oldest to the newest, evenly spread.
  for (int k = 0; k < 200; ++k)
    c.sampleTickets << QString::number(TicketGenerator::kSeedTicket + 1 + (tickets - 1) * k / 199);
}

benchmark::internal::Benchmark *add(const std::string &name, std::function<void(benchmark::State &)> body,
                                    int repetitions, int iterations) {
  auto *b = benchmark::RegisterBenchmark(name.c_str(), std::move(body));
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions)->ReportAggregatesOnly(true);
  // Zero or less leaves the iteration count to the library.
  if (iterations > 0)
    b->Iterations(iterations);
  return b;
}

void settleWindows() {
  // Objects given deleteLater are destroyed first, before other pending events run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void require(bool condition, const char *what) {
  if (condition)
    return;
  std::fprintf(stderr, "Benchmark setup failed: %s\n", what);
  // Status 3 keeps setup failures apart from main's 2 (bad arguments) and 4 (goal not met).
  std::exit(3);
}

} // namespace bench
