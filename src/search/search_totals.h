#pragma once
// The totals line of the search list: the total charge taken by each kind of
// payment over the listed tickets, with the number of tickets of each.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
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

// The totals line laid out for a room `room` wide, as `width` measures text: as many
// parts on each line as fit, broken only in the gaps between parts, so that the lines
// joined again with those gaps are the line itself. A part wider than the room has a
// line of its own.
QStringList wrappedTotals(const QString &line, int room, const std::function<int(const QString &)> &width);

} // namespace search
