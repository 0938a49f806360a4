#pragma once
// The fee arithmetic of the ticket form: total charge = base charge + handling charge.

#include <QString>

#include <optional>

namespace tickets {

// The amount a fee box holds: 0 when empty (blanks only too), else its text read as an
// amount (app/amount.h). Nothing when the text is no amount, a lone "." among them.
std::optional<double> feeValue(const QString &text);

// The text of the total for two fee boxes, in the plain form of an amount (12.5 and 30
// give "42.5", 0.1 and 0.2 give "0.3"). Nothing when either box holds text that is no
// amount or the sum is too large for any number; the form then leaves the total as it
// was.
std::optional<QString> feeTotal(const QString &baseCharge, const QString &handlingCharge);

// What an amount box accepts: digits with at most one decimal separator of the system's
// number format. Partial input such as "12." is acceptable.
QString amountPattern();

} // namespace tickets
