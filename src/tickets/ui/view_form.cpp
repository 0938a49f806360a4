#include "tickets/ui/view_form.h"

#include "app/ui/message_box.h"
#include "app/ui/windows.h"
#include "store/trade_table.h"
#include "tickets/ui/ticket_form.h"

namespace tickets {

namespace {
const QString kViewFormError = QStringLiteral("New_ViewForm has an error!");
const QString kSavedTicketError = QStringLiteral("ViewForm has an error!");

// A door chosen while the new-door form shows a saved ticket starts a new ticket at
// that door: saving would otherwise rewrite the saved ticket with the new door. The
// user is asked first, since the saved ticket may hold changes not yet saved.
bool startNewTicketAt(TicketForm *form, const QString &doorName) {
  if (!form->showsSavedTicket())
    return true;
  // No number, nothing a save could rewrite: the new ticket starts without a question.
  if (form->ticketNumber().isEmpty()) {
    form->startNewTicket();
    return true;
  }
  const QString question =
      QStringLiteral("The ticket form shows the saved ticket %1. Start a new ticket at %2?")
          .arg(form->ticketNumber(), doorName);
  if (app::showMessage(question, app::Buttons::YesNo, QStringLiteral("New Door"), app::Icon::Question) !=
      app::Answer::Yes)
    return false;
  form->startNewTicket();
  return true;
}

// The saved ticket in the new-door form, shown first and then loaded; false when the
// ticket is no longer in Trade, was not loaded or could not be read.
bool openInNewDoorForm(const QString &ticket) {
  try {
    const std::optional<TicketRecord> row = store::findTicket(ticket);
    if (!row)
      return false;
    TicketForm *form = TicketForm::obtain(FormMode::NewDoor);
    form->showForm();
    return form->openSaved(*row);
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace

void New_ViewForm(const QString &doorName) {
  try {
    TicketForm *form = TicketForm::obtain(FormMode::NewDoor);
    if (!startNewTicketAt(form, doorName)) {
      form->showForm();
      return;
    }
    form->setDoor(doorName);
    form->showForm();
  } catch (const std::exception &) {
    app::showMessage(kViewFormError);
  }
}

void Unclosed_ViewForm(const QString &doorName) {
  try {
    TicketForm *form = TicketForm::obtain(FormMode::OpenDoor);
    form->setDoor(doorName);
    // A door without an open job says "No data" and closes the form; the form is then
    // shown afresh with its initial content, as the lists have always done.
    if (!form->DoorFind())
      form = TicketForm::obtain(FormMode::OpenDoor);
    form->showForm();
  } catch (const std::exception &) {
    app::showMessage(kViewFormError);
  }
}

} // namespace tickets

namespace app {

void openTicketFormAfterProfile(const QString &userId) {
  try {
    tickets::TicketForm *form = tickets::TicketForm::obtain(tickets::FormMode::NewDoor);
    form->startAfterProfile(userId);
    form->showForm();
  } catch (const std::exception &) {
    app::showMessage(tickets::kViewFormError);
  }
}

bool openSavedTicket(const QString &ticket) {
  if (tickets::openInNewDoorForm(ticket))
    return true;
  app::showMessage(tickets::kSavedTicketError);
  return false;
}

void showOfficeTicket(const tickets::TicketRecord &ticket, const QString &where) {
  tickets::TicketForm::showOfficeTicket(ticket, where);
}

} // namespace app
