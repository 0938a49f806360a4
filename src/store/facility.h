#pragma once
// The facility table and the one rule that tells a facility from a facility code or a
// ticket number: the fixed list of facilities, the facility code each one gives an
// employee code, and what the first character of a code or ticket says. Ticket
// numbering starts from that code, so a facility's tickets start like its code.

#include <QString>
#include <QStringList>

namespace store {

// The facility names in list order ("Tavrel DC" ... "Sample").
const QStringList &facilityNames();

struct FacilityCode {
  enum class Status { Ok, NotWholeNumber, TooLarge };
  Status status = Status::Ok;
  QString code; // eight characters for employee codes 1 to 10
};

// The facility code for a facility name and the employee code as typed. Digit
// facilities give base + (n - 1) x 10000; letter facilities their prefix followed by
// the digits of (n - 1) x 10000. Any other name counts as "Tavrel DC". The employee
// code must be a whole number of 1 or more whose code fits 32-bit arithmetic.
FacilityCode facilityCode(const QString &facility, const QString &employeeCode);

// The facility a receipt names for a ticket (or code): a digit 1 to 9 names the digit
// facility of that first digit, "S" names "Sample". Any other first character ("0",
// "B", "P", other letters) and the empty text give "Tavrel DC".
QString facilityNameOf(const QString &ticketOrCode);
// True when the ticket (or code) starts with the first digit of Ostrine's / Tavrel
// DC's codes ("4" / "1"). False for the empty text.
bool isOstrine(const QString &ticketOrCode);
bool isTavrel(const QString &ticketOrCode);

// The digit form: the first character is a decimal digit 0 to 9. False for the empty text.
bool isDigitForm(const QString &ticketOrCode);
// The letter form: the first character is the first letter of a letter facility's
// prefix ("B", "P", "S"). False for the empty text.
bool isLetterForm(const QString &ticketOrCode);
// Two tickets of the same facility start with the same character.
bool sameFacility(const QString &ticket, const QString &other);
// The start of a letter facility's seed tickets: the code's first character and "0"
// ("B0500000" gives "B0"). Empty for the empty code.
QString letterSeedPrefix(const QString &facilityCode);
// Letter-form tickets continue as "S0" and six digits, whichever letter they began with.
const QString &letterTicketPrefix();

} // namespace store
