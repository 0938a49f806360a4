// Delivery rounds into the test run's own PostgreSQL server: the schema made and
// migrated, tickets arriving with their typed columns, and the faults: an office away
// and back, a batch cut off by the server, a delivering program killed, two stations at
// once, a ticket changed again, a station back on an older backup, a wrong password,
// an unknown service, a dead address and a locked table. The office's tables are read
// back with SQL.

#include "office/courier.h"
#include "office/office_schema.h"
#include "office_server.h"
#include "store/office_outbox.h"
#include "store/trade_table.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <thread>

using namespace office;
using office_testing::value;

namespace {

tickets::TicketRecord ticket(const QString &number, const QString &tc = QStringLiteral("10")) {
  tickets::TicketRecord r;
  r.UserID = QStringLiteral("anna");
  r.TradeDate = QDate(2026, 3, 9);
  r.Ticket = number;
  r.PaymentType = tickets::code::Cash;
  r.Door = QStringLiteral("Door201");
  r.TruckCo = QStringLiteral("Hill Freight");
  r.BC = tc;
  r.TC = tc;
  return r;
}

QString number(int i) { return QStringLiteral("405%1").arg(i, 5, 10, QLatin1Char('0')); }

// Writes n new tickets into a user database file on a connection of its own, as a
// window of that user would.
void writeTickets(const QString &path, int first, int count) {
  store::Database db(path);
  db.setBusyTimeout(5000);
  store::Transaction t(db);
  for (int i = first; i < first + count; ++i) {
    db.prepare("INSERT INTO Trade (UserID, TradeDate, Ticket, PaymentType, Door, TC) VALUES (?, ?, ?, 3, "
               "'Door201', '5');")
        .bind(1, QStringLiteral("bob"))
        .bind(2, QStringLiteral("2026-03-09"))
        .bind(3, number(i))
        .run();
    store::noteTicketForOffice(db, db.lastInsertId());
  }
  t.commit();
}

// What the office holds of a station: ticket -> version, no doubles possible by key.
qint64 count(const QString &db, const QString &where = QString()) {
  const QByteArray sql =
      "SELECT count(*) FROM varnel.tickets" + (where.isEmpty() ? QByteArray() : " WHERE " + where.toUtf8());
  return value(db, sql.constData()).toLongLong();
}

// The office met with one ticket delivered, then `more` written after it, waiting.
bool oneDeliveredThenMore(Courier &courier, const QString &folder, const QString &file, int more) {
  store::insertTrade(ticket(number(1)));
  if (courier.deliver(folder, file).delivered != 1)
    return false;
  for (int i = 2; i <= 1 + more; ++i)
    store::insertTrade(ticket(number(i)));
  return true;
}

// Tickets 1 and 2 delivered, then the file kept beside itself as an older backup.
bool twoDeliveredThenKeptAsOlder(Courier &courier, const QString &folder, const QString &path) {
  store::insertTrade(ticket(number(1)));
  store::insertTrade(ticket(number(2)));
  if (courier.deliver(folder, QFileInfo(path).fileName()).delivered != 2)
    return false;
  store::session().closeConnection();
  return QFile::copy(path, path + QStringLiteral(".old"));
}

// The older backup brought back in the database's place, as a login does.
bool putOlderCopyBack(const QString &path) {
  store::session().closeConnection();
  QFile::remove(path);
  return QFile::rename(path + QStringLiteral(".old"), path);
}

} // namespace

class TestOfficeDelivery : public QObject {
  Q_OBJECT

  QTemporaryDir scratch_;
  QString db_;
  std::atomic<bool> stop_{false};

  QString serviceFile() const { return scratch_.filePath(QStringLiteral("pg_service.conf")); }

private slots:
  void init() {
    REQUIRE_OFFICE_SERVER();
    db_ = office_testing::freshDatabase(QString::fromLatin1(QTest::currentTestFunction()).toLower().left(20));
    office_testing::useService(serviceFile(), db_);
    store::setOfficeOutboxOn(true);
    stop_ = false;
  }

  void cleanup() {
    store::setOfficeOutboxOn(false);
    qunsetenv("PGSERVICEFILE");
  }

