/*
 * Works out the printed text of single ticket fields: amounts, payment method, load details and
 * box lines. Each comes from the ticket alone, except the picture path, which checks the disk.
 */
#include "printing/receipt_values.h"

#include "app/amount.h"
#include "store/day_folder.h"
#include "store/file_ops.h"

namespace printing {

QString formatAmount(const QString &amount) {
  const std::optional<double> value = app::readAmount(amount);
  // Text that readAmount rejects is printed unchanged, so a typed note still shows.
  return value ? app::amountText(*value) : amount;
}

QString paymentMethodText(int paymentType) {
  switch (paymentType) {
  case tickets::code::Charge:
    return QStringLiteral("Charge");
  case tickets::code::Check:
    return QStringLiteral("Check");
  case tickets::code::Cash:
    return QStringLiteral("Cash");
  default:
    // An unknown code prints as the empty text, leaving the value blank beside its label.
    return QString();
  }
}

QStringList loadDetailCaptions(const tickets::TicketRecord &ticket) {
  QStringList captions;
  if (ticket.ROO)
    captions << QStringLiteral("Roll-Off-Only");
  if (ticket.PW)
    captions << QStringLiteral("Pin-Wheel");
  if (ticket.ROB)
    captions << QStringLiteral("R/0 + Bkdn");
  if (ticket.BO)
    captions << QStringLiteral("Bkdn Only");
  return captions;
}

QStringList boxLines(const QString &stored) {
  const QString text = tickets::splitLines(stored);
  QStringList lines;
  const int count = tickets::CountLines(text);
  // GetLine counts from 1, so n runs from 1 to count; a count of 0 gives an empty list.
  for (int n = 1; n <= count; ++n)
    lines << tickets::GetLine(text, n);
  return lines;
}

QString receiptPicturePath(const QString &appFolder, const tickets::TicketRecord &ticket) {
  const QString signature = store::signaturePath(appFolder, ticket.TradeDate, ticket.Ticket);
  return store::fileops::exists(signature) ? signature : QString();
}

} // namespace printing
