#pragma once
// The office database's schema, made by the program at its first connection and
// brought up to date by later programs. Each version is one migration; they run in
// one transaction under an advisory lock, so two stations starting together never
// migrate twice, and the version reached is kept in varnel.schema_version.

#include "office/connection.h"

#include <QString>

namespace office {

inline constexpr int kSchemaVersion = 2;

// Brings the schema to `upTo` (the newest by default). False with the reason when it
// could not; an office whose schema is newer than this program knows is left alone.
bool ensureSchema(Connection &connection, QString *error, int upTo = kSchemaVersion);

// The office's own identity, made with the schema: a station that meets an office with
// another identity sends all its tickets again.
QString officeIdentity(Connection &connection, QString *error);

} // namespace office
