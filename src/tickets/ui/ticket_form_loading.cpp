// What the ticket form shows from Trade: a door's open job, a saved ticket, whether the
// job is closed, the vendor numbers of the vendors shown.
#include "app/ui/message_box.h"
#include "store/reference_lists.h"
#include "store/trade_table.h"
#include "tickets/ui/ticket_form.h"
#include "tickets/ui/ticket_form_texts.h"
#include "ui_ticket_form_head.h"
#include "ui_ticket_form_load.h"
#include "ui_ticket_form_payment.h"

namespace tickets {

bool TicketForm::DoorFind() {
  std::optional<TicketRecord> row;
  try {
    row = store::findOpenJobOfDoor(CheckDoor());
    if (!row) {
      app::showMessage(kNoData);
      discard();
      return false;
    }
    resetBeforeLoad();
    showRecord(*row);
  } catch (const std::exception &) {
    app::showMessage(QStringLiteral("Door data Error!!"));
  }
  return true;
}

TicketForm::FindResult TicketForm::SavedFind() {
  Close_OrNot();
  try {
    const std::optional<TicketRecord> row = store::findTicket(head_->tbTicket->text());
    if (!row) {
      app::showMessage(kNoData);
      frmClear();
      head_->tbDoor->setText(CheckDoor());
      return FindResult::NotFound;
    }
    resetBeforeLoad();
    showRecord(*row);
    return FindResult::Loaded;
  } catch (const std::exception &) {
    return FindResult::Failed;
  }
}

bool TicketForm::openSaved(const TicketRecord &row) {
  head_->tbTicket->setText(row.Ticket);
  setWindowTitle(kNewDoorCaption + row.Door);
  head_->optSaved->setChecked(true);
  return SavedFind() == FindResult::Loaded;
}

void TicketForm::findSavedTicket() {
  if (head_->optSaved->isChecked() && SavedFind() == FindResult::Failed)
    app::showMessage(QStringLiteral("Find has an error!"));
  Close_OrNot();
}

bool TicketForm::Close_OrNot() {
  bool closed = false;
  try {
    closed = store::jobClosed(head_->tbTicket->text()).value_or(false);
  } catch (const std::exception &) {
    // An unreadable row leaves the fields usable; the save reports the failure.
    closed = false;
  }
  lockPaymentAndFees(closed);
  return closed;
}

// A closed job's payment and fees stay as they were closed; an open one's are usable.
void TicketForm::lockPaymentAndFees(bool closed) {
  for (QWidget *w : std::initializer_list<QWidget *>{payment_->optCharge, payment_->optCheck,
                                                     payment_->optCash, payment_->optWH, payment_->optTC,
                                                     payment_->tbBC, payment_->tbHC, payment_->tbTC})
    w->setEnabled(!closed);
}

void TicketForm::FindVendorNo(const QString &vendorName) {
  const std::optional<QString> number = store::vendorNumberOf(vendorName);
  if (!number)
    return;
  QComboBox *box = load_->cbVendor;
  const QString shown = box->currentText();
  box->setEditText(shown.isEmpty() ? *number : shown + QStringLiteral(", ") + *number);
}

} // namespace tickets
