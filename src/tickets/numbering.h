#pragma once
// The next ticket number, continued from the highest ticket of the user's own facility
// in Trade. The table is the counter: nothing is reserved, so two forms prepared before
// either saves get the same number and the insert's duplicate test catches the second.
// A saved ticket of any other form ("abc", "9", another facility's number) is passed
// over, so it can neither stop the numbering nor send it into taken numbers.

#include <QString>
#include <QStringList>

namespace tickets {

// The next number, or an empty ticket with the reason to tell the user. An empty
// table gives an empty ticket and no message (saving then asks for a ticket no.).
struct NextTicketNo {
  QString ticket;
  QString message;
};

// True when the highest ticket continues as an other-facility ticket ("S0" + six
// digits): it starts with "B", "S" or "P". False for the empty text.
bool Is_Other(const QString &highestTicket);

// The rule on its own. Eight-digit tickets count up as numbers; other-facility
// tickets count up their last six digits behind "S0". Text that is not a number, or a
// number past the largest the ticket form holds (99999999, S0999999), gives an empty
// ticket with a message, never a wrapped number.
NextTicketNo nextTicketNo(const QString &highestTicket);

// The tickets a facility code numbers, as GLOB patterns over Ticket. A code starting
// with a digit d: eight digits starting with d (40500000 -> 4 and seven digits). Any
// other code: its first character, "0" and six digits (the seeds B0500000 ... B0590000),
// and the "S0" tickets that continue them. The code itself always counts, so a seed
// longer than eight characters is still found. Empty for an empty code.
QStringList ticketPatternsOf(const QString &facilityCode);

// Reads the highest ticket of the signed-in user's facility and applies the rule. The
// profile's facility code chooses the patterns; without a profile the seed row (Trade's
// first row) stands for it, since the profile writes its facility code there. No code,
// or no ticket that fits, gives an empty ticket and no message, as an empty table does.
// A digit facility past d9999999 and an unreadable table give an empty ticket with a
// message. Never throws.
NextTicketNo Check_TicketNo();
// Is_Other of that highest ticket; false when there is none or it cannot be read.
bool Is_Other();

} // namespace tickets
