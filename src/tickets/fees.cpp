#include "tickets/fees.h"

#include "app/amount.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace tickets {

std::optional<double> feeValue(const QString &text) {
  if (text.trimmed().isEmpty())
    return 0.0;
  return app::readAmount(text);
}

std::optional<QString> feeTotal(const QString &baseCharge, const QString &handlingCharge) {
  const auto base = feeValue(baseCharge);
  const auto handling = feeValue(handlingCharge);
  if (!base || !handling)
    return std::nullopt;
  // Two amounts near the largest number add up to infinity: no total to show.
  const double sum = *base + *handling;
  if (!std::isfinite(sum))
    return std::nullopt;
  return app::plainAmount(sum);
}

QString amountPattern() {
  const QString point = QRegularExpression::escape(QLocale::system().decimalPoint());
  return QStringLiteral("\\d*(%1\\d*)?").arg(point);
}

} // namespace tickets
