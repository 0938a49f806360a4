/*
 * Counts the listed tickets into payment classes and writes the totals line. `classify` maps a
 * payment type and charge code to a class. `add` reads the stored total charge and hands it to
 * `addAmount`, which adds the amount and one ticket to that class and to the total. `line` joins
 * the five parts with an eight-space gap, and `wrappedTotals` splits on that same gap to break the
 * line.
 */
#include "search/search_totals.h"

#include "app/amount.h"

namespace search {

namespace {

// Between the parts of the totals line.
const QString kGap = QStringLiteral("        ");

} // namespace

PaymentClass classify(int paymentType, int charge) {
  switch (paymentType) {
  case 1:
    // Type 1 with charge code 1 is Managed; type 1 with any other code is Charge.
    return charge == 1 ? PaymentClass::Managed : PaymentClass::Charge;
  case 2:
    return PaymentClass::Check;
  case 3:
    return PaymentClass::Cash;
  default:
    return PaymentClass::None;
  }
}

std::optional<double> totalChargeValue(QByteArrayView stored) {
  // Blank or whitespace-only text counts as 0 rather than failing the read.
  if (stored.trimmed().isEmpty())
    return 0.0;
  return app::readAmount(stored);
}

bool SearchTotals::add(int paymentType, int chargeCode, QByteArrayView totalCharge) {
  const std::optional<double> amount = totalChargeValue(totalCharge);
  // On a failed read no class and no total changes.
  if (!amount)
    return false;
  addAmount(paymentType, chargeCode, *amount);
  return true;
}

void SearchTotals::addAmount(int paymentType, int chargeCode, double amount) {
  auto count = [amount](PaymentTotal &t) {
    t.sum += amount;
    ++t.count;
  };
  switch (classify(paymentType, chargeCode)) {
  case PaymentClass::Charge:
    count(charge);
    break;
  case PaymentClass::Check:
    count(check);
    break;
  case PaymentClass::Cash:
    count(cash);
    break;
  case PaymentClass::Managed:
    count(managed);
    break;
  case PaymentClass::None:
    break;
  }
  // The total also counts tickets of class None, so it can exceed the sum of the four classes.
  count(total);
}

QString SearchTotals::line() const {
  auto part = [](const char *label, const PaymentTotal &t) {
    return QString::fromLatin1(label) + QStringLiteral(" :$") + app::amountText(t.sum) + QLatin1Char('/') +
           QString::number(t.count);
  };
  return part("Charge", charge) + kGap + part("Check", check) + kGap + part("Cash", cash) + kGap +
         part("Managed", managed) + kGap + part("Total", total);
}

QStringList wrappedTotals(const QString &line, int room, const std::function<int(const QString &)> &width) {
  QStringList lines;
  for (const QString &part : line.split(kGap)) {
    // Greedy fit: a part joins the last line when the joined text fits the room. The first part
    // always starts a line, as does any part that would overflow.
    if (!lines.isEmpty() && width(lines.last() + kGap + part) <= room)
      lines.last() += kGap + part;
    else
      lines << part;
  }
  return lines;
}

} // namespace search
