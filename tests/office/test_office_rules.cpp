// The office's plain rules, without a server: where the service is looked for, how a
// ticket maps to its office row, how versions compare and grow, the retry pauses, the
// About line, and the outbox the ticket writes keep in the user database.

#include "office/feed.h"
#include "office/service.h"
#include "office/ticket_row.h"
#include "store/office_outbox.h"
#include "store/trade_table.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace office;

namespace {

tickets::TicketRecord ticket(const QString &number) {
  tickets::TicketRecord r;
  r.UserID = QStringLiteral("anna");
  r.TradeDate = QDate(2026, 3, 9);
  r.Ticket = number;
  r.PaymentType = tickets::code::Cash;
  r.Door = QStringLiteral("Door201");
  r.BC = QStringLiteral("10");
  r.TC = QStringLiteral("10");
  return r;
}

bool hasTable(store::Database &db, const char *name) {
  store::Statement s = db.prepare("SELECT 1 FROM sqlite_master WHERE name = ?;");
  s.bind(1, QString::fromLatin1(name));
  return s.step();
}

QList<std::pair<qint64, qint64>> outbox(store::Database &db) {
  QList<std::pair<qint64, qint64>> rows;
  store::Statement s = db.prepare("SELECT No, Version FROM OfficeOutbox ORDER BY No;");
  while (s.step())
    rows.append({s.integer(0), s.integer(1)});
  return rows;
}

void writeFile(const QString &path, const QByteArray &text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

} // namespace

class TestOfficeRules : public QObject {
  Q_OBJECT
private slots:
  void cleanup() {
    store::setOfficeOutboxOn(false);
    qunsetenv("PGSERVICEFILE");
    qunsetenv("PGSYSCONFDIR");
  }

  void serviceIsFoundWhereLibpqLooks_data() {
    QTest::addColumn<QByteArray>("userFile");
    QTest::addColumn<QByteArray>("systemFile");
    QTest::addColumn<bool>("configured");
    QTest::newRow("none") << QByteArray() << QByteArray() << false;
    QTest::newRow("user file") << QByteArray("[varnel]\nhost=localhost\n") << QByteArray() << true;
    QTest::newRow("system file") << QByteArray() << QByteArray("[other]\n\n [varnel] \ndbname=x\n") << true;
    QTest::newRow("other service only")
        << QByteArray("[varnel2]\n#[varnel]\n") << QByteArray("[office]\n") << false;
  }
  void serviceIsFoundWhereLibpqLooks() {
    QFETCH(QByteArray, userFile);
    QFETCH(QByteArray, systemFile);
    QFETCH(bool, configured);
    QTemporaryDir dir;
    qputenv("PGSERVICEFILE", dir.filePath(QStringLiteral("user.conf")).toUtf8());
    qputenv("PGSYSCONFDIR", dir.path().toUtf8());
    if (!userFile.isEmpty())
      writeFile(dir.filePath(QStringLiteral("user.conf")), userFile);
    if (!systemFile.isEmpty())
      writeFile(dir.filePath(QStringLiteral("pg_service.conf")), systemFile);
    QCOMPARE(officeConfigured(), configured);
    QCOMPARE(serviceFiles(), QStringList({dir.filePath(QStringLiteral("user.conf")),
                                          dir.filePath(QStringLiteral("pg_service.conf"))}));
  }

  void versionsGrowAndCompare_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("next");
    QTest::newRow("clock ahead") << qint64(5000) << qint64(10) << qint64(5000);
    QTest::newRow("same microsecond") << qint64(5000) << qint64(5000) << qint64(5001);
    QTest::newRow("clock set back") << qint64(4000) << qint64(5000) << qint64(5001);
  }
  void versionsGrowAndCompare() {
    QFETCH(qint64, now);
    QFETCH(qint64, last);
    QFETCH(qint64, next);
    QCOMPARE(store::nextVersion(now, last), next);
    QVERIFY(replaces(next, last));
    QVERIFY(!replaces(last, next));
    QVERIFY(!replaces(next, next)); // the same version sent again changes nothing
  }

