#include "office/ticket_row.h"

#include "app/amount.h"
#include "store/trade_columns.h"

#include <QDate>
#include <QDateTime>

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

Param amountParam(const std::optional<QByteArray> &stored) {
  if (!stored)
    return std::nullopt;
  const std::optional<double> value = app::readAmount(QByteArrayView(*stored));
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  return QByteArray::number(*value, 'g', 15);
}

Param tradeDateParam(const std::optional<QByteArray> &stored) {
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
  return *stored;
}

QByteArray versionMoment(qint64 version) {
  return QDateTime::fromMSecsSinceEpoch(version / 1000, Qt::UTC).toString(Qt::ISODateWithMs).toUtf8();
}

int officeRowWidth() { return kHeadWidth + int(storedColumns().size()) + kTypedWidth; }

namespace {

// The values of one office row in column order, each handed to `sink(column, value)`;
// the head (station and people) comes from `head`, made once per batch.
template <typename Sink>
void rowValues(const QList<Param> &head, const store::OutboxRow &row, Sink &&sink) {
  static const int tradeDate = indexOf("TradeDate");
  static const int amounts[] = {indexOf("BC"), indexOf("HC"), indexOf("TC"), indexOf("CSL")};
  int c = 0;
  sink(c++, head[0]);
  sink(c++, Param(QByteArray::number(row.no)));
  sink(c++, Param(QByteArray::number(row.version)));
  sink(c++, Param(versionMoment(row.version)));
  for (int i = 1; i < head.size(); ++i)
    sink(c++, head[i]);
  for (const StoredColumn &column : storedColumns())
    sink(c++, row.stored[column.tradeIndex]);
  sink(c++, tradeDateParam(row.stored[tradeDate]));
  for (int amount : amounts)
    sink(c++, amountParam(row.stored[amount]));
}

QList<Param> headOf(const QString &station, const StationPeople &people) {
  return {text(station), text(people.currentUserId), text(people.employeeName), text(people.facilityName)};
}

} // namespace

QList<Param> officeRowParams(const QString &station, const StationPeople &people,
                             const store::OutboxRow &row) {
  QList<Param> params;
  params.reserve(officeRowWidth());
  rowValues(headOf(station, people), row, [&](int, const Param &value) { params << value; });
  return params;
}

namespace {

// One element of an array literal: quoted, its backslashes and quotes escaped; NULL bare.
void appendElement(QByteArray &array, const Param &value) {
  if (!value) {
    array += "NULL";
    return;
  }
  array += '"';
  if (!value->contains('"') && !value->contains('\\')) {
    array += *value; // nearly every value: nothing to escape
  } else {
    for (char c : *value) {
      if (c == '"' || c == '\\')
        array += '\\';
      array += c;
    }
  }
  array += '"';
}

QList<QByteArray> columnTypes() {
  QList<QByteArray> types{"text", "bigint", "bigint", "timestamptz", "text", "text", "text"};
  for (const StoredColumn &column : storedColumns())
    types << (column.number ? "bigint" : "text");
  types << "date"
        << "numeric"
        << "numeric"
        << "numeric"
        << "numeric";
  return types;
}

} // namespace

QList<Param> officeBatchParams(const QString &station, const StationPeople &people,
                               const std::vector<store::OutboxRow> &rows) {
  const int width = officeRowWidth();
  QList<QByteArray> arrays(width, QByteArray("{"));
  const QList<Param> head = headOf(station, people);
  bool first = true;
  for (const store::OutboxRow &row : rows) {
    rowValues(head, row, [&](int c, const Param &value) {
      if (!first)
        arrays[c] += ',';
      appendElement(arrays[c], value);
    });
    first = false;
  }
  QList<Param> params;
  params.reserve(width);
  for (QByteArray &array : arrays)
    params << (array + '}');
  return params;
}

QByteArray upsertSql() {
  QByteArray names = kHead;
  for (const StoredColumn &column : storedColumns())
    names += ", " + column.officeName;
  names += QByteArray(", ") + kTyped;

  // One array per column: the statement's text is the same for any number of rows, so
  // the server plans it quickly however large the batch.
  const QList<QByteArray> types = columnTypes();
  QByteArray sql = "INSERT INTO varnel.tickets (" + names + ") SELECT * FROM unnest(";
  for (int c = 0; c < types.size(); ++c)
    sql += (c ? ", $" : "$") + QByteArray::number(c + 1) + "::" + types[c] + "[]";
  sql += ") ON CONFLICT (station, no) DO UPDATE SET ";
  bool first = true;
  for (QByteArray column : names.split(',')) {
    column = column.trimmed();
    if (column == "station" || column == "no")
      continue;
    sql += (first ? "" : ", ") + column + " = excluded." + column;
    first = false;
  }
  sql += ", received_at = now() WHERE excluded.version > varnel.tickets.version";
  return sql;
}

} // namespace office
