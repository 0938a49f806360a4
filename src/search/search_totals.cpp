#include "search/search_totals.h"

#include "app/amount.h"

#include <QStringList>

namespace search {

namespace {

// Between the parts of the totals line.
const QString kGap = QStringLiteral("        ");

} // namespace

PaymentClass classify(int paymentType, int charge) {
  switch (paymentType) {
  case 1:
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
  if (stored.trimmed().isEmpty())
    return 0.0;
  return app::readAmount(stored);
}

bool SearchTotals::add(int paymentType, int chargeCode, QByteArrayView totalCharge) {
  const std::optional<double> amount = totalChargeValue(totalCharge);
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

QString unbrokenParts(const QString &line) {
  QStringList parts = line.split(kGap);
  for (QString &part : parts)
    part.replace(QLatin1Char(' '), QChar::Nbsp);
  return parts.join(kGap);
}

} // namespace search
