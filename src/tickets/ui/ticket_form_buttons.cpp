// What the ticket form's Save, Close and Print buttons do with the job.
#include "app/ui/message_box.h"
#include "app/ui/windows.h"
#include "export/ui/csv_export.h"
#include "printing/ui/receipt.h"
#include "printing/ui/receipt_copy.h"
#include "store/reference_lists.h"
#include "store/trade_table.h"
#include "tickets/ui/rules_with_messages.h"
#include "tickets/ui/ticket_form.h"
#include "ui_ticket_form_head.h"
#include "ui_ticket_form_load.h"

#include <QScopeGuard>

namespace tickets {

namespace {

// True when a write of the ticket may go on; otherwise its refusal has been shown. A
// table that cannot be read is left to the write, which reports it.
bool mayWriteRow(const QString &ticket, qint64 ownRow) {
  QString refusal;
  try {
    refusal = rowRefusal(ticket, ownRow);
  } catch (const store::DbError &) {
    return true;
  }
  if (refusal.isEmpty())
    return true;
  app::showMessage(refusal);
  return false;
}

} // namespace

bool TicketForm::saveTicket(bool mainSave) {
  const TicketRecord record = toRecord();
  const SaveOutcome saved =
      head_->optSaved->isChecked() ? UpdateInfo(record, ownRowFor(record.Ticket)) : InsertInfo(record);
  const bool written = saved.written;
  if (written)
    standFor(record.Ticket, saved.row);
  head_->btnClose->setEnabled(true);
  btnClose2_->setEnabled(true);
  // The main Save ends the work at this door, but only once the row is written: a
  // refused or failed save keeps the form and what was typed.
  if (mainSave && written) {
    app::closeDoorLists();
    discard();
  }
  return written;
}

bool TicketForm::finishJob(CloseButton button) {
  const TicketRecord record = toRecord();
  const qint64 ownRow = ownRowFor(record.Ticket);
  if (button != CloseButton::SecondaryClose && !confirmComplete(record))
    return false;
  printing::KeptReceipt receipt;
  if (button == CloseButton::Print) {
    // A number that is another job's row gets no receipt: its close will be refused.
    if (!mayWriteRow(record.Ticket, ownRow))
      return false;
    // A failed print has shown its own message; the job is closed all the same.
    receipt = printing::printAndKeepReceipt(head_->optPrint2->isChecked() ? printing::Layout::CMP10
                                                                          : printing::Layout::SiPix,
                                            record, load_->cbVendor->currentText());
  }
  // A receipt copy that could not be written is told once the job's work is done; it
  // never keeps the job from closing.
  const auto reportCopy = qScopeGuard([&receipt] {
    if (!receipt.copyPath.isEmpty() && !receipt.copied)
      printing::reportUnwrittenCopy(receipt.copyPath);
  });
  // Export, clearing and the next number follow only a close that was written; a
  // refused or failed close leaves the form as it was and exports nothing.
  const SaveOutcome closed = closeTicket(record, ownRow);
  if (!closed) {
    app::showMessage(closed.message);
    return false;
  }
  // The line goes to the day's file as soon as the close is committed, before the
  // message: a shutdown while the message is up leaves no closed job unexported.
  exporting::SaveTOCSV(record, load_->cbVendor->currentText());
  app::showMessage(closed.message);
  // The next number is a new ticket, open and payable, whatever the form showed.
  startNewTicket();
  if (button == CloseButton::SecondaryClose)
    return true;
  app::closeDoorLists();
  if (button == CloseButton::Close)
    app::closeSearch();
  discard();
  return true;
}

// The secondary Print: the SiPix receipt of what the form shows, whatever printer is
// chosen, and its copy; no check, no close, the form stays as it is. A failed print
// has shown its own message.
void TicketForm::printReceiptOnly() {
  const printing::KeptReceipt receipt =
      printing::printAndKeepReceipt(printing::Layout::SiPix, toRecord(), load_->cbVendor->currentText());
  if (!receipt.copied)
    printing::reportUnwrittenCopy(receipt.copyPath);
}

} // namespace tickets
