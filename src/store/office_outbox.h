#pragma once
// What the user database keeps for the office database: the station's identity and
// the outbox of tickets still to deliver.
//
// The station identity is a random text made once and kept in the file, so it goes
// along with every backup, compaction and change of ID. Each write of a ticket, in the
// write's own transaction, puts the row's No into the outbox with a new version: the
// time of the write in microseconds, kept strictly above the last version this file
// gave. A file brought back from an older backup gives versions from the clock again,
// so whatever it writes next is newer than anything the office already holds. A row
// leaves the outbox only once the office committed it at that very version.
//
// Nothing here is written while the outbox is off (no office set up).

#include "store/database.h"
#include "store/trade_columns.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace store {

// Switched on at start when an office is set up; off, the writes record nothing.
void setOfficeOutboxOn(bool on);
bool officeOutboxOn();

// Called after each committed write that queued a ticket (the feed is told to deliver).
void setTicketQueuedHook(void (*hook)());
// Runs the hook; the write paths call it after their commit.
void ticketQueued();

// The next version after `last` at the time `nowMicros`: the time itself, or one more
// than `last` when the clock stands at or behind it.
qint64 nextVersion(qint64 nowMicros, qint64 last);
// Microseconds since 1970 by the system clock.
qint64 clockMicros();

// Inside a write's transaction: row `no` of Trade must reach the office. Makes the
// outbox and the identity in a file made before the office existed. Does nothing while
// the outbox is off. Throws DbError.
void noteTicketForOffice(Database &db, qint64 no);

struct StationState {
  QString station;   // the identity
  QString metOffice; // identity of the last office all tickets were queued for
};
// The station's identity, made (with the outbox) if the file has none yet.
StationState readStation(Database &db);

// Queues every ticket of the file (the seed row aside) for the office `officeId` and
// remembers it as met. They wait as the backlog: every No up to the highest at this
// moment, at one version, read from Trade itself in No order as they go; a ticket
// written meanwhile goes through the outbox as well, at its newer version.
void queueAllTickets(Database &db, const QString &officeId);

// Where a waiting row stands in the outbox's order: oldest version first, then No.
struct OutboxKey {
  qint64 version = 0;
  qint64 no = 0;
};

// A row waiting in the outbox, its Trade columns as stored: each value's text
// (numbers in decimal), nothing for NULL, in table order.
struct OutboxRow {
  qint64 no = 0;
  qint64 version = 0;
  std::array<std::optional<QByteArray>, kTradeColumnCount> stored;
  OutboxKey key() const { return {version, no}; }
};
// The same as read, its texts valid only while the reader's call runs.
struct OutboxRowView {
  qint64 no = 0;
  qint64 version = 0;
  std::array<std::optional<QByteArrayView>, kTradeColumnCount> stored;
};

// The next `limit` waiting rows after `after` (from the oldest when none), in order,
// each handed to `take` as it is read. The span read: its first and last row, and
// how many; rows 0 when nothing waits.
struct OutboxSpan {
  OutboxKey first;
  OutboxKey last;
  int rows = 0;
};
OutboxSpan readOutbox(Database &db, int limit, const std::optional<OutboxKey> &after,
                      const std::function<void(const OutboxRowView &)> &take);
// The next `limit` rows of the backlog after No `afterNo` (from its start when none),
// in No order, each handed to `take`; their version is the backlog's.
OutboxSpan readBacklog(Database &db, int limit, std::optional<qint64> afterNo,
                       const std::function<void(const OutboxRowView &)> &take);
// The office committed the backlog up to No `lastNo`: it starts after it from now on.
void backlogDelivered(Database &db, qint64 lastNo);

// The oldest `limit` waiting rows, oldest version first.
std::vector<OutboxRow> outboxBatch(Database &db, int limit);
// The tickets waiting: in the outbox and in the backlog.
qint64 outboxCount(Database &db);
// The tickets waiting in the outbox alone; one written again while still in the
// backlog counts with the backlog.
qint64 queuedCount(Database &db);
// The backlog's tickets not yet delivered. It reads every one of them, and the number
// only changes as they are delivered: a caller between deliveries keeps it.
qint64 backlogCount(Database &db);

// Takes out a span the office committed, as readOutbox read it. A row leaves only at
// the version delivered: one written again meanwhile has a newer version than any the
// span holds, so it has left the span and stays for the next batch. One statement,
// one transaction.
void removeDelivered(Database &db, const OutboxKey &first, const OutboxKey &last);

// Makes the next new row's No higher than `highestKnown` (the office's highest No of
// this station): a file brought back from an older backup would otherwise number new
// rows as rows the office already has.
void raiseRowNumbers(Database &db, qint64 highestKnown);

} // namespace store
