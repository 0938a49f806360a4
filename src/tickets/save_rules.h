#pragma once
// What a save writes into Trade: the required-field check and the three writes (a new
// ticket, a saved ticket, a closed job), each with the one message the user sees.
// Plain rules over TicketRecord that show nothing; ui/rules_with_messages.h shows the
// messages, and the form gathers its controls into the record.
//
// Every write takes UserID from the signed-in user and sets signature to
// "sign" + Ticket + ".BMP", whatever the record holds there.

#include "store/ticket_record.h"

#include <QString>

namespace tickets {

// The required fields, checked in this order: trade date (an invalid QDate counts
// as empty), ticket no., payment type, charge type when paying by charge. Returns the
// refusal message of the first that fails, or the empty text when the ticket may be
// saved.
QString checkEmpty(const TicketRecord &record);

// What a write did and the one message to show for it (never empty), and the No of the
// row written (0 when nothing was).
struct SaveOutcome {
  bool written = false;
  QString message;
  qint64 row = 0;
  explicit operator bool() const { return written; }
};

// New ticket: check, duplicate test (closed jobs count), insert of columns 1-55.
// Messages: the check's, "This ticket no. is already taken. Please, enter other no.",
// "Your job is updated!" or "Insert error!".
SaveOutcome insertTicket(const TicketRecord &record);

// A saved ticket's write and a close touch only the row the form stands for: the row
// it inserted or loaded, given as `ownRow` (its No; 0 when the form stands for none).
// When the ticket's number has a row and it is another, nothing is written and the
// duplicate message is given; a number without a row gets a row.
//
// The refusal such a write meets, or the empty text when it may write; throws
// store::DbError when Trade cannot be read.
QString rowRefusal(const QString &ticket, qint64 ownRow);

// Saved ticket: check, then the ticket's row is written (a row is added when the number
// has none); Trade, No and JobClose stay as they were.
// Messages: the check's, the duplicate message, "Your job is updated!" or "Update error!".
SaveOutcome updateTicket(const TicketRecord &record, qint64 ownRow);

// Closing the job: check, then JobClose true and the saved ticket's columns, in one
// transaction (the row is added, already closed, when the number has none).
// Messages: the check's, the duplicate message, "Your job is closed!" or "Update error!";
// after a failure the stored row is unchanged.
SaveOutcome closeTicket(const TicketRecord &record, qint64 ownRow);

} // namespace tickets
