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

bool TicketForm::saveTicket(bool mainSave) {
  const TicketRecord record = toRecord();
  const bool written = head_->optSaved->isChecked() ? UpdateInfo(record) : InsertInfo(record);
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
  if (button != CloseButton::SecondaryClose && !confirmComplete(record))
    return false;
  printing::KeptReceipt receipt;
  if (button == CloseButton::Print) {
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
  if (!CloseInfo(record))
    return false;
  exporting::SaveTOCSV(record, load_->cbVendor->currentText());
  frmClear();
  head_->tbTicket->setText(nextTicketForForm());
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
