#include "store/office_outbox.h"

#include <QByteArrayList>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace store {

namespace {

std::atomic<bool> outboxOn{false};
std::atomic<void (*)()> queuedHook{nullptr};

// Both tables are made on first use, so a file made from an older template gets them.
void createTables(Database &db) {
  db.exec("CREATE TABLE IF NOT EXISTS OfficeStation ("
          " Station TEXT NOT NULL, LastVersion INTEGER NOT NULL, MetOffice TEXT NOT NULL DEFAULT '',"
          " BacklogVersion INTEGER NOT NULL DEFAULT 0, BacklogNext INTEGER NOT NULL DEFAULT 1,"
          " BacklogEnd INTEGER NOT NULL DEFAULT 0);"
          "CREATE TABLE IF NOT EXISTS OfficeOutbox (No INTEGER PRIMARY KEY, Version INTEGER NOT NULL);"
          "CREATE INDEX IF NOT EXISTS OfficeOutbox_Version ON OfficeOutbox (Version, No);");
}

struct StationRow {
  QString station;
  qint64 lastVersion = 0;
  QString metOffice;
};

std::optional<StationRow> selectStation(Database &db) {
  Statement s = db.prepare("SELECT Station, LastVersion, MetOffice FROM OfficeStation LIMIT 1;");
  if (!s.step())
    return std::nullopt;
  return StationRow{s.text(0), s.integer(1), s.text(2)};
}

// The station row, with the tables and the identity made when missing. Runs inside
// the caller's write transaction.
StationRow stationRow(Database &db) {
  std::optional<StationRow> row;
  try {
    row = selectStation(db);
  } catch (const DbError &) {
    createTables(db); // a file that never met the outbox
  }
  if (!row) {
    StationRow made{QUuid::createUuid().toString(QUuid::WithoutBraces), 0, QString()};
    db.prepare("INSERT INTO OfficeStation (Station, LastVersion) VALUES (?, 0);").bind(1, made.station).run();
    row = made;
  }
  return *row;
}

// A new version, remembered in the file in the caller's transaction.
qint64 takeVersion(Database &db, const StationRow &row) {
  const qint64 version = nextVersion(clockMicros(), row.lastVersion);
  db.prepare("UPDATE OfficeStation SET LastVersion = ?;").bind(1, version).run();
  return version;
}

} // namespace

void setOfficeOutboxOn(bool on) { outboxOn = on; }
bool officeOutboxOn() { return outboxOn; }

void setTicketQueuedHook(void (*hook)()) { queuedHook = hook; }

void ticketQueued() {
  if (auto hook = queuedHook.load(); hook && outboxOn)
    hook();
}

qint64 nextVersion(qint64 nowMicros, qint64 last) { return std::max(nowMicros, last + 1); }

qint64 clockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void noteTicketForOffice(Database &db, qint64 no) {
  if (!outboxOn)
    return;
  // One statement in the write's transaction, so a save with an office costs little
  // more than one without. The version goes above every version this file gave: those
  // waiting in the outbox, and the station row's last, which a delivery raises to what
  // it took out; the clock when it is ahead of both.
  auto put = [&] {
    db.prepare("INSERT OR REPLACE INTO OfficeOutbox (No, Version) SELECT ?, max(?, LastVersion + 1,"
               " coalesce((SELECT max(Version) FROM OfficeOutbox), 0) + 1) FROM OfficeStation;")
        .bind(1, no)
        .bind(2, clockMicros())
        .run();
    return db.changes() > 0;
  };
  bool queued = false;
  try {
    queued = put();
  } catch (const DbError &) {
    // a file that never met the outbox: its tables are made below
  }
  if (!queued) {
    stationRow(db);
    put();
  }
}

StationState readStation(Database &db) {
  // Made already, as nearly always: read without taking the write lock.
  try {
    if (const std::optional<StationRow> row = selectStation(db))
      return {row->station, row->metOffice};
  } catch (const DbError &) {
    // no tables yet: made below
  }
  Transaction transaction(db);
  const StationRow row = stationRow(db);
  transaction.commit();
  return {row.station, row.metOffice};
}

void queueAllTickets(Database &db, const QString &officeId) {
  // A few rows written, however many tickets the file holds: the write lock is held
  // for a moment only, so the window's saves never wait on a first meeting.
  Transaction transaction(db);
  const qint64 version = takeVersion(db, stationRow(db));
  db.prepare("UPDATE OfficeStation SET MetOffice = ?, BacklogVersion = ?, BacklogNext = 1,"
             " BacklogEnd = coalesce((SELECT max(No) FROM Trade), 0);")
      .bind(1, officeId)
      .bind(2, version)
      .run();
  // Every queued row is in the backlog now, read as it stands when it goes.
  db.exec("DELETE FROM OfficeOutbox;");
  transaction.commit();
}

