#include "store/trade_table.h"

#include "store/office_outbox.h"
#include "store/trade_columns.h"
#include "store/user_database.h"

#include <QByteArrayList>

namespace store {

using tickets::TicketRecord;

namespace {

// The statements are put together from fixed SQL and the column lists of
// store/trade_columns.h, which hold column names only: every value stays a "?".
const QByteArray &insertSql() {
  static const QByteArray sql = QByteArrayList{"INSERT INTO Trade (", tradeColumnLists().insertNames,
                                               ") VALUES (", tradeColumnLists().insertValues, ");"}
                                    .join();
  return sql;
}

// A later save writes the saved columns into the ticket's first row; a close also sets
// JobClose, and a closed job stays closed.
const QByteArray &updateSql() {
  static const QByteArray sql =
      QByteArrayList{"UPDATE Trade SET ", tradeColumnLists().savedAssignments,
                     ", JobClose = CASE WHEN ? THEN 1 ELSE JobClose END"
                     " WHERE No = (SELECT No FROM Trade WHERE Ticket = ? ORDER BY No LIMIT 1);"}
          .join();
  return sql;
}

// The row a save or close adds when its ticket has none; Trade and No get their defaults.
const QByteArray &addRowSql() {
  static const QByteArray sql =
      QByteArrayList{"INSERT INTO Trade (", tradeColumnLists().savedNames, ", JobClose) VALUES (",
                     tradeColumnLists().savedValues, ", ?);"}
          .join();
  return sql;
}

// The row a save or close writes: the ticket's first.
qint64 rowNoOfTicket(Database &db, const QString &ticket) {
  Statement s = db.prepare("SELECT No FROM Trade WHERE Ticket = ? ORDER BY No LIMIT 1;");
  s.bind(1, ticket);
  return s.step() ? s.integer(0) : 0;
}

bool rowOfAnotherJob(Database &db, const QString &ticket, qint64 ownRow) {
  const qint64 row = rowNoOfTicket(db, ticket);
  return row != 0 && row != ownRow;
}

// Writes the ticket's first row, or adds one; `close` also sets JobClose.
void writeTrade(const TicketRecord &r, bool close, std::optional<qint64> ownRow) {
  Database &db = session().db();
  Transaction transaction(db);
  if (ownRow && rowOfAnotherJob(db, r.Ticket, *ownRow))
    throw RowTaken();
  Statement update = db.prepare(updateSql().constData());
  int next = bindSavedColumns(update, r, 1);
  update.bind(next++, close);
  update.bind(next, r.Ticket);
  update.run();
  if (db.changes() == 0) {
    Statement add = db.prepare(addRowSql().constData());
    add.bind(bindSavedColumns(add, r, 1), close);
    add.run();
    noteTicketForOffice(db, db.lastInsertId());
  } else if (officeOutboxOn()) {
    noteTicketForOffice(db, rowNoOfTicket(db, r.Ticket));
  }
  transaction.commit();
  ticketQueued();
}

std::optional<TicketRecord> firstRecord(Statement &s) {
  if (!s.step())
    return std::nullopt;
  return TradeRowReader(s).read(s);
}

std::optional<QString> firstText(Statement &s) {
  if (!s.step())
    return std::nullopt;
  return s.text(0);
}

} // namespace

std::optional<QString> highestTicketMatching(const QStringList &globPatterns) {
  std::optional<QString> highest;
  Statement s =
      session().db().prepare("SELECT Ticket FROM Trade WHERE Ticket GLOB ? ORDER BY Ticket DESC LIMIT 1;");
  for (const QString &pattern : globPatterns) {
    s.reset();
    s.bind(1, pattern);
    const std::optional<QString> found = firstText(s);
    // QString compares UTF-16 units and the index UTF-8 bytes; both agree on the
    // ASCII of ticket numbers, which is all a pattern of ticket digits lets through.
    if (found && (!highest || *found > *highest))
      highest = found;
  }
  return highest;
}

std::optional<QString> seedTicket() {
  Statement s = session().db().prepare("SELECT Ticket FROM Trade ORDER BY No LIMIT 1;");
  return firstText(s);
}

bool ticketExists(const QString &ticket) {
  Statement s = session().db().prepare("SELECT 1 FROM Trade WHERE Ticket = ? LIMIT 1;");
  s.bind(1, ticket);
  return s.step();
}

void insertTrade(const TicketRecord &record) {
  Database &db = session().db();
  Transaction transaction(db);
  Statement s = db.prepare(insertSql().constData());
  bindSavedColumns(s, record, 1);
  s.run();
  noteTicketForOffice(db, db.lastInsertId());
  transaction.commit();
  ticketQueued();
}

bool takenByAnotherRow(const QString &ticket, qint64 ownRow) {
  return rowOfAnotherJob(session().db(), ticket, ownRow);
}

void updateTrade(const TicketRecord &record, std::optional<qint64> ownRow) {
  writeTrade(record, false, ownRow);
}

void closeTrade(const TicketRecord &record, std::optional<qint64> ownRow) {
  writeTrade(record, true, ownRow);
}

std::optional<TicketRecord> findTicket(const QString &ticket) {
  Statement s = session().db().prepare("SELECT * FROM Trade WHERE Ticket = ? ORDER BY No LIMIT 1;");
  s.bind(1, ticket);
  return firstRecord(s);
}

std::optional<TicketRecord> findOpenJobOfDoor(const QString &door) {
  Statement s =
      session().db().prepare("SELECT * FROM Trade WHERE Door = ? AND JobClose = 0 ORDER BY No DESC LIMIT 1;");
  s.bind(1, door);
  return firstRecord(s);
}

std::optional<bool> jobClosed(const QString &ticket) {
  Statement s = session().db().prepare("SELECT JobClose FROM Trade WHERE Ticket = ? ORDER BY No LIMIT 1;");
  s.bind(1, ticket);
  if (!s.step())
    return std::nullopt;
  return s.integer(0) != 0;
}

} // namespace store
