#pragma once
// Whether this PC has an office: the libpq connection service "varnel", looked for
// where libpq itself looks, in its order. The program keeps no server name or password
// of its own; host, database, role, TLS and password (~/.pgpass) are libpq's business.

#include <QString>
#include <QStringList>

namespace office {

inline constexpr const char *kServiceName = "varnel";

// The service files libpq reads for a service, in its order: PGSERVICEFILE or else
// ~/.pg_service.conf, then PGSYSCONFDIR's pg_service.conf or else the system's.
QStringList serviceFiles();

// True when one of the files names the service ("[varnel]" on a line of its own,
// blanks around it allowed).
bool fileDefinesService(const QString &path, const QString &service = QString::fromLatin1(kServiceName));

// True when the office is set up: the service is defined in one of serviceFiles().
bool officeConfigured();

} // namespace office
