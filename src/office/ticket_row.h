#pragma once
// How a ticket of a station becomes a row of the office's varnel.tickets: every Trade
// column as stored (No is the key), the typed columns the office's questions need, and
// who and where the station is. One statement writes many rows and keeps, for each
// (station, No), the newest version: a batch sent twice changes nothing the second time.

#include "office/connection.h"
#include "store/office_outbox.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace office {

struct StoredColumn {
  QByteArray officeName; // the Trade name in lower case: "tradedate", "truckco"
  int tradeIndex = 0;    // its place in Trade (0-57)
  bool number = false;
};
// The Trade columns as the office keeps them, No aside (it is part of the key).
const std::vector<StoredColumn> &storedColumns();

// Who the station belongs to now: the user's current ID (it may have changed since a
// ticket was written), the employee's name and the facility of the profile.
struct StationPeople {
  QString currentUserId;
  QString employeeName;
  QString facilityName;
};

// A stored amount as the office's numeric: read by the program's one amount rule;
// nothing (NULL) for the empty text and for anything that is no amount.
Param amountParam(const std::optional<QByteArray> &stored);
// The stored trade date (ISO text) as the office's date; NULL when it is none.
Param tradeDateParam(const std::optional<QByteArray> &stored);
// The moment a version stands for, as timestamptz text (UTC).
QByteArray versionMoment(qint64 version);

// The parameters of one row, in the order of upsertSql's column list.
QList<Param> officeRowParams(const QString &station, const StationPeople &people,
                             const store::OutboxRow &row);
// Parameters per row.
int officeRowWidth();
// A batch in COPY's text format, built row by row as the outbox is read.
class BatchText {
public:
  BatchText(const QString &station, const StationPeople &people);
  void add(const store::OutboxRowView &row);
  void add(const store::OutboxRow &row);
  QByteArray take() { return std::exchange(text_, QByteArray()); }

private:
  template <typename Row> void append(const Row &row);
  QList<Param> head_;
  QByteArray text_;
};
// A batch in COPY's text format, one line per row in the order of copySql's columns:
// tabs, line breaks and backslashes escaped, NULL as \N.
QByteArray officeBatchCopy(const QString &station, const StationPeople &people,
                           const std::vector<store::OutboxRow> &rows);
// The connection's own staging table for a batch (temporary, emptied at each commit).
QByteArray stagingSql();
// COPY of a batch into the staging table.
QByteArray copySql();
// COPY of a batch straight into the office's tickets: for a batch of rows the office
// has none of, as in a backlog; a row that arrives meanwhile fails it as a whole.
QByteArray directCopySql();
// Whether the office holds any of a station's rows from No $2 to No $3.
QByteArray anyHeldSql();
// INSERT of the staged batch; on a (station, No) the office has, the row is replaced
// only by a newer version.
QByteArray upsertSql();

// True when `incoming` replaces `held`: versions are compared as numbers, the newer
// wins, and the same version again changes nothing.
inline bool replaces(qint64 incoming, qint64 held) { return incoming > held; }

} // namespace office
