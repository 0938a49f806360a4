/*
 * Passes each ticket rule's message to app::showMessage before handing the result back to the
 * window, so callers only decide whether to go on. The three writes share the shown helper.
 */
#include "tickets/ui/rules_with_messages.h"

#include "app/ui/message_box.h"
#include "tickets/numbering.h"
#include "tickets/save_rules.h"

namespace tickets {

namespace {

SaveOutcome shown(const SaveOutcome &outcome) {
  app::showMessage(outcome.message);
  return outcome;
}

} // namespace

bool confirmComplete(const TicketRecord &record) {
  const QString refusal = checkEmpty(record);
  if (refusal.isEmpty())
    return true;
  app::showMessage(refusal);
  return false;
}

SaveOutcome InsertInfo(const TicketRecord &record) { return shown(insertTicket(record)); }

SaveOutcome UpdateInfo(const TicketRecord &record, qint64 ownRow) {
  return shown(updateTicket(record, ownRow));
}

SaveOutcome CloseInfo(const TicketRecord &record, qint64 ownRow) {
  return shown(closeTicket(record, ownRow));
}

QString nextTicketForForm() {
  // next.ticket is returned whether or not a message was shown, so the caller gets no separate
  // sign of failure.
  const NextTicketNo next = Check_TicketNo();
  if (!next.message.isEmpty())
    app::showMessage(next.message);
  return next.ticket;
}

} // namespace tickets
