#pragma once
// The values a receipt prints, worked out from the ticket: fee amounts, payment
// method, load details and the lines of the multi-line boxes. The facility name comes
// from store/facility.h.

#include "store/ticket_record.h"

#include <QString>
#include <QStringList>

namespace printing {

// An amount as "#,##0.00" in the system's number format (1234.5 gives 1,234.50, or
// 1.234,50 under German). Text that is no amount is printed as typed, and an empty box
// stays empty.
QString formatAmount(const QString &amount);

// "Charge", "Check", "Cash" or the empty text for the payment type code.
QString paymentMethodText(int paymentType);

// Captions of the ticked load details, in the receipt's order.
QStringList loadDetailCaptions(const tickets::TicketRecord &ticket);

// The lines of a multi-line box kept in its stored (line-joined) form.
QStringList boxLines(const QString &stored);

// The picture a receipt prints: the ticket's signature file in the folder of its
// trade date, else the empty text, for which the printer draws the placeholder.
QString receiptPicturePath(const QString &appFolder, const tickets::TicketRecord &ticket);

} // namespace printing
