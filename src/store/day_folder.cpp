/*
 * Builds the paths of a trade date's papers: the day folder is the application folder joined with
 * the date's folder text.
 */
#include "store/day_folder.h"

#include "store/date_text.h"
#include "store/ticket_record.h"

#include <QDir>

namespace store {

QString dayFolder(const QString &appFolder, const QDate &date) {
  return QDir(appFolder).filePath(store::folderDateText(date));
}

QString signaturePath(const QString &appFolder, const QDate &tradeDate, const QString &ticket) {
  return dayFolder(appFolder, tradeDate) + QLatin1Char('/') + tickets::signatureFileName(ticket);
}

} // namespace store