namespace {

// Rows of a statement whose first two columns are the version and No, then Trade's.
OutboxSpan readRows(Statement &s, const std::function<void(const OutboxRowView &)> &take) {
  OutboxSpan span;
  std::array<int, kTradeColumnCount> col{};
  OutboxRowView row;
  while (s.step()) {
    if (span.rows == 0)
      for (int i = 0; i < kTradeColumnCount; ++i)
        col[i] = s.column(tradeColumnName(i));
    row.version = s.integer(0);
    row.no = s.integer(1);
    for (int i = 0; i < kTradeColumnCount; ++i) {
      if (col[i] < 0 || s.isNull(col[i]))
        row.stored[i].reset();
      else
        row.stored[i] = s.utf8(col[i]);
    }
    take(row);
    if (span.rows++ == 0)
      span.first = {row.version, row.no};
    span.last = {row.version, row.no};
  }
  return span;
}

} // namespace

OutboxSpan readBacklog(Database &db, int limit, std::optional<qint64> afterNo,
                       const std::function<void(const OutboxRowView &)> &take) {
  // The seed row, the only row with a facility, starts the numbering and is no job.
  // CROSS JOIN keeps the station row outside: the tickets are then read by their No
  // within the backlog alone, never walked through (a walk of a million tickets held
  // the database from a save for over a second).
  Statement s =
      db.prepare("SELECT b.BacklogVersion, t.No AS BacklogNo, t.* FROM OfficeStation b"
                 " CROSS JOIN Trade t ON t.No >= b.BacklogNext AND t.No <= b.BacklogEnd AND t.No > ?"
                 " WHERE coalesce(t.Facility, '') = '' ORDER BY t.No LIMIT ?;");
  s.bind(1, afterNo.value_or(0)).bind(2, limit);
  return readRows(s, take);
}

void backlogDelivered(Database &db, qint64 lastNo) {
  Transaction transaction(db);
  db.prepare("UPDATE OfficeStation SET BacklogNext = ? WHERE BacklogNext <= ?;")
      .bind(1, lastNo + 1)
      .bind(2, lastNo)
      .run();
  transaction.commit();
}

OutboxSpan readOutbox(Database &db, int limit, const std::optional<OutboxKey> &after,
                      const std::function<void(const OutboxRowView &)> &take) {
  Statement s = db.prepare("SELECT o.Version AS OutboxVersion, o.No AS OutboxNo, t.* FROM OfficeOutbox o"
                           " JOIN Trade t ON t.No = o.No WHERE (o.Version, o.No) > (?, ?)"
                           " ORDER BY o.Version, o.No LIMIT ?;");
  // Versions are positive: (0, 0) stands before every row.
  s.bind(1, after ? after->version : 0).bind(2, after ? after->no : 0).bind(3, limit);
  return readRows(s, take);
}

std::vector<OutboxRow> outboxBatch(Database &db, int limit) {
  std::vector<OutboxRow> rows;
  readOutbox(db, limit, std::nullopt, [&](const OutboxRowView &view) {
    OutboxRow row;
    row.no = view.no;
    row.version = view.version;
    for (int i = 0; i < kTradeColumnCount; ++i)
      if (view.stored[i])
        row.stored[i] = view.stored[i]->toByteArray();
    rows.push_back(std::move(row));
  });
  return rows;
}

qint64 outboxCount(Database &db) { return queuedCount(db) + backlogCount(db); }

qint64 queuedCount(Database &db) {
  Statement s = db.prepare("SELECT count(*) FROM OfficeOutbox o JOIN Trade t ON t.No = o.No"
                           " WHERE NOT EXISTS (SELECT 1 FROM OfficeStation b"
                           " WHERE o.No >= b.BacklogNext AND o.No <= b.BacklogEnd);");
  return s.step() ? s.integer(0) : 0;
}

qint64 backlogCount(Database &db) {
  // The backlog's tickets are read by their No within it (CROSS JOIN, as in readBacklog).
  Statement s = db.prepare("SELECT count(*) FROM OfficeStation b CROSS JOIN Trade t"
                           " ON t.No >= b.BacklogNext AND t.No <= b.BacklogEnd"
                           " WHERE coalesce(t.Facility, '') = '';");
  return s.step() ? s.integer(0) : 0;
}

void removeDelivered(Database &db, const OutboxKey &first, const OutboxKey &last) {
  // The batch is the span from first to last in (Version, No) order, the order it was
  // read in; a queued row whose ticket is gone was not in it and stays.
  Transaction transaction(db);
  db.prepare("DELETE FROM OfficeOutbox WHERE (Version, No) >= (?, ?) AND (Version, No) <= (?, ?)"
             " AND EXISTS (SELECT 1 FROM Trade t WHERE t.No = OfficeOutbox.No);")
      .bind(1, first.version)
      .bind(2, first.no)
      .bind(3, last.version)
      .bind(4, last.no)
      .run();
  // The versions taken out leave the outbox: the station row keeps the highest, so the
  // next write still goes above it.
  db.prepare("UPDATE OfficeStation SET LastVersion = max(LastVersion, ?);").bind(1, last.version).run();
  transaction.commit();
}

void raiseRowNumbers(Database &db, qint64 highestKnown) {
  db.prepare("UPDATE sqlite_sequence SET seq = ? WHERE name = 'Trade' AND seq < ?;")
      .bind(1, highestKnown)
      .bind(2, highestKnown)
      .run();
}

} // namespace store
