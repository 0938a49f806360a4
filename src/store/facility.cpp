/*
 * Keeps one fixed table of facilities and answers every facility question from it. A digit
 * facility is known by the leading digit of its base, a letter facility by its prefix's first
 * letter. facilityCode steps 10000 per employee code from that base or prefix, so its codes start
 * with the character the ticket tests read.
 */
#include "store/facility.h"

#include <QRegularExpression>

#include <limits>

namespace store {

namespace {

struct Facility {
  const char *name;
  qint64 base;        // digit facilities
  const char *prefix; // letter facilities, nullptr for digit ones
  // Whether a ticket's first character names this facility on a receipt. Of the letter
  // facilities only Sample's tickets do; Lirrow's and Wembric's print as Tavrel DC.
  bool namedByTicket;
};

constexpr Facility kFacilities[] = {
    {"Tavrel DC", 10500000, nullptr, true},    {"Quendal East", 20500000, nullptr, true},
    {"Pelmar", 30500000, nullptr, true},       {"Ostrine", 40500000, nullptr, true},
    {"Vexil", 50500000, nullptr, true},        {"Harrowin", 60500000, nullptr, true},
    {"Juvell", 70500000, nullptr, true},       {"Ombrey", 80500000, nullptr, true},
    {"Quendal West", 90500000, nullptr, true}, {"Lirrow", 0, "B05", false},
    {"Wembric Packaging", 0, "P05", false},    {"Sample", 0, "S05", true},
};

constexpr const Facility &kTavrel = kFacilities[0];
constexpr const Facility &kOstrine = kFacilities[3];

constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();

// The character every code (and so every ticket) of the facility starts with.
QChar firstCharacterOf(const Facility &f) {
  // For a digit facility base / 10000000 is its leading digit: 40500000 gives '4', so Ostrine's
  // codes and tickets start with 4.
  return f.prefix ? QLatin1Char(f.prefix[0]) : QLatin1Char(char('0' + f.base / 10000000));
}

bool startsLike(const QString &ticketOrCode, const Facility &f) {
  return ticketOrCode.startsWith(firstCharacterOf(f));
}

} // namespace

const QStringList &facilityNames() {
  static const QStringList names = [] {
    QStringList out;
    for (const Facility &f : kFacilities)
      out << QString::fromLatin1(f.name);
    return out;
  }();
  return names;
}

FacilityCode facilityCode(const QString &facility, const QString &employeeCode) {
  const QString typed = employeeCode.trimmed();
  bool ok = false;
  const qint64 n = typed.toLongLong(&ok);
  if (!ok) {
    // toLongLong failed: an all-digit text can only have overflowed, so it is too large; anything
    // else is not a whole number.
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    return {digits.match(typed).hasMatch() ? FacilityCode::Status::TooLarge
                                           : FacilityCode::Status::NotWholeNumber,
            {}};
  }
  // Zero and negative codes would give codes such as "B05-10000" that number nothing.
  if (n < 1)
    return {FacilityCode::Status::NotWholeNumber, {}};
  // Guards the multiply below: kInt32Max / 10000 is 214748, so n up to 214749 passes and the step
  // stays within 32 bits.
  if (n - 1 > kInt32Max / 10000)
    return {FacilityCode::Status::TooLarge, {}};
  const qint64 step = (n - 1) * 10000;

  // An unknown or empty name stays Tavrel DC: employee code 2 then gives 10500000 + 10000 =
  // 10510000.
  const Facility *found = &kTavrel; // any other text counts as Tavrel DC
  for (const Facility &f : kFacilities)
    if (facility == QLatin1String(f.name))
      found = &f;

  // Employee code 1 gives the prefix and five zeros (B0500000); code 3 gives B05 followed by
  // 20000, B0520000.
  if (found->prefix)
    return {FacilityCode::Status::Ok, n == 1 ? QString::fromLatin1(found->prefix) + QStringLiteral("00000")
                                             : QString::fromLatin1(found->prefix) + QString::number(step)};
  // The sum can still overflow: Quendal West with employee code 214749 gives 90500000 +
  // 2147480000, above 2147483647.
  if (found->base + step > kInt32Max)
    return {FacilityCode::Status::TooLarge, {}};
  return {FacilityCode::Status::Ok, QString::number(found->base + step)};
}

QString facilityNameOf(const QString &ticketOrCode) {
  // Lirrow and Wembric are skipped, so B and P fall to Tavrel DC, as does a leading 0, which no
  // base has.
  for (const Facility &f : kFacilities)
    if (f.namedByTicket && startsLike(ticketOrCode, f))
      return QString::fromLatin1(f.name);
  return QString::fromLatin1(kTavrel.name);
}

bool isOstrine(const QString &ticketOrCode) { return startsLike(ticketOrCode, kOstrine); }

bool isTavrel(const QString &ticketOrCode) { return startsLike(ticketOrCode, kTavrel); }

bool isDigitForm(const QString &ticketOrCode) {
  if (ticketOrCode.isEmpty())
    return false;
  const QChar first = ticketOrCode.at(0);
  return first >= QLatin1Char('0') && first <= QLatin1Char('9');
}

bool isLetterForm(const QString &ticketOrCode) {
  for (const Facility &f : kFacilities)
    if (f.prefix && startsLike(ticketOrCode, f))
      return true;
  return false;
}

// Two empty texts count as the same facility.
bool sameFacility(const QString &ticket, const QString &other) { return ticket.left(1) == other.left(1); }

QString letterSeedPrefix(const QString &facilityCode) {
  return facilityCode.isEmpty() ? QString() : facilityCode.left(1) + QLatin1Char('0');
}

const QString &letterTicketPrefix() {
  static const QString prefix = QStringLiteral("S0");
  return prefix;
}

} // namespace store