  // An office at the older version, migrated by two stations starting together: one
  // migrates, the other finds it done.
  void schemaMadeAndMigratedByTwoAtOnce() {
    Connection first;
    QVERIFY2(first.open(kServiceConninfo), qPrintable(first.error()));
    QString error;
    QVERIFY2(ensureSchema(first, &error, 1), qPrintable(error));
    QCOMPARE(value(db_, "SELECT version FROM varnel.schema_version"), QStringLiteral("1"));
    bool ok[2] = {false, false};
    QString errors[2];
    std::thread stations[2];
    for (int i = 0; i < 2; ++i)
      stations[i] = std::thread([&, i] {
        Connection c;
        ok[i] = c.open(kServiceConninfo) && ensureSchema(c, &errors[i]);
      });
    for (auto &t : stations)
      t.join();
    QVERIFY2(ok[0] && ok[1], qPrintable(errors[0] + errors[1]));
    QCOMPARE(value(db_, "SELECT version FROM varnel.schema_version"), QStringLiteral("2"));
    QCOMPARE(value(db_, "SELECT string_agg(version::text, ',' ORDER BY version) FROM varnel.schema_history"),
             QStringLiteral("1,2"));
    QCOMPARE(value(db_, "SELECT count(*) FROM pg_views WHERE schemaname = 'varnel'"), QStringLiteral("4"));
    QVERIFY(!officeIdentity(first, &error).isEmpty());
  }

  // A day's tickets arrive with their stored texts and typed columns; the views answer.
  void ticketsArriveAndTheViewsAnswer() {
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    tickets::TicketRecord cash = ticket(number(1), QStringLiteral("12,5"));
    cash.Notes = QStringLiteral("Driver said \"late\",\t\\N \\ back dock\r\n{2nd line} NULL");
    store::insertTrade(cash);
    tickets::TicketRecord charged = ticket(number(2), QStringLiteral("30"));
    charged.PaymentType = tickets::code::Charge;
    charged.Charge = tickets::code::TruckingCo;
    store::insertTrade(charged);
    charged.Ticket = number(3);
    charged.Charge = tickets::code::Warehouse;
    store::closeTrade(charged);
    Courier courier(kServiceConninfo, &stop_);
    const Round round = courier.deliver(folder.path(), QFileInfo(path).fileName());
    QVERIFY2(round.outcome == Round::Outcome::Delivered, qPrintable(round.reason));
    QCOMPARE(round.delivered, 3);
    QCOMPARE(round.waiting, qint64(0));
    QCOMPARE(count(db_), qint64(3));
    QCOMPARE(value(db_,
                   "SELECT tc || '|' || tc_amount || '|' || trade_date || '|' || current_user_id || '|' ||"
                   " facility_name FROM varnel.tickets WHERE ticket = $1",
                   {number(1).toUtf8()}),
             QStringLiteral("12,5|12.5|2026-03-09|anna|Ostrine"));
    QCOMPARE(value(db_, "SELECT notes FROM varnel.tickets WHERE ticket = $1", {number(1).toUtf8()}),
             cash.Notes);
    QCOMPARE(value(db_,
                   "SELECT string_agg(payment_method || '=' || tickets || '/' || total_charge, ' ' ORDER BY"
                   " payment_method) FROM varnel.day_totals"),
             QStringLiteral("Cash=1/12.5 Charge=1/30 Managed=1/30 Total=3/72.5"));
    QCOMPARE(value(db_, "SELECT trucking_company || ' ' || month || ' ' || total_charge FROM"
                        " varnel.trucking_company_charges"),
             QStringLiteral("Hill Freight 2026-03-01 30"));
    QCOMPARE(value(db_, "SELECT facility || ' ' || total_charge FROM varnel.warehouse_charges"),
             QStringLiteral("Ostrine 30"));
    QCOMPARE(value(db_, "SELECT string_agg(state, ',' ORDER BY ticket) FROM varnel.jobs"),
             QStringLiteral("open,open,closed"));
    // Nothing waits, so another round sends nothing.
    QCOMPARE(courier.deliver(folder.path(), QFileInfo(path).fileName()).delivered, 0);
  }

