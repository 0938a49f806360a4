#include "tickets/numbering.h"

#include "store/facility.h"
#include "store/profile_table.h"
#include "store/trade_table.h"
#include "store/user_database.h"

namespace tickets {

namespace {

constexpr qint64 kLargestTicket = 99999999; // eight digits
constexpr qint64 kLargestOther = 999999;    // six digits behind "S0"

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Only plain decimal digits count: no sign, no blanks, no letters.
bool readDigits(const QString &text, qint64 *value) {
  if (text.isEmpty() || text.size() > 18)
    return false;
  qint64 v = 0;
  for (const QChar c : text) {
    if (!isDigit(c))
      return false;
    v = v * 10 + (c.unicode() - '0');
  }
  *value = v;
  return true;
}

const QString kDigit = QStringLiteral("[0-9]");

// A text matched by GLOB as it stands: its wildcard characters each in brackets.
QString globLiteral(const QString &text) {
  QString out;
  for (const QChar c : text) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
      out += QLatin1Char('[') + c + QLatin1Char(']');
    else
      out += c;
  }
  return out;
}

NextTicketNo refused(const QString &message) { return {QString(), message}; }

QString notANumber(const QString &highest) {
  return QStringLiteral(
             "The last ticket no. %1 is not a number. Please, enter the ticket no. as a saved ticket.")
      .arg(highest);
}

QString usedUp(const QString &highest) {
  return QStringLiteral(
             "The ticket numbers after %1 are used up. Please, enter the ticket no. as a saved ticket.")
      .arg(highest);
}

} // namespace

// The "P" seeds of the profile continue like "B" and "S".
bool Is_Other(const QString &highestTicket) { return store::isLetterForm(highestTicket); }

NextTicketNo nextTicketNo(const QString &highestTicket) {
  if (highestTicket.isEmpty())
    return {};
  qint64 number = 0;
  if (Is_Other(highestTicket)) {
    if (highestTicket.size() < 7 || !readDigits(highestTicket.right(6), &number))
      return refused(notANumber(highestTicket));
    if (number >= kLargestOther)
      return refused(usedUp(highestTicket));
    return {store::letterTicketPrefix() + QString::number(number + 1), QString()};
  }
  if (!readDigits(highestTicket, &number))
    return refused(notANumber(highestTicket));
  if (number >= kLargestTicket)
    return refused(usedUp(highestTicket));
  return {QString::number(number + 1), QString()};
}

QStringList ticketPatternsOf(const QString &facilityCode) {
  if (facilityCode.isEmpty())
    return {};
  QStringList patterns;
  if (store::isDigitForm(facilityCode)) {
    patterns << facilityCode.left(1) + kDigit.repeated(7);
  } else {
    patterns << globLiteral(store::letterSeedPrefix(facilityCode)) + kDigit.repeated(6);
    const QString others = store::letterTicketPrefix() + kDigit.repeated(6);
    if (!patterns.contains(others))
      patterns << others;
  }
  patterns << globLiteral(facilityCode);
  return patterns;
}

namespace {

// The facility code numbering follows: the profile's; without one the seed row's
// Ticket, which the profile writes with the same code.
QString numberingFacilityCode() {
  const QString code = store::readFacilityCode(store::session().db()).value_or(QString());
  return code.isEmpty() ? store::seedTicket().value_or(QString()) : code;
}

std::optional<QString> highestOfFacility(const QString &facilityCode) {
  if (facilityCode.isEmpty())
    return std::nullopt;
  return store::highestTicketMatching(ticketPatternsOf(facilityCode));
}

} // namespace

NextTicketNo Check_TicketNo() {
  try {
    const QString code = numberingFacilityCode();
    const std::optional<QString> highest = highestOfFacility(code);
    if (!highest)
      return {};
    const NextTicketNo next = nextTicketNo(*highest);
    // A digit facility's numbers keep their first digit: after d9999999 would come
    // numbers of the next facility, which this facility's numbering passes over, so
    // every new form would get that same number again.
    if (!next.ticket.isEmpty() && store::isDigitForm(code) && !store::sameFacility(next.ticket, *highest))
      return refused(usedUp(*highest));
    return next;
  } catch (const store::DbError &) {
    return refused(QStringLiteral("The tickets cannot be read, so there is no new ticket no."));
  }
}

bool Is_Other() {
  try {
    const std::optional<QString> highest = highestOfFacility(numberingFacilityCode());
    return highest && Is_Other(*highest);
  } catch (const store::DbError &) {
    return false;
  }
}

} // namespace tickets
