#include "export/csv_line.h"

#include "store/date_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace exporting {

namespace {

// A character that would end the line or split the field for some reader of the file:
// a comma (the separator), line and page breaks of any kind, a tab (a separator to
// readers that guess it), NUL and the other control characters.
bool breaksTheLine(QChar c) {
  const char16_t u = c.unicode();
  return u == u',' || u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Plain numbers ("-3", "+1", "42.50") are read as numbers by every spreadsheet and
// never as a formula, so they keep their sign.
bool isPlainNumber(const QString &text) {
  static const QRegularExpression number(QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$)"));
  return number.match(text).hasMatch();
}

// The day's file is opened in a spreadsheet. A field whose first visible character is
// one a spreadsheet takes as the start of a formula (=, +, -, @), or a quote that CSV
// readers take as the start of a quoted field running on over the following fields and
// lines, gets an apostrophe in front: the field is read as the text typed, one
// character longer, and never run.
QString guardedForSpreadsheets(QString text) {
  const qsizetype first = [&] {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
      ++i;
    return i;
  }();
  static const QString starters = QStringLiteral("=+-@\"");
  if (first < text.size() && starters.contains(text.at(first)) && !isPlainNumber(text))
    text.prepend(QLatin1Char('\''));
  return text;
}

// A value as one field: commas, line breaks and control characters become blanks, and
// a field a spreadsheet would run or a reader would take as quoted is guarded.
QString field(const QString &value) {
  QString text = value;
  for (QChar &c : text)
    if (breaksTheLine(c))
      c = QLatin1Char(' ');
  return guardedForSpreadsheets(text);
}

// An amount (base, handling, total charge, CSL) as typed, with a decimal point whatever
// number format it was typed in. The file is read outside the program, where a comma is
// a field separator: "42,5" typed under German would otherwise become "42 5", and a
// reader of the file could not tell which format the line was written in. An amount
// holds no thousands separator, so its one separator, the system's or a comma (a ticket
// saved under German and exported under C), is its decimal separator (app/amount.h).
QString amountField(const QString &typed) {
  QString text = typed;
  const QString point = QLocale::system().decimalPoint();
  if (point != QLatin1String("."))
    text.replace(point, QStringLiteral("."));
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return field(text);
}

// A multi-line box in its line-joined form. Lines typed with a bare line feed
// count as lines too.
QString joinedField(const QString &value) {
  QString text = tickets::joinLines(value);
  text.replace(QLatin1Char('\n'), QLatin1Char('|'));
  text.replace(QLatin1Char('\r'), QLatin1Char('|'));
  return field(text);
}

// An option code as its digit; anything outside the group's codes as "0".
QString code(int value, int highest) { return QString::number(value >= 0 && value <= highest ? value : 0); }

QString checkValue(int value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// The export writes damage the other way round from the row: "1" for No, "2" for Yes.
QString damageField(int dnoYes) {
  switch (dnoYes) {
  case tickets::code::DamageNo:
    return QStringLiteral("1");
  case tickets::code::DamageYes:
    return QStringLiteral("2");
  default:
    return QStringLiteral("0");
  }
}

} // namespace

QStringList csvFields(const tickets::TicketRecord &t, const QString &vendorNumbers) {
  return {
      field(t.UserID),
      field(store::dateText(t.TradeDate)),
      field(t.Ticket),
      code(t.PaymentType, 3),
      code(t.Charge, 2),
      field(t.InvoiceTO),
      field(t.TruckCo),
      field(t.CheckNum),
      field(t.Apptmt),
      field(t.ArrivalT),
      field(t.US),
      field(t.UE),
      field(t.DT),
      field(t.Truck),
      field(t.Trailer),
      field(t.Load),
      field(t.Trip),
      field(t.Pro),
      field(t.Door),
      joinedField(t.PO),
      joinedField(t.Vendor),
      field(t.Cases),
      field(t.Items),
      amountField(t.BC),
      amountField(t.HC),
      amountField(t.TC),
      code(t.Full_P, 2),
      code(t.Floor_P, 2),
      checkValue(t.ROO),
      checkValue(t.PW),
      checkValue(t.ROB),
      checkValue(t.BO),
      field(t.Layers),
      field(t.Restacks),
      field(t.PFrom),
      field(t.PTo),
      field(t.CHEP),
      field(t.EIn),
      field(t.EOut),
      joinedField(t.CEID),
      field(t.RN),
      field(t.Product),
      field(t.Weight),
      field(t.Volume),
      damageField(t.DNo_Yes),
      field(t.DCases),
      field(t.DRC),
      code(t.PYes_No_W, 3),
      joinedField(t.DExplain),
      joinedField(t.Notes),
      field(t.DName),
      field(tickets::signatureFileName(t.Ticket)),
      field(vendorNumbers),
      amountField(t.CSL),
      QString(),
      QString(),
      code(t.Stream, 2),
  };
}

QString csvLine(const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  return csvFields(ticket, vendorNumbers).join(QLatin1Char(','));
}

} // namespace exporting
