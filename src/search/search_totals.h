#pragma once
// The totals line of the search list: the total charge taken by each kind of
// payment over the listed tickets, with the number of tickets of each.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace search {

enum class PaymentClass { Charge, Check, Cash, Managed, None };

// Charged to the warehouse is Managed; charged otherwise (to the trucking company or
// to no one) is Charge; a ticket without a known payment type counts in no class.
PaymentClass classify(int paymentType, int charge);

// The total charge of a listed ticket as the database holds it (UTF-8): an empty or
// Null TC is a ticket without fees yet and counts as 0; otherwise the stored amount
// (app/amount.h). Nothing when it is no amount: the search then fails as a whole
// rather than show totals that leave a ticket's charge out.
std::optional<double> totalChargeValue(QByteArrayView stored);

struct PaymentTotal {
  double sum = 0;
  int count = 0;
};

struct SearchTotals {
  PaymentTotal charge, check, cash, managed, total;

  // Counts a ticket with its stored TC; false, and nothing counted, when the TC is no
  // amount.
  [[nodiscard]] bool add(int paymentType, int charge, QByteArrayView totalCharge);
  void addAmount(int paymentType, int charge, double amount);
  // "Charge :$0.00/0        Check :$0.00/0        Cash :$0.00/0        Managed :$0.00/0
  //         Total :$0.00/0" (one line), each sum in the "#,##0.00" form of an amount
  // in the system's number format.
  QString line() const;
};

// The totals line as the window shows it: the same characters, except that the spaces
// within each part do not break (no-break spaces), so a line too long for the window
// wraps only in the gaps between its parts.
QString unbrokenParts(const QString &line);

} // namespace search
