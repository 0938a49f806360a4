#pragma once
// The ticket rules as the windows use them: the required-field check, the three writes
// of save_rules.h and the next number of numbering.h, each showing its message through
// app::showMessage and telling the caller only whether to go on.

#include "store/ticket_record.h"
#include "tickets/save_rules.h"

#include <QString>

namespace tickets {

// Shows checkEmpty's message when there is one; true when the ticket may be saved.
bool confirmComplete(const TicketRecord &record);

// Each shows its one message and tells whether the row was written (and which), so the
// caller closes, exports or clears only after a write that happened. `ownRow` is the
// row the caller stands for (see save_rules.h).
SaveOutcome InsertInfo(const TicketRecord &record);
SaveOutcome UpdateInfo(const TicketRecord &record, qint64 ownRow);
SaveOutcome CloseInfo(const TicketRecord &record, qint64 ownRow);

// The next ticket number for tbTicket; shows why when there can be none.
QString nextTicketForForm();

} // namespace tickets
