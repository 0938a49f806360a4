// The export line of a closed job: 57 fields on one line whatever the ticket holds.
#include "export/csv_line.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Reads up to 200 bytes of input as UTF-8 text, so invalid sequences, control characters, commas
// and line breaks all reach the ticket fields unfiltered.
QString text(FuzzedDataProvider &input) {
  const std::string raw = input.ConsumeRandomLengthString(200);
  return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider input(data, size);
  tickets::TicketRecord t;
  // Every text field is filled in this fixed order, so the same input bytes always build the same
  // ticket and a failing input can be replayed.
  for (QString *field : {&t.UserID, &t.Ticket, &t.InvoiceTO, &t.TruckCo,  &t.CheckNum, &t.Apptmt, &t.ArrivalT,
                         &t.US,     &t.UE,     &t.DT,        &t.Truck,    &t.Trailer,  &t.Load,   &t.Trip,
                         &t.Pro,    &t.Door,   &t.PO,        &t.Vendor,   &t.Cases,    &t.Items,  &t.BC,
                         &t.HC,     &t.TC,     &t.Layers,    &t.Restacks, &t.PFrom,    &t.PTo,    &t.CHEP,
                         &t.EIn,    &t.EOut,   &t.CEID,      &t.RN,       &t.Product,  &t.Weight, &t.Volume,
                         &t.DCases, &t.DRC,    &t.DExplain,  &t.Notes,    &t.DName,    &t.CSL})
    *field = text(input);
  // The codes take any int, negatives and the extremes included, to reach values the forms would
  // never store.
  for (int *code : {&t.PaymentType, &t.Charge, &t.Full_P, &t.Floor_P, &t.ROO, &t.PW, &t.ROB, &t.BO,
                    &t.DNo_Yes, &t.PYes_No_W, &t.Stream})
    *code = input.ConsumeIntegral<int>();
  t.TradeDate = QDate::fromJulianDay(input.ConsumeIntegralInRange<qint64>(-1, 5373484));
  const QString vendorNumbers = text(input);

  const QStringList fields = exporting::csvFields(t, vendorNumbers);
  FUZZ_REQUIRE(fields.size() == exporting::kFieldCount);
  const QString line = exporting::csvLine(t, vendorNumbers);
  // Splitting the joined line on commas must give exactly kFieldCount parts, so no field may carry
  // a raw comma into the line.
  FUZZ_REQUIRE(line.split(QLatin1Char(',')).size() == exporting::kFieldCount);
  FUZZ_REQUIRE(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
  for (const QString &field : fields) {
    for (QChar c : field)
      FUZZ_REQUIRE(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    // Nothing a spreadsheet runs or a reader takes as a quoted field, bar plain numbers.
    const QString visible = field.trimmed();
    // A field whose first visible character could start a formula or a quoted field passes only if
    // the whole trimmed text parses as a number, as "-12.5" does and "-A1" does not.
    if (!visible.isEmpty() && QStringLiteral("=+-@\"").contains(visible.at(0))) {
      bool number = false;
      visible.toDouble(&number);
      FUZZ_REQUIRE(number);
    }
  }
  return 0;
}
