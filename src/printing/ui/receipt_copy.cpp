/*
 * Names and writes the PDF copy of a receipt. The path is built from the ticket's trade-date
 * folder and number. paintSteps draws the pages into memory, and only then is the folder made and
 * the file written.
 */
#include "printing/ui/receipt_copy.h"

#include "app/ui/message_box.h"
#include "printing/ui/printer.h"
#include "store/date_text.h"
#include "store/day_folder.h"
#include "store/file_ops.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

namespace printing {

QString receiptCopyPath(const QString &appFolder, const tickets::TicketRecord &ticket) {
  // A saved ticket's number is any text typed; as a file name it stays in the folder.
  const QString name =
      ticket.Ticket.isEmpty() ? QStringLiteral("receipt") : store::fileNameText(ticket.Ticket);
  return store::dayFolder(appFolder, ticket.TradeDate) + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

bool writeReceiptCopy(const QString &path, const PrintSteps &steps, const QPageLayout &page) {
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 1200 dpi one dot is 1.2 twips, since paintSteps scales twips by the logical dpi over
    // 1440.
    writer.setResolution(1200);
    writer.setPageLayout(page);
    writer.setTitle(QFileInfo(path).completeBaseName());
    if (!paintSteps(writer, steps))
      return false;
  }
  const QString folder = QFileInfo(path).path();
  if (!store::fileops::exists(folder) && !store::fileops::makeFolder(folder))
    return false;
  return store::fileops::writeFile(path, pdf);
}

void reportUnwrittenCopy(const QString &path) {
  app::showMessage(QStringLiteral("The copy of the receipt could not be written to ") +
                       QDir::toNativeSeparators(path) + QLatin1Char('.'),
                   app::Buttons::Ok, QStringLiteral("Error !"), app::Icon::Exclamation);
}

} // namespace printing
