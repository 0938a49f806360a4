#pragma once
// Where the papers of one trade date sit: a folder in the application folder named by
// the date, holding the tickets' signatures, the receipt copies and the day's export.

#include <QDate>
#include <QString>

namespace store {

// <app folder>/<folder date text> (12-11-2026 for 12/11/2026).
QString dayFolder(const QString &appFolder, const QDate &date);
// <day folder of the trade date>/sign<ticket>.BMP: the signature the pad writes and
// the form and the receipt show.
QString signaturePath(const QString &appFolder, const QDate &tradeDate, const QString &ticket);

} // namespace store