  void typedColumnsFollowTheAmountRule_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("amount");
    QTest::newRow("plain") << QByteArray("42.5") << QByteArray("42.5");
    QTest::newRow("comma decimal") << QByteArray("42,5") << QByteArray("42.5");
    QTest::newRow("whole") << QByteArray("300") << QByteArray("300");
    QTest::newRow("empty") << QByteArray("") << QByteArray();
    QTest::newRow("two separators") << QByteArray("1,234.50") << QByteArray();
    QTest::newRow("letters") << QByteArray("ten") << QByteArray();
  }
  void typedColumnsFollowTheAmountRule() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, amount);
    const Param p = amountParam(stored);
    QCOMPARE(p.has_value(), !amount.isNull());
    if (p)
      QCOMPARE(*p, amount);
    QVERIFY(!amountParam(std::nullopt));
    QCOMPARE(*tradeDateParam(QByteArray("2026-03-09")), QByteArray("2026-03-09"));
    QVERIFY(!tradeDateParam(QByteArray("03/09/2026")));
    QVERIFY(!tradeDateParam(std::nullopt));
  }

  void rowMapsEveryStoredColumn() {
    store::OutboxRow row;
    row.no = 7;
    row.version = 1773014400123456; // 2026-03-09 00:00:00.123456 UTC
    row.stored[0] = "anna";         // UserID
    row.stored[2] = "2026-03-09";   // TradeDate
    row.stored[3] = "40500007";     // Ticket
    row.stored[26] = "12,5";        // TC
    row.stored[55] = "7";           // No
    row.stored[56] = "1";           // JobClose
    const QList<Param> p =
        officeRowParams(QStringLiteral("st-1"),
                        {QStringLiteral("anna2"), QStringLiteral("Ann Lee"), QStringLiteral("Ostrine")}, row);
    QCOMPARE(p.size(), officeRowWidth());
    QCOMPARE(int(storedColumns().size()), 57); // No is the key, not a stored column
    QCOMPARE(p.mid(0, 7), QList<Param>({"st-1", "7", "1773014400123456", "2026-03-09T00:00:00.123Z", "anna2",
                                        "Ann Lee", "Ostrine"}));
    // Stored columns in Trade order, NULL staying NULL.
    QCOMPARE(p[7], Param("anna"));
    QCOMPARE(p[7 + 1], Param());
    QCOMPARE(p[7 + 3], Param("40500007"));
    QCOMPARE(p[7 + 55], Param("1")); // JobClose, after No was left out
    // Typed: date, BC, HC, TC, CSL.
    QCOMPARE(p.mid(p.size() - 5),
             QList<Param>({"2026-03-09", std::nullopt, std::nullopt, "12.5", std::nullopt}));
    const QByteArray sql = upsertSql();
    QVERIFY(sql.endsWith("WHERE excluded.version > varnel.tickets.version"));

    // A batch in COPY's text: one line per row, fields by tabs; tabs, line breaks and
    // backslashes escaped, NULL as \N, quotes and braces as they are.
    store::OutboxRow tricky = row;
    tricky.stored[0] = QByteArray("Ann \"The\" \\ Lee,\r\n{x}\tend");
    const QByteArray batch = officeBatchCopy(QStringLiteral("st-1"), {}, {row, tricky});
    const QList<QByteArray> lines = batch.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[2].isEmpty());
    const QList<QByteArray> first = lines[0].split('\t');
    QCOMPARE(first.size(), officeRowWidth());
    QCOMPARE(first.mid(0, 3), QList<QByteArray>({"st-1", "7", "1773014400123456"}));
    QCOMPARE(first[8], QByteArray("\\N"));
    QCOMPARE(lines[1].split('\t')[7], QByteArray("Ann \"The\" \\\\ Lee,\\r\\n{x}\\tend"));
  }

  void retriesPauseLongerUpToAMinute() {
    QCOMPARE(retryPause(0).count(), 0);
    QCOMPARE(retryPause(1).count(), 1000);
    QCOMPARE(retryPause(2).count(), 2000);
    QCOMPARE(retryPause(6).count(), 32000);
    QCOMPARE(retryPause(7).count(), 60000);
    QCOMPARE(retryPause(50).count(), 60000);
  }

  void aboutLineTellsTheState() {
    FeedStatus s;
    QCOMPARE(statusText(s), QStringLiteral("Office database: not set up"));
    s.state = FeedStatus::State::Connected;
    s.where = QStringLiteral("office.example/varnel");
    s.waiting = 3;
    QCOMPARE(statusText(s), QStringLiteral("Office database: connected to office.example/varnel\n3 tickets "
                                           "waiting, no delivery yet"));
    s.state = FeedStatus::State::Unreachable;
    s.reason = QStringLiteral("connection refused");
    s.lastDelivery = QDateTime(QDate(2026, 3, 9), QTime(14, 5));
    QVERIFY(
        statusText(s).startsWith(QStringLiteral("Office database: cannot reach it (connection refused)\n3 "
                                                "tickets waiting, last delivery at ")));
  }

  // Started at the program's start, the feed waits for a sign-in: it does not claim to
  // be connecting before there is a user database to deliver from.
  void feedBeforeSignInSaysItWaitsForAUser() {
    testing_support::TempAppFolder folder;
    Feed feed(QByteArrayLiteral("host=127.0.0.1 port=1 connect_timeout=1"));
    feed.start();
    QCOMPARE(statusText(feed.status()),
             QStringLiteral("Office database: set up; tickets go once a user signs in"));
    feed.setDatabase(folder.path(), QStringLiteral("Trade-nobody.mdb"));
    QCOMPARE(feed.status().state, FeedStatus::State::Starting);
    feed.stop();
  }

  void writesRecordNothingWithoutAnOffice() {
    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"));
    store::insertTrade(ticket(QStringLiteral("40500001")));
    store::updateTrade(ticket(QStringLiteral("40500001")));
    store::closeTrade(ticket(QStringLiteral("40500001")));
    QVERIFY(!hasTable(store::session().db(), "OfficeOutbox"));
    QVERIFY(!hasTable(store::session().db(), "OfficeStation"));
  }

  // Each write of a ticket (insert, save, close, the row a save adds) leaves it in the
  // outbox at a newer version; a file from before the office gets the tables on its
  // first write; only what the office took at that very version leaves.
  void everyWriteQueuesTheRowAtANewerVersion() {
    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"));
    store::setOfficeOutboxOn(true);
    store::Database &db = store::session().db();
    store::insertTrade(ticket(QStringLiteral("40500001")));
    const auto afterInsert = outbox(db);
    QCOMPARE(afterInsert.size(), 1);
    store::updateTrade(ticket(QStringLiteral("40500001")));
    const auto afterSave = outbox(db);
    QCOMPARE(afterSave.size(), 1);
    QCOMPARE(afterSave[0].first, afterInsert[0].first);
    QVERIFY(afterSave[0].second > afterInsert[0].second);
    store::closeTrade(ticket(QStringLiteral("40500002"))); // no row yet: added closed
    const auto afterClose = outbox(db);
    QCOMPARE(afterClose.size(), 2);
    QVERIFY(afterClose[1].second > afterSave[0].second);

    // Delivered at the old version while written again: it stays.
    const std::vector<store::OutboxRow> batch = store::outboxBatch(db, 10);
    QCOMPARE(batch.size(), size_t(2));
    QCOMPARE(batch[0].no, afterSave[0].first); // oldest version first
    QCOMPARE(*batch[0].stored[3], QByteArray("40500001"));
    store::closeTrade(ticket(QStringLiteral("40500001")));
    // The batch read beside this one's delivery, after its last row, has the new version.
    const store::OutboxSpan following =
        store::readOutbox(db, 10, batch[1].key(), [](const store::OutboxRowView &) {});
    QCOMPARE(following.rows, 1);
    QCOMPARE(following.first.no, batch[0].no);
    store::removeDelivered(db, batch[0].key(), batch[1].key());
    const auto left = outbox(db);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].first, batch[0].no);
    QCOMPARE(store::outboxCount(db), qint64(1));

    // Versions ahead of the clock (a clock set back since): a write still goes above
    // every version the file gave, the ones delivered and taken out included.
    const qint64 ahead = store::clockMicros() + 3'600'000'000LL;
    db.prepare("UPDATE OfficeOutbox SET Version = ?;").bind(1, ahead).run();
    store::updateTrade(ticket(QStringLiteral("40500002")));
    QCOMPARE(outbox(db).size(), 2);
    QCOMPARE(outbox(db)[1].second, ahead + 1);
    const std::vector<store::OutboxRow> sent = store::outboxBatch(db, 10);
    store::removeDelivered(db, sent.front().key(), sent.back().key());
    QCOMPARE(outbox(db).size(), 0);
    store::updateTrade(ticket(QStringLiteral("40500001")));
    QCOMPARE(outbox(db)[0].second, ahead + 2);
  }

  // The identity is made once and travels with the file through backup and compaction;
  // the first meeting with an office queues every job but the seed row.
  void identityStaysWithTheFile() {
    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"));
    store::setOfficeOutboxOn(true);
    for (int i = 1; i <= 3; ++i)
      store::insertTrade(ticket(QStringLiteral("4050000%1").arg(i)));
    store::Database &db = store::session().db();
    const store::StationState before = store::readStation(db);
    QVERIFY(!before.station.isEmpty());
    QCOMPARE(before.metOffice, QString());
    db.exec(
        "DELETE FROM OfficeOutbox; DELETE FROM Trade WHERE Ticket = '40500003';"); // free pages to compact
    QCOMPARE(store::BackupAndCompact(folder.path(), store::session().databaseFileName()),
             store::BackupResult::Done);
    QCOMPARE(store::readStation(store::session().db()).station, before.station);
    store::queueAllTickets(store::session().db(), QStringLiteral("office-1"));
    QCOMPARE(store::outboxCount(store::session().db()), qint64(2));
    QCOMPARE(store::readStation(store::session().db()).metOffice, QStringLiteral("office-1"));
  }

  // The first meeting's backlog: read from the tickets themselves in No order at the
  // meeting's version, taken out batch by batch; a ticket written during it also goes
  // through the outbox at its newer version, and counts once while it waits.
  void backlogGoesInNumberOrderBesideTheOutbox() {
    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"));
    store::setOfficeOutboxOn(true);
    for (int i = 1; i <= 5; ++i)
      store::insertTrade(ticket(QStringLiteral("4050000%1").arg(i)));
    store::Database &db = store::session().db();
    store::queueAllTickets(db, QStringLiteral("office-1"));
    QCOMPARE(outbox(db).size(), 0); // all of it in the backlog
    QCOMPARE(store::outboxCount(db), qint64(5));

    auto readTickets = [&](int limit, std::optional<qint64> after, store::OutboxSpan *span) {
      QStringList tickets;
      *span = store::readBacklog(db, limit, after, [&](const store::OutboxRowView &row) {
        tickets << QString::fromUtf8(row.stored[3]->toByteArray());
      });
      return tickets;
    };
    store::OutboxSpan first, second;
    QCOMPARE(readTickets(2, std::nullopt, &first), (QStringList{"40500001", "40500002"}));
    QCOMPARE(first.first.version, first.last.version);
    QCOMPARE(readTickets(2, first.last.no, &second), (QStringList{"40500003", "40500004"}));

    store::updateTrade(ticket(QStringLiteral("40500004"))); // written while waiting
    QCOMPARE(outbox(db).size(), 1);
    QVERIFY(outbox(db)[0].second > first.last.version);
    QCOMPARE(store::outboxCount(db), qint64(5));

    store::backlogDelivered(db, first.last.no);
    QCOMPARE(store::outboxCount(db), qint64(3));
    store::OutboxSpan rest;
    QCOMPARE(readTickets(10, std::nullopt, &rest), (QStringList{"40500003", "40500004", "40500005"}));
    store::backlogDelivered(db, rest.last.no);
    QCOMPARE(readTickets(10, std::nullopt, &rest), QStringList());
    QCOMPARE(store::outboxCount(db), qint64(1));            // the ticket written again
    store::insertTrade(ticket(QStringLiteral("40500006"))); // after the meeting: outbox only
    QCOMPARE(readTickets(10, std::nullopt, &rest), QStringList());
    QCOMPARE(store::outboxCount(db), qint64(2));
  }
};

QTEST_MAIN(TestOfficeRules)
#include "test_office_rules.moc"
