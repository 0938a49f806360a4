/*
 * Prints a ticket's receipt: each entry point builds the facts, lays out the steps for one layout
 * and hands them to printOnDefaultPrinter, which shows its own message on failure. The overloads
 * without vendor numbers look them up first, and printAndKeepReceipt also writes a PDF copy from
 * the very same steps.
 */
#include "printing/ui/receipt.h"

#include "printing/receipt_layout.h"
#include "printing/receipt_values.h"
#include "printing/ui/printer.h"
#include "printing/ui/receipt_copy.h"
#include "store/clock.h"
#include "store/facility.h"
#include "store/reference_lists.h"
#include "store/user_database.h"

namespace printing {

namespace {

ReceiptFacts factsFor(const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  ReceiptFacts facts;
  facts.vendorNumbers = vendorNumbers;
  // When the ticket has no signature file the path is empty, and the placeholder prints instead.
  facts.picturePath = receiptPicturePath(store::session().appFolder(), ticket);
  // The footer's time is taken once here, so a printout and its copy show the same moment.
  facts.printedAt = store::now();
  return facts;
}

// The vendor numbers as a load of the ticket would show them. Only Tavrel DC
// receipts print them; an unreadable database leaves the brackets empty rather
// than keeping the driver's receipt from printing.
QString storedVendorNumbers(const tickets::TicketRecord &ticket) {
  // Other facilities print no brackets, so the database is not read for them.
  if (!store::isTavrel(ticket.Ticket))
    return QString();
  try {
    return store::vendorNumbersOf(boxLines(ticket.Vendor));
  } catch (const store::DbError &) {
    return QString();
  }
}

} // namespace

bool PrintReceipt2(const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  return printOnDefaultPrinter(cmp10Receipt(ticket, factsFor(ticket, vendorNumbers)));
}

bool PrintReceipt(const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  return printOnDefaultPrinter(sipixReceipt(ticket, factsFor(ticket, vendorNumbers)));
}

KeptReceipt printAndKeepReceipt(Layout layout, const tickets::TicketRecord &ticket,
                                const QString &vendorNumbers) {
  const ReceiptFacts facts = factsFor(ticket, vendorNumbers);
  const PrintSteps steps =
      layout == Layout::CMP10 ? cmp10Receipt(ticket, facts) : sipixReceipt(ticket, facts);
  KeptReceipt kept;
  kept.printed = printOnDefaultPrinter(steps);
  kept.copyPath = receiptCopyPath(store::session().appFolder(), ticket);
  // The copy is written whatever the printer answered, on the default printer's page layout.
  kept.copied = writeReceiptCopy(kept.copyPath, steps, defaultPrinterPage());
  return kept;
}

bool PrintReceipt2(const tickets::TicketRecord &ticket) {
  return PrintReceipt2(ticket, storedVendorNumbers(ticket));
}

bool PrintReceipt(const tickets::TicketRecord &ticket) {
  return PrintReceipt(ticket, storedVendorNumbers(ticket));
}

} // namespace printing
