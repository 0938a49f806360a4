#include "office/ticket_row.h"

#include "app/amount.h"
#include "store/trade_columns.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace office {

namespace {

std::vector<StoredColumn> makeStoredColumns() {
  std::vector<StoredColumn> columns;
  for (int i = 0; i < store::kTradeColumnCount; ++i) {
    const QByteArray name = QByteArray(store::tradeColumnName(i)).toLower();
    if (name == "no")
      continue;
    columns.push_back({name, i, store::tradeColumnIsNumber(i)});
  }
  return columns;
}

int indexOf(const char *tradeName) {
  for (int i = 0; i < store::kTradeColumnCount; ++i)
    if (qstricmp(store::tradeColumnName(i), tradeName) == 0)
      return i;
  return -1;
}

// The columns of the office row that do not come straight from Trade.
constexpr const char *kHead =
    "station, no, version, changed_at, current_user_id, employee_name, facility_name";
constexpr const char *kTyped = "trade_date, bc_amount, hc_amount, tc_amount, csl_amount";
constexpr int kHeadWidth = 7;
constexpr int kTypedWidth = 5;

Param text(const QString &value) { return value.toUtf8(); }

} // namespace

const std::vector<StoredColumn> &storedColumns() {
  static const std::vector<StoredColumn> columns = makeStoredColumns();
  return columns;
}

namespace {

using Stored = std::optional<QByteArrayView>;

Stored viewOf(const Param &value) { return value ? Stored(QByteArrayView(*value)) : std::nullopt; }
Stored viewOf(const Stored &value) { return value; }

Param amountOf(const Stored &stored) {
  if (!stored)
    return std::nullopt;
  const std::optional<double> value = app::readAmount(*stored);
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  // As printf's %.15g, without Qt's slower exact path: every amount of a batch passes here.
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, *value, std::chars_format::general, 15);
  return QByteArray(digits, written.ptr - digits);
}

Stored tradeDateOf(const Stored &stored) {
  // The store writes ISO dates (YYYY-MM-DD) only; anything else is no date.
  if (!stored || stored->size() != 10 || stored->at(4) != '-' || stored->at(7) != '-')
    return std::nullopt;
  auto digits = [&](int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
      const char c = stored->at(i);
      if (c < '0' || c > '9')
        return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
    return std::nullopt;
  return stored;
}

} // namespace

Param amountParam(const std::optional<QByteArray> &stored) { return amountOf(viewOf(stored)); }

Param tradeDateParam(const std::optional<QByteArray> &stored) {
  if (!tradeDateOf(viewOf(stored)))
    return std::nullopt;
  return stored;
}

QByteArray versionMoment(qint64 version) {
  // A backlog queued at once shares one version: the text is made once for it.
  thread_local qint64 lastVersion = -1;
  thread_local QByteArray lastMoment;
  if (version != lastVersion) {
    lastMoment = QDateTime::fromMSecsSinceEpoch(version / 1000, Qt::UTC).toString(Qt::ISODateWithMs).toUtf8();
    lastVersion = version;
  }
  return lastMoment;
}

int officeRowWidth() { return kHeadWidth + int(storedColumns().size()) + kTypedWidth; }

namespace {

// The values of one office row in column order, each handed to `sink(column, value)`
// as a view valid during the call; the head (station and people) comes from `head`,
// made once per batch. `Row` is an outbox row, owned or as read.
template <typename Row, typename Sink> void rowValues(const QList<Param> &head, const Row &row, Sink &&sink) {
  static const int tradeDate = indexOf("TradeDate");
  static const int amounts[] = {indexOf("BC"), indexOf("HC"), indexOf("TC"), indexOf("CSL")};
  int c = 0;
  sink(c++, viewOf(head[0]));
  sink(c++, viewOf(Param(QByteArray::number(row.no))));
  sink(c++, viewOf(Param(QByteArray::number(row.version))));
  sink(c++, viewOf(Param(versionMoment(row.version))));
  for (int i = 1; i < head.size(); ++i)
    sink(c++, viewOf(head[i]));
  for (const StoredColumn &column : storedColumns())
    sink(c++, viewOf(row.stored[column.tradeIndex]));
  sink(c++, tradeDateOf(viewOf(row.stored[tradeDate])));
  for (int amount : amounts)
    sink(c++, viewOf(amountOf(viewOf(row.stored[amount]))));
}

QList<Param> headOf(const QString &station, const StationPeople &people) {
  return {text(station), text(people.currentUserId), text(people.employeeName), text(people.facilityName)};
}

} // namespace

