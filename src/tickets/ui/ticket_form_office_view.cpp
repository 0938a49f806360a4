// The read-only form of another station's ticket, as the office holds it.

#include "tickets/ui/ticket_form.h"

#include "ui_ticket_form_damage.h"
#include "ui_ticket_form_head.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace tickets {

TicketForm *TicketForm::showOfficeTicket(const TicketRecord &row, const QString &where) {
  TicketForm *form = obtain(FormMode::OfficeView);
  TicketRecord shown = row;
  // No row of this user's database stands behind it, and its signature file is kept
  // at its station: one of the same number here is another ticket's.
  shown.No = 0;
  shown.signature.clear();
  form->showRecord(shown);
  // The user who wrote it at its station, not the one signed in here.
  form->head_->tbUserID->setText(row.UserID);
  form->makeReadOnly();
  form->setWindowTitle(QStringLiteral("Ticket %1 of %2 (read only)").arg(row.Ticket, where));
  form->showForm();
  return form;
}

void TicketForm::makeReadOnly() {
  // Every button goes (Save, Print, Close, Find and the hidden ones), every field is
  // shown but takes nothing, and the signature is not signed here.
  for (QWidget *w : findChildren<QWidget *>()) {
    if (qobject_cast<QPushButton *>(w))
      w->hide();
    else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
             qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
             qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
      w->setEnabled(false);
  }
  damage_->Picture2->setEnabled(false);
}

} // namespace tickets
