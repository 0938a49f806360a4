#pragma once
// Dates written as text: the system's short date with a four-digit year. Every
// printed, exported or folder-naming date uses these functions. A machine with no
// locale set (the "C" locale) writes dates and times as in the United States.

#include <QDate>
#include <QString>
#include <QTime>

namespace store {

// The system's short date form, year always with four digits (12/11/2026).
QString dateText(const QDate &date);
// The same text made fit for a folder name: characters a file name cannot hold
// ("/", "\", ":" ...) become "-" (12-11-2026).
QString folderDateText(const QDate &date);
// A text made fit for a file or folder name the same way: "a/b" gives "a-b", so a
// name built from what a user typed never reaches into another folder; leading dots
// become "-" too, so the file is not hidden ("../x" gives "---x").
QString fileNameText(const QString &text);
// The system's short time form (2:05 PM, or 14:05 under German).
QString timeText(const QTime &time);
// The short date format in use, for date pickers.
QString shortDateFormat();

} // namespace store
