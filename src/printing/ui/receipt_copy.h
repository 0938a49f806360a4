#pragma once
// The copy of a printed receipt: the same print steps drawn by the same painter into a
// PDF file kept with the ticket's papers, so a receipt can be found and handed over
// again, also when the printer failed.

#include "printing/print_steps.h"
#include "store/ticket_record.h"

#include <QPageLayout>
#include <QString>

namespace printing {

// <app folder>/<folder of the ticket's trade date>/<ticket>.pdf: beside the ticket's
// signature, where a person looks for the papers of a ticket by its date. Characters a
// file name cannot hold become "-" ("../x" gives "---x.pdf"); a receipt printed
// without a ticket number is "receipt.pdf".
QString receiptCopyPath(const QString &appFolder, const tickets::TicketRecord &ticket);

// Draws the steps on pages laid out as `page` and writes them to `path`, making its
// folder when missing. The file is written beside the target and renamed over it, so
// an older copy stays whole until the new one is complete. False when it could not be
// written.
bool writeReceiptCopy(const QString &path, const PrintSteps &steps, const QPageLayout &page);

// "The copy of the receipt could not be written to <path>."
void reportUnwrittenCopy(const QString &path);

} // namespace printing
