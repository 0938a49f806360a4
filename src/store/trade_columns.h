#pragma once
// The 58 columns of Trade in table order, each with the ticket field it holds and how
// that field is stored. The column lists of the insert, the update and the row a save
// adds, the binding of a ticket and the reading of a row are all made from this one
// table, so a column is named, bound and read in one place.

#include "store/database.h"
#include "store/ticket_record.h"

#include <QByteArray>

#include <optional>

namespace store {

inline constexpr int kTradeColumnCount = 58;

// The column lists the Trade statements are written with, made once per program.
struct TradeColumnLists {
  // The insert: every column up to Stream ("UserID, Trade, ..., Stream"), and its
  // values ("?, 1, ?, ...": Trade is always 1, the others are bound in table order).
  QByteArray insertNames;
  QByteArray insertValues;
  // The columns a save writes: those of the insert without Trade.
  QByteArray savedNames;       // "UserID, TradeDate, ..., Stream"
  QByteArray savedValues;      // "?, ?, ..., ?"
  QByteArray savedAssignments; // "UserID = ?, TradeDate = ?, ..., Stream = ?"
};
const TradeColumnLists &tradeColumnLists();

// Binds the columns a save writes, in table order, from parameter `first` on; the
// insert binds the same. Returns the next free parameter.
int bindSavedColumns(Statement &statement, const tickets::TicketRecord &record, int first);

// The name of column i (0-57, table order) and whether it holds a number (option codes,
// check boxes, Trade, No, JobClose) rather than text.
const char *tradeColumnName(int i);
bool tradeColumnIsNumber(int i);

// Sets the field of Trade column `column` from its value as text, nullopt for NULL, as
// TradeRowReader reads it (another engine's copy of a row).
void setTradeField(tickets::TicketRecord &record, int column, const std::optional<QString> &value);

// Reads Trade rows of one statement into TicketRecord, column positions looked up
// once. A NULL text reads as empty, a NULL time as "__:__", a NULL number as 0; a
// column the result lacks reads as if it were NULL.
class TradeRowReader {
public:
  explicit TradeRowReader(const Statement &statement);
  tickets::TicketRecord read(const Statement &statement) const;

private:
  int col_[kTradeColumnCount];
};

} // namespace store
