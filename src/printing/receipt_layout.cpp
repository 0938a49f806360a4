/*
 * Builds the two receipt layouts as lists of print steps from a ticket and the receipt facts,
 * without touching a printer. cmp10Receipt and sipixReceipt each place the heading lines at fixed
 * heights, then hand the rest to a Page that keeps the running height. Each label-and-value pair
 * calls next() before writing, and a write without next() shares the line just started. The
 * folding helpers turn multi-line boxes into lines on the same Page, and finish() ends the receipt
 * with the signature picture and the printing time.
 */
#include "printing/receipt_layout.h"

#include "printing/receipt_values.h"
#include "store/date_text.h"
#include "store/facility.h"

namespace printing {

namespace {

const QString kCompany = QStringLiteral("Ralvane");

// Walks down the page line by line. Positions are kept in hundredths of a
// centimetre so that adding line steps stays exact before the turn into twips.
class Page {
public:
  // firstLine and lineStep are in hundredths of a centimetre like y_, and the first text written
  // before any next() lands on firstLine itself.
  Page(PrintSteps &steps, double size, int firstLine, int lineStep)
      : steps_(steps), size_(size), y_(firstLine), step_(lineStep) {}

  void next() { y_ += step_; }
  void text(double xCm, const QString &text) { SendPrint(steps_, false, twips(xCm), yTwips(), text, size_); }
  // y_ / 100.0 turns hundredths into centimetres for twips(). With a first line of 150 and a step
  // of 42, the fifth line sits at 150 + 4 × 42 = 318, that is 3.18 cm.
  int yTwips() const { return twips(y_ / 100.0); }

