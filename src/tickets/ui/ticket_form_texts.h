#pragma once
// Texts the ticket form shows from more than one of its files.

#include <QString>

namespace tickets {

// The caption of each form mode is this prefix and the door name ("New Door250").
inline const QString kNewDoorCaption = QStringLiteral("New ");
inline const QString kOpenDoorCaption = QStringLiteral("Unclosed ");

// A lookup (open job of a door, saved ticket, vendor number) that found no row.
inline const QString kNoData = QStringLiteral("No data");

} // namespace tickets
