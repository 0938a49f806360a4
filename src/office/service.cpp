/*
 * Lists the libpq service files in libpq's order and reports whether any of them has the service's
 * section header; officeConfigured checks each listed path with the default name and stops at the
 * first match.
 */
#include "office/service.h"

#include <QDir>
#include <QFile>

namespace office {

namespace {

// Where libpq was built to look for the system's service file on this platform.
constexpr const char *kSystemConfigFolder = "/etc/postgresql-common";

QString environment(const char *name) { return qEnvironmentVariable(name); }

} // namespace

QStringList serviceFiles() {
  QStringList files;
  // PGSERVICEFILE replaces the home file rather than adding to it; with neither it nor a home
  // folder, only the system file is checked.
  const QString userFile = environment("PGSERVICEFILE");
  if (!userFile.isEmpty())
    files << userFile;
  else if (!QDir::homePath().isEmpty())
    files << QDir::home().filePath(QStringLiteral(".pg_service.conf"));
  const QString sysconf = environment("PGSYSCONFDIR");
  files << QDir(sysconf.isEmpty() ? QString::fromLatin1(kSystemConfigFolder) : sysconf)
               .filePath(QStringLiteral("pg_service.conf"));
  return files;
}

bool fileDefinesService(const QString &path, const QString &service) {
  QFile file(path);
  // A missing or unreadable file counts as not defining the service.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  // A match needs the bracketed name alone on its line once trimmed, byte for byte: different case
  // or trailing text misses.
  const QByteArray wanted = "[" + service.toUtf8() + "]";
  while (!file.atEnd()) {
    if (file.readLine().trimmed() == wanted)
      return true;
  }
  return false;
}

bool officeConfigured() {
  for (const QString &path : serviceFiles())
    if (fileDefinesService(path))
      return true;
  return false;
}

} // namespace office
