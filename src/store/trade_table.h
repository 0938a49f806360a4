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
// Writes every column except Trade, No, JobClose and Facility into the first row of
// record.Ticket, or adds a row (JobClose false) when there is none.
void updateTrade(const tickets::TicketRecord &record);
// As updateTrade, with JobClose set to true; one transaction.
void closeTrade(const tickets::TicketRecord &record);

// The row of a ticket number (the first, by No).
std::optional<tickets::TicketRecord> findTicket(const QString &ticket);
// The newest open job of a door ("Door201"): highest No among rows with JobClose false.
std::optional<tickets::TicketRecord> findOpenJobOfDoor(const QString &door);
// JobClose of the ticket's row; nullopt when the number has no row (counts as open).
std::optional<bool> jobClosed(const QString &ticket);

} // namespace store