  // The signature below the last line, then the footer below the signature.
  void finish(double pictureXCm, const QString &picturePath, const QString &footer) {
    // The gap above the signature is one step plus 0.3 cm, so with the narrow layout's step of 42
    // the picture's top is 0.72 cm below the last line.
    y_ += step_ + 30;
    PrintStep picture;
    picture.kind = PrintStep::Kind::Picture;
    picture.x = twips(pictureXCm);
    picture.y = yTwips();
    // An empty path leaves the painter to draw the placeholder signature.
    picture.text = picturePath;
    steps_.push_back(picture);
    y_ += step_ + 220;
    text(0, footer);
  }

private:
  PrintSteps &steps_;
  double size_;
  int y_;
  int step_;
};

QString joinedGroup(const QStringList &lines, int from, int to) {
  return lines.mid(from, to - from).join(QStringLiteral(", "));
}

// Vendor lines; at Tavrel DC the last one carries the vendor numbers in brackets.
QStringList vendorLines(const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  QStringList lines = boxLines(ticket.Vendor);
  // Only the last line gets the numbers, written straight after the name with no space; an empty
  // box gets no brackets at all.
  if (!lines.isEmpty() && store::isTavrel(ticket.Ticket))
    lines.last() += QLatin1Char('(') + vendorNumbers + QLatin1Char(')');
  return lines;
}

// CMP10 purchase orders and employee IDs: one line beside the label, or the label
// alone followed by the lines in groups of three.
void cmp10Folded(Page &page, const QString &label, const QStringList &lines, double singleX) {
  // The label takes a line even when the box is empty, so an empty box still prints its label
  // alone.
  page.next();
  page.text(0, label);
  // A single entry sits beside the label at singleX; from two entries on, the label stands alone.
  if (lines.size() == 1) {
    page.text(singleX, lines.first());
    return;
  }
  // Seven lines, for example, give groups 0–2, 3–5 and 6, each on its own line below the label at
  // 0.2 cm.
  for (int start = 0; start < lines.size(); start += 3) {
    page.next();
    page.text(0.2, joinedGroup(lines, start, qMin(start + 3, int(lines.size()))));
  }
}

// SiPix: a first group beside the label, and everything left on one further line.
void sipixFolded(Page &page, const QString &label, const QStringList &lines, int firstGroup, double x) {
  // Unlike the narrow layout, an empty box prints nothing and uses no line, so the following lines
  // move up.
  if (lines.isEmpty())
    return;
  page.next();
  page.text(0, label);
  page.text(x, joinedGroup(lines, 0, qMin(firstGroup, int(lines.size()))));
  if (lines.size() > firstGroup) {
    page.next();
    page.text(x, joinedGroup(lines, firstGroup, int(lines.size())));
  }
}

} // namespace

QString footerText(const QDateTime &moment) {
  return store::dateText(moment.date()) + QLatin1Char(' ') + store::timeText(moment.time());
}

PrintSteps cmp10Receipt(const tickets::TicketRecord &ticket, const ReceiptFacts &facts) {
  const double size = 8;
  PrintSteps steps;
  // The heading lines sit at fixed heights of 0, 0.4 and 0.8 cm, outside the Page, whose first
  // line at 1.5 cm starts below them.
  SendPrint(steps, true, 0, twips(0), kCompany, size);
  SendPrint(steps, true, 0, twips(0.4), facts.addressLine1, size);
  SendPrint(steps, true, 0, twips(0.8), facts.addressLine2, size);

  Page page(steps, size, 150, 42);
  auto line = [&page](const QString &label, double x, const QString &value) {
    page.next();
    page.text(0, label);
    page.text(x, value);
  };

  page.text(0, QStringLiteral("Ticket # :"));
  page.text(1.2, ticket.Ticket);
  line(QStringLiteral("Date :"), 1.2, store::dateText(ticket.TradeDate));
  line(QStringLiteral("Facility :"), 1.2, store::facilityNameOf(ticket.Ticket));
  line(QStringLiteral("Door :"), 1.2, ticket.Door);
  line(QStringLiteral("Invoice TO :"), 1.6, ticket.InvoiceTO);
  line(QStringLiteral("Truck Co. :"), 1.6, ticket.TruckCo);
  line(QStringLiteral("Truck # :"), 1.3, ticket.Truck);
  line(QStringLiteral("Trailer # :"), 1.3, ticket.Trailer);
  cmp10Folded(page, QStringLiteral("P.O. # :"), boxLines(ticket.PO), 1.0);
  line(QStringLiteral("Trip # :"), 1.0, ticket.Trip);

  const QStringList vendors = vendorLines(ticket, facts.vendorNumbers);
  // Each vendor takes its own line, with the label on the first only; no vendors prints neither
  // label nor line.
  for (int i = 0; i < vendors.size(); ++i) {
    page.next();
    if (i == 0)
      page.text(0, QStringLiteral("Vendor :"));
    page.text(1.2, vendors.at(i));
  }

  line(QStringLiteral("Appt. Time :"), 1.8, ticket.Apptmt);
  line(QStringLiteral("Arrival Time :"), 1.8, ticket.ArrivalT);
  line(QStringLiteral("Time Start :"), 1.8, ticket.US);
  line(QStringLiteral("Finish :"), 1.8, ticket.UE);

  const QStringList details = loadDetailCaptions(ticket);
  for (int i = 0; i < details.size(); ++i) {
    page.next();
    if (i == 0)
      page.text(0, QStringLiteral("Load Details :"));
    page.text(1.8, details.at(i));
  }

  // "To :" is written without next(), so it shares the From line; In and Out share a line the same
  // way.
  line(QStringLiteral("From :"), 0.9, ticket.PFrom);
  page.text(2.5, QStringLiteral("To :"));
  page.text(3.1, ticket.PTo);
  line(QStringLiteral("In :"), 0.5, ticket.EIn);
  page.text(2.5, QStringLiteral("Out :"));
  page.text(3.2, ticket.EOut);
  line(QStringLiteral("Layer(s) :"), 1.3, ticket.Layers);
  line(QStringLiteral("Restack(s) :"), 1.6, ticket.Restacks);
  line(QStringLiteral("Cases :"), 1.2, ticket.Cases);
  line(QStringLiteral("Payment Method :"), 2.4, paymentMethodText(ticket.PaymentType));
  line(QStringLiteral("Base Fee : $"), 1.7, formatAmount(ticket.BC));
  line(QStringLiteral("Handling Fee : $"), 2.2, formatAmount(ticket.HC));
  line(QStringLiteral("Total Fee : $"), 1.7, formatAmount(ticket.TC));
  // This line appears only when the facility check on the ticket number holds, and it then moves
  // every later line down one step.
  if (store::isOstrine(ticket.Ticket))
    line(QStringLiteral("CSL : $"), 1.4, formatAmount(ticket.CSL));
  line(QStringLiteral("Rcv's Name :"), 1.8, ticket.RN);
  cmp10Folded(page, QStringLiteral("Ralvane ID :"), boxLines(ticket.CEID), 1.3);
  line(QStringLiteral("Driver's Name :"), 2.1, ticket.DName);

  // At -1.4 cm the signature starts left of the printable area's edge.
  page.finish(-1.4, facts.picturePath, footerText(facts.printedAt));
  return steps;
}

PrintSteps sipixReceipt(const tickets::TicketRecord &ticket, const ReceiptFacts &facts) {
  const double size = 15;
  PrintSteps steps;
  // The heading uses sizes 20 and 16, larger than the body's 15, and joins both address lines on
  // one line at 0.9 cm.
  SendPrint(steps, true, 0, twips(0), kCompany, 20);
  SendPrint(steps, true, 0, twips(0.9), facts.addressLine1 + QStringLiteral(", ") + facts.addressLine2, 16);

  Page page(steps, size, 250, 70);
  auto line = [&page](const QString &label, double x, const QString &value) {
    page.next();
    page.text(0, label);
    page.text(x, value);
  };
  // right() writes on the current line without next(), so its field shares the line of the field
  // printed just before it.
  auto right = [&page](const QString &label, double labelX, double x, const QString &value) {
    page.text(labelX, label);
    page.text(x, value);
  };

  page.text(0, QStringLiteral("Ticket # :"));
  page.text(2.3, ticket.Ticket);
  right(QStringLiteral("Date :"), 9, 10.6, store::dateText(ticket.TradeDate));
  line(QStringLiteral("Facility :"), 2.3, store::facilityNameOf(ticket.Ticket));
  line(QStringLiteral("Door :"), 2.3, ticket.Door);
  line(QStringLiteral("Invoice TO :"), 3.1, ticket.InvoiceTO);
  line(QStringLiteral("Truck Co. :"), 3.1, ticket.TruckCo);
  line(QStringLiteral("Truck # :"), 2.2, ticket.Truck);
  right(QStringLiteral("Trailer # :"), 9, 11.4, ticket.Trailer);
  sipixFolded(page, QStringLiteral("P.O. # :"), boxLines(ticket.PO), 5, 2.2);
  line(QStringLiteral("Trip # :"), 2.2, ticket.Trip);
  // Three vendors fit beside the label, so once there are four or more, the last vendor, with its
  // bracketed numbers, falls on the second line.
  sipixFolded(page, QStringLiteral("Vendor :"), vendorLines(ticket, facts.vendorNumbers), 3, 2.2);
  line(QStringLiteral("Appt. Time :"), 3.0, ticket.Apptmt);
  right(QStringLiteral("Arrival Time :"), 9, 12.4, ticket.ArrivalT);
  line(QStringLiteral("Time Start :"), 3.0, ticket.US);
  right(QStringLiteral("Finish :"), 9, 11.0, ticket.UE);
  line(QStringLiteral("Load Details :"), 3.4, loadDetailCaptions(ticket).join(QStringLiteral(", ")));
  line(QStringLiteral("Pallets From :"), 3.5, ticket.PFrom);
  right(QStringLiteral("To :"), 5.2, 6.3, ticket.PTo);
  right(QStringLiteral("In :"), 9, 10.0, ticket.EIn);
  right(QStringLiteral("Out :"), 12.5, 13.8, ticket.EOut);
  line(QStringLiteral("Layer(s) :"), 2.4, ticket.Layers);
  right(QStringLiteral("Restack(s) :"), 9, 12.0, ticket.Restacks);
  line(QStringLiteral("Cases :"), 2.4, ticket.Cases);
  right(QStringLiteral("Base Fee : $"), 9, 12.1, formatAmount(ticket.BC));
  line(QStringLiteral("Payment Method :"), 4.5, paymentMethodText(ticket.PaymentType));
  sipixFolded(page, QStringLiteral("Ralvane ID :"), boxLines(ticket.CEID), 5, 2.3);
  // The handling fee shares the last line printed: an ID line, or the payment line.
  right(QStringLiteral("Handling Fee : $"), 9, 13.1, formatAmount(ticket.HC));
  line(QStringLiteral("Rcv's Name :"), 3.3, ticket.RN);
  right(QStringLiteral("Total Fee : $"), 9, 12.1, formatAmount(ticket.TC));
  line(QStringLiteral("Driver's Name :"), 3.8, ticket.DName);
  // Here CSL shares the driver's line, so unlike the narrow layout it adds no line.
  if (store::isOstrine(ticket.Ticket))
    right(QStringLiteral("CSL : $"), 9, 11.7, formatAmount(ticket.CSL));

  page.finish(3, facts.picturePath, footerText(facts.printedAt));
  return steps;
}

} // namespace printing
