#include "export/ui/csv_export.h"

#include "app/ui/message_box.h"
#include "export/csv_line.h"
#include "printing/receipt_values.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "store/day_folder.h"
#include "store/file_ops.h"
#include "store/reference_lists.h"
#include "store/user_database.h"

#include <QDir>

namespace exporting {

namespace {

// The vendor-number text as a load of the ticket shows it.
QString storedVendorNumbers(const tickets::TicketRecord &ticket) {
  try {
    return store::vendorNumbersOf(printing::boxLines(ticket.Vendor));
  } catch (const store::DbError &) {
    return QString();
  }
}

} // namespace

bool saveContentToCSVFile(const QString &folder, const QString &lFileName,
                          const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  if (lFileName.isEmpty()) {
    app::showMessage(QStringLiteral("FileName is invalid lFileName=[") + lFileName + QLatin1Char(']'),
                     app::Buttons::Ok, QStringLiteral("FileName Error !"), app::Icon::Information);
    return false;
  }
  if (!store::fileops::exists(folder)) {
    app::showMessage(QStringLiteral("Path doen not exist !"), app::Buttons::Ok,
                     QStringLiteral("Path Error !"), app::Icon::Information);
    return false;
  }
  const QString path = QDir(folder).filePath(lFileName);
  // Only the exported copy of the user ID loses its commas; the signed-in user ID
  // stays as it is for every later ticket.
  const QByteArray bytes = (csvLine(ticket, vendorNumbers) + QStringLiteral("\r\n")).toLocal8Bit();
  if (!store::fileops::append(path, bytes)) {
    app::showMessage(QStringLiteral("The ticket could not be added to ") + QDir::toNativeSeparators(path) +
                         QLatin1Char('.'),
                     app::Buttons::Ok, QStringLiteral("Error !"), app::Icon::Exclamation);
    return false;
  }
  return true;
}

bool SaveTOCSV(const tickets::TicketRecord &ticket, const QString &vendorNumbers) {
  const QString folder = store::dayFolder(store::session().appFolder(), store::today());
  const QString fileName = ticket.UserID + QStringLiteral("-myFile.csv");
  // A folder that cannot be made is reported by the path check that follows.
  if (!store::fileops::exists(folder))
    store::fileops::makeFolder(folder);
  return saveContentToCSVFile(folder, fileName, ticket, vendorNumbers);
}

bool SaveTOCSV(const tickets::TicketRecord &ticket) { return SaveTOCSV(ticket, storedVendorNumbers(ticket)); }

} // namespace exporting