QList<Param> officeRowParams(const QString &station, const StationPeople &people,
                             const store::OutboxRow &row) {
  QList<Param> params;
  params.reserve(officeRowWidth());
  rowValues(headOf(station, people), row, [&](int, const Stored &value) {
    params << (value ? Param(value->toByteArray()) : std::nullopt);
  });
  return params;
}

namespace {

// One field of COPY's text format: the characters COPY reads as separators or escapes
// go as backslash escapes; NULL as \N.
void appendField(QByteArray &out, const Stored &value) {
  if (!value) {
    out += "\\N";
    return;
  }
  const char *from = value->data();
  const char *const end = from + value->size();
  for (const char *p = from; p != end; ++p) {
    const char c = *p;
    if (c != '\\' && c != '\t' && c != '\n' && c != '\r')
      continue;
    out.append(from, p - from); // nearly every value: nothing to escape, one append
    out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    from = p + 1;
  }
  out.append(from, end - from);
}

QByteArray columnNames() {
  QByteArray names = kHead;
  for (const StoredColumn &column : storedColumns())
    names += ", " + column.officeName;
  return names + ", " + kTyped;
}

constexpr const char *kStaging = "pg_temp.varnel_batch";

} // namespace

BatchText::BatchText(const QString &station, const StationPeople &people) : head_(headOf(station, people)) {}

template <typename Row> void BatchText::append(const Row &row) {
  // A batch's text grows to megabytes: room for many rows at a time, not a copy of it
  // all at each growth.
  if (text_.capacity() - text_.size() < 4096)
    text_.reserve(std::max<qsizetype>(2 * text_.size(), 1 << 20));
  rowValues(head_, row, [&](int c, const Stored &value) {
    if (c)
      text_ += '\t';
    appendField(text_, value);
  });
  text_ += '\n';
}

void BatchText::add(const store::OutboxRowView &row) { append(row); }
void BatchText::add(const store::OutboxRow &row) { append(row); }

QByteArray officeBatchCopy(const QString &station, const StationPeople &people,
                           const std::vector<store::OutboxRow> &rows) {
  BatchText batch(station, people);
  for (const store::OutboxRow &row : rows)
    batch.add(row);
  return batch.take();
}

QByteArray stagingSql() {
  // The office's own column types, so COPY reads each value as the office will keep it.
  return QByteArrayList{"CREATE TEMP TABLE IF NOT EXISTS varnel_batch ON COMMIT DELETE ROWS AS SELECT",
                        columnNames(), "FROM varnel.tickets WITH NO DATA"}
      .join(' ');
}

QByteArray copySql() { return QByteArray("COPY ") + kStaging + " (" + columnNames() + ") FROM STDIN"; }

QByteArray directCopySql() { return "COPY varnel.tickets (" + columnNames() + ") FROM STDIN"; }

QByteArray anyHeldSql() {
  return "SELECT EXISTS (SELECT 1 FROM varnel.tickets WHERE station = $1 AND no BETWEEN $2::bigint AND "
         "$3::bigint)";
}

QByteArray upsertSql() {
  // Put together from the office's fixed column names only: every value reaches the
  // server through COPY.
  const QByteArray names = columnNames();
  QByteArrayList assignments;
  for (QByteArray column : names.split(',')) {
    column = column.trimmed();
    if (column != "station" && column != "no")
      assignments << column + " = excluded." + column;
  }
  assignments << "received_at = now()";
  return QByteArrayList{"INSERT INTO varnel.tickets (",
                        names,
                        ") SELECT",
                        names,
                        "FROM",
                        kStaging,
                        "ON CONFLICT (station, no) DO UPDATE SET",
                        assignments.join(", "),
                        "WHERE excluded.version > varnel.tickets.version"}
      .join(' ');
}

} // namespace office
