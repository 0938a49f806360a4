#pragma once
// Printing the receipt of a ticket on the default printer, in one of two layouts.

#include "store/ticket_record.h"

#include <QString>

namespace printing {

// The CMP10 layout. Shows "Please check your printer setup." on any printer failure;
// returns whether the page was printed.
bool PrintReceipt2(const tickets::TicketRecord &ticket);
// The SiPix layout; failures as above.
bool PrintReceipt(const tickets::TicketRecord &ticket);

// The same with the text of the form's vendor-number box, printed after the last
// vendor at Tavrel DC. Without it, the numbers are read from the Vendor table by
// the ticket's vendor names.
bool PrintReceipt2(const tickets::TicketRecord &ticket, const QString &vendorNumbers);
bool PrintReceipt(const tickets::TicketRecord &ticket, const QString &vendorNumbers);

enum class Layout { CMP10, SiPix };

// A receipt printed and kept: whether the printer took it (a failure has shown its
// message) and where its copy went, or should have gone.
struct KeptReceipt {
  bool printed = false;
  bool copied = false;
  QString copyPath;
};

// Prints the receipt in the layout and writes its copy, drawn from the same steps on
// the printer's page, as <ticket>.pdf beside the ticket's signature; the copy is
// written also when printing failed. A copy that could not be written is not shown
// here: the caller reports it (reportUnwrittenCopy) once its own work is done.
KeptReceipt printAndKeepReceipt(Layout layout, const tickets::TicketRecord &ticket,
                                const QString &vendorNumbers);

} // namespace printing
