#pragma once
// One closed job as a line of the day's export file: 57 comma-separated fields,
// no quoting, commas and control characters inside values turned into blanks, and a
// field a spreadsheet would run as a formula (or a CSV reader take as quoted) led by
// an apostrophe.

#include "store/ticket_record.h"

#include <QString>
#include <QStringList>

namespace exporting {

inline constexpr int kFieldCount = 57;

// The fields in file order, each already free of commas, line breaks and control
// characters.
QStringList csvFields(const tickets::TicketRecord &ticket, const QString &vendorNumbers);
// The fields joined by commas, without the line ending.
QString csvLine(const tickets::TicketRecord &ticket, const QString &vendorNumbers);

} // namespace exporting