  // The office down for a day of work, then back: everything arrives once. A ticket
  // changed again while its earlier version is on the way: the office ends with the
  // newest, whichever arrives last.
  void officeAwayForADayThenBack() {
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    const QString file = QFileInfo(path).fileName();
    office_testing::SilentPort refused; // a loopback port where nothing listens any more
    const quint16 deadPort = refused.port();
    refused.close();
    QFile::remove(serviceFile());
    QFile f(serviceFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[varnel]\nhost=127.0.0.1\nport=%1\nuser=postgres\ndbname=%2\n")
                .arg(deadPort)
                .arg(db_)
                .toUtf8());
    f.close();
    Courier courier(kServiceConninfo, &stop_);
    for (int i = 1; i <= 60; ++i) {
      store::insertTrade(ticket(number(i)));
      if (i % 20 == 0) {
        const Round away = courier.deliver(folder.path(), file);
        QCOMPARE(away.outcome, Round::Outcome::Unreachable);
        QVERIFY2(away.reason.contains(QStringLiteral("refused")), qPrintable(away.reason));
        QCOMPARE(away.waiting, qint64(i));
      }
    }
    store::updateTrade(ticket(number(5), QStringLiteral("99")));
    const std::vector<store::OutboxRow> early = store::outboxBatch(store::session().db(), 1000);
    office_testing::useService(serviceFile(), db_);
    const Round back = courier.deliver(folder.path(), file);
    QCOMPARE(back.outcome, Round::Outcome::Delivered);
    QCOMPARE(back.delivered, 60);
    QCOMPARE(count(db_), qint64(60));
    QCOMPARE(value(db_, "SELECT tc FROM varnel.tickets WHERE ticket = $1", {number(5).toUtf8()}),
             QStringLiteral("99"));

    // An earlier version of ticket 5 arriving late changes nothing.
    store::updateTrade(ticket(number(5), QStringLiteral("120")));
    QCOMPARE(courier.deliver(folder.path(), file).delivered, 1);
    const auto earlier = std::find_if(early.begin(), early.end(), [](const store::OutboxRow &r) {
      return r.stored[3] == number(5).toUtf8();
    });
    QVERIFY(earlier != early.end());
    store::Database &db = store::session().db();
    db.prepare("INSERT INTO OfficeOutbox (No, Version) VALUES (?, ?);")
        .bind(1, earlier->no)
        .bind(2, earlier->version)
        .run();
    db.prepare("UPDATE Trade SET TC = 'stale' WHERE No = ?;").bind(1, earlier->no).run();
    QCOMPARE(courier.deliver(folder.path(), file).delivered, 1); // sent, and refused as older
    QCOMPARE(value(db_, "SELECT tc FROM varnel.tickets WHERE ticket = $1", {number(5).toUtf8()}),
             QStringLiteral("120"));
    QCOMPARE(count(db_), qint64(60));
  }

  // The server ends the connection in the middle of a batch (the batch waits on a locked
  // table): nothing of it counts, the outbox keeps it, the next round sends it once.
  void batchCutOffByTheServer() {
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    const QString file = QFileInfo(path).fileName();
    Courier courier(kServiceConninfo, &stop_);
    QVERIFY(oneDeliveredThenMore(courier, folder.path(), file, 699));

    Connection locker;
    QVERIFY(office_testing::lockTickets(locker, office_testing::adminConninfo(db_)));
    Round cut;
    std::thread delivering([&] { cut = courier.deliver(folder.path(), file); });
    // Wait until the batch is in and waiting, then end its connection.
    QTRY_COMPARE_WITH_TIMEOUT(value(db_,
                                    "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'varnel'"
                                    " AND wait_event_type = 'Lock' AND datname = current_database()"),
                              QStringLiteral("1"), 10000);
    QCOMPARE(
        value(
            db_,
            "SELECT count(*) FROM (SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE"
            " application_name = 'varnel' AND datname = current_database() AND wait_event_type = 'Lock') t"),
        QStringLiteral("1"));
    delivering.join();
    QVERIFY(locker.run("ROLLBACK"));
    QCOMPARE(cut.outcome, Round::Outcome::Unreachable);
    QCOMPARE(cut.waiting, qint64(699));
    QCOMPARE(count(db_), qint64(1));
    const Round again = courier.deliver(folder.path(), file);
    QCOMPARE(again.outcome, Round::Outcome::Delivered);
    QCOMPARE(again.delivered, 699);
    QCOMPARE(count(db_), qint64(700));
  }

