#pragma once
// The Trade table: one row per unloading job. Everything goes through session().db()
// with bound parameters; text is stored exactly as typed. Its columns are named, bound
// and read in store/trade_columns.h.
// Failures throw store::DbError; the caller decides which message to show.

#include "store/database.h"
#include "store/ticket_record.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace store {

// The highest Ticket in text order among the rows whose Ticket matches one of the GLOB
// patterns; nullopt when none does. Each pattern is one walk down the Ticket index from
// the top, so the answer stays quick however many tickets the table holds.
std::optional<QString> highestTicketMatching(const QStringList &globPatterns);
// The Ticket of the seed row, the first row of Trade; nullopt for an empty table.
std::optional<QString> seedTicket();

// True when any row, open or closed, carries the ticket number.
bool ticketExists(const QString &ticket);

// Inserts columns 1-55 as the record holds them (Trade = 1; JobClose stays false).
void insertTrade(const tickets::TicketRecord &record);

// True when the ticket's first row, the one a write by number touches, is another job's
// than `ownRow` (the row a ticket form inserted or loaded; 0 for none). No row is no
// other job's.
bool takenByAnotherRow(const QString &ticket, qint64 ownRow);
// Thrown by a write told its own row when the ticket's first row is another job's:
// another form, or another copy of the program on this database, took the number.
class RowTaken : public std::runtime_error {
public:
  RowTaken() : std::runtime_error("the ticket number's row is another job's") {}
};

// Writes every column except Trade, No, JobClose and Facility into the first row of
// record.Ticket, or adds a row (JobClose false) when there is none. Given `ownRow`, the
// number's row is checked in the write's own transaction, so that no other writer can
// take the number in between: the write is refused with RowTaken when that row is
// another job's.
void updateTrade(const tickets::TicketRecord &record, std::optional<qint64> ownRow = std::nullopt);
// As updateTrade, with JobClose set to true; one transaction.
void closeTrade(const tickets::TicketRecord &record, std::optional<qint64> ownRow = std::nullopt);

// The row of a ticket number (the first, by No).
std::optional<tickets::TicketRecord> findTicket(const QString &ticket);
// The newest open job of a door ("Door201"): highest No among rows with JobClose false.
std::optional<tickets::TicketRecord> findOpenJobOfDoor(const QString &door);
// JobClose of the ticket's row; nullopt when the number has no row (counts as open).
std::optional<bool> jobClosed(const QString &ticket);

} // namespace store
