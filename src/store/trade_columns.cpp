/*
 * One constexpr table, kColumns, ties each Trade column to its TicketRecord member through a
 * member pointer. It also records the column's storage kind and which statements write it.
 * makeLists walks the table once to build the SQL column lists; bindSavedColumns binds the Saved
 * columns in the same order, so the lists and the bound parameters line up. Reading goes through
 * readField, which serves both rows from a Statement and text copies of a row, so both decode NULL
 * and each kind the same way.
 */
#include "store/trade_columns.h"

#include <array>

namespace store {

using tickets::TicketRecord;

namespace {

// How a field is stored, and so how it is bound and read back.
enum class Kind {
  Text,  // text as typed; NULL reads as empty
  Time,  // text as typed ("08:30", "1_:__"); NULL reads as "__:__"
  Date,  // ISO text; an invalid date is stored as NULL
  Code,  // an option code or a count; NULL reads as 0
  RowNo, // No, the number the database gives the row
  Flag,  // JobClose: 0 or 1
};

// Which statements write the column from the ticket.
enum class Write {
  Saved,       // the insert, the update and the added row
  OneOnInsert, // Trade: the insert writes 1, nothing else writes it
  Never,       // No, JobClose and Facility
};

// Exactly one member pointer is set, the one matching kind; the others stay null.
struct Column {
  const char *name;
  Kind kind;
  Write write = Write::Saved;
  QString TicketRecord::*text = nullptr; // Text, Time
  QDate TicketRecord::*date = nullptr;   // Date
  int TicketRecord::*code = nullptr;     // Code
  qint64 TicketRecord::*rowNo = nullptr; // RowNo
  bool TicketRecord::*flag = nullptr;    // Flag
};

constexpr Column textColumn(const char *name, QString TicketRecord::*field, Write write = Write::Saved) {
  return {.name = name, .kind = Kind::Text, .write = write, .text = field};
}
constexpr Column timeColumn(const char *name, QString TicketRecord::*field) {
  return {.name = name, .kind = Kind::Time, .text = field};
}
constexpr Column codeColumn(const char *name, int TicketRecord::*field, Write write = Write::Saved) {
  return {.name = name, .kind = Kind::Code, .write = write, .code = field};
}

// Trade in table order (1-58).
constexpr std::array<Column, kTradeColumnCount> kColumns = {{
    textColumn("UserID", &TicketRecord::UserID),
    codeColumn("Trade", &TicketRecord::Trade, Write::OneOnInsert),
    {.name = "TradeDate", .kind = Kind::Date, .date = &TicketRecord::TradeDate},
    textColumn("Ticket", &TicketRecord::Ticket),
    codeColumn("PaymentType", &TicketRecord::PaymentType),
    codeColumn("Charge", &TicketRecord::Charge),
    textColumn("InvoiceTO", &TicketRecord::InvoiceTO),
    textColumn("TruckCo", &TicketRecord::TruckCo),
    textColumn("CheckNum", &TicketRecord::CheckNum),
    timeColumn("Apptmt", &TicketRecord::Apptmt),
    timeColumn("ArrivalT", &TicketRecord::ArrivalT),
    timeColumn("US", &TicketRecord::US),
    timeColumn("UE", &TicketRecord::UE),
    timeColumn("DT", &TicketRecord::DT),
    textColumn("Truck", &TicketRecord::Truck),
    textColumn("Trailer", &TicketRecord::Trailer),
    textColumn("Load", &TicketRecord::Load),
    textColumn("Trip", &TicketRecord::Trip),
    textColumn("Pro", &TicketRecord::Pro),
    textColumn("Door", &TicketRecord::Door),
    textColumn("PO", &TicketRecord::PO),
    textColumn("Vendor", &TicketRecord::Vendor),
    textColumn("Cases", &TicketRecord::Cases),
    textColumn("Items", &TicketRecord::Items),
    textColumn("BC", &TicketRecord::BC),
    textColumn("HC", &TicketRecord::HC),
    textColumn("TC", &TicketRecord::TC),
    codeColumn("Full_P", &TicketRecord::Full_P),
    codeColumn("Floor_P", &TicketRecord::Floor_P),
    codeColumn("ROO", &TicketRecord::ROO),
    codeColumn("PW", &TicketRecord::PW),
    codeColumn("ROB", &TicketRecord::ROB),
    codeColumn("BO", &TicketRecord::BO),
    textColumn("Layers", &TicketRecord::Layers),
    textColumn("Restacks", &TicketRecord::Restacks),
    textColumn("PFrom", &TicketRecord::PFrom),
    textColumn("PTo", &TicketRecord::PTo),
    textColumn("CHEP", &TicketRecord::CHEP),
    textColumn("EIn", &TicketRecord::EIn),
    textColumn("EOut", &TicketRecord::EOut),
    textColumn("CEID", &TicketRecord::CEID),
    textColumn("RN", &TicketRecord::RN),
    textColumn("Product", &TicketRecord::Product),
    textColumn("Weight", &TicketRecord::Weight),
    textColumn("Volume", &TicketRecord::Volume),
    codeColumn("DNo_Yes", &TicketRecord::DNo_Yes),
    textColumn("DCases", &TicketRecord::DCases),
    textColumn("DRC", &TicketRecord::DRC),
    codeColumn("PYes_No_W", &TicketRecord::PYes_No_W),
    textColumn("DExplain", &TicketRecord::DExplain),
    textColumn("Notes", &TicketRecord::Notes),
    textColumn("DName", &TicketRecord::DName),
    textColumn("signature", &TicketRecord::signature),
    textColumn("CSL", &TicketRecord::CSL),
    codeColumn("Stream", &TicketRecord::Stream),
    {.name = "No", .kind = Kind::RowNo, .write = Write::Never, .rowNo = &TicketRecord::No},
    {.name = "JobClose", .kind = Kind::Flag, .write = Write::Never, .flag = &TicketRecord::JobClose},
    textColumn("Facility", &TicketRecord::Facility, Write::Never),
}};

// Never columns are skipped entirely. OneOnInsert columns go into the insert lists with a literal
// 1 and no parameter, and only Saved columns go into the saved lists. Example: UserID, Trade,
// TradeDate give insert values "?, 1, ?" and saved names "UserID, TradeDate".
TradeColumnLists makeLists() {
  TradeColumnLists lists;
  const QByteArray separator = ", ";
  for (const Column &column : kColumns) {
    if (column.write == Write::Never)
      continue;
    // The separator goes only between entries; an empty list means this is the first name.
    const bool first = lists.insertNames.isEmpty();
    lists.insertNames += (first ? "" : separator) + column.name;
    // The literal 1 means the insert binds exactly the Saved columns, which is why
    // bindSavedColumns serves both statements.
    lists.insertValues += (first ? "" : separator) + (column.write == Write::OneOnInsert ? "1" : "?");
    if (column.write != Write::Saved)
      continue;
    const bool firstSaved = lists.savedNames.isEmpty();
    lists.savedNames += (firstSaved ? "" : separator) + column.name;
    lists.savedValues += (firstSaved ? "" : separator) + "?";
    lists.savedAssignments += (firstSaved ? "" : separator) + column.name + " = ?";
  }
  return lists;
}

// An invalid or null date binds as a null QVariant, so the column stores NULL; a valid date binds
// as yyyy-MM-dd text.
QVariant dateValue(const QDate &date) {
  return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

} // namespace

// No range check: i must be 0 to 57.
const char *tradeColumnName(int i) { return kColumns[i].name; }

bool tradeColumnIsNumber(int i) {
  const Kind kind = kColumns[i].kind;
  return kind == Kind::Code || kind == Kind::RowNo || kind == Kind::Flag;
}

const TradeColumnLists &tradeColumnLists() {
  static const TradeColumnLists lists = makeLists();
  return lists;
}

// Binds Saved columns only, in table order, numbering parameters from first; 54 columns are Saved,
// so a first of 1 returns 55.
int bindSavedColumns(Statement &s, const TicketRecord &r, int first) {
  int i = first;
  for (const Column &column : kColumns) {
    if (column.write != Write::Saved)
      continue;
    switch (column.kind) {
    case Kind::Text:
    case Kind::Time:
      s.bind(i++, r.*column.text);
      break;
    case Kind::Date:
      s.bind(i++, dateValue(r.*column.date));
      break;
    case Kind::Code:
      s.bind(i++, r.*column.code);
      break;
    case Kind::RowNo:
    case Kind::Flag:
      // Reached only if a RowNo or Flag column were marked Saved; the table gives both
      // Write::Never.
      Q_UNREACHABLE(); // assigned by the database or by the statement itself
    }
  }
  return i;
}

// Looks up each column's position by name once; a position below 0, used for a column the result
// lacks, reads as NULL through StatementValue.
TradeRowReader::TradeRowReader(const Statement &statement) {
  for (int i = 0; i < kTradeColumnCount; ++i)
    col_[i] = statement.column(kColumns[i].name);
}

namespace {

// One field of a record from its column's value; `value` says whether the value is
// NULL and gives it as text or as a number.
template <typename Value> void readField(TicketRecord &r, const Column &column, const Value &value) {
  // Each kind has its own NULL value: empty text, "__:__", an invalid date, 0, or false.
  const bool null = value.isNull();
  switch (column.kind) {
  case Kind::Text:
    r.*column.text = null ? QString() : value.text();
    break;
  case Kind::Time:
    r.*column.text = null ? tickets::kEmptyTime : value.text();
    break;
  case Kind::Date:
    // Text not in ISO form also gives an invalid date, the same as NULL.
    r.*column.date = null ? QDate() : QDate::fromString(value.text(), Qt::ISODate);
    break;
  case Kind::Code:
    r.*column.code = null ? 0 : int(value.integer());
    break;
  case Kind::RowNo:
    r.*column.rowNo = null ? 0 : value.integer();
    break;
  case Kind::Flag:
    // Any nonzero number reads as true.
    r.*column.flag = !null && value.integer() != 0;
    break;
  }
}

struct StatementValue {
  const Statement &s;
  int col;
  // col < 0 is checked first, so a missing column is never read from the statement.
  bool isNull() const { return col < 0 || s.isNull(col); }
  QString text() const { return s.text(col); }
  qint64 integer() const { return s.integer(col); }
};

// Adapts one optional text to the same interface; integer() parses with toLongLong, which gives 0
// for text that is not a number.
struct TextValue {
  const std::optional<QString> &value;
  bool isNull() const { return !value; }
  QString text() const { return *value; }
  qint64 integer() const { return value->toLongLong(); }
};

} // namespace

// Uses the positions looked up for the statement given to the constructor, so s must return the
// same columns.
TicketRecord TradeRowReader::read(const Statement &s) const {
  TicketRecord r;
  for (int i = 0; i < kTradeColumnCount; ++i)
    readField(r, kColumns[i], StatementValue{s, col_[i]});
  return r;
}

void setTradeField(TicketRecord &record, int column, const std::optional<QString> &value) {
  // An out-of-range column number is ignored and leaves the record unchanged.
  if (column >= 0 && column < kTradeColumnCount)
    readField(record, kColumns[column], TextValue{value});
}

} // namespace store