  // The server stopped as by a power cut while a batch waits on a locked table, and
  // started again: nothing of the batch counts, the outbox keeps it, the next round
  // sends it once.
  void serverStoppedMidBatch() {
    if (office_testing::OwnServer::programs().isEmpty())
      QSKIP("no PostgreSQL server programs for the test run (VARNEL_PG_BIN unset)");
    office_testing::OwnServer server;
    QVERIFY(server.made());
    QVERIFY(server.start());
    QFile f(serviceFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[varnel]\nhost=%1\nport=%2\nuser=postgres\ndbname=postgres\n")
                .arg(server.host(), server.port())
                .toUtf8());
    f.close();
    auto held = [&] {
      Connection c;
      if (!c.open(server.adminConninfo()))
        return qint64(-1);
      Result r = c.exec("SELECT count(*) FROM varnel.tickets");
      return r.ok() ? r.integer(0, 0) : qint64(-1);
    };

    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    const QString file = QFileInfo(path).fileName();
    Courier courier(kServiceConninfo, &stop_);
    QVERIFY(oneDeliveredThenMore(courier, folder.path(), file, 699));

    Connection locker;
    QVERIFY(office_testing::lockTickets(locker, server.adminConninfo()));
    Round cut;
    std::thread delivering([&] { cut = courier.deliver(folder.path(), file); });
    auto waitingOnTheLock = [&] {
      Connection c;
      if (!c.open(server.adminConninfo()))
        return false;
      Result r = c.exec("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'varnel'"
                        " AND wait_event_type = 'Lock'");
      return r.ok() && r.integer(0, 0) == 1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(waitingOnTheLock(), 10000);
    server.stopAsByAPowerCut();
    delivering.join();
    QCOMPARE(cut.outcome, Round::Outcome::Unreachable);
    QCOMPARE(cut.waiting, qint64(699));

    QVERIFY(server.start());
    QCOMPARE(held(), qint64(1));
    const Round again = courier.deliver(folder.path(), file);
    QCOMPARE(again.outcome, Round::Outcome::Delivered);
    QCOMPARE(again.delivered, 699);
    QCOMPARE(held(), qint64(700));
  }

  // A delivering program killed mid-delivery: what the office committed stays once,
  // the rest goes with the next round, nothing doubled. The office holds the second
  // batch (a trigger waits on a lock the test keeps) so the kill lands inside it
  // however fast the machine delivers.
  void programKilledMidDelivery() {
    testing_support::TempAppFolder folder;
    const QString path =
        folder.makeUser(QStringLiteral("anna"), QStringLiteral("pass"), QStringLiteral("40500000"));
    writeTickets(path, 1, 20000);
    Connection holder;
    QString error;
    QVERIFY2(holder.open(office_testing::adminConninfo(db_)) && ensureSchema(holder, &error),
             qPrintable(holder.error() + error));
    const QByteArray holdAfterFirstBatch =
        "CREATE FUNCTION varnel.hold_after_first_batch() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN IF (SELECT count(*) FROM varnel.tickets) > " +
        QByteArray::number(Courier::kBatch) +
        " THEN PERFORM pg_advisory_xact_lock(4711); END IF; RETURN NULL; END $$";
    QVERIFY(holder.run(holdAfterFirstBatch.constData()));
    QVERIFY(holder.run("CREATE TRIGGER hold AFTER INSERT ON varnel.tickets FOR EACH STATEMENT"
                       " EXECUTE FUNCTION varnel.hold_after_first_batch()"));
    QVERIFY(holder.run("SELECT pg_advisory_lock(4711)"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNEL_OFFICE_CHILD"), folder.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(value(db_,
                                    "SELECT count(*) FROM pg_stat_activity WHERE application_name ="
                                    " 'varnel' AND wait_event = 'advisory' AND datname = current_database()"),
                              QStringLiteral("1"), 30000);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    QVERIFY(holder.run("SELECT pg_advisory_unlock(4711)"));
    const qint64 before = count(db_);
    QCOMPARE(before, qint64(Courier::kBatch));
    // What waits: the backlog's second half, and a ticket written since.
    Courier courier(kServiceConninfo, &stop_);
    const QString file = QFileInfo(path).fileName();
    QCOMPARE(courier.countWaiting(folder.path(), file), qint64(20000 - Courier::kBatch));
    writeTickets(path, 20001, 1);
    QCOMPARE(courier.countWaiting(folder.path(), file), qint64(20001 - Courier::kBatch));
    const Round rest = courier.deliver(folder.path(), file);
    QCOMPARE(rest.outcome, Round::Outcome::Delivered);
    // It goes on where the office stopped taking: at most the batch committed as the
    // child died is sent again.
    QVERIFY2(rest.delivered <= 20001 - before + Courier::kBatch, qPrintable(QString::number(rest.delivered)));
    QCOMPARE(rest.waiting, qint64(0));
    QCOMPARE(count(db_), qint64(20001));
    QCOMPARE(value(db_, "SELECT count(DISTINCT ticket) FROM varnel.tickets"), QStringLiteral("20001"));
  }

  // Two stations deliver at once; their ticket numbers are the same, the office keeps both.
  void twoStationsAtOnce() {
    testing_support::TempAppFolder folder;
    const QString anna =
        folder.makeUser(QStringLiteral("anna"), QStringLiteral("p"), QStringLiteral("40500000"));
    const QString bob =
        folder.makeUser(QStringLiteral("bob"), QStringLiteral("p"), QStringLiteral("40500000"));
    writeTickets(anna, 1, 1500);
    writeTickets(bob, 1, 1500);
    Round rounds[2];
    std::thread stations[2];
    const QString files[2] = {QFileInfo(anna).fileName(), QFileInfo(bob).fileName()};
    for (int i = 0; i < 2; ++i)
      stations[i] = std::thread([&, i] {
        Courier courier(kServiceConninfo, &stop_);
        rounds[i] = courier.deliver(folder.path(), files[i]);
      });
    for (auto &t : stations)
      t.join();
    QVERIFY2(rounds[0].outcome == Round::Outcome::Delivered, qPrintable(rounds[0].reason));
    QVERIFY2(rounds[1].outcome == Round::Outcome::Delivered, qPrintable(rounds[1].reason));
    QCOMPARE(count(db_), qint64(3000));
    QCOMPARE(
        value(db_, "SELECT count(DISTINCT station) || '/' || count(DISTINCT ticket) FROM varnel.tickets"),
        QStringLiteral("2/1500"));
  }

  // Back on an older backup: the office keeps what it has, and what the station writes
  // next arrives, also a new ticket numbered as one the office has from before.
  void stationBackOnAnOlderBackup() {
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    const QString file = QFileInfo(path).fileName();
    {
      Courier courier(kServiceConninfo, &stop_);
      QVERIFY(twoDeliveredThenKeptAsOlder(courier, folder.path(), path));
      store::insertTrade(ticket(number(3)));
      store::updateTrade(ticket(number(1), QStringLiteral("77")));
      QCOMPARE(courier.deliver(folder.path(), file).delivered, 2);
    }
    // Back to the copy, and a new ticket written before the office is seen again: its
    // No is ticket 3's.
    QVERIFY(putOlderCopyBack(path));
    store::insertTrade(ticket(number(4)));
    store::updateTrade(ticket(number(2), QStringLiteral("55")));
    Courier later(kServiceConninfo, &stop_);
    const Round round = later.deliver(folder.path(), file);
    QCOMPARE(round.outcome, Round::Outcome::Delivered);
    store::insertTrade(ticket(number(5))); // numbered above the office's rows now
    QCOMPARE(later.deliver(folder.path(), file).delivered, 1);
    QCOMPARE(value(db_, "SELECT string_agg(ticket || ':' || tc, ',' ORDER BY ticket) FROM varnel.tickets"),
             QStringLiteral("40500001:77,40500002:55,40500004:10,40500005:10"));
    QCOMPARE(value(db_, "SELECT string_agg(ticket, ',') FROM varnel.tickets_replaced"), number(3));
  }

  // The feed keeps the database open between rounds. An older copy put in its place
  // while it runs (a backup brought back at a login) is opened afresh, and its new
  // tickets are numbered above the office's rows: none takes the place of one the
  // office already holds.
  void olderFilePutInPlaceWhileTheFeedRuns() {
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    const QString file = QFileInfo(path).fileName();
    Courier courier(kServiceConninfo, &stop_);
    QVERIFY(twoDeliveredThenKeptAsOlder(courier, folder.path(), path));
    store::insertTrade(ticket(number(3)));
    QCOMPARE(courier.deliver(folder.path(), file).delivered, 1);

    QVERIFY(putOlderCopyBack(path));
    QCOMPARE(courier.deliver(folder.path(), file).outcome, Round::Outcome::Delivered);
    store::insertTrade(ticket(number(4)));
    QCOMPARE(courier.deliver(folder.path(), file).delivered, 1);
    QCOMPARE(value(db_, "SELECT string_agg(ticket, ',' ORDER BY ticket) FROM varnel.tickets"),
             QStringLiteral("40500001,40500002,40500003,40500004"));
    QCOMPARE(count(db_, QStringLiteral("true")), qint64(4));
    QCOMPARE(value(db_, "SELECT count(*) FROM varnel.tickets_replaced"), QStringLiteral("0"));
  }

  // Another copy compacting the file holds its lock exclusively: the round leaves the
  // file alone and delivers once the lock is free.
  void compactingCopyIsLeftAlone() {
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    const QString file = QFileInfo(path).fileName();
    store::insertTrade(ticket(number(1)));
    Courier courier(kServiceConninfo, &stop_);
    {
      store::DatabaseLock compacting(folder.path(), file, store::DatabaseLock::Kind::Exclusive);
      QVERIFY(compacting.held());
      const Round busy = courier.deliver(folder.path(), file);
      QCOMPARE(busy.outcome, Round::Outcome::NoDatabase);
      QCOMPARE(count(db_), qint64(0));
    }
    QCOMPARE(courier.deliver(folder.path(), file).delivered, 1);
  }

  // Unknown service, wrong password: the reason is libpq's, nothing leaves the outbox.
  void refusedOfficeKeepsTheOutbox_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown service") << QStringLiteral("[office]\nhost=/nowhere\n")
                                     << QStringLiteral("definition of service \"varnel\" not found");
    QTest::newRow("wrong password") << QStringLiteral(
                                           "[varnel]\nhost=%1\nport=%2\nuser=varnel_pw\npassword=wrong\n"
                                           "dbname=postgres\n")
                                    << QStringLiteral("password authentication failed");
  }
  void refusedOfficeKeepsTheOutbox() {
    QFETCH(QString, service);
    QFETCH(QString, reason);
    office_testing::value(QStringLiteral("postgres"),
                          "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname ="
                          " 'varnel_pw') THEN CREATE ROLE varnel_pw LOGIN PASSWORD 'right'; END IF; END $$");
    QFile f(serviceFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (service.contains(QLatin1String("%1")))
      service = service.arg(office_testing::serverHost(), office_testing::serverPort());
    f.write(service.toUtf8());
    f.close();
    testing_support::TempAppFolder folder;
    const QString path = folder.signIn(QStringLiteral("anna"));
    store::insertTrade(ticket(number(1)));
    Courier courier(kServiceConninfo, &stop_);
    const Round round = courier.deliver(folder.path(), QFileInfo(path).fileName());
    QCOMPARE(round.outcome, Round::Outcome::Unreachable);
    QVERIFY2(round.reason.contains(reason), qPrintable(round.reason));
    QCOMPARE(round.waiting, qint64(1));
    QCOMPARE(store::outboxCount(store::session().db()), qint64(1));
  }

  // A dead address (a loopback port that takes the connection and never answers): the
  // connection gives up at its limit, and at once when told to stop.
  void deadAddressGivesUpAndStops() {
    office_testing::SilentPort silent;
    const QByteArray conninfo =
        QStringLiteral("host=127.0.0.1 port=%1 dbname=x user=x").arg(silent.port()).toUtf8();
    Connection c;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!c.open(conninfo, &stop_, {std::chrono::milliseconds(800), std::chrono::milliseconds(800)}));
    QVERIFY2(timer.elapsed() >= 700 && timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(c.error().contains(QStringLiteral("no answer")), qPrintable(c.error()));

    std::thread stopper([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      stop_ = true;
    });
    timer.restart();
    QVERIFY(!c.open(conninfo, &stop_));
    stopper.join();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(c.error(), QStringLiteral("stopped"));
  }
};

// The killed-program case runs this binary again as a delivering program, on its
// parent's folder and service file.
int main(int argc, char **argv) {
  if (const QString folder = qEnvironmentVariable("VARNEL_OFFICE_CHILD"); !folder.isEmpty()) {
    QCoreApplication app(argc, argv);
    store::setOfficeOutboxOn(true);
    std::atomic<bool> stop{false};
    Courier courier(kServiceConninfo, &stop);
    courier.deliver(folder, store::databaseFileNameFor(QStringLiteral("anna")));
    return 0;
  }
  QApplication app(argc, argv);
  TestOfficeDelivery test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "test_office_delivery.moc"
